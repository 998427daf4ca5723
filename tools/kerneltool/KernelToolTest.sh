#!/usr/bin/env bash
# kerneltool over two small pictures made with our PNG writer: BlitAdd on its plain path, the exit codes of an
# unknown kernel and of a path a member lacks, and an option the member ignores; a quad member over an upright quad
# and a rule-mask member at both ends of its progress against the plain copy.
set -u
tool=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# src 2x2: (A, R, G, B) = (255, 200, 100, 50), (128, 10, 20, 30) / (0, 255, 255, 255), (255, 1, 2, 3).
echo 'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAG0lEQVQI12M+kWL0f9kjVkaG////MzAyMf8HAE3xB/EMFk8rAAAAAElFTkSuQmCC' |
  base64 -d > src.png
# dst 3x3: every pixel (255, 100, 100, 100).
echo 'iVBORw0KGgoAAAANSUhEUgAAAAMAAAADCAYAAABWKLW/AAAAFUlEQVQI12NMSUn5zwAFTAxIAIUDAE7VAjGwkDLtAAAAAElFTkSuQmCC' |
  base64 -d > dst.png
# The source added at (1, 1) with saturation, alphas kept: (255, 255, 200, 150), (255, 110, 120, 130) /
# (255, 255, 255, 255), (255, 101, 102, 103).
echo 'iVBORw0KGgoAAAANSUhEUgAAAAMAAAADCAYAAABWKLW/AAAAJklEQVQI12NMSUn5zwAFTAwMDAyzU4wYuETkIBwG80yG7++eMgAAdyUHCPDzW2oAAAAASUVORK5CYII=' |
  base64 -d > want.png

fail() {
  echo "FAIL: $*"
  exit 1
}

"$tool" BlitAdd --path plain --src src.png --dst dst.png --x 1 --y 1 --out out.png || fail "BlitAdd plain"
cmp -s out.png want.png || fail "BlitAdd plain: unexpected pixels"
for impl in scalar sse2 avx2; do
  "$tool" BlitAdd --path plain --src src.png --dst dst.png --x 1 --y 1 --opacity 7 --impl $impl --out o2.png ||
    fail "BlitAdd with an ignored option ($impl)"
  cmp -s o2.png want.png || fail "BlitAdd with an ignored option ($impl): unexpected pixels"
done

# The quad (1, 1)-(3, 3) maps the 2x2 source one to one: the same pixels as the copy at (1, 1).
"$tool" BlitCopy --path plain --src src.png --dst dst.png --x 1 --y 1 --out copy.png || fail "BlitCopy"
"$tool" QuadBlitCopy --path plain --src src.png --dst dst.png --quad 1,1,3,1,3,3,1,3 --out quad.png ||
  fail "QuadBlitCopy"
cmp -s quad.png copy.png || fail "QuadBlitCopy over an upright quad differs from the copy"
# A rule mask shows the whole source at progress 0 and nothing at 1.
"$tool" MaskedBlit --path plain --src src.png --dst dst.png --x 1 --y 1 --second src.png --progress 0 \
  --out shown.png || fail "MaskedBlit at 0"
cmp -s shown.png copy.png || fail "MaskedBlit at 0 differs from the copy"
"$tool" BlitCopy --path plain --src src.png --dst dst.png --clip 0,0,0,0 --out untouched.png || fail "empty clip"
for path in plain mmx; do
  "$tool" MaskedBlit --path $path --src src.png --dst dst.png --x 1 --y 1 --second src.png --progress 1 \
    --out hidden.png || fail "MaskedBlit at 1 ($path)"
  cmp -s hidden.png untouched.png || fail "MaskedBlit at 1 ($path) drew something"
done
"$tool" QuadBlitCopy --path plain --src src.png --dst dst.png --out x.png 2>/dev/null
[ $? -eq 1 ] || fail "a quad member without --quad must exit 1"
"$tool" MaskedBlit --path plain --src src.png --dst dst.png --out x.png 2>/dev/null
[ $? -eq 1 ] || fail "a transition member without --second must exit 1"
"$tool" MaskedBlit --path sse --src src.png --dst dst.png --second src.png --out x.png 2>/dev/null
[ $? -eq 2 ] || fail "a transition member's missing path must exit 2"

"$tool" BlitNothing --path plain --src src.png --dst dst.png --out x.png 2>/dev/null
[ $? -eq 2 ] || fail "an unknown kernel must exit 2"
"$tool" BlitLayerAlpha --path mmx --src src.png --dst dst.png --out x.png 2>/dev/null
[ $? -eq 2 ] || fail "a missing path must exit 2"
"$tool" BlitAdd --path plain --src missing.png --dst dst.png --out x.png 2>/dev/null
[ $? -eq 1 ] || fail "an unreadable picture must exit 1"
echo ok
