#!/usr/bin/env bash
# Installs the Debian packages of the named sections of scripts/packages.txt (build, run,
# windows, test; every section when none is named). Does nothing when all are present.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=$here/packages.txt
sections=("$@")
if [ ${#sections[@]} -eq 0 ]; then
  mapfile -t sections < <(sed -n 's/^\[\(.*\)\]$/\1/p' "$list")
fi
wanted=()
for section in "${sections[@]}"; do
  grep -qx "\[$section\]" "$list" || { echo "install-deps.sh: no section [$section] in $list" >&2; exit 2; }
  mapfile -t -O ${#wanted[@]} wanted < <(awk -v s="[$section]" '
    /^\[/ { inside = ($0 == s); next }
    inside && NF && $1 !~ /^#/ { print $1 }' "$list")
done
missing=()
for p in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing ${#missing[@]} Debian packages (${sections[*]}): ${missing[*]}" >&2
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# One line per package fetched and set up, so that a long install shows it is moving.
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" |
  grep --line-buffered -E '^(Get:|Setting up )' >&2 || true
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
