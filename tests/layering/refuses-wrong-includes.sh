#!/usr/bin/env bash
# The layer check passes a tree whose folders include only folders below them, and fails it once any one folder
# of the engine's middle includes a folder above it; likewise for the links between the libraries.
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# Includes down the order, each in a file of its own: "file included-header".
fine='
base/misc/Fine.cpp platform/FileSystem.h
render3d/mesh/Fine.cpp image/core/PixelBuffer.h
script/runtime/Fine.cpp render3d/mesh/CMesh3D.h
text/layout/Fine.cpp script/runtime/CScriptValue.h
app/game/Fine.cpp text/fonts/FontList.h
media/channel/Fine.cpp app/config/SystemConfig.h
scene/node/Fine.cpp media/movie/CMovie.h
scene/script/Fine.cpp scene/node/CNodeBase.h
action/flow/Fine.cpp scene/node/CNode.h
text/nodes/Fine.cpp scene/action/CAction.h
text/nodes/Fine2.cpp text/layout/LineLayout.h
render3d/node/Fine.cpp text/nodes/CText.h
scene/stage/Fine.cpp render3d/node/C3DStage.h
script/compiler/Fine.cpp scene/stage/CStage.h
game/data/readers/Fine.cpp script/compiler/CScriptCompiler.h
game/data/Fine.cpp game/data/readers/CVoiceTable.h
game/screens/Fine.cpp game/data/CClassRegistry.h
game/adventure/runtime/Fine.cpp game/screens/CAdventureMode.h
game/story/Fine.cpp game/adventure/runtime/CAdventureView.h
tools/setwright/Fine.cpp game/data/readers/CFilePathList.h
'
# One include up the order in each folder of the engine's middle (and a few beyond it): "file included-header".
upward='
script/runtime/Up.cpp text/style/TextStyle.h
script/runtime/Up.cpp scene/node/CNodeBase.h
script/runtime/Up.cpp script/compiler/CScriptCompiler.h
text/glyph/Up.cpp app/Window.h
text/glyph/Up.cpp text/nodes/CText.h
app/game/Up.cpp media/CSoundManager.h
media/channel/Up.cpp scene/node/CNodeBase.h
media/channel/Up.cpp action/sound/CSoundAction.h
scene/node/Up.cpp action/flow/CWaitAction.h
scene/script/Up.cpp scene/stage/CStage.h
scene/script/Up.cpp script/compiler/CScriptCompiler.h
scene/stage/Up.cpp script/compiler/CScriptCompiler.h
text/nodes/Up.cpp render3d/node/C3DStage.h
text/nodes/Up.cpp script/compiler/CScriptCompiler.h
action/flow/Up.cpp text/nodes/CText.h
action/motion3d/Up.cpp render3d/node/C3DNodeSide.h
render3d/node/Up.cpp scene/stage/CStage.h
script/compiler/Up.cpp game/data/CClassRegistry.h
base/misc/Up.cpp scene/node/CNodeBase.h
render3d/mesh/Up.cpp script/runtime/CScriptValue.h
game/screens/Up.cpp game/adventure/runtime/CAdventureView.h
tools/setwright/Up.cpp script/compiler/CScriptCompiler.h
'

add_include() {
  mkdir -p "$tree/$(dirname "$1")"
  printf '#include "%s"\n' "$2" >>"$tree/$1"
}

while read -r file header; do
  [[ -n $file ]] && add_include "$file" "$header"
done <<<"$fine"
if ! "$check" "$tree" >"$tree/out" 2>&1; then
  echo "a tree with includes down the order failed the check:"
  cat "$tree/out"
  exit 1
fi

failures=0
while read -r file header; do
  [[ -z $file ]] && continue
  add_include "$file" "$header"
  if "$check" "$tree" >"$tree/out" 2>&1; then
    echo "$file including $header passed the check"
    failures=1
  elif ! grep -q "^$file: .* may not include $header\$" "$tree/out" || grep -q 'Fine' "$tree/out"; then
    echo "$file including $header: the check did not name just that include:"
    cat "$tree/out"
    failures=1
  fi
  rm -f "$tree/$file"
done <<<"$upward"

# The tree's root is a public include folder, so a project header in angle brackets would build: the check refuses
# it, up the order and down it alike, in a library folder and in a tool. A system header in angle brackets passes.
add_angled() {
  mkdir -p "$tree/$(dirname "$1")"
  printf '#include <%s>\n' "$2" >>"$tree/$1"
}
add_angled base/misc/System.cpp vector
add_angled tools/packtool/System.cpp cstdint
if ! "$check" "$tree" >"$tree/out" 2>&1; then
  echo "system headers in angle brackets failed the check:"
  cat "$tree/out"
  failures=1
fi
angled='
base/misc/Up.cpp scene/node/CNode.h
text/nodes/Up.cpp render3d/node/C3DStage.h
scene/node/Down.cpp base/misc/Lower.h
tools/packtool/Down.cpp base/misc/Lower.h
'
while read -r file header; do
  [[ -z $file ]] && continue
  add_angled "$file" "$header"
  if "$check" "$tree" >"$tree/out" 2>&1; then
    echo "$file including <$header> passed the check"
    failures=1
  elif ! grep -q "^$file: <$header> is a project header" "$tree/out" || grep -qE 'Fine|System' "$tree/out"; then
    echo "$file including <$header>: the check did not name just that include:"
    cat "$tree/out"
    failures=1
  fi
  if [[ $file == */Up.cpp ]] && ! grep -q "^$file: .* may not include $header\$" "$tree/out"; then
    echo "$file including <$header> up the order: the check did not name it against the layer order:"
    cat "$tree/out"
    failures=1
  fi
  rm -f "$tree/$file"
done <<<"$angled"

# Links: down the order passes; a link up the order, or a circle, fails.
printf 'mq_action action -> mq_scene scene\nmq_scene scene -> mq_media media\n' >"$tree/links"
if ! "$check" --links "$tree/links" >"$tree/out" 2>&1; then
  echo "links down the order failed the check:"
  cat "$tree/out"
  failures=1
fi
printf 'mq_media media -> mq_action action\n' >>"$tree/links"
if "$check" --links "$tree/links" >"$tree/out" 2>&1 || ! grep -q 'circle' "$tree/out"; then
  echo "libraries that link in a circle passed the check"
  failures=1
fi
printf 'mq_scene scene -> mq_action action\n' >"$tree/links"
if "$check" --links "$tree/links" >"$tree/out" 2>&1 || ! grep -q 'mq_scene (scene/) may not link mq_action' "$tree/out"; then
  echo "a link up the order passed the check"
  failures=1
fi
exit $failures
