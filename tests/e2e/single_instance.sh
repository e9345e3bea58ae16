#!/usr/bin/env bash
# One Brothwell per session: the real program started twice on one profile.
#   - On a session bus of its own: the second start hands over and exits 0, the first window
#     comes forward (takes the input focus) and stays the only one; Activate answers on the
#     bus under io.quillfern.Brothwell; a command-line export runs beside the window.
#   - Without a session bus: the lock in $XDG_RUNTIME_DIR keeps the second start from opening
#     a window; it says so and exits 0.
# Usage: single_instance.sh PROGRAM
set -uo pipefail
program="$1"
if [ -z "${BROTHWELL_PRIVATE_BUS:-}" ]; then
    export BROTHWELL_PRIVATE_BUS=1
    exec dbus-run-session -- "$0" "$@"
fi
work="$(mktemp -d)"
xvfb=""
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$work/config"
source "$(dirname "$0")/../x11_window.sh"
source "$(dirname "$0")/../check.sh"
start_first() {
    env --default-signal "$program" 2>"$work/first.err" &
    first=$!
    pids+=("$first")
    wait_for_window Brothwell 60 || return 1
    for _ in $(seq 1 100); do
        window=$(visible_windows | head -n 1)
        [ -n "$window" ] && return 0
        sleep 0.1
    done
    return 1
}
wait_for_window_visible() {
    for _ in $(seq 1 600); do
        [ -n "$(visible_windows)" ] && return 0
        sleep 0.1
    done
    return 1
}
# top_is WINDOW A B: of the windows A and B, WINDOW is stacked higher (xwininfo lists the
# top-most first).
top_is() {
    local a b first
    a=$(printf '0x%x' "$2")
    b=$(printf '0x%x' "$3")
    first=$(xwininfo -root -children | awk -v a="$a" -v b="$b" '$1 == a || $1 == b {print $1; exit}')
    [ "$first" = "$(printf '0x%x' "$1")" ]
}

echo "== on a session bus"
export XDG_RUNTIME_DIR="$work/runtime-bus"
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_display
if check "first window shown" start_first; then
    # Another program's window covers it.
    xmessage -geometry 1280x800+0+0 covering 2>/dev/null &
    cover_pid=$!
    pids+=("$cover_pid")
    cover=$(xdotool search --sync --class xmessage | head -n 1)
    check "another window lies above" top_is "$cover" "$window" "$cover"
    env --default-signal "$program" 2>"$work/second.err" &
    second=$!
    wait_exit "$second" 30
    check "the second start exits 0 (was $status)" [ "$status" = 0 ]
    check "the first one still runs" kill -0 "$first"
    check "one window" [ "$(visible_windows | wc -l)" -eq 1 ]
    raised=""
    for _ in $(seq 1 100); do top_is "$window" "$window" "$cover" && { raised=1; break; }; sleep 0.1; done
    check "the first window came forward" [ -n "$raised" ]
    check "Activate answers on the bus" gdbus call --session --dest io.quillfern.Brothwell \
        --object-path /io/quillfern/Brothwell --method org.freedesktop.Application.Activate '{}'
    text=$("$program" --share-text 1 2>"$work/export.err")
    check "an export runs beside the window" [ $? -eq 0 ]
    check "and writes the recipe" grep -q "Shoyu" <<<"$text"
    kill "$first"
    wait_exit "$first" 20
    check "the first one exits 0 (was $status)" [ "$status" = 0 ]
fi
stop_display

echo "== without a session bus"
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR="$work/runtime-lock"
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_display
if check "first window shown" start_first; then
    env --default-signal "$program" 2>"$work/second.err" &
    second=$!
    wait_exit "$second" 30
    check "the second start exits 0 (was $status)" [ "$status" = 0 ]
    check "it says why" grep -q "already running" "$work/second.err"
    check "one window" [ "$(visible_windows | wc -l)" -eq 1 ]
    kill "$first"
    wait_exit "$first" 20
    # Once the first is gone, the next start is the first again.
    env --default-signal "$program" 2>/dev/null &
    third=$!
    pids+=("$third")
    check "a start after it opens its window" wait_for_window_visible
fi
stop_display

echo
if [ $failures -eq 0 ]; then echo "all single-instance checks passed"; else echo "$failures checks failed"; fi
exit $((failures != 0))
