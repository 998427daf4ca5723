#!/usr/bin/env bash
# The layer check must fail on an include its table does not allow, and pass once the include is gone.
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/base/misc" "$tree/scene/node" "$tree/script/runtime"
printf '#include "scene/node/CNodeBase.h"\n' >"$tree/base/misc/Bad.cpp"
printf '#include "base/misc/Fine.h"\n#include "script/runtime/CScriptContext.h"\n' >"$tree/scene/node/Fine.cpp"
printf '#include "scene/node/CNodeBase.h"\n' >"$tree/script/runtime/Fine.cpp"
if "$check" "$tree" >"$tree/out" 2>&1; then
  echo "a base/ file including scene/ passed the check"
  exit 1
fi
grep -q 'base/misc/Bad.cpp: base/ may not include scene/node/CNodeBase.h' "$tree/out" || { cat "$tree/out"; exit 1; }
if grep -q 'Fine.cpp' "$tree/out"; then
  cat "$tree/out"
  exit 1
fi
rm "$tree/base/misc/Bad.cpp"
"$check" "$tree"
