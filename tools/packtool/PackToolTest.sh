#!/usr/bin/env bash
# Builds packs of a small folder tree with packtool and reads every file back through it.
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/data/img/chara" "$work/data/bgm"
for i in 1 2 3; do
  seq 300 | sed "s/.*/CreateImage bg$i x=120 y=40/" > "$work/data/img/Script$i.txt"
done
head -c 5000 /dev/urandom > "$work/data/img/表.png"
# Read as streams by the game, so plain however well they would compress: a picture, a raster font by its tag.
cp "$work/data/img/Script1.txt" "$work/data/img/flat.BMP"
{ printf 'RASTFONT'; cat "$work/data/img/Script2.txt"; } > "$work/data/img/face.fontdata"
: > "$work/data/img/empty.txt"
cp "$work/data/img/Script1.txt" "$work/data/bgm/theme.ogg"
cp "$work/data/img/Script1.txt" "$work/data/bgm/jingle.mid"
echo chara > "$work/data/img/chara/face.txt"

"$tool" tree "$work/data" --plain MID
for pack in img.dat bgm.dat img/chara.dat; do
  [[ -f "$work/data/$pack" ]] || fail "tree made no $pack"
done
[[ ! -f "$work/data.dat" ]] || fail "tree packed the top folder"

# Every file comes back, looked up case-blind; the sub-folder's pack is not a file of its parent's pack.
for name in Script1.txt Script2.txt Script3.txt 表.png empty.txt flat.BMP face.fontdata; do
  "$tool" cat "$work/data/img.dat" "$name" | cmp -s - "$work/data/img/$name" || fail "cat $name"
done
"$tool" cat "$work/data/img.dat" SCRIPT2.TXT | cmp -s - "$work/data/img/Script2.txt" || fail "case-blind cat"
[[ $("$tool" list "$work/data/img.dat" | wc -l) -eq 7 ]] || fail "img.dat should hold 7 entries"
"$tool" cat "$work/data/img/chara.dat" face.txt | cmp -s - "$work/data/img/chara/face.txt" || fail "cat face.txt"

# Text is compressed; noise, pictures, fonts and stream files stay plain.
listing=$("$tool" list "$work/data/img.dat")
[[ $(grep -c ' lzss$' <<<"$listing") -eq 3 ]] || fail "the scripts should be compressed: $listing"
while read -r key stored size kind; do
  [[ $kind == plain ]] && { [[ $stored == "$size" ]] || fail "plain entry with sizes $stored $size"; }
  [[ $kind == lzss ]] && { ((stored < size)) || fail "lzss entry not smaller"; }
done <<<"$listing"
[[ $("$tool" list "$work/data/bgm.dat" | grep -c ' plain$') -eq 2 ]] || fail "ogg and --plain mid stay plain"

# Errors: non-zero with one line, never a crash.
# Each run is limited in time: one that waits (on a FIFO) fails instead of hanging the test.
expect_error() {
  local out rc=0
  out=$(timeout 120 "$tool" "$@" 2>&1 >/dev/null) || rc=$?
  ((rc == 1)) || fail "packtool $* exited $rc"
  [[ $(wc -l <<<"$out") -eq 1 && $out == packtool:* ]] || fail "packtool $* said: $out"
}
cp "$work/data/img.dat" "$work/copy.dat"
expect_error list "$work/copy.dat"
expect_error cat "$work/data/img.dat" missing.txt
expect_error list "$work/none.dat"
head -c 100 "$work/data/img.dat" > "$work/img.dat"
expect_error list "$work/img.dat"
expect_error build "$work/none" "$work/x.dat"
expect_error build "$work/data/img" "$work/no/such/folder/x.dat"
# What is not a regular file is refused at once: a folder, a FIFO (which would wait for a writer), a device (which
# never ends).
mkfifo "$work/fifo.dat"
ln -s /dev/zero "$work/zero.dat"
for pack in "$work/data" "$work/fifo.dat" "$work/zero.dat"; do
  expect_error list "$pack"
  expect_error cat "$pack" a.txt
  [[ $(timeout 120 "$tool" list "$pack" 2>&1) == *"not a regular file"* ]] || fail "list $pack: no reason"
done
expect_error frobnicate
expect_error
touch "$work/data/img/SCRIPT1.TXT"
expect_error build "$work/data/img" "$work/dup.dat"
[[ ! -e "$work/dup.dat" && ! -e "$work/dup.dat.tmp" ]] || fail "a failed build left a file"
mkdir "$work/odd"
echo odd > "$work/odd/a.txt"
echo odd > "$work/odd/😀.txt"
expect_error build "$work/odd" "$work/odd.dat"
[[ ! -e "$work/odd.dat" && ! -e "$work/odd.dat.tmp" ]] || fail "a name without CP932 form left a file"
echo "packtool: all checks passed"
