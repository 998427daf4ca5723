#!/bin/bash
# The demo's save-load walk: it ends with 0 and prints the expected lines (frame CRCs included); the save it made
# is a play save ("KZD01PLY") that savedump reads with the position of the second item's branch; the system menu
# looks as it did once the save screen returns; and the picture after the load is the picture after the choice, so
# play resumed where it was saved.
#   WalkSaveLoadTest.sh <demowalk> <savedump> <game-folder> <walk> <expected-stdout>
set -u
demowalk=$1 savedump=$2 game=$3 walk=$4 expected=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

source "$(dirname "$0")/WalkRun.sh"
run_walk "$demowalk" "$game" "$walk" "$expected" --user-data "$work/user"

save="$work/user/VPPlay0001.dat"
[ "$(head -c 8 "$save" 2> /dev/null)" = KZD01PLY ] || { echo "the first slot's file is no play save"; failed=1; }
"$savedump" "$save" > "$work/dump" 2>&1 || { echo "savedump refused the save:"; cat "$work/dump"; failed=1; }
for line in '^kind save$' '^position script "Event_Prologue0001" version 100 message 22 ' '^  choice index 2 steps '; do
  grep -qE "$line" "$work/dump" || { echo "the save lacks: $line"; cat "$work/dump"; failed=1; }
done

crc_of() { sed -n "s/.* shot $1 crc \([0-9a-f]*\)$/\1/p" "$work/stdout"; }
after=$(crc_of after-choice) resumed=$(crc_of resumed)
[ -n "$after" ] && [ "$after" = "$resumed" ] || { echo "after the load the screen is not as it was after the choice"; failed=1; }
menu=$(crc_of menu) back=$(crc_of menu-back)
[ -n "$menu" ] && [ "$menu" = "$back" ] || { echo "the menu is not as it was when the save screen returns"; failed=1; }
exit $failed
