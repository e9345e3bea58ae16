#!/bin/sh
# Cross-builds the Windows store test (tst_store_windows.exe) against the Windows Qt and runs
# it under Wine in a private prefix. The exit code is the number of failed tests (0: all pass),
# 100 when it cannot be built or run.
#   windows/tests/store/run_store_test.sh QT_PREFIX BUILD_DIR [TEST_NAME_FILTER]
# QT_PREFIX is the Windows Qt (scripts/windows-qt --prefix); BUILD_DIR gets the build, the
# program with the DLLs it needs beside it, and the Wine prefix (made once, reused).
set -u
if [ $# -lt 2 ]; then
    sed -n 2,7p "$0" >&2
    exit 100
fi
qt=$(cd "$1" && pwd) || exit 100
mkdir -p "$2" || exit 100
build=$(cd "$2" && pwd)
source_dir=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$source_dir/../../.." && pwd)
filter="${3:-}"

cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/host/mingw-w64-x86_64-posix.cmake" \
    -DCMAKE_CXX_FLAGS= -DCMAKE_EXE_LINKER_FLAGS= >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log" >&2; exit 100; }
cmake --build "$build" -j "${JOBS:-4}" || exit 100

# Qt and the mingw runtime beside the program.
cp -u "$qt/bin/Qt6Core.dll" "$build/" || exit 100
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    found=$(ls /usr/lib/gcc/x86_64-w64-mingw32/*-posix/$dll /usr/x86_64-w64-mingw32/lib/$dll \
        2>/dev/null | head -n 1)
    [ -n "$found" ] || { echo "run_store_test: $dll not found" >&2; exit 100; }
    cp -u "$found" "$build/" || exit 100
done

export WINEPREFIX="$build/wineprefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="
if [ ! -f "$WINEPREFIX/.complete" ]; then
    rm -rf "$WINEPREFIX"
    xvfb-run -a wineboot -i >/dev/null 2>&1 && wineserver -w && touch "$WINEPREFIX/.complete" ||
        { echo "run_store_test: cannot make the Wine prefix" >&2; exit 100; }
fi
# A console program: no display needed, but Wine's own start may want one.
xvfb-run -a wine "$build/tst_store_windows.exe" $filter
rc=$?
wineserver -k 2>/dev/null
wineserver -w
exit $rc
