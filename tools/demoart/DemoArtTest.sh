#!/usr/bin/env bash
# demoart draws the same bytes on every run, and every picture it draws reads back through the game's reader at the
# size the tree's scripts place it at.
set -euo pipefail
demoart=$1 imgtool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$demoart" "$work/a"
"$demoart" "$work/b"
if ! diff -r "$work/a" "$work/b" >/dev/null; then
  echo "demoart: two runs differ" >&2
  diff -rq "$work/a" "$work/b" >&2 || true
  exit 1
fi

expect_size() {
  local file=$1 size=$2 info
  info=$("$imgtool" info "$work/a/$file")
  if [[ $info != "$size "* ]]; then
    echo "demoart: $file reads as '$info', wanted $size" >&2
    exit 1
  fi
}
expect_size Back/Hall.png "800 600 1"
expect_size System/TitleBack.png "800 600 1"
expect_size Chara/Mione.png "300 540 1"
expect_size System/MessageBack.png "760 170 1"
expect_size System/TitleStartFocus.png "200 44 1"
# The back log's view ends at 730: the episode border from 204 fits it, and a name plate at 18 leaves the room of
# the voice button before the text at 194.
expect_size ZAZazadoz/BackLog/BorderEpisode.png "520 40 1"
expect_size Chara/NameMione.png "140 30 1"
# The back log's column inside its sheet: four scroll buttons 20 high and the slider's 380 of travel with a head 16
# high.
expect_size System/NextNormal.png "24 20 1"
expect_size System/LogHead.png "24 16 1"
# The config screen's lit slider head stands 4 pixels up and left of the 24 x 24 head, around it.
expect_size System/SliderHeadFocus.png "32 32 1"
# So does the back log's around its 24 x 16 head.
expect_size System/LogHeadFocus.png "32 24 1"

# Each button has its four states.
for state in Normal Focus Down Invalid; do
  [[ -f $work/a/System/BarAuto$state.png ]] || { echo "demoart: no BarAuto$state.png" >&2; exit 1; }
done

# The sounds carry their formats' signatures.
[[ $(head -c 4 "$work/a/BGM/Theme.ogg") == OggS ]] || { echo "demoart: Theme.ogg is no Ogg stream" >&2; exit 1; }
for wave in SE/Click.wav SE/Chime.wav Voice/Mione0001.wav Voice/Mione0002.wav Voice/Towara0001.wav Voice/Elsia0001.wav; do
  [[ $(head -c 4 "$work/a/$wave") == RIFF && $(tail -c +9 "$work/a/$wave" | head -c 4) == WAVE ]] ||
    { echo "demoart: $wave is no WAVE file" >&2; exit 1; }
done

# A wrong command line is refused with status 2.
set +e
"$demoart" 2>/dev/null
status=$?
set -e
[[ $status == 2 ]] || { echo "demoart: no arguments gave $status" >&2; exit 1; }
echo "demoart: ok"
