#!/usr/bin/env bash
# Builds raster fonts with rastfont (from the box font, and from the IPA fonts where they are installed), reads them
# back the way the game does, and packs one with packtool, which must store it plain.
set -euo pipefail
tool=$1
packtool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

"$tool" build "$work/box.fnt" --box --sizes 16,24 --chars "Aあ漢" > /dev/null || fail "build box font"
info=$("$tool" info "$work/box.fnt") || fail "info box font"
grep -q "^version 101, fixed, 1 bits per pixel$" <<< "$info" || fail "header: $info"
grep -q "^size 16: advances 8/16, ascent 14, descent 2$" <<< "$info" || fail "size 16: $info"
grep -q "^size 24: advances 12/24, ascent 21, descent 3$" <<< "$info" || fail "size 24: $info"

# The same input gives the same bytes.
"$tool" build "$work/again.fnt" --box --sizes 16,24 --chars "Aあ漢" > /dev/null
cmp -s "$work/box.fnt" "$work/again.fnt" || fail "not deterministic"

"$tool" build "$work/grey.fnt" --box --bpp 4 --proportional --sizes 32 --chars ascii > /dev/null || fail "build 4 bpp"
grep -q "^version 101, proportional, 4 bits per pixel$" <<< "$("$tool" info "$work/grey.fnt")" || fail "4 bpp header"

# Bad arguments and damaged files are refused.
! "$tool" build "$work/x.fnt" --bpp 2 2> /dev/null || fail "--bpp 2 accepted"
! "$tool" build "$work/x.fnt" --sizes 0 2> /dev/null || fail "--sizes 0 accepted"
head -c 100 "$work/box.fnt" > "$work/short.fnt"
! "$tool" info "$work/short.fnt" > /dev/null 2>&1 || fail "a cut file was read"

mkdir -p "$work/data/font"
cp "$work/box.fnt" "$work/data/font/Body.fnt"
"$packtool" build "$work/data/font" "$work/data/font.dat" > /dev/null
[[ $("$packtool" list "$work/data/font.dat") == *" plain" ]] || fail "font packed compressed"

if [[ -f /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf ]]; then
  "$tool" build "$work/ipa.fnt" --chars all --sizes 16 > /dev/null || fail "build from the desktop font"
  grep -q "^size 16: advances 8/16, ascent 14, descent 2$" <<< "$("$tool" info "$work/ipa.fnt")" || fail "ipa metrics"
fi
echo "rastfont ok"
