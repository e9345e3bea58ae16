# Shell helpers for the tests that start the real program under Xvfb (source this file).

# wait_for_window NAME SECONDS: true once a window titled NAME exists, false after SECONDS.
wait_for_window() {
    local i
    for i in $(seq 1 $(($2 * 10))); do
        if xwininfo -root -tree 2>/dev/null | grep -q "\"$1\""; then return 0; fi
        sleep 0.1
    done
    return 1
}

# start_display: an Xvfb of its own for the rest of the script (DISPLAY set, its pid in xvfb);
# the display number is written to $work/display.
start_display() {
    rm -f "$work/display"
    Xvfb -displayfd 9 -screen 0 1280x800x24 -nolisten tcp 9>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 1 200); do [ -s "$work/display" ] && break; sleep 0.05; done
    export DISPLAY=":$(cat "$work/display")"
}
stop_display() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    xvfb=""
}
# The visible windows titled Brothwell.
visible_windows() { xdotool search --onlyvisible --name '^Brothwell$' 2>/dev/null; }

# wait_exit PID SECONDS: sets status to the process's exit status, or "running" when it is
# still there after SECONDS (then it is killed).
wait_exit() {
    for _ in $(seq 1 $(($2 * 10))); do
        if ! kill -0 "$1" 2>/dev/null; then
            wait "$1"
            status=$?
            return
        fi
        sleep 0.1
    done
    status=running
    kill -KILL "$1"
    wait "$1" 2>/dev/null
}
