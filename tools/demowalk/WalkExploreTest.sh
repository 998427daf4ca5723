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
source "$(dirname "$0")/WalkRunChecked.sh"
run_checked "exploring with seed $seed" "$game" --explore "$seed" --frames "$frames"
cat "$work/stdout"
for screen in "$@"; do
  grep -qE "^explored .*[:,] $screen [0-9]+" "$work/stdout" || { echo "the explorer did not reach the $screen screen"; failed=1; }
done
exit $failed
