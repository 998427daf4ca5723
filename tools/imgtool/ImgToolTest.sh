#!/usr/bin/env bash
# Reads, converts and layers the seed pictures of the image fuzz corpora through imgtool.
set -euo pipefail
tool=$1
corpus=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Every seed picture decodes to "width height hasAlpha crc32".
for file in "$corpus"/Bmp/* "$corpus"/Tga/* "$corpus"/Png/* "$corpus"/Jpeg/colour.jpg "$corpus"/Jpeg/grey.jpg; do
  line=$("$tool" info "$file") || fail "info $file"
  [[ $line =~ ^[0-9]+\ [0-9]+\ [01]\ [0-9a-f]{8}$ ]] || fail "info $file said: $line"
done
[[ $("$tool" info "$corpus/Png/type-6-depth-8.png" | cut -d' ' -f1-3) == "4 3 1" ]] || fail "RGBA has alpha"
[[ $("$tool" info "$corpus/Png/palette-8-trns.png" | cut -d' ' -f3) == 0 ]] || fail "palette with tRNS has no alpha"
[[ $("$tool" info "$corpus/Tga/true-colour-32.tga" | cut -d' ' -f3) == 1 ]] || fail "32-bit TGA has alpha"

# Lossless round trips keep every byte: PNG through BMP and back, RGBA PNG through PNG, an RLE bitmap through PNG.
cp "$corpus/Png/type-2-depth-8.png" "$work/rgb.PNG"
"$tool" convert "$work/rgb.PNG" "$work/rgb.bmp"
"$tool" convert "$work/rgb.bmp" "$work/back.png"
[[ $("$tool" info "$work/back.png") == $("$tool" info "$work/rgb.PNG") ]] || fail "png -> bmp -> png"
"$tool" convert "$corpus/Png/type-6-depth-8.png" "$work/rgba.png"
[[ $("$tool" info "$work/rgba.png") == $("$tool" info "$corpus/Png/type-6-depth-8.png") ]] || fail "rgba png"
"$tool" convert "$corpus/Bmp/rle8.bmp" "$work/rle.png"
"$tool" convert "$work/rle.png" "$work/rle.bmp"
[[ $("$tool" info "$work/rle.bmp") == $("$tool" info "$corpus/Bmp/rle8.bmp") ]] || fail "rle8 -> png -> bmp"
"$tool" convert "$corpus/Bmp/24-bit.bmp" "$work/photo.jpg"
[[ $("$tool" info "$work/photo.jpg" | cut -d' ' -f1-3) == "5 3 0" ]] || fail "bmp -> jpg"

# Layered files: one picture layer per PNG, in name order.
mkdir "$work/layers"
cp "$corpus/Png/grey-8.png" "$work/layers/a.png"
cp "$corpus/Png/type-6-depth-8.png" "$work/layers/顔.png"
cp "$corpus/Bmp/24-bit.bmp" "$work/layers/skipped.bmp"
"$tool" psx "$work/layers" "$work/out.psx"
listing=$("$tool" layers "$work/out.psx")
[[ $(sed -n 1p <<<"$listing") == "version 100 header 4 3 layers 2" ]] || fail "header: $listing"
[[ $(sed -n 2p <<<"$listing") == '1 "a" 0 0 4 3 visible 1 opacity 255 blend 1 picture 4 3 alpha 0' ]] || fail "$listing"
[[ $(sed -n 3p <<<"$listing") == '1 "顔" 0 0 4 3 visible 1 opacity 255 blend 1 picture 4 3 alpha 1' ]] || fail "$listing"
"$tool" layers "$corpus/LayeredImage/sample.psx" >/dev/null || fail "layers of the seed"
# A layer whose rectangle is not its picture's size is listed with both.
listing=$("$tool" layers "$corpus/LayeredImage/rect-other-than-its-picture.psx") || fail "layers of a wider rectangle"
[[ $(sed -n 2p <<<"$listing") == '1 "wide" 3 4 13 9 visible 1 opacity 200 blend 9 picture 2 1 alpha 1' ]] || fail "$listing"

# Errors: a non-zero status and a message naming the reader's result, never a crash.
expect_error() {
  local pattern=$1 out rc=0
  shift
  out=$("$tool" "$@" 2>&1 >/dev/null) || rc=$?
  ((rc == 1)) || fail "imgtool $* exited $rc"
  [[ $(tail -n 1 <<<"$out") == imgtool:*$pattern* ]] || fail "imgtool $* said: $out"
}
head -c 40 "$corpus/Png/type-2-depth-8.png" > "$work/cut.png"
expect_error "reader result 4" info "$work/cut.png"
head -c 25 "$corpus/Bmp/24-bit.bmp" > "$work/cut.bmp"
expect_error "reader result 2" info "$work/cut.bmp"
expect_error "reader result 2" info "$corpus/Jpeg/cmyk.jpg"
printf 'MB' > "$work/mb.bmp"
head -c 100 "$corpus/Bmp/24-bit.bmp" | tail -c 98 >> "$work/mb.bmp"
expect_error "reader result 3" info "$work/mb.bmp"
expect_error "unknown picture format" info "$corpus/LayeredImage/sample.psx"
expect_error "cannot write this format" convert "$corpus/Bmp/24-bit.bmp" "$work/x.tga"
expect_error "cannot read" info "$work/missing.png"
head -c 60 "$corpus/LayeredImage/sample.psx" > "$work/cut.psx"
expect_error "ends inside a record" layers "$work/cut.psx"
expect_error "usage" frobnicate
expect_error "usage"
echo "imgtool ok"
