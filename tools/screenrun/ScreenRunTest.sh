#!/bin/bash
# screenrun on a small data tree packed with packtool: a plain screen runs 3 frames with scripted input, its
# output is compared with the expected lines and the four user files must be written; an in-game screen plays a
# page with scripted input and its output is compared too. Then a damaged
# "VPShare.dat" answered No ends the run with 1 and leaves every user file as it was.
# The in-game screen quick saves and quick loads its page; the save prints with savedump, and its back log opens.
# The title screen plays its opening to the menu. The screens between chapters and a two-turn play through the
# game-flow screen run on the rule fixture, their auto-saves checked with savedump.
#   ScreenRunTest.sh <screenrun> <packtool> <savedump>
set -u
screenrun=$1 packtool=$2 savedump=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

"$screenrun" --help | grep -q '^usage: screenrun' || { echo "screenrun --help prints no usage"; failed=1; }
"$screenrun" 2>/dev/null; [ $? -eq 2 ] || { echo "screenrun without arguments does not end with 2"; failed=1; }
"$screenrun" "$work" --user "$work/u" --screen plain 2>/dev/null
[ $? -eq 2 ] || { echo "screenrun with a short screen kind does not end with 2"; failed=1; }

# The data tree as the game ships it: packs of CP932 texts with CR LF.
data="$work/data"
"$here/../../scripts/pack-data" "$packtool" "$here/fixture/data" "$data" || { echo "pack-data failed"; exit 1; }

user="$work/user"
"$screenrun" "$data" --user "$user" --screen plain 'Script\Title.txt' Main --frames 3 \
    --input "$here/fixture/input.txt" > "$work/stdout" 2> "$work/stderr"
status=$?
[ $status -eq 0 ] || { echo "screenrun ended with $status"; cat "$work/stderr"; failed=1; }
diff -u "$here/fixture/stdout" "$work/stdout" || { echo "screenrun output differs"; failed=1; }
for file in VPConfig.ini VPKeyMap.dat VPPass.dat VPShare.dat; do
  [ -s "$user/$file" ] || { echo "$file not written"; failed=1; }
done
grep -q '^MessageSpeed' "$user/VPConfig.ini" || { echo "VPConfig.ini holds no MessageSpeed"; failed=1; }

# The game's definition files are read before the first screen: a global style and a share variable compile.
"$screenrun" "$data" --user "$work/user-shared" --screen plain 'Script\Shared.txt' Main --frames 2 \
    > "$work/stdout-shared" 2> "$work/stderr-shared"
status=$?
if [ $status -ne 0 ] || grep -q 'box' "$work/stdout-shared"; then
  echo "screenrun with the definition files ended with $status"
  cat "$work/stdout-shared"
  failed=1
fi

# The in-game screen over a plain one, its System layer the game's: clicks, auto mode, a key, the Auto button,
# hiding and the end of the page.
"$screenrun" "$data" --user "$work/user-game" --screen game 'Script\Page.txt' \
    --frames 52 --input "$here/fixture/input-game.txt" > "$work/stdout-game" 2> "$work/stderr-game"
status=$?
[ $status -eq 0 ] || { echo "screenrun --screen game ended with $status"; cat "$work/stderr-game"; failed=1; }
diff -u "$here/fixture/stdout-game" "$work/stdout-game" || { echo "screenrun --screen game output differs"; failed=1; }

# A quick save of the page, then its quick load, confirmed: the save names the page and the play leaves through the
# quick-loading state.
"$screenrun" "$data" --user "$work/user-quick" --screen game 'Script\Page.txt' \
    --frames 40 --input "$here/fixture/input-quick.txt" > "$work/stdout-quick" 2> "$work/stderr-quick"
status=$?
[ $status -eq 0 ] || { echo "the quick save run ended with $status"; cat "$work/stderr-quick"; failed=1; }
grep -q '^  label QuickSave' "$work/stdout-quick" || { echo "no QuickSave label"; failed=1; }
grep -q '^  enter state 118$' "$work/stdout-quick" || { echo "no quick load"; cat "$work/stdout-quick"; failed=1; }
"$savedump" "$work/user-quick/VPQuick0001.dat" > "$work/quick-dump" \
  || { echo "savedump cannot read VPQuick0001.dat"; failed=1; }
