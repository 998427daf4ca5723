#!/bin/bash
# Runs storyc on small story files and compares what it prints with the expected files.
#   StorycTest.sh <storyc> <packtool> <fixtures> [--update]
# Each fixture folder holds "story.txt" (UTF-8 with LF; storyc reads it as CP932 with CR LF), storyc's options in
# "args", and the expected "stdout", "stderr" and "status". A fixture may hold a game folder "data" (its texts are
# converted the same way and packed with packtool, as the game reads its definitions); "@data" in "args" names it.
# With --update the expected files are rewritten.
set -u
storyc=$1 packtool=$2 fixtures=$3 update=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

"$storyc" --help | grep -q '^usage: storyc' || { echo "storyc --help prints no usage"; failed=1; }
"$storyc" 2>/dev/null; [ $? -eq 2 ] || { echo "storyc without arguments does not end with 2"; failed=1; }
"$storyc" "$work/none.txt" 2>/dev/null; [ $? -eq 2 ] || { echo "storyc on a missing file does not end with 2"; failed=1; }

for fixture in "$fixtures"/*/; do
  name=$(basename "$fixture")
  iconv -f UTF-8 -t CP932 "$fixture/story.txt" | sed 's/$/\r/' > "$work/$name.txt"
  read -r -a options < "$fixture/args"
  if [[ -d $fixture/data ]]; then
    data=$work/$name-data
    (cd "$fixture/data" && find . -type f) | while read -r file; do
      mkdir -p "$(dirname "$data/$file")"
      iconv -f UTF-8 -t CP932 "$fixture/data/$file" | sed 's/$/\r/' > "$data/$file"
    done
    "$packtool" tree "$data" > /dev/null || { echo "$name: packtool failed"; failed=1; }
    find "$data" -type f ! -name '*.dat' -delete
    find "$data" -mindepth 1 -type d -empty -delete
    options=("${options[@]/#@data/$data}")
  fi
  # Paths in the listing name the work folder as the program sees it (a drive letter, backslashes): "<work>".
  shown="Z:${work//\//\\}"
  "$storyc" "$work/$name.txt" "${options[@]}" 2> "$work/err" | sed "s|${shown//\\/\\\\}|<work>|g" > "$work/out"
  echo "${PIPESTATUS[0]}" > "$work/status"
  for stream in out:stdout err:stderr status:status; do
    actual=$work/${stream%%:*} expected=$fixture/${stream##*:}
    if [[ $update == --update ]]; then
      cp "$actual" "$expected"
    elif ! diff -u "$expected" "$actual"; then
      echo "$name: ${stream##*:} differs"
      failed=1
    fi
  done
done
exit $failed
