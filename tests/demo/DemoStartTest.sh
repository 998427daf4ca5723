#!/usr/bin/env bash
# The staged demo game starts headless and runs the given number of frames without a box, then starts once more on
# the user data the first run wrote (shared progress, share variables, settings). The game is linked (not copied)
# with the packs into a folder of the test's own, so its UserData lands there.
#   DemoStartTest.sh <stage-folder> <frames>
set -euo pipefail
stage=$1 frames=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for entry in "$stage"/*; do
  name=$(basename "$entry")
  case $name in
    UserData) ;;
    moonquill) cp -l "$entry" "$work/" 2>/dev/null || cp "$entry" "$work/" ;;
    *) cp -R "$entry" "$work/" ;;
  esac
done
[[ -x $work/moonquill ]] || { echo "demo: no game in $stage" >&2; exit 1; }
run() {
  local run=$1 count=$2 status=0
  (cd "$work" && MOONQUILL_HEADLESS=1 MOONQUILL_EXIT_AFTER_FRAMES=$count timeout 120 ./moonquill) 2>"$work/stderr" ||
    status=$?
  if grep -a '^box:' "$work/stderr" >&2 || ((status != 0)); then
    echo "demo: the $run run showed a box or ended with status $status" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
}
run first "$frames"
for file in VPShare.dat Share.dat VPConfig.ini; do
  [[ -f $work/UserData/$file ]] || { echo "demo: the game wrote no $file" >&2; exit 1; }
done
run second 120
echo "demo: $frames frames and a second start without a box"
