#!/usr/bin/env bash
# Starts the real brothwell program under Xvfb with a throw-away profile and checks that its
# window appears with something drawn in it; then makes the user data unopenable and checks
# that the program says so in a message window, exits non-zero and leaves the data alone.
set -euo pipefail
program="$1"
shots="$2"
if [ -z "${BROTHWELL_UNDER_XVFB:-}" ]; then
    export BROTHWELL_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
mkdir -p "$shots"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config"
fail() { echo "FAIL: $*"; exit 1; }
source "$(dirname "$0")/../x11_window.sh"

# 1. A normal start shows the window with the recipe grid drawn.
"$program" &
pid=$!
wait_for_window Brothwell 20 || fail "no Brothwell window"
sleep 3
import -window root "$shots/program-start.png"
spread=$(convert "$shots/program-start.png" -colorspace Gray -format '%[fx:standard_deviation]' info:)
awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }' || fail "window looks blank (deviation $spread)"
kill -0 "$pid" || fail "program exited early"
kill "$pid"
wait "$pid" || true

# 2. A store that cannot be opened: a message window, a non-zero exit, nothing touched.
rm -rf "$XDG_CONFIG_HOME/Quillfern"
mkdir -p "$XDG_CONFIG_HOME/Quillfern/Brothwell.ini"
touch "$XDG_CONFIG_HOME/Quillfern/Brothwell.ini/keep"
before=$(ls -la --time-style=full-iso "$XDG_CONFIG_HOME/Quillfern")
"$program" &
pid=$!
wait_for_window Brothwell 20 || fail "no message window"
sleep 1
import -window root "$shots/program-store-error.png"
win=$(xdotool search --sync --name '^Brothwell$' | head -n 1)
xdotool key --window "$win" Escape || true
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then kill "$pid"; fail "message window did not close"; fi
set +e
wait "$pid"
code=$?
set -e
[ "$code" -ne 0 ] || fail "exit code 0 although the store could not be opened"
after=$(ls -la --time-style=full-iso "$XDG_CONFIG_HOME/Quillfern")
[ "$before" = "$after" ] || fail "the store's folder changed"
[ -f "$XDG_CONFIG_HOME/Quillfern/Brothwell.ini/keep" ] || fail "the store was touched"
echo "program start and store-error checks passed"
