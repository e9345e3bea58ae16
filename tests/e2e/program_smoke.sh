#!/usr/bin/env bash
# Starts the real brothwell program under Xvfb with a throw-away profile and checks that its
# window appears with the recipe grid's photos drawn in it; then makes the user data
# unopenable and checks that the program says so, with the reason, in a message window and in
# its log, exits non-zero and leaves the data alone. Nothing waits a fixed time: each step
# polls the screen or the process until what it waits for is there, or gives up after a minute.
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
# A session of its own: a Brothwell already running on the desktop would take this start over.
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR="$home/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
fail() { echo "FAIL: $*"; exit 1; }
source "$(dirname "$0")/../x11_window.sh"

# photos_drawn PNG: true when the picture holds the recipe grid's photos, which bring thousands
# of colours (over 150,000 at 1280 x 800); a blank window, or one with text, icons and the
# application icon only (grey placeholders where photos belong), has fewer than 20,000.
photos_drawn() {
    local colours
    colours=$(convert "$1" -format '%k' info:)
    echo "$colours colours" >"$1.colours"
    [ "$colours" -gt 60000 ]
}

# 1. A normal start shows the window with the recipe grid drawn.
"$program" &
pid=$!
wait_for_window Brothwell 60 || fail "no Brothwell window"
drawn=""
for _ in $(seq 1 120); do
    kill -0 "$pid" 2>/dev/null || fail "program exited early"
    import -window root "$shots/program-start.png"
    if photos_drawn "$shots/program-start.png"; then drawn=1; break; fi
    sleep 0.5
done
[ -n "$drawn" ] || fail "no recipe photos drawn within a minute ($(cat "$shots/program-start.png.colours"))"
rm -f "$shots/program-start.png.colours"
kill "$pid"
wait "$pid" || true

# 2. A store that cannot be opened: a message window, a non-zero exit, nothing touched.
rm -rf "$XDG_CONFIG_HOME/Quillfern"
mkdir -p "$XDG_CONFIG_HOME/Quillfern/Brothwell.ini"
touch "$XDG_CONFIG_HOME/Quillfern/Brothwell.ini/keep"
before=$(ls -la --time-style=full-iso "$XDG_CONFIG_HOME/Quillfern")
"$program" 2>"$home/stderr" &
pid=$!
wait_for_window Brothwell 60 || fail "no message window"
win=$(xdotool search --sync --name '^Brothwell$' | head -n 1)
# What the message window says, word for word, as the program logs it beside the window.
expected="Brothwell could not open your saved data.
Your favorites, notes and shopping list were left untouched.

$XDG_CONFIG_HOME/Quillfern/Brothwell.ini: is not a file"
[[ "$(cat "$home/stderr")" == *"$expected"* ]] || fail "the message says: $(cat "$home/stderr")"
import -window root "$shots/program-store-error.png"
xdotool key --window "$win" Escape || true
for _ in $(seq 1 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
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
