#!/usr/bin/env bash
# The real program in a window while the session ends under it, each time with a heart
# clicked while another program holds the data folder's lock (so the change is still pending):
#   - SIGTERM, SIGHUP and SIGINT, with the lock given up a second later: the change is saved;
#     SIGTERM and SIGHUP exit 0, SIGINT ends the program by SIGINT (as a shell expects);
#   - SIGTERM with the lock held all along: exit 0 after the bounded wait, nothing written;
#   - the X server going away: the change is saved, exit 0;
#   - the window closed while the lock is held: a message says the last changes could not be
#     saved; "Wait" waits again, "Quit without saving" quits with the file untouched, and a
#     SIGTERM while it shows ends the session as above, without an answer.
# Each case has its own X server and profile; screenshots of the message in both themes.
# Usage: session_end.sh PROGRAM CLOSE-WINDOW-HELPER SCREENSHOT-FOLDER
set -uo pipefail
program="$1"
closer="$2"
shots="$3"
mkdir -p "$shots"
work="$(mktemp -d)"
holder=""
xvfb=""
cleanup() {
    [ -n "$holder" ] && kill "$holder" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# No session bus, a runtime folder of its own: no other Brothwell counts as this one's first.
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
source "$(dirname "$0")/../x11_window.sh"
source "$(dirname "$0")/../check.sh"


# start_program CASE THEME: a fresh profile, the window shown with its photos drawn.
start_program() {
    export XDG_CONFIG_HOME="$work/$1/config"
    store="$XDG_CONFIG_HOME/Quillfern/Brothwell.ini"
    mkdir -p "$XDG_CONFIG_HOME/Quillfern"
    printf '[General]\ntheme_mode=%s\n' "$2" >"$store"
    cp "$store" "$work/$1/before"
    # As from a terminal: a script's background job would start with SIGINT ignored.
    env --default-signal "$program" 2>"$work/$1/stderr" &
    pid=$!
    wait_for_window Brothwell 60 || return 1
    for _ in $(seq 1 120); do
        import -window root "$work/shot.png" 2>/dev/null
        [ "$(convert "$work/shot.png" -format '%k' info: 2>/dev/null || echo 0)" -gt 60000 ] && break
        sleep 0.5
    done
    window=$(visible_windows | head -n 1)
    [ -n "$window" ]
}
# Another program holding the folder's lock: the process killed to give it up is the one
# holding the descriptor.
hold_lock() {
    bash -c 'exec 8<"$1" && flock 8 && exec sleep 600' hold "$XDG_CONFIG_HOME/Quillfern" &
    holder=$!
    for _ in $(seq 1 100); do
        flock -n "$XDG_CONFIG_HOME/Quillfern" true || return 0
        sleep 0.05
    done
    return 1
}
release_lock() {
    kill "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
    holder=""
}
# The first card's heart, at the window's first size.
click_heart() {
    xdotool mousemove --sync 292 280 click 1
    sleep 1
}
saved() { grep -qx 'favorites=1' "$store"; }
untouched() { cmp -s "$store" "$work/$case/before"; }

for signal in TERM HUP INT; do
    case=signal-$signal
    echo "== SIG$signal while a save waits for the lock"
    start_display
    check "window shown" start_program "$case" light || { stop_display; continue; }
    check "lock taken" hold_lock
    click_heart
    check "nothing written while the lock is held" untouched
    kill -"$signal" "$pid"
    sleep 1
    release_lock
    wait_exit "$pid" 20
    expected=0
    [ "$signal" = INT ] && expected=$((128 + $(kill -l INT)))
    check "exit status $expected (was $status)" [ "$status" = "$expected" ]
    check "the heart is saved" saved
    stop_display
done

case=signal-locked
echo "== SIGTERM while another program keeps the lock"
start_display
if check "window shown" start_program "$case" light; then
    check "lock taken" hold_lock
    click_heart
    start=$(date +%s.%N)
    kill -TERM "$pid"
    wait_exit "$pid" 20
    echo "      ended $(echo "$(date +%s.%N) - $start" | bc) s after the signal"
    check "exit status 0 after the bounded wait (was $status)" [ "$status" = 0 ]
    check "nothing written without the lock" untouched
    release_lock
fi
stop_display

case=display-gone
echo "== the X server goes away"
start_display
if check "window shown" start_program "$case" light; then
    check "lock taken" hold_lock
    click_heart
    stop_display
    sleep 1
    release_lock
    wait_exit "$pid" 20
    check "exit status 0 (was $status)" [ "$status" = 0 ]
    check "the heart is saved" saved
fi
stop_display

# close_over_held_lock THEME ANSWER: closes the window while the lock is held; the message
# shows (its screenshot saved); ANSWER is the key pressed at it.
for theme in light dark; do
    case=close-$theme
    echo "== window closed while another program holds the lock ($theme)"
    start_display
    check "window shown" start_program "$case" "$theme" || { stop_display; continue; }
    check "lock taken" hold_lock
    click_heart
    "$closer" "$window"
    dialog=""
    for _ in $(seq 1 200); do
        dialog=$(visible_windows | grep -vx "$window" | head -n 1)
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    check "a message shows" [ -n "$dialog" ]
    check "the window went away at once" bash -c "! xdotool search --onlyvisible --name '^Brothwell$' | grep -qx '$window'"
    check "nothing written without the lock" untouched
    sleep 0.5
    import -window root "$shots/data-file-busy-$theme.png"
    if [ "$theme" = light ]; then
        # Escape is "Wait": the message goes, and comes back while the lock stays held; then
        # the lock goes, "Wait" once more, and the change is saved.
        xdotool key Escape
        gone=""
        for _ in $(seq 1 50); do
            [ -z "$(visible_windows | grep -vx "$window")" ] && { gone=1; break; }
            sleep 0.1
        done
        check "Escape waits" [ -n "$gone" ]
        again=""
        for _ in $(seq 1 100); do
            again=$(visible_windows | grep -vx "$window" | head -n 1)
            [ -n "$again" ] && break
            sleep 0.1
        done
        check "after waiting, the message comes back" [ -n "$again" ]
        check "still nothing written" untouched
        release_lock
        xdotool key Return
        wait_exit "$pid" 20
        check "exit status 0 (was $status)" [ "$status" = 0 ]
        check "the heart is saved" saved
    else
        xdotool key alt+q
        wait_exit "$pid" 20
        check "exit status 0 (was $status)" [ "$status" = 0 ]
        check "quit without saving left the file untouched" untouched
        release_lock
    fi
    stop_display
done

case=close-then-signal
echo "== SIGTERM while the message about the held lock shows"
start_display
if check "window shown" start_program "$case" light; then
    check "lock taken" hold_lock
    click_heart
    "$closer" "$window"
    dialog=""
    for _ in $(seq 1 200); do
        dialog=$(visible_windows | grep -vx "$window" | head -n 1)
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    check "a message shows" [ -n "$dialog" ]
    kill -TERM "$pid"
    sleep 1
    release_lock
    wait_exit "$pid" 20
    check "exit status 0 without an answer (was $status)" [ "$status" = 0 ]
    check "the heart is saved" saved
fi
stop_display

echo
if [ $failures -eq 0 ]; then echo "all session-end checks passed"; else echo "$failures checks failed"; fi
exit $((failures != 0))
