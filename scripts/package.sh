#!/usr/bin/env bash
# Builds the Debian package from this tree with the Debian source package (debian/), into
# build/package/: installs what building needs (scripts/packages.txt, section build), copies
# the tree to build/package/src/ and runs dpkg-buildpackage there without the tests. A later
# run builds again only what changed.
#   --check  also checks the package: lintian finds nothing that debian/ does not explain, the
#            desktop entry and the AppStream metainfo validate and speak Chinese of both kinds
#            besides English, the manual page is there in the three, and the installed program
#            starts and tells the package's version.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = "--check" ] && check=1

echo "== 1/3 build dependencies" >&2
bash scripts/install-deps.sh build
jobs=$(nproc)

echo "== 2/3 building the program and its package on $jobs cores" >&2
out=$PWD/build/package
src=$out/src/zorvincd
mkdir -p "$src"
# Everything of the last copy goes but its build folder, so that only what changed is built.
find "$src" -mindepth 1 -maxdepth 1 ! -name 'obj-*' -exec rm -rf {} +
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Tracked and new files as they are in the working tree; deleted ones are left out.
  git ls-files -z --cached --others --exclude-standard --deduplicate |
    while IFS= read -r -d '' f; do [ -e "$f" ] || [ -L "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf - | tar -xf - -C "$src"
else
  tar --exclude='./build*' --exclude='./obj-*' -cf - . | tar -xf - -C "$src"
fi
rm -f "$out"/src/*.deb "$out"/src/*.ddeb "$out"/zorvincd_*.deb
log=$out/build.log
start=$SECONDS
# -nc keeps the build folder of the last run; terse shows one line per file built.
if ! (cd "$src" && DEB_BUILD_OPTIONS="nocheck terse parallel=$jobs" \
      dpkg-buildpackage -us -uc -b -nc -Pnocheck 2>&1) |
    tee "$log" | grep --line-buffered -E '^(\[ *[0-9]+%\]|   dh_|dpkg-deb: building)'; then
  tail -n 40 "$log" >&2
  echo "the package could not be built; the whole log is $log" >&2
  exit 1
fi
mv "$out"/src/zorvincd_*.deb "$out"/
deb=$(ls "$out"/zorvincd_*.deb)
echo "== 3/3 package ($((SECONDS - start)) s): $deb" >&2
echo "package: $deb"
[ "$check" = 1 ] || exit 0

bash scripts/install-deps.sh test
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dpkg-deb -x "$deb" "$stage"
desktop-file-validate "$stage"/usr/share/applications/*.desktop
appstreamcli validate --no-net --explain "$stage"/usr/share/metainfo/*.metainfo.xml
# Every tag at --pedantic fails the check unless debian/ overrides it with its reason. (As root
# lintian warns about that but works.)
status=0
# The source package too, built beside it (without the build folder), for what lintian checks
# against the source tree (debian/copyright among it).
rm -f "$out"/src/zorvincd_*.dsc "$out"/src/zorvincd_*.tar.*
excluded=()
for built in 'obj-*' debian/zorvincd debian/zorvincd-dbgsym debian/.debhelper debian/tmp debian/files \
  'debian/*.substvars' 'debian/*.log' debian/debhelper-build-stamp; do
  excluded+=("-I$built")
done
(cd "$out/src" && dpkg-source "${excluded[@]}" -b zorvincd >/dev/null)
dsc=$(ls "$out"/src/zorvincd_*.dsc)
lintian --pedantic -I --fail-on error,warning,info,pedantic "$deb" "$dsc" >"$stage/lintian.txt" 2>&1 || status=$?
grep -v "^running with root privileges" "$stage/lintian.txt" || true
[ "$status" = 0 ] || { echo "lintian is not content with the package" >&2; exit 1; }
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$stage/usr/bin/ZorvinCD" --version | head -n 1)
echo "installed program: $version"
packaged=$(dpkg-deb -f "$deb" Version)
[[ "$version" == *" $packaged" ]] || { echo "the program says $version, the package $packaged" >&2; exit 1; }
for file in zorvincd/fonts/song.ttf zorvincd/fonts/song-tw.ttf zorvincd/fonts/hei.ttf doc/zorvincd/README.fonts \
  doc/zorvincd/copyright man/man1/ZorvinCD.1.gz man/zh_CN/man1/ZorvinCD.1.gz man/zh_TW/man1/ZorvinCD.1.gz; do
  test -s "$stage/usr/share/$file" || { echo "missing in the package: /usr/share/$file" >&2; exit 1; }
done
# The menu entry and the metainfo speak the program's languages.
for lang in zh_CN zh_TW; do
  grep -q "^Comment\[$lang\]=" "$stage"/usr/share/applications/*.desktop &&
    grep -q "<summary xml:lang=\"$lang\">" "$stage"/usr/share/metainfo/*.metainfo.xml ||
    { echo "the desktop entry or the metainfo lacks $lang" >&2; exit 1; }
done
grep -q "^License: Arphic-1999$" "$stage/usr/share/doc/zorvincd/copyright" ||
  { echo "the package's copyright file lacks the faces' licences" >&2; exit 1; }
