#!/bin/bash
# Runs advc on fixture data trees packed with packtool and compares what it prints with the expected files.
#   AdvcTest.sh <advc> <packtool> <fixtures> [--update]
# Each fixture folder holds its data tree under data/ (texts written in UTF-8 with LF; the packed files get CP932
# and CR LF), advc's arguments after the data folder in "args", and the expected "stdout", "stderr" and "status".
# Only the packs stay (a sub-folder's pack lies in its parent folder): the loose files are removed. With --update the expected files are rewritten.
set -u
advc=$1 packtool=$2 fixtures=$3 update=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

"$advc" --help | grep -q '^usage: advc' || { echo "advc --help prints no usage"; failed=1; }
"$advc" 2>/dev/null; [ $? -eq 2 ] || { echo "advc without arguments does not end with 2"; failed=1; }
"$advc" --fast "$work" a.txt 2>/dev/null; [ $? -eq 2 ] || { echo "advc --fast does not end with 2"; failed=1; }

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
  find "$data" -type f ! -name '*.dat' -delete
  find "$data" -mindepth 1 -type d -empty -delete
  read -r -a args < "$fixture/args"
  options=("${args[@]:0:${#args[@]}-1}")
  # Full paths name the data folder as the program sees it (a drive letter, backslashes): "<data>" in the listings.
  shown="Z:${data//\//\\}"
  "$advc" "${options[@]}" "$data" "${args[-1]}" 2> "$work/$name.stderr" | sed "s|${shown//\\/\\\\}|<data>|g" \
    > "$work/$name.stdout"
  status=${PIPESTATUS[0]}
  echo "$status" > "$work/$name.status"
  for stream in stdout stderr status; do
    if [[ $update == --update ]]; then
      cp "$work/$name.$stream" "$fixture/$stream"
    elif ! diff -u "$fixture/$stream" "$work/$name.$stream"; then
      echo "$name: $stream differs"
      failed=1
    fi
  done
done
exit $failed
