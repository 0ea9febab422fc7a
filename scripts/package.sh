#!/usr/bin/env bash
# Builds the Debian package from build/ (scripts/build.sh first) into build/package/. With
# --check it also checks it: lintian finds no error, the desktop entry and the AppStream
# metainfo validate, and the program installed into a staging root starts and tells its version.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = "--check" ] && check=1
bash scripts/install-deps.sh
bash scripts/build.sh >/dev/null
mkdir -p build/package
(cd build && cpack -G DEB -B "$PWD/package" >/dev/null)
deb=$(ls -t build/package/zorvincd_*.deb | head -n1)
echo "package: $deb"
[ "$check" = 1 ] || exit 0

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dpkg-deb -x "$deb" "$stage"
desktop-file-validate "$stage"/usr/share/applications/*.desktop
appstreamcli validate --no-net --explain "$stage"/usr/share/metainfo/*.metainfo.xml
# Errors fail the check, warnings are shown. (As root lintian warns about that but works.)
status=0
lintian --fail-on error "$deb" >"$stage/lintian.txt" 2>&1 || status=$?
grep -v "^running with root privileges" "$stage/lintian.txt" || true
[ "$status" = 0 ] || { echo "lintian found errors" >&2; exit 1; }
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$stage/usr/bin/ZorvinCD" --version)
echo "installed program: $version"
for face in song.ttf hei.ttf ARPHIC-PUBLIC-LICENSE.txt WQY-ZENHEI-LICENSE.txt; do
  test -s "$stage/usr/share/zorvincd/fonts/$face" || { echo "missing in the package: $face" >&2; exit 1; }
done
