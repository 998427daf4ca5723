#!/usr/bin/env bash
# The check of the programs the tests call, on a small tree of its own: it passes when setup-deps names the package
# of every program the table lists and the table lists every program called, in a shell script (as a command, after
# `command -v`, inside $( ... ) or after timeout) or started by a C++ test; it fails, naming the program, when one is
# missing. Words in quotes, here-documents and arrays are no calls.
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

# The program a C++ test starts is read where it starts it, whether this machine has it or not: the string it hands
# over, the first of the list, what the variable it hands over was made from, or the command a shell runs.
cpp_case() {
  local what=$1 text=$2
  shift 2
  printf '%s\n' '#include "support/ChildProcess.h"' "$@" >"$tree/tests/demo/Starts.cpp"
  expect_fail "$what" "$text"
}
missing="which is neither a program here nor listed"
cpp_case "a window manager a test starts" "Starts.cpp:3 calls no-such-manager, $missing" \
  'void Start() {' '  auto m = std::make_unique<ChildProcess>(std::vector<std::string>{"no-such-manager", "-f", rc},' \
  '                                           std::map<std::string, std::string>{}, log);' '}'
cpp_case "a list made before the start" "Starts.cpp:5 calls no-such-bus, $missing" \
  'void Start() {' '  const std::vector<std::string> args = {"no-such-bus", "--session"};' \
  '  // ChildProcess commented({"no-such-comment"});' '  ChildProcess bus(args, {}, log);' '}'
cpp_case "a program spawned by its name" "Starts.cpp:2 calls no-such-spawn, $missing" \
  'int Start() { return posix_spawnp(&pid, "no-such-spawn", nullptr, nullptr, argv, environ); }'
cpp_case "a shell's command" "Starts.cpp:2 calls no-such-server, $missing" \
  'bool Start() { return std::system("test -d /tmp && no-such-server -x >/dev/null 2>&1") == 0; }'
cpp_case "a program a test checks for" "Starts.cpp:2 calls no-such-needed, $missing" \
  'void Start() { SKIP_OR_FAIL_WITHOUT_PROGRAM("no-such-needed"); }'
# Built tools, this very program and comments start nothing from PATH.
printf '%s\n' '#include "support/ChildProcess.h"' 'const std::string self = "/proc/self/exe";' \
  '// ChildProcess commented({"no-such-comment"});' 'void Start() {' \
  '  ChildProcess tool({BuildFile("bin/no-such-tool").string(), "--x"}, {}, log);' \
  '  ChildProcess again({self, "--gtest_filter=A.B"}, {}, log);' '}' >"$tree/tests/demo/Starts.cpp"
expect_pass "built tools, this program and comments"
rm "$tree/tests/demo/Starts.cpp"

echo 'no-such-program-here --version' >>"$tree/tests/demo/Calls.sh"
expect_fail "a program this machine lacks" "calls no-such-program-here, which is neither a program here nor listed"
echo "test programs check: ok"