grep -q '^position script "Script\\Page.txt"' "$work/quick-dump" || { echo "the quick save names no page"; failed=1; }
grep -q '^thumbnail 80x60 ' "$work/quick-dump" || { echo "the quick save holds no thumbnail"; failed=1; }
# The back log of that save opens, goes home and leaves.
"$screenrun" "$data" --user "$work/user-quick" --screen backlog --save "$work/user-quick/VPQuick0001.dat" \
    --frames 20 --input "$here/fixture/input-backlog.txt" > "$work/stdout-backlog" 2> "$work/stderr-backlog"
status=$?
[ $status -eq 0 ] || { echo "screenrun --screen backlog ended with $status"; cat "$work/stderr-backlog"; failed=1; }
grep -q '^  label Exit$' "$work/stdout-backlog" && grep -q '^  enter state 102$' "$work/stdout-backlog" ||
    { echo "the back log did not leave"; cat "$work/stdout-backlog"; failed=1; }
"$screenrun" "$data" --user "$work/user-quick" --screen backlog --save "$work/missing.dat" --frames 1 \
    > /dev/null 2>&1
[ $? -eq 1 ] || { echo "a back log of a missing save does not end with 1"; failed=1; }


# The pushed screens over a plain one: the config screen's dialogs and way out; a save, paging and a move on the
# save/load screen (checked on disk too); a script screen skipped by a click.
pushed() {
  local name=$1; shift
  "$screenrun" "$data" --user "$work/user-$name" --screen "$@" --input "$here/fixture/input-$name.txt" \
      > "$work/stdout-$name" 2> "$work/stderr-$name"
  local status=$?
  [ $status -eq 0 ] || { echo "screenrun --screen $name ended with $status"; cat "$work/stderr-$name"; failed=1; }
  diff -u "$here/fixture/stdout-$name" "$work/stdout-$name" || { echo "screenrun --screen $name output differs"; failed=1; }
}
pushed config config --frames 24
pushed saveload saveload save --frames 22
[ -f "$work/user-saveload/VPPlay0008.dat" ] && [ ! -e "$work/user-saveload/VPPlay0004.dat" ] ||
    { echo "the save did not move from slot 3 to slot 7"; failed=1; }
pushed script script 'Script\Intro.txt' Main --skippable --frames 8
# The title as the first screen: the first run's opening ignores input; the config screen over the menu; the exit.
pushed title title --frames 66
"$screenrun" "$data" --user "$work/u" --screen saveload keep --frames 1 2> /dev/null
[ $? -eq 2 ] || { echo "saveload with neither save nor load does not end with 2"; failed=1; }

# The screens between chapters on the rule fixture: the select screen draws the map, auto-saves once, cancels a
# favor by Escape and starts it when confirmed; the eye-catch's 3,200 ms end in frame 189, with Ctrl in frame 6; the
# report of the auto-saved play runs its labels and returns.
rules="$work/rules"
"$here/../../scripts/pack-data" "$packtool" "$here/fixture/rules" "$rules" || { echo "pack-data of the rules failed"; exit 1; }
"$screenrun" "$rules" --user "$work/user-rules" --screen select --frames 500 --input "$here/fixture/input-select.txt" \
    > "$work/stdout-select" 2> "$work/stderr-select" || { echo "screenrun --screen select failed"; cat "$work/stderr-select"; failed=1; }
for line in '  label CreateMap_Favor x=10 y=20 id="A"' '  label CreateMap_Favor x=30 y=40 id="B"' \
    '  label CreateMap_Link x=30 y=40' '  label Action_FavorCancel id="A"' '  label Action_FavorStart id="A"' \
    '  return "FavorStart"'; do
  grep -qxF "$line" "$work/stdout-select" || { echo "select: missing line: $line"; failed=1; }
