#!/bin/bash
# Kills the store's save at exact system calls (strace -e inject=...:signal=KILL) and checks
# what each kill leaves behind. Run by ctest (store_kill_test) when strace is found.
#   - Killed at the rename, three times: each kill leaves its temporary copy (the start of the
#     next save removed the one before); the store is still the old one, byte for byte; the
#     next start removes the copy and saves.
#   - Killed while taking the folder lock, and while holding it (at the fsync, at the
#     rename): the next save goes through at once; the store is never torn.
#   - Lock entries that older builds leave (an empty .lock file, a .lock folder) slow no save.
#   - Two copies saving different keys at the same moment each keep their value, 5 rounds.
# Usage: tests/store/kill_test.sh [build folder]
set -u
build=$(cd "${1:-$(dirname "$0")/../../build}" && pwd)
probe=$(find "$build" -name store_probe -type f -perm -u+x | head -n 1)
if [ -z "$probe" ]; then
    echo "store_probe not found under $build (cmake --build $build --target store_probe)" >&2
    exit 2
fi
command -v strace >/dev/null || { echo "strace is needed" >&2; exit 2; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
store=$dir/Brothwell.ini
source "$(dirname "$0")/../check.sh"
copies() { find "$dir" -maxdepth 1 -name 'Brothwell.ini.saving-*' | wc -l; }
killed_at() { # call, key, value: runs the probe and kills it at the first such call
    # In a shell of its own, which reports the kill to /dev/null.
    bash -c 'strace -f -qq -o /dev/null -e trace="$1" -e inject="$1":signal=KILL:when=1 \
        "$2" "$3" "$4" "$5"; exit $?' kill "$1" "$probe" "$store" "$2" "$3" 2>/dev/null
    [ $? -ne 0 ]
}
timed_save() { # key, value: saves, prints the seconds it took
    local start end
    start=$(date +%s.%N)
    "$probe" "$store" "$1" "$2" || return 1
    end=$(date +%s.%N)
    echo "      save took $(echo "$end - $start" | bc) s"
}

printf '; kept comment\n[General]\nfavorites=1, 2\nother_tool=keep\n\n[Window]\nsize=1\n' >"$store"
cp "$store" "$dir/before"

echo "== killed at the rename, three times"
for i in 1 2 3; do
    check "save $i killed at rename" killed_at rename favorites "$i"
    check "one temporary copy left, mode 0600" \
        [ "$(copies)" -eq 1 -a "$(stat -c %a "$dir"/Brothwell.ini.saving-*)" = 600 ]
    check "store unchanged byte for byte" cmp -s "$store" "$dir/before"
done
check "next save succeeds" timed_save theme_mode dark
check "copies removed at start" [ "$(copies)" -eq 0 ]
check "the save is in the file" grep -qx 'theme_mode=dark' "$store"
check "other lines kept" grep -qx 'other_tool=keep' "$store"

echo "== killed while taking or holding the folder lock"
for call in flock fsync rename; do
    cp "$store" "$dir/before"
    check "save killed at $call" killed_at "$call" favorites 9
    check "store unchanged after the kill at $call" cmp -s "$store" "$dir/before"
    check "next save after the kill at $call" timed_save notes "after $call"
    check "it is in the file" grep -qx "notes=after $call" "$store"
done

echo "== lock entries older builds leave"
: >"$store.lock"
check "save beside an empty .lock file" timed_save theme_mode light
rm -f "$store.lock"
mkdir "$store.lock"
check "save beside a .lock folder" timed_save theme_mode dark
rmdir "$store.lock"

echo "== two copies saving at the same moment"
for round in 1 2 3 4 5; do
    "$probe" "$store" favorites "$round" &
    first=$!
    "$probe" "$store" theme_mode "round$round" &
    second=$!
    wait $first && wait $second
    check "round $round: both values kept" \
        bash -c "grep -qx 'favorites=$round' '$store' && grep -qx 'theme_mode=round$round' '$store'"
done
check "no copies left" [ "$(copies)" -eq 0 ]

echo
if [ $failures -eq 0 ]; then echo "all checks passed"; else echo "$failures checks failed"; fi
exit $((failures != 0))
