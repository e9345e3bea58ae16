#!/bin/bash
# A save that stalls in its rename while holding the folder's lock (strace delays the call by
# 15 s), and a second program saving another key meanwhile. The second must wait for the lock
# for as long as the first holds it, and then save on top of what the first wrote: both keys
# are in the file at the end, and both programs report success. A save that gave up waiting
# and wrote anyway would have its key renamed away by the first one's older text.
# Usage: tests/store/stalled_rename_test.sh [build folder]
set -u
build=$(cd "${1:-$(dirname "$0")/../../build}" && pwd)
probe=$(find "$build" -name store_probe -type f -perm -u+x | head -n 1)
[ -n "$probe" ] || { echo "store_probe not found under $build" >&2; exit 2; }
command -v strace >/dev/null || { echo "strace is needed" >&2; exit 2; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
store=$dir/Brothwell.ini
printf '[General]\nfavorites=1\nother_tool=keep\n' >"$store"

strace -f -qq -o /dev/null -e trace=rename -e inject=rename:delay_enter=15000000:when=1 \
    "$probe" "$store" favorites 7 &
first=$!
# The first save holds the lock from before its temporary copy exists until its rename ends.
for _ in $(seq 1 300); do
    compgen -G "$dir/Brothwell.ini.saving-*" >/dev/null && break
    sleep 0.05
done
compgen -G "$dir/Brothwell.ini.saving-*" >/dev/null || { echo "FAIL  the first save never started"; exit 1; }
start=$(date +%s.%N)
"$probe" "$store" theme_mode dark
second_status=$?
end=$(date +%s.%N)
wait $first
first_status=$?
echo "      the second save took $(echo "$end - $start" | bc) s"

source "$(dirname "$0")/../check.sh"
check "the stalled save succeeded" [ $first_status -eq 0 ]
check "the second save succeeded" [ $second_status -eq 0 ]
check "the stalled save's key is in the file" grep -qx 'favorites=7' "$store"
check "the second save's key is in the file" grep -qx 'theme_mode=dark' "$store"
check "other lines kept" grep -qx 'other_tool=keep' "$store"
check "no copies left" [ -z "$(compgen -G "$dir/Brothwell.ini.saving-*")" ]
[ $failures -eq 0 ] && echo "all checks passed"
exit $((failures != 0))
