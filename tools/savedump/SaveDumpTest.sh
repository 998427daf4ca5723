#!/usr/bin/env bash
# Dumps the seed files of the save data's fuzz corpora through savedump, and damaged copies of them.
set -euo pipefail
tool=$1
corpus=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
has() { grep -qxF -- "$2" <<<"$1" || fail "missing line: $2"; }

save=$("$tool" "$corpus/SaveFile/filled.dat") || fail "save"
has "$save" 'kind save'
has "$save" 'save-number 4'
has "$save" 'save-time 2024-05-17 21:30:05'
grep -qx 'thumbnail 2x1 hash [0-9A-F]\{8\}' <<<"$save" || fail "thumbnail"
grep -qx 'play-time 25[0-9][0-9]' <<<"$save" || fail "play time"
has "$save" 'position script "Scenario\Ch1.txt" version 0 message -1 label "" route "" episode "" story 0'
has "$save" '  choice text "Go" steps 2'
has "$save" 'history 1'
has "$save" 'backlog counter 1 entries 1'
has "$save" '  entry 102 rect 194,16,725,36 bottom 36 text "hello"'

share=$("$tool" "$corpus/ShareData/full.dat") || fail "share"
has "$share" 'kind share'
has "$share" 'counts start-up 3 save 2 load 1'
has "$share" 'latest-save-time 1906-06-04 03:02:01'
has "$share" 'used-images "chara\a.png"'
has "$share" 'select "scenario\a.txt" 1'
has "$share" 'characters 9 8 | 1 1 1 1 7 1 1 1 1 1 1 | 6 1'

variables=$("$tool" "$corpus/ShareVariables/two.dat") || fail "share variables"
has "$variables" 'kind share-variables'
has "$variables" 'variable a int 5'

pass=$("$tool" "$corpus/PassData/three.dat") || fail "pass"
has "$pass" 'script "scenario\a.txt" version 100 block "Main" pages 1 3'

# Damaged files end with status 1 and say why.
expect_refused() {
  local file=$1 text=$2 message status
  set +e
  message=$(timeout 120 "$tool" "$file" 2>&1 >/dev/null); status=$?
  set -e
  [[ $status == 1 && $message == *"$text"* ]] || fail "$file: $status $message"
}
size=$(stat -c %s "$corpus/SaveFile/filled.dat")
head -c $((size - 3)) "$corpus/SaveFile/filled.dat" >"$work/cut.dat"
expect_refused "$work/cut.dat" "a section runs past the end (3)"
cp "$corpus/SaveFile/filled.dat" "$work/flip.dat"
printf '\xff' | dd of="$work/flip.dat" bs=1 seek=30 conv=notrunc status=none
expect_refused "$work/flip.dat" "damaged header (4)"
head -c 14 "$corpus/ShareVariables/two.dat" >"$work/Share.dat"
expect_refused "$work/Share.dat" "damaged (5)"
printf 'PassData\x64\0\0\0' >"$work/VPPass.dat"
expect_refused "$work/VPPass.dat" "of another version (3)"
printf 'nothing' >"$work/other.dat"
expect_refused "$work/other.dat" "neither a save"
expect_refused "$work/missing.dat" "cannot be read"
# A folder (which aborted the tool), a FIFO (which it waited on for good) and a device (read without end).
mkfifo "$work/fifo.dat"
ln -s /dev/zero "$work/zero.dat"
for entry in "$work" "$work/fifo.dat" "$work/zero.dat"; do
  expect_refused "$entry" "not a regular file (1)"
done
set +e
"$tool" 2>/dev/null; [[ $? == 2 ]] || fail "usage"
echo "savedump: ok"
