#!/bin/bash
# A demo walk that ends with 0 and prints the expected lines, frame CRCs included, with no sanitizer report.
#   WalkGoldenTest.sh <demowalk> <game-folder> <walk> <expected-stdout>
set -u
demowalk=$1 game=$2 walk=$3 expected=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
source "$(dirname "$0")/WalkRun.sh"
run_walk "$demowalk" "$game" "$walk" "$expected"
exit $failed
