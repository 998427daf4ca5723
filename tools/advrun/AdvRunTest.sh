#!/bin/bash
# advrun on the adventure runtime tests' data tree, written by advtree with the adventure scripts of
# fixture/Script: the command-line faults.
#   AdvRunTest.sh <advrun> <advtree> <savedump> <fixture>
set -u
advrun=$1 advtree=$2 savedump=$3 fixture=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

data="$work/data"
"$advtree" "$data" "$fixture"/Script/*.txt || { echo "advtree failed"; exit 1; }

# The command line: usage, and faults that end with 2 before anything runs.
"$advrun" --help | grep -q '^usage: advrun' || { echo "advrun --help prints no usage"; failed=1; }
faults=(
  ""
  "$data"
  "$data Script\\Story.txt"
  "$data Script\\Story.txt --frames -1"
  "$data Script\\Story.txt --frames 1 --mode 3"
  "$data Script\\Story.txt --frames 1 --click-every 0"
  "$data Script\\Story.txt --frames 1 --pick 1,x"
  "$data Script\\Story.txt --frames 1 --set NoSuchKey=1"
  "$data Script\\Story.txt --frames 1 --set AutoWait"
  "$data Script\\Story.txt --frames 1 --unknown"
  "$work/missing Script\\Story.txt --frames 1"
)
for fault in "${faults[@]}"; do
  # shellcheck disable=SC2086
  "$advrun" $fault > /dev/null 2>&1
  status=$?
  [ $status -eq 2 ] || { echo "advrun $fault ended with $status, not 2"; failed=1; }
done

exit $failed
