#!/bin/bash
# A demo walk as WalkGoldenTest.sh runs it, then the user data it leaves: each "<file>:<key>=<value>" names a line of
# a settings file ("<key> = <value>", tabs or spaces around "=") that the game wrote.
#   WalkUserFilesTest.sh <demowalk> <game-folder> <walk> <expected-stdout> <file>:<key>=<value>...
set -u
demowalk=$1 game=$2 walk=$3 expected=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
source "$(dirname "$0")/WalkRun.sh"
run_walk "$demowalk" "$game" "$walk" "$expected" --user-data "$work/user"
for check in "$@"; do
  file=${check%%:*} pair=${check#*:}
  key=${pair%%=*} value=${pair#*=}
  if ! tr -d '\r' < "$work/user/$file" 2>/dev/null | grep -qE "^$key[[:space:]]*=[[:space:]]*$value\$"; then
    echo "$file does not hold $key = $value:"
    tr -d '\r' < "$work/user/$file" 2>/dev/null | grep -E "^$key[[:space:]]*=" || echo "(no such line or file)"
    failed=1
  fi
done
exit $failed
