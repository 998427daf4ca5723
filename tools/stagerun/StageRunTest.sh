#!/bin/bash
# stagerun on the demo data tree: the frame lines and the colour CRC of the last frame are compared with the
# expected output, and the PNG of the last frame is written. Then the game program runs headless on the same tree
# for 60 frames and must end with 0.
#   StageRunTest.sh <stagerun> <moonquill> <demo-data-folder> <expected-stdout>
set -u
stagerun=$1 game=$2 data=$3 expected=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

"$stagerun" --help | grep -q '^usage: stagerun' || { echo "stagerun --help prints no usage"; failed=1; }
"$stagerun" 2>/dev/null; [ $? -eq 2 ] || { echo "stagerun without arguments does not end with 2"; failed=1; }
"$stagerun" "$data" --frames x 2>/dev/null; [ $? -eq 2 ] || { echo "stagerun --frames x does not end with 2"; failed=1; }

"$stagerun" "$data" --frames 40 --png "$work/last.png" > "$work/stdout" 2> "$work/stderr"
status=$?
[ $status -eq 0 ] || { echo "stagerun ended with $status"; cat "$work/stderr"; failed=1; }
diff -u "$expected" "$work/stdout" || { echo "stagerun output differs"; failed=1; }
[ -s "$work/last.png" ] || { echo "no PNG written"; failed=1; }

mkdir -p "$work/game"
cp "$game" "$work/game/moonquill"
for entry in "$data"/*; do
  ln -s "$entry" "$work/game/$(basename "$entry")"
done
(cd "$work/game" && MOONQUILL_HEADLESS=1 MOONQUILL_EXIT_AFTER_FRAMES=60 timeout 120 ./moonquill > "$work/game.out" 2>&1)
status=$?
[ $status -eq 0 ] || { echo "the game ended with $status"; cat "$work/game.out"; failed=1; }
exit $failed
