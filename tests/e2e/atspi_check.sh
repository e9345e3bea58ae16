#!/usr/bin/env bash
# Starts the real brothwell program under its own Xvfb, on a private session bus with the
# accessibility bus and its registry, with a throw-away profile, and runs the AT-SPI client
# (python3-gi, Atspi) that reads the program's accessibility tree as a screen reader would.
#   atspi_check.sh PROGRAM CLIENT.py [SCREENSHOT-DIR]
# The client's exit code is the test's.
set -euo pipefail
program="$1"
client="$2"
shots="${3:-}"
if [ -z "${BROTHWELL_UNDER_XVFB:-}" ]; then
    export BROTHWELL_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" "$0" "$@"
fi
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$home/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# The bridge is on from the start, as with a screen reader running at login.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
export BROTHWELL_ATSPI_SHOTS="$shots" HOME_LOG="$home/program.log"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

exec dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    bus=$!
    # The client waits for the program to appear on the accessibility bus.
    "$1" >"$HOME_LOG" 2>&1 &
    app=$!
    set +e
    /usr/bin/python3 "$2"
    status=$?
    kill $app 2>/dev/null
    wait $app 2>/dev/null
    kill $bus 2>/dev/null
    wait $bus 2>/dev/null
    if [ $status -ne 0 ]; then echo "--- program output"; cat "$HOME_LOG"; fi
    exit $status
' atspi "$program" "$client"