done
[ "$(grep -c '^  wrote ' "$work/stdout-select")" = 1 ] && grep -qx '  wrote VPAuto0001.dat' "$work/stdout-select" ||
    { echo "select: not one auto-save"; cat "$work/stdout-select"; failed=1; }
"$savedump" "$work/user-rules/VPAuto0001.dat" | grep -qx 'progress turn 0 flow-state 0 choice 0 favor ""' ||
    { echo "the auto-save holds no fresh progress"; failed=1; }
eyecatch() {
  "$screenrun" "$rules" --user "$work/user-rules" --screen eyecatch --frames 300 "$@" > "$work/stdout-eyecatch" 2>&1
  sed -n 's/^frame \([0-9]*\):$/\1/p' "$work/stdout-eyecatch" | tail -1
}
[ "$(eyecatch)" = 189 ] || { echo "the eye-catch did not end in frame 189"; failed=1; }
[ "$(eyecatch --input "$here/fixture/input-ctrl.txt")" = 6 ] || { echo "Ctrl: the eye-catch did not end in frame 6"; failed=1; }
"$screenrun" "$rules" --user "$work/user-rules" --screen report --load "$work/user-rules/VPAuto0001.dat" --frames 5 \
    > "$work/stdout-report" 2>&1 || { echo "screenrun --screen report failed"; failed=1; }
grep -qx '  label Action_Exit' "$work/stdout-report" && grep -qx '  return ""' "$work/stdout-report" ||
    { echo "the report did not run"; cat "$work/stdout-report"; failed=1; }

# A play of two turns on the rule fixture, through the game-flow screen: favor A in the first turn (two level-ups of
# ミオネ), a rest in the second, whose promotion ends the game. Each turn's select screen auto-saves; the newest
# auto-save resumes in a select screen that writes none.
"$screenrun" "$rules" --user "$work/user-flow" --screen flow --frames 4000 --input "$here/fixture/input-flow.txt" \
    > "$work/stdout-flow" 2> "$work/stderr-flow" || { echo "screenrun --screen flow failed"; cat "$work/stderr-flow"; failed=1; }
diff -u "$here/fixture/stdout-flow" "$work/stdout-flow" || { echo "screenrun --screen flow output differs"; failed=1; }
progress() {
  "$savedump" "$work/user-flow/$1" | sed -n '/^progress /,/^  cleared/p'
}
[ "$(progress VPAuto0002.dat)" = "$(cat "$here/fixture/progress-turn1")" ] ||
    { echo "the first turn's auto-save holds another progress"; progress VPAuto0002.dat; failed=1; }
[ "$(progress VPAuto0001.dat)" = "$(cat "$here/fixture/progress-turn2")" ] ||
    { echo "the second turn's auto-save holds another progress"; progress VPAuto0001.dat; failed=1; }
"$screenrun" "$rules" --user "$work/user-flow" --screen flow --load "$work/user-flow/VPAuto0001.dat" --frames 5 \
    > "$work/stdout-flow-load" 2>&1 || { echo "screenrun --screen flow --load failed"; failed=1; }
grep -qx '  push select (resumed)' "$work/stdout-flow-load" && ! grep -q '^  wrote ' "$work/stdout-flow-load" ||
    { echo "the loaded play did not resume in a select screen without an auto-save"; cat "$work/stdout-flow-load"; failed=1; }

# One byte of the magic flipped: the prompt, No, status 1, nothing rewritten.
printf 'X' | dd of="$user/VPShare.dat" bs=1 seek=0 conv=notrunc 2> /dev/null
cp -r "$user" "$work/before"
"$screenrun" "$data" --user "$user" --screen plain 'Script\Title.txt' Main --frames 3 --answer no \
    > "$work/stdout2" 2> /dev/null
status=$?
[ $status -eq 1 ] || { echo "a No to the prompt ended with $status"; failed=1; }
grep -q '^  box エラー 0-0$' "$work/stdout2" || { echo "no prompt shown"; cat "$work/stdout2"; failed=1; }
diff -r "$work/before" "$user" > /dev/null || { echo "the user files changed after No"; failed=1; }
exit $failed
