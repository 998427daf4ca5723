#!/usr/bin/env bash
# The desktop toolkit, the window layer (with ALSA's mixer) and the movie decoders load dozens of shared libraries
# at every process start. Only the programs that show desktop windows and dialogs may need them directly; no program
# needs the movie decoders (their module is loaded on the first movie).
#   desktop-libraries-stay-out.sh <headless program>... -- <desktop program>...
set -euo pipefail
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
status=0
desktop=0
for program in "$@"; do
  if [[ $program == -- ]]; then
    desktop=1
    continue
  fi
  libraries=$(needed "$program")
  if grep -qE '^lib(av(codec|format|util)|sw(scale|resample))\.' <<<"$libraries"; then
    echo "$program needs FFmpeg directly" >&2
    status=1
  fi
  for library in libgtk-3 libSDL2 libasound; do
    if ((desktop)) && ! grep -q "^$library" <<<"$libraries"; then
      echo "$program does not need $library" >&2
      status=1
    elif ((!desktop)) && grep -q "^$library" <<<"$libraries"; then
      echo "$program needs $library" >&2
      status=1
    fi
  done
done
exit $status
