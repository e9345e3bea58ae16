#!/bin/sh
# Runs one Windows test program under Wine, on a private X display, in the test prefix.
#   run_under_wine.sh PREFIX SCREEN DPI PROGRAM [ARGUMENTS...]
# SCREEN is the display size (e.g. 1920x1040), DPI the system DPI set in the prefix first.
# The prefix is created once by "run_under_wine.sh PREFIX --create". Extra environment for
# Wine (WINEDLLOVERRIDES) passes through.
set -u
prefix="$1"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko installer prompts while the prefix is made.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}mscoree=;mshtml="

if [ "$2" = "--create" ]; then
    rm -rf "$prefix"
    mkdir -p "$(dirname "$prefix")"
    xvfb-run -a wineboot -i
    rc=$?
    wineserver -w
    exit $rc
fi

screen="$2"
dpi="$3"
shift 3
xvfb-run -a -s "-screen 0 ${screen}x24" sh -c '
    dpi="$1"; shift
    wine reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
    wine "$@"
' run "$dpi" "$@"
rc=$?
# Leave no Wine process behind for the next test, which may use another display.
wineserver -k 2>/dev/null
wineserver -w
exit $rc
