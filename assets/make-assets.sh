#!/bin/sh
# Redraws the window's pictures into assets/pictures. Usage: assets/make-assets.sh [BUILD_DIR]
# The pictures are kept in the source tree, so a normal build never needs this script; run it
# after changing the drawings and commit the pictures with the code.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-"$root/build-make-assets"}
cmake -S "$root" -B "$build" -DZORVIN_BUILD_APP=ON >/dev/null
cmake --build "$build" --target make_assets -j2
mkdir -p "$here/pictures"
QT_QPA_PLATFORM=offscreen "$build/assets/make_assets" "$here/pictures"
echo "pictures written to $here/pictures"
