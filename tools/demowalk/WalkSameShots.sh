#!/bin/bash
# A demo walk that ends with 0, with no sanitizer report, whose shots compare as asked: "a=b" the two shots show the
# same picture, "a!=b" different ones. Comparing shots of one run keeps the test free of pictures' exact CRCs.
#   WalkSameShots.sh <demowalk> <game-folder> <walk> [a=b | a!=b]...
set -u
demowalk=$1 game=$2 walk=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
source "$(dirname "$0")/WalkRunChecked.sh"
run_checked "the walk" "$game" "$walk"
crc_of() { sed -n "s/.* shot $1 crc \([0-9a-f]*\)$/\1/p" "$work/stdout"; }
for pair in "$@"; do
  if [[ $pair == *'!='* ]]; then
    a=${pair%%!=*} b=${pair#*!=} same=0
  else
    a=${pair%%=*} b=${pair#*=} same=1
  fi
  crcA=$(crc_of "$a") crcB=$(crc_of "$b")
  if [ -z "$crcA" ] || [ -z "$crcB" ]; then
    echo "the walk took no shot $a or $b"
    failed=1
  elif [ $same -eq 1 ] && [ "$crcA" != "$crcB" ]; then
    echo "the shots $a and $b differ"
    failed=1
  elif [ $same -eq 0 ] && [ "$crcA" = "$crcB" ]; then
    echo "the shots $a and $b are the same picture"
    failed=1
  fi
done
[ $failed -eq 0 ] || cat "$work/stdout"
exit $failed
