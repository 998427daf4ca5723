#!/usr/bin/env bash
# The layer check passes a tree whose folders include only folders below them, and fails it once any one folder
# of the engine's middle includes a folder above it; likewise for the links between the libraries.
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# Includes down the order, each in a file of its own: "file included-header".
fine='
02-base/misc/Fine.cpp 01-platform/FileSystem.h
04-render3d/mesh/Fine.cpp 03-image/core/PixelBuffer.h
05-script/Fine.cpp 04-render3d/mesh/CMesh3D.h
06-text/layout/Fine.cpp 05-script/CScriptValue.h
07-app/game/Fine.cpp 06-text/fonts/FontList.h
08-media/channel/Fine.cpp 07-app/config/SystemConfig.h
09-scene/node/Fine.cpp 08-media/movie/CMovie.h
09-scene/threads/Fine.cpp 09-scene/node/CNodeBase.h
10-action/flow/Fine.cpp 09-scene/node/CNode.h
11-textnodes/Fine.cpp 09-scene/tasks/CAction.h
11-textnodes/Fine2.cpp 06-text/layout/LineLayout.h
12-nodes3d/Fine.cpp 11-textnodes/CText.h
13-stage/Fine.cpp 12-nodes3d/C3DStage.h
14-compiler/Fine.cpp 13-stage/CStage.h
15-game/data/readers/Fine.cpp 14-compiler/CScriptCompiler.h
15-game/data/Fine.cpp 15-game/data/readers/CVoiceTable.h
15-game/screens/Fine.cpp 15-game/data/CClassRegistry.h
15-game/adventure/runtime/Fine.cpp 15-game/screens/CAdventureMode.h
15-game/story/Fine.cpp 15-game/adventure/runtime/CAdventureView.h
16-setwright/Fine.cpp 15-game/data/readers/CFilePathList.h
'
# One include up the order in each folder of the engine's middle (and a few beyond it): "file included-header".
upward='
05-script/Up.cpp 06-text/style/TextStyle.h
05-script/Up.cpp 09-scene/node/CNodeBase.h
05-script/Up.cpp 14-compiler/CScriptCompiler.h
06-text/glyph/Up.cpp 07-app/Window.h
06-text/glyph/Up.cpp 11-textnodes/CText.h
07-app/game/Up.cpp 08-media/CSoundManager.h
08-media/channel/Up.cpp 09-scene/node/CNodeBase.h
08-media/channel/Up.cpp 10-action/sound/CSoundAction.h
09-scene/node/Up.cpp 10-action/flow/CWaitAction.h
09-scene/threads/Up.cpp 13-stage/CStage.h
09-scene/threads/Up.cpp 14-compiler/CScriptCompiler.h
13-stage/Up.cpp 14-compiler/CScriptCompiler.h
11-textnodes/Up.cpp 12-nodes3d/C3DStage.h
11-textnodes/Up.cpp 14-compiler/CScriptCompiler.h
10-action/flow/Up.cpp 11-textnodes/CText.h
10-action/motion3d/Up.cpp 12-nodes3d/C3DNodeSide.h
12-nodes3d/Up.cpp 13-stage/CStage.h
14-compiler/Up.cpp 15-game/data/CClassRegistry.h
02-base/misc/Up.cpp 09-scene/node/CNodeBase.h
04-render3d/mesh/Up.cpp 05-script/CScriptValue.h
15-game/screens/Up.cpp 15-game/adventure/runtime/CAdventureView.h
16-setwright/Up.cpp 14-compiler/CScriptCompiler.h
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
add_angled 02-base/misc/System.cpp vector
add_angled tools/packtool/System.cpp cstdint
if ! "$check" "$tree" >"$tree/out" 2>&1; then
  echo "system headers in angle brackets failed the check:"
  cat "$tree/out"
  failures=1
fi
angled='
02-base/misc/Up.cpp 09-scene/node/CNode.h
11-textnodes/Up.cpp 12-nodes3d/C3DStage.h
09-scene/node/Down.cpp 02-base/misc/Lower.h
tools/packtool/Down.cpp 02-base/misc/Lower.h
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
printf 'mq_action 10-action -> mq_scene 09-scene\nmq_scene 09-scene -> mq_media 08-media\n' >"$tree/links"
if ! "$check" --links "$tree/links" >"$tree/out" 2>&1; then
  echo "links down the order failed the check:"
  cat "$tree/out"
  failures=1
fi
printf 'mq_media 08-media -> mq_action 10-action\n' >>"$tree/links"
if "$check" --links "$tree/links" >"$tree/out" 2>&1 || ! grep -q 'circle' "$tree/out"; then
  echo "libraries that link in a circle passed the check"
  failures=1
fi
printf 'mq_scene 09-scene -> mq_action 10-action\n' >"$tree/links"
if "$check" --links "$tree/links" >"$tree/out" 2>&1 || ! grep -q 'mq_scene (09-scene/) may not link mq_action' "$tree/out"; then
  echo "a link up the order passed the check"
  failures=1
fi
exit $failures
