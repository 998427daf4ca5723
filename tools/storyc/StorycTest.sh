#!/bin/bash
# Runs storyc on small story files and compares what it prints with the expected files.
#   StorycTest.sh <storyc> <fixtures> [--update]
# Each fixture folder holds "story.txt" (UTF-8 with LF; storyc reads it as CP932 with CR LF), storyc's options in
# "args", and the expected "stdout", "stderr" and "status". With --update the expected files are rewritten.
set -u
storyc=$1 fixtures=$2 update=${3:-}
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
