#!/usr/bin/env bash
# Dumps the seed models of the reader's fuzz corpus through lwodump, and damaged copies of them.
set -euo pipefail
tool=$1
corpus=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cube=$("$tool" "$corpus/cube.lwo") || fail "cube"
grep -qx 'form LWO2' <<<"$cube" || fail "form: $cube"
grep -qx 'points 8' <<<"$cube" || fail "points"
grep -qx 'polygons 6 triangles 0 quads 6' <<<"$cube" || fail "polygons"
grep -qx 'texture 1 check.bmp' <<<"$cube" || fail "texture"
grep -q '^surface 0 colour FFE5CC99 .* textured 1 texture 1 projection 2 axis 1 ' <<<"$cube" || fail "surface"
# Each corner's normal is the normalised sum of its three faces' normals: (+-1, +-1, +-1) / sqrt(3).
grep -qx 'point 0 -1 -1 -1 normal -0.577350269 -0.577350269 -0.577350269' <<<"$cube" || fail "normal"
grep -qx 'polygon 0 surface 0 points 0 2 3 1 normal 0 0 -1 uv .*' <<<"$cube" || fail "polygon"

lwo2=$("$tool" "$corpus/lwo2.lwo") || fail "lwo2"
grep -qx 'uvmap "uv" 3' <<<"$lwo2" || fail "uv map"
grep -qx 'polygon 0 surface 1 points 0 1 2 3 normal 0 0 -1 uv 0.25,0.25 0.5,0.5 1,1 0,0' <<<"$lwo2" || fail "uv"

# Damaged files end with status 1 and say why.
head -c 100 "$corpus/cube.lwo" >"$work/cut.lwo"
set +e
message=$("$tool" "$work/cut.lwo" 2>&1 >/dev/null); status=$?
[[ $status == 1 && $message == *"damaged: chunk "* ]] || fail "cut: $status $message"
printf 'FORM\0\0\0\4LWO3' >"$work/other.lwo"
message=$("$tool" "$work/other.lwo" 2>&1 >/dev/null); status=$?
[[ $status == 1 && $message == *"neither LWOB nor LWO2"* ]] || fail "form type: $status $message"
message=$("$tool" "$corpus/lwob.lwo" 2>&1 >/dev/null); status=$?
[[ $status == 1 && $message == *"names a point beyond"* ]] || fail "bad polygon: $status $message"
"$tool" "$work/missing.lwo" 2>/dev/null; [[ $? == 1 ]] || fail "missing file"
# A folder, a FIFO (which the tool waited on for good) and a device (read without end) are refused at once.
mkfifo "$work/fifo.lwo"
ln -s /dev/zero "$work/zero.lwo"
for entry in "$work" "$work/fifo.lwo" "$work/zero.lwo"; do
  message=$(timeout 120 "$tool" "$entry" 2>&1 >/dev/null); status=$?
  [[ $status == 1 && $message == *"not a regular file"* ]] || fail "$entry: $status $message"
done
"$tool" 2>/dev/null; [[ $? == 2 ]] || fail "usage"
echo "lwodump: ok"
