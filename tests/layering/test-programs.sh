#!/usr/bin/env bash
# The check of the programs the tests call, on a small tree of its own: it passes when setup-deps names the package
# of every program the table lists and the table lists every program called, in a shell script (as a command, after
# `command -v`, inside $( ... ) or after timeout) or by a C++ test that starts processes; it fails, naming the
# program, when one is missing. Words in quotes, here-documents and arrays are no calls.
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$tree/scripts" "$tree/tests/demo" "$tree/tools/x"
table() { { echo '# program package'; printf '%s %s\n' "$@"; } >"$tree/scripts/test-programs.txt"; }
setup() { printf 'packages=(\n  %s\n)\n' "$*" >"$tree/scripts/setup-deps"; }
cat >"$tree/tests/demo/Calls.sh" <<'EOS'
#!/usr/bin/env bash
files=(Config.ini "a (b) c" cmp)
here=$(dirname "$0")
run() { timeout -k 5 120 /usr/bin/time -f %M "$here/x" 2>/dev/null; }
run || { echo "failed: (the words in quotes are no calls)"; exit 1; }
((${#files[@]} == 3)) && command -v sed >/dev/null
cat <<'TEXT'
seq 1 3
TEXT
EOS
cat >"$tree/tools/x/Start.cpp" <<'EOS'
#include "support/ChildProcess.h"
void Start() { ChildProcess child({"sh", "-c", "exit 0"}); }
EOS

expect_pass() {
  out=$("$check" "$tree" 2>&1) || fail "$1: $out"
}
expect_fail() {
  local what=$1 text=$2
  out=$("$check" "$tree" 2>&1) && fail "$what passed: $out"
  grep -qF -- "$text" <<<"$out" || fail "$what: the message does not name it: $out"
}

all=(dirname coreutils timeout coreutils time time sed sed cat coreutils sh dash)
table "${all[@]}"
setup coreutils time sed dash
expect_pass "every program listed and installed"

table "${all[@]:0:4}" "${all[@]:6}"
expect_fail "an unlisted /usr/bin/time" "calls time"
table "${all[@]}"
setup coreutils sed dash
expect_fail "a package setup-deps does not name" "setup-deps does not install time, which provides time"
setup coreutils time sed dash
table "${all[@]:0:10}"
expect_fail "a program a C++ test starts" "Start.cpp:2 calls sh"
table "${all[@]}"
echo 'no-such-program-here --version' >>"$tree/tests/demo/Calls.sh"
expect_fail "a program this machine lacks" "calls no-such-program-here, which is neither a program here nor listed"
echo "test programs check: ok"
