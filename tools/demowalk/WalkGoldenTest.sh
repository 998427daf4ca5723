#!/bin/bash
# A demo walk that ends with 0 and prints the expected lines, frame CRCs included, with no sanitizer report.
#   WalkGoldenTest.sh <demowalk> <game-folder> <walk> <expected-stdout>
set -u
demowalk=$1 game=$2 walk=$3 expected=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
"$demowalk" "$game" "$walk" > "$work/stdout" 2> "$work/stderr"
status=$?
[ $status -eq 0 ] || { echo "the walk ended with $status"; cat "$work/stderr"; failed=1; }
if grep -qE 'Sanitizer|runtime error:' "$work/stderr"; then
  echo "a sanitizer reported:"
  cat "$work/stderr"
  failed=1
fi
diff -u "$expected" "$work/stdout" || { echo "the walk's output differs"; failed=1; }
exit $failed
