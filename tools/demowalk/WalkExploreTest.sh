#!/bin/bash
# The explorer on the demo: a run of that seed and length ends with 0 and no sanitizer report, and goes through the
# screens it names.
#   WalkExploreTest.sh <demowalk> <game-folder> <seed> <frames> <screen>...
set -u
demowalk=$1 game=$2 seed=$3 frames=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
"$demowalk" "$game" --explore "$seed" --frames "$frames" > "$work/stdout" 2> "$work/stderr"
status=$?
[ $status -eq 0 ] || { echo "exploring with seed $seed ended with $status"; cat "$work/stderr"; failed=1; }
if grep -qE 'Sanitizer|runtime error:' "$work/stderr"; then
  echo "a sanitizer reported:"
  cat "$work/stderr"
  failed=1
fi
cat "$work/stdout"
for screen in "$@"; do
  grep -qE "^explored .*[:,] $screen [0-9]+" "$work/stdout" || { echo "the explorer did not reach the $screen screen"; failed=1; }
done
exit $failed
