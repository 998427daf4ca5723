#!/bin/bash
# stagerun on one script of the demo data tree, stopped after each of the given frame counts: the colour CRC of
# that frame is compared with the expected list of "frames <N>: crc <hex>" lines.
#   StageRunCrcTest.sh <stagerun> <demo-data-folder> <script> <expected> <frames>...
set -u
stagerun=$1 data=$2 script=$3 expected=$4
shift 4
actual=""
for frames in "$@"; do
  out=$("$stagerun" "$data" "$script" --frames "$frames" 2>&1) || { echo "stagerun ended with $? at $frames frames"; echo "$out"; exit 1; }
  actual+="frames $frames: $(printf '%s\n' "$out" | tail -n 1)"$'\n'
done
diff -u "$expected" <(printf '%s' "$actual")
