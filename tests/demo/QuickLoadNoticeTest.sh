#!/bin/bash
# The demo's in-game screen on its own scripts, over a page that waits: F3 with a damaged newest quick save shows the
# data error, then the demo's notice; its one button answers it ("OK", raised by the button itself, not by the click
# as a key function) and the screen reads on.
#   QuickLoadNoticeTest.sh <screenrun> <packtool> <pack-data> <demo-folder>
set -u
screenrun=$1 packtool=$2 packdata=$3 demo=$(cd "$4" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/page/Test" "$work/user"
for entry in "$demo"/*; do
  ln -s "$entry" "$work/data/$(basename "$entry")"
done
printf 'motion Main() {\n  WaitKey();\n  WaitKey();\n}\n' > "$work/page/Test/Wait.txt"
"$packdata" "$packtool" "$work/page" "$work/packed" > /dev/null || { echo "pack-data failed"; exit 1; }
ln -s "$work/packed/Test.dat" "$work/data/Test.dat"
printf 'damaged' > "$work/user/VPQuick0001.dat"
# The notice's button stands in the middle of the dialog.
printf '10 key 114\n30 click 400 341\n' > "$work/input"
"$screenrun" "$work/data" --user "$work/user" --screen game 'Test\Wait.txt' --frames 60 --input "$work/input" \
    > "$work/stdout" 2> "$work/stderr"
status=$?
failed=0
[ $status -eq 0 ] || { echo "screenrun ended with $status"; cat "$work/stderr"; failed=1; }
# The trace without the frame lines, from the quick load on.
grep -v '^frame [0-9]*:$' "$work/stdout" | sed -n '/event QuickLoad/,$p' > "$work/trace"
expected='event QuickLoad
leave state 100
label LoadError
enter state 124
state 124
box Data Error 38170-1399
input click 400 341
event OK
leave state 124
label LoadErrorEnd
enter state 100
state 100
end: live screens 0'
diff -u <(echo "$expected") <(sed 's/^ *//' "$work/trace" | grep -v '^box: ') ||
  { echo "the quick load's notice did not go as expected"; failed=1; }
exit $failed
