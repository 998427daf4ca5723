#!/usr/bin/env bash
# pack-data turns the tree's texts into CP932 with CR LF and packs every folder; a text holding a character that
# CP932 has no code for fails the packing with the file and line, and leaves no half-made tree behind.
#   PackDataTest.sh <pack-data> <packtool>
set -euo pipefail
packdata=$1 packtool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/Folder" "$work/assets/Folder"
printf 'first\n二行目\n' >"$work/src/Folder/Note.txt"
printf 'top\n' >"$work/src/ReadMe.txt"
printf 'PNG' >"$work/assets/Folder/Picture.png"

"$packdata" "$packtool" "$work/src" "$work/out" "$work/assets"
[[ -f $work/out/Folder.dat && ! -e $work/out/Folder/Note.txt ]] || { echo "pack-data: Folder was not packed" >&2; exit 1; }
expected=$(printf 'first\r\n二行目\r\n' | iconv -f UTF-8 -t CP932 | od -An -tx1)
actual=$("$packtool" cat "$work/out/Folder.dat" Note.txt | od -An -tx1)
[[ $expected == "$actual" ]] || { echo "pack-data: Note.txt is not CP932 with CR LF" >&2; exit 1; }
[[ $("$packtool" cat "$work/out/Folder.dat" Picture.png) == PNG ]] || { echo "pack-data: the asset is missing" >&2; exit 1; }
[[ $(od -An -tx1 "$work/out/ReadMe.txt") == " 74 6f 70 0d 0a" ]] || { echo "pack-data: ReadMe.txt stays loose" >&2; exit 1; }

# The euro sign and an emoji have no CP932 form: the first bad line is named.
printf 'fine\nalso fine\nprice 5€\n' >"$work/src/Folder/Bad.txt"
set +e
message=$("$packdata" "$packtool" "$work/src" "$work/bad" 2>&1)
status=$?
set -e
[[ $status != 0 ]] || { echo "pack-data: a text without CP932 form was packed" >&2; exit 1; }
[[ $message == *"Folder/Bad.txt:3: a character has no CP932 form"* ]] ||
  { echo "pack-data: unexpected message: $message" >&2; exit 1; }
[[ ! -e $work/bad ]] || { echo "pack-data: a half-made tree was left" >&2; exit 1; }

# Staging replaces the packs of the stage and keeps the player's UserData.
mkdir -p "$work/stage/UserData"
printf 'old' >"$work/stage/Old.dat"
printf 'keep' >"$work/stage/UserData/VPShare.dat"
printf 'program' >"$work/program"
"$packdata" --stage "$work/out" "$work/stage" "$work/program"
[[ -f $work/stage/Folder.dat && ! -e $work/stage/Old.dat && -f $work/stage/program && -f $work/stage/ReadMe.txt ]] ||
  { echo "pack-data: the stage was not replaced" >&2; exit 1; }
[[ $(cat "$work/stage/UserData/VPShare.dat") == keep ]] || { echo "pack-data: UserData was touched" >&2; exit 1; }
echo "pack-data: ok"
