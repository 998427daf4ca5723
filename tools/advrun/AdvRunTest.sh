#!/bin/bash
# advrun on the adventure runtime tests' data tree, written by advtree with the scripts of fixture/Script: the
# command-line faults, then golden traces of whole runs (golden/<name>.txt beside this script). ADVRUN_UPDATE=1
# rewrites the goldens from the runs instead of comparing.
#   AdvRunTest.sh <advrun> <advtree> <savedump> <fixture>
set -u
advrun=$1 advtree=$2 savedump=$3 fixture=$4
golden_dir=$(dirname "$0")/golden
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

data="$work/data"
"$advtree" "$data" "$fixture"/Script/*.txt ZAZazadoz/Script/AdventureSub.txt="$fixture"/Helper/AdventureSub.txt ||
  { echo "advtree failed"; exit 1; }
# The data folder as the engine writes it ("Z:" and backslashes), to be replaced by "<data>" in the outputs.
engine_data="Z:${data//\//\\}"
engine_data_pattern=$(printf '%s' "$engine_data" | sed 's/[][\\.*^$|]/\\&/g')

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

# Compares (or with ADVRUN_UPDATE=1 rewrites) golden/<name>.txt with the file given.
check() {
  local name=$1 out=$2
  if [ "${ADVRUN_UPDATE:-}" = 1 ]; then
    mkdir -p "$golden_dir"
    cp "$out" "$golden_dir/$name.txt"
  elif ! diff -u "$golden_dir/$name.txt" "$out"; then
    echo "golden $name differs"
    failed=1
  fi
}

# One run of advrun on the tree: its output and status become golden/<name>.txt.
run() {
  local name=$1
  shift
  "$advrun" "$data" "$@" 2>&1 | sed "s|$engine_data_pattern|<data>|g" > "$work/$name.out"
  echo "status ${PIPESTATUS[0]}" >> "$work/$name.out"
  check "$name" "$work/$name.out"
}

# The saved position of a save file, as savedump reads it. The time of the write and the play time are left out:
# waits of other threads (a stream's lock, a thread's stop) move the tool's clock by a few ms under load.
position() {
  local name=$1 save=$2
  "$savedump" "$save" | grep -v -e '^save-time ' -e '^play-time ' > "$work/$name.out" 2>&1
  check "$name" "$work/$name.out"
}

story='Script\Story.txt'
clicks=(--ms 17 --click-every 4 --no-sound)

# A fresh play of Story.txt to its choice, the second item picked, and on to its end.
run story-pick "$story" --frames 40 "${clicks[@]}" --pick 1 --trace
# A play saved on the second page: two labels recorded.
run story-save "$story" --frames 6 "${clicks[@]}" --trace --save "$work/story.dat"
position story-saved "$work/story.dat"
# Its resume replays both labels and stops at the saved step, then plays on live.
run story-resume "$story" --frames 8 "${clicks[@]}" --trace --resume "$work/story.dat"
# The same save resumed on a script that takes another way: the differing label ends the replay, is recorded, and
# the play goes on live from there.
run detour-resume 'Script\Detour.txt' --frames 8 "${clicks[@]}" --trace --resume "$work/story.dat"
# A save after the choice: the replay answers the choice from the record.
run choice-save "$story" --frames 14 "${clicks[@]}" --pick 1 --save "$work/choice.dat"
run choice-resume "$story" --frames 8 "${clicks[@]}" --trace --resume "$work/choice.dat"
# Loop.txt saved after its detour: the replay passes the later page (a higher step) before the second label is
# met and does not stop there; it stops at the saved step once both labels were used.
run loop-save 'Script\Loop.txt' --frames 14 "${clicks[@]}" --save "$work/loop.dat"
position loop-saved "$work/loop.dat"
run loop-resume 'Script\Loop.txt' --frames 4 "${clicks[@]}" --trace --resume "$work/loop.dat"
# Mode 1: label Second of an engine page, its statements and host call in the trace.
run page-label 'Script\Page.txt' --mode 1 --label Second --frames 10 "${clicks[@]}" --trace

# Branches of a page: a condition true and false, an empty label that goes on, IsAuto without auto mode, and
# finish, which ends the script before its last page.
run branch 'Script\Branch.txt' --frames 12 "${clicks[@]}" --trace
# Mode 1: IsDoingDecorIgnoreSilent on moving, silent, standing and missing decors, before, during and after the
# moves and after a wait that passes the silent decor by.
run decor-queries 'Script\Decor.txt' --mode 1 --frames 20 "${clicks[@]}" --trace

# A spoken line with sound on: the screen's scene manager has the game's sound groups, so the voice plays (a loose
# 1 s wave beside the packs) without a box.
mkdir -p "$data/Voice"
{
  printf 'RIFF\xa4\x3e\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00'
  printf '\x02\x00\x10\x00data\x80\x3e\x00\x00'
  head -c 16000 /dev/zero
} > "$data/Voice/Line.wav"
out=$("$advrun" "$data" "Script\\Voiced.txt" --frames 40 --click-every 10 2>&1)
status=$?
if [ $status -ne 0 ] || grep -q 'box' <<< "$out" || ! grep -q '^end: step 2 ' <<< "$out"; then
  echo "advrun with a spoken line:"
  echo "$out"
  failed=1
fi

exit $failed
