#!/usr/bin/env bash
# Makes the Debian package from a built tree and checks it as a user's machine would meet it:
# lintian, the desktop-entry and AppStream validators, the icons and the manual page; then
# unpacks it into a throw-away root and starts the installed program under Xvfb, once with
# --version and once with its window.
#   package_test.sh <build dir> <version> <screenshot dir>
set -euo pipefail
build="$1"
version="$2"
shots="$3"
if [ -z "${BROTHWELL_UNDER_XVFB:-}" ]; then
    export BROTHWELL_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
app_id=io.quillfern.Brothwell
work="$(mktemp -d)"
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../x11_window.sh"

# 1. The package, under the name Debian tools expect.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack could not make the package"; }
deb="$work/out/brothwell_${version}_amd64.deb"
[ -f "$deb" ] || { ls "$work/out"; fail "no $(basename "$deb")"; }
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
# From dpkg-shlibdeps (linked libraries) and from the scan of what Qt loads at run time.
for needed in libqt6quick6 libqt6gui6 qml6-module-qtquick-controls qt6-image-formats-plugins \
    libcups2 libcairo2 libpango-1.0-0; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed"
done

# 2. lintian: no error and no warning beyond the overrides the package carries.
lintian --fail-on error,warning --info "$deb" || fail "lintian"

# 3. Unpacked into a throw-away root.
root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop="$root/usr/share/applications/$app_id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$root/usr" || fail "appstreamcli validate-tree"
# Each screenshot the software centre is pointed at is one kept in linux/screenshots/, at the
# size the metadata states.
screenshots="$(dirname "$0")/../../linux/screenshots"
images="$(grep -o '<image [^>]*>[^<]*</image>' "$root/usr/share/metainfo/$app_id.metainfo.xml")"
[ -n "$images" ] || fail "the metadata names no screenshot"
while read -r image; do
    size="$(sed -E 's/.*width="([0-9]+)" height="([0-9]+)".*/\1x\2/' <<<"$image")"
    file="$screenshots/$(sed -E 's|.*/([^/<]+)</image>|\1|' <<<"$image")"
    [ -f "$file" ] || fail "no $(basename "$file") in linux/screenshots"
    [ "$(identify -format '%wx%h' "$file")" = "$size" ] || fail "$(basename "$file") is not $size"
done <<<"$images"

for side in 16 24 32 48 64 128 256 512; do
    icon="$root/usr/share/icons/hicolor/${side}x${side}/apps/$app_id.png"
    [ -f "$icon" ] || fail "no ${side}x${side} icon"
    got="$(identify -format '%wx%h' "$icon")"
    [ "$got" = "${side}x${side}" ] || fail "the ${side}x${side} icon is $got"
done

# The manual page formats without a warning and covers every option --help lists.
page="$root/usr/share/man/man1/brothwell.1.gz"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$work/man.txt" 2>"$work/man.err" ||
    fail "man -l"
[ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "the manual page has formatting warnings"; }

# 4. The installed program, with the library from the package, not from the build tree.
program="$root/usr/bin/brothwell"
export XDG_CONFIG_HOME="$work/config"
# A session of its own: a Brothwell already running on the desktop would take this start over.
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
libs="$(ldd "$program")"
[[ "$libs" == *"libapp.so => $root/"* ]] || { echo "$libs"; fail "libapp.so not found in the package"; }
out="$(timeout 60 "$program" --version)" || fail "--version exited with $?"
[ "$out" = "Brothwell $version" ] || fail "--version printed '$out'"
timeout 60 "$program" --help >"$work/help.txt" || fail "--help exited with $?"
options="$(grep -oE -- '--[a-z][a-z-]*' "$work/help.txt" | sort -u)"
[ -n "$options" ] || fail "--help lists no options"
for option in $options; do
    grep -qF -- "$option" "$work/man.txt" || fail "the manual page does not describe $option"
done

# The document builder is a module beside the installed library, opened on the first document.
timeout 60 "$program" --export-pdf 1 "$work/bowl.pdf" || fail "--export-pdf exited with $?"
[ "$(head -c 5 "$work/bowl.pdf")" = "%PDF-" ] || fail "--export-pdf wrote no PDF"

"$program" &
pid=$!
wait_for_window Brothwell 60 || fail "the installed program shows no window"
grep -q "$root/usr/lib/.*libapp.so" "/proc/$pid/maps" || fail "the program runs another libapp.so"
mkdir -p "$shots"
# Wait until the first recipe photos are drawn, not just an empty frame.
for _ in $(seq 1 100); do
    import -window root "$shots/package-start.png"
    spread=$(convert "$shots/package-start.png" -colorspace Gray -format '%[fx:standard_deviation]' info:)
    if awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }'; then break; fi
    sleep 0.2
done
awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }' || fail "the window looks blank (deviation $spread)"
kill -0 "$pid" || fail "the program exited early"
# The launcher entry names the window's class, so docks group the window under its icon.
wm_class="$(grep '^StartupWMClass=' "$desktop" | cut -d= -f2)"
classes=""
for win in $(xdotool search --onlyvisible --pid "$pid" --name '^Brothwell$'); do
    classes+="$(xprop -id "$win" WM_CLASS 2>/dev/null || true) "
done
[[ "$classes" == *"\"$wm_class\""* ]] || fail "window classes '$classes' lack \"$wm_class\""
kill "$pid"
wait "$pid" || true
pid=""
echo "package checks passed"
