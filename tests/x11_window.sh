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
