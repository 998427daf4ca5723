#!/usr/bin/env bash
# The clang pass over a build's units: a unit that g++ takes but clang stops at (a static_assert whose constant
# evaluation runs past clang's default step limit) fails it and is named; the unit's stamp is kept once it passes,
# so a second run compiles nothing; a changed header runs the units that read it again. A warning in a numbered
# folder of the build's source tree (the engine's) fails its unit and is named; one in another folder does not. The
# units and their flags come from a compile_commands.json as CMake writes it (a quoted definition, a folder name with
# a space).
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$tree/src dir" "$tree/build"
cat >"$tree/src dir/Steps.h" <<'EOF'
constexpr long CountTo(long n) {
  long total = 0;
  for (long i = 0; i < n; ++i) {
    for (long j = 0; j < n; ++j) {
      total += j % 3;
    }
  }
  return total;
}
EOF
cat >"$tree/src dir/Fine.cpp" <<'EOF'
#include "Steps.h"
static_assert(CountTo(10) > 0);
const char* Where() { return WHERE; }
EOF
# g++ evaluates this; clang stops at its default budget of 1,048,576 steps.
cat >"$tree/src dir/Deep.cpp" <<'EOF'
#include "Steps.h"
static_assert(CountTo(1000) > 0);
EOF
unit() {
  cat <<EOF
{
  "directory": "$tree/build",
  "command": "/usr/bin/c++ -DWHERE=\\\\\\"here\\\\\\" -I\\"$tree/src dir\\" -std=c++20 -o obj/$1.o -c \\"$tree/src dir/$1.cpp\\"",
  "file": "$tree/src dir/$1.cpp"
}
EOF
}
write_commands() {
  { echo '['; local first=1; for name in "$@"; do ((first)) || echo ','; first=0; unit "$name"; done; echo ']'; } \
    >"$tree/build/compile_commands.json"
}

g++ -std=c++20 -fsyntax-only -DWHERE='"here"' "-I$tree/src dir" "$tree/src dir/Deep.cpp" ||
  fail "g++ refuses the deep unit"

write_commands Fine Deep
out=$("$check" "$tree/build" 2 2>&1) && fail "the deep unit passed: $out"
grep -q 'maximum step limit' <<<"$out" || fail "no clang message: $out"
grep -q 'Deep.cpp' <<<"$out" || fail "the failing unit is not named: $out"

write_commands Fine
"$check" "$tree/build" 2 >/dev/null 2>&1 || fail "the fine unit failed: $("$check" "$tree/build" 2 2>&1)"
stamp=$tree/build/clang-syntax/obj/Fine.o.stamp
[[ -f $stamp ]] || fail "no stamp for the fine unit"
before=$(stat -c %Y.%y "$stamp")
sleep 1
"$check" "$tree/build" 2 >/dev/null 2>&1 || fail "second run"
[[ $(stat -c %Y.%y "$stamp") == "$before" ]] || fail "the unchanged unit was checked again"
echo 'constexpr int kMore = 1;' >>"$tree/src dir/Steps.h"
"$check" "$tree/build" 2 >/dev/null 2>&1 || fail "run after the header changed"
[[ $(stat -c %Y.%y "$stamp") != "$before" ]] || fail "the unit that reads the changed header was not checked again"
# Warnings: an engine folder's header fails every unit that reads it, another folder's header fails none. The
# source tree is the one the build's cache names.
mkdir -p "$tree/07-app"
echo "CMAKE_HOME_DIRECTORY:INTERNAL=$tree" >"$tree/build/CMakeCache.txt"
cat >"$tree/07-app/Unused.h" <<'EOF'
inline int Unused() {
  int never = 0;
  return 1;
}
EOF
cp "$tree/07-app/Unused.h" "$tree/src dir/Unused.h"
echo '#include "Unused.h"' >"$tree/src dir/Warn.cpp"
echo '#include "07-app/Unused.h"' >"$tree/src dir/EngineWarn.cpp"
unit() {
  cat <<EOF
{
  "directory": "$tree/build",
  "command": "/usr/bin/c++ -I$tree -I\\"$tree/src dir\\" -Wall -std=c++20 -o obj/$1.o -c \\"$tree/src dir/$1.cpp\\"",
  "file": "$tree/src dir/$1.cpp"
}
EOF
}
write_commands Warn
"$check" "$tree/build" 2 >/dev/null 2>&1 || fail "a warning outside the engine's folders failed the check"
write_commands Warn EngineWarn
out=$("$check" "$tree/build" 2 2>&1) && fail "a warning in an engine folder passed: $out"
grep -q "07-app/Unused.h:2:7: warning: unused variable 'never'" <<<"$out" || fail "the warning is not shown: $out"
[[ ! -f $tree/build/clang-syntax/obj/EngineWarn.o.stamp ]] || fail "the warning unit got its stamp"
echo "clang syntax check: ok"
