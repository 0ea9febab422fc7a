#!/usr/bin/env bash
# ZorvinCD.exe speaks the language asked for under Wine: the locale variables in gettext's order
# (also a locale the system has not generated, and C as Simplified Chinese), --lang over them,
# and an unknown --lang is a usage error. Each case reads one line of --help, which differs in
# every language, and compares it with the translators' files.
# Usage: language_test.sh WINE64 WINESERVER ZorvinCD.exe SOURCE_ROOT
set -uo pipefail
wine64=$1 wineserver=$2 exe=$3 root=$4
# One server for all the starts, instead of one each.
"$wineserver" -p10
failures=0
expect() {  # expect LANG "ENV..." ARGS...
  local lang=$1 envs=$2
  shift 2
  local want got
  want=$(python3 "$root/scripts/texts-po.py" text "$lang" help.detect)
  got=$(env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE $envs "$wine64" "$exe" "$@" --help | tr -d '\r' | grep -e '--detect  ')
  if [ "$got" != "$want" ]; then
    echo "FAIL: $envs $*: wanted the $lang help ('$want'), got '$got'"
    failures=$((failures + 1))
  fi
}
expect zh_CN "LC_ALL=zh_CN.UTF-8"
expect zh_CN "LANG=C.UTF-8"
expect zh_CN "LANG=zh_SG.UTF-8"
expect zh_TW "LANG=zh_TW.UTF-8"
expect zh_TW "LANG=zh_HK.UTF-8"
expect zh_TW "LANG=zh_CN.UTF-8 LC_MESSAGES=zh_TW.UTF-8"
expect en "LANG=en_US.UTF-8"
expect en "LANG=de_DE.UTF-8"
expect zh_TW "LANGUAGE=fr:zh_TW LANG=en_US.UTF-8"
expect en "LC_ALL=zh_CN.UTF-8" --lang en
expect zh_TW "LANG=en_US.UTF-8" --lang=zh_TW
expect zh_CN "LANG=zh_TW.UTF-8" --lang zh_CN
want="ZorvinCD: $(python3 "$root/scripts/texts-po.py" text en usage.no_such_language | sed 's/{1}/fr/')"
err=$(env -u LC_ALL LANG=en_US.UTF-8 "$wine64" "$exe" --lang fr 2>&1 >/dev/null | tr -d '\r'; exit "${PIPESTATUS[0]}")
code=$?
if [ "$code" != 2 ] || [ "$(printf '%s\n' "$err" | head -n1)" != "$want" ]; then
  echo "FAIL: --lang fr: exit $code, '$err'"
  failures=$((failures + 1))
fi
[ "$failures" = 0 ] && echo "every language as asked"
exit "$failures"
