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

# Another apt or dpkg (an update running in the background, another terminal) may hold its
# lock: apt waits for it, and says once that it does.
apt=(apt-get -o DPkg::Lock::Timeout=1800)
waiting='/^Waiting for cache lock/ { if (!said++) print "another apt or dpkg is running; waiting for it to finish:", $0; fflush(); next }'
$SUDO "${apt[@]}" update -q | awk "$waiting { print; fflush() }" >&2
# One line per package fetched and set up, so that a long install shows it is moving.
$SUDO "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}" |
  awk "$waiting /^(Get:|Setting up )/ { print; fflush() }" >&2
$SUDO "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
