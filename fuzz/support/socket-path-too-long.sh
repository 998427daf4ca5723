#!/usr/bin/env bash
# The InstanceRequest target stops its run when it cannot make its socket, as the targets that read files stop when
# their folder has no engine name: a temporary folder whose path leaves no room for a socket's name must fail the
# corpus run, and with a name of usual length the run passes.
set -uo pipefail
corpus_program=$1
corpus=$2
long=$(mktemp -d "${TMPDIR:-/tmp}/mq-socket-path-too-long-XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX")
short=$(mktemp -d "${TMPDIR:-/tmp}/mq-sock-XXXXXX")
trap 'rm -rf "$long" "$short"' EXIT
status=0
output=$(TMPDIR=$long "$corpus_program" InstanceRequest "$corpus" 2>&1) && {
  echo "the corpus run passed without its socket:"
  echo "$output"
  status=1
}
grep -q "InstanceRequest: no socket could be made" <<<"$output" || {
  echo "the run did not say why it stopped:"
  echo "$output"
  status=1
}
output=$(TMPDIR=$short "$corpus_program" InstanceRequest "$corpus" 2>&1) || {
  echo "the corpus run failed with a short temporary folder:"
  echo "$output"
  status=1
}
exit $status
