#!/bin/bash
# Runs gamedb on fixture data trees packed with packtool and compares what it prints with the expected files.
#   GameDbTest.sh <gamedb> <packtool> <fixtures>
# Each fixture folder holds its data tree under data/ (texts written in UTF-8 with LF; the packed files get CP932
# and CR LF), and the expected "stdout", "stderr" and "status". Only the packs stay: the loose folders are removed.
set -u
gamedb=$1 packtool=$2 fixtures=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

"$gamedb" --help | grep -q '^usage: gamedb' || { echo "gamedb --help prints no usage"; failed=1; }
"$gamedb" 2>/dev/null; [ $? -eq 2 ] || { echo "gamedb without arguments does not end with 2"; failed=1; }

for fixture in "$fixtures"/*/; do
  name=$(basename "$fixture")
  data="$work/$name"
  mkdir -p "$data"
  (cd "$fixture/data" && find . -type f) | while read -r file; do
    mkdir -p "$data/$(dirname "$file")"
    if [[ $file == *.txt ]]; then
      iconv -f UTF-8 -t CP932 "$fixture/data/$file" | sed 's/$/\r/' > "$data/$file"
    else
      cp "$fixture/data/$file" "$data/$file"
    fi
  done
  "$packtool" tree "$data" > /dev/null || { echo "$name: packtool failed"; failed=1; }
  find "$data" -mindepth 1 -maxdepth 1 -type d -exec rm -rf {} +
  "$gamedb" "$data" > "$work/$name.stdout" 2> "$work/$name.stderr"
  echo $? > "$work/$name.status"
  for stream in stdout stderr status; do
    if ! diff -u "$fixture/$stream" "$work/$name.$stream"; then
      echo "$name: $stream differs"
      failed=1
    fi
  done
done
exit $failed
