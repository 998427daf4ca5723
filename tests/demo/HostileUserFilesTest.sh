#!/usr/bin/env bash
# The staged demo game, and its load page on the demo data, with hostile user files: each run ends by itself in its
# boxes (never waits, never runs out of memory), and what the game writes back is sound.
#   HostileUserFilesTest.sh <stage-folder> <screenrun> <packtool> <pack-data> <demo-data-folder> <savedump>
#
# - FIFOs in place of every settings and progress file (the game waited on the first one for good, before its first
#   frame), files of 1.5 GB (sparse) in their place (read whole at start), and files of random bytes: each file
#   that the game cannot take shows its reset offer, Yes starts afresh, and the game writes a sound file back (the
#   settings with their first group's header, the key map whole, the progress files as savedump reads them).
# - "Config.ini" with the window size 0 x 0 and the size locked: the game starts in 800 x 600 and writes that back.
# - A FIFO in place of a pack of the game's data: the game ends in its load error instead of waiting.
# - On the load page: a FIFO slot, a slot whose header claims 2 GB (sparse), and a save of an older declaration of
#   the play variables ("NightCard" renamed): each shows the data error and nothing is loaded; a sound save loads.
# Every run is limited in time (a run that waits fails), and its peak memory is held against a run on fresh user data.
set -uo pipefail
stage=$(cd "$1" && pwd) screenrun=$2 packtool=$3 packdata=$4 demo=$(cd "$5" && pwd) savedump=$6
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
files=(Config.ini VPShare.dat VPPass.dat Share.dat VPConfig.ini VPKeyMap.dat)
# Memory a hostile run may take beyond the run on fresh user data, in kilobytes.
slack=$((64 * 1024))

mkdir "$work/game"
for entry in "$stage"/*; do
  case $(basename "$entry") in
    UserData) ;;
    moonquill) cp -l "$entry" "$work/game/" 2>/dev/null || cp "$entry" "$work/game/" ;;
    *) cp -R "$entry" "$work/game/" ;;
  esac
done

# run <name> <frames>: the game on its user data; its status, box lines (first lines only) and peak memory.
run() {
  local name=$1 frames=$2
  (cd "$work/game" && MOONQUILL_HEADLESS=1 MOONQUILL_EXIT_AFTER_FRAMES=$frames \
    timeout 120 /usr/bin/time -o "$work/$name.rss" -f %M ./moonquill) 2>"$work/$name.err"
  echo $? >"$work/$name.status"
  grep -a '^box: ' "$work/$name.err" | sed 's/\\n.*//' >"$work/$name.boxes"
}
# expect <name> <status> <boxes...>: the run's status, its boxes in order, and its memory within the slack.
expect() {
  local name=$1 status=$2
  shift 2
  [[ $(cat "$work/$name.status") == "$status" ]] ||
    fail "$name: ended with $(cat "$work/$name.status") (124: it waited), not $status: $(cat "$work/$name.err")"
  diff <(printf '%s\n' "$@" | sed '/^$/d') "$work/$name.boxes" >/dev/null ||
    fail "$name: boxes $(cat "$work/$name.boxes") instead of $*"
  local rss
  rss=$(tail -1 "$work/$name.rss")
  ((rss <= baseline + slack)) || fail "$name: $rss KB at its peak, $baseline KB on fresh user data"
}
user=$work/game/UserData

# written_back <name>: each user file is a regular file the game wrote whole: the two settings files begin with their
# first group's header, the key map is its 148 bytes with its magic and version 100, and savedump reads the progress
# files as their kind.
written_back() {
  local name=$1 file kind
  for file in "${files[@]}"; do
    [[ -f $user/$file && ! -p $user/$file && $(stat -c %s "$user/$file") -lt 65536 ]] ||
      { fail "$name: $file was not written back"; continue; }
    case $file in
      Config.ini) [[ $(head -c 17 "$user/$file") == $'// System Config\r' ]] ||
        fail "$name: $file begins $(head -c 40 "$user/$file" | od -c | head -2)" ;;
      VPConfig.ini) [[ $(head -c 15 "$user/$file") == $'// Game Config\r' ]] ||
        fail "$name: $file begins $(head -c 40 "$user/$file" | od -c | head -2)" ;;
      VPKeyMap.dat) [[ $(stat -c %s "$user/$file") == 148 && $(head -c 12 "$user/$file" | od -An -c | tr -d ' \n') == \
        'KZD01KEYd\0\0\0' ]] || fail "$name: $file is no key map: $(head -c 16 "$user/$file" | od -c | head -2)" ;;
      *)
        case $file in
          VPShare.dat) kind=share ;;
          VPPass.dat) kind=pass ;;
          Share.dat) kind=share-variables ;;
        esac
        "$savedump" "$user/$file" >"$work/$name.$file.dump" 2>&1 ||
          fail "$name: savedump refuses $file: $(cat "$work/$name.$file.dump")"
        grep -qx "kind $kind" "$work/$name.$file.dump" || fail "$name: $file is no $kind file" ;;
    esac
  done
}

run fresh 60
baseline=$(tail -1 "$work/fresh.rss")
expect fresh 0
# The reset offers of the files, in the order the game reads them.
config='box: エラー: 設定データファイルを開けません。'
offers=('box: エラー: シェアデータファイルを開けません。' 'box: エラー: キーマップデータファイルを開けません'
        'box: エラー: 既読データファイルを開けません' 'box: エラー: シェアデータファイルを開けません')

for kind in fifo huge random; do
  rm -rf "$user"
  mkdir "$user"
  for file in "${files[@]}"; do
    case $kind in
      fifo) mkfifo "$user/$file" ;;
      huge) printf 'x' >"$user/$file" && truncate -s 1536M "$user/$file" ;;
      random) head -c 3000 /dev/urandom >"$user/$file" ;;
    esac
  done
  run "$kind" 2
  # Random bytes are no settings, which reads as the defaults without a question.
  if [[ $kind == random ]]; then
    expect "$kind" 0 "${offers[@]}"
  else
    expect "$kind" 0 "$config" "${offers[@]}"
  fi
  written_back "$kind"
done

rm -rf "$user"
mkdir "$user"
printf 'Width\t\t\t= 0\r\nHeight\t\t\t= 0\r\nIsLockWindowSize\t= true\r\n' >"$user/Config.ini"
run size 2
expect size 0
for pair in 'Width\t*= 800' 'Height\t*= 600' 'IsLockWindowSize\t*= true'; do
  grep -qP "^$pair\r\$" "$user/Config.ini" || fail "the size run wrote no line $pair: $(cat "$user/Config.ini")"
done

rm -rf "$user"
mv "$work/game/System.dat" "$work/System.dat"
mkfifo "$work/game/System.dat"
run pack 60
# The load error ends the run: the error status, never the wait's 124.
[[ $(cat "$work/pack.status") == 1 ]] || fail "pack: ended with $(cat "$work/pack.status") (124: it waited), not 1"
grep -q '^box: Load Error: ' "$work/pack.boxes" || fail "pack: no load error: $(cat "$work/pack.boxes")"

# The load page. A sound save of the demo, and one of a demo whose "NightCard" had another name.
mkdir -p "$work/old/VPSystem" "$work/olddata" "$work/oldsaves" "$work/saves" "$work/slots"
sed 's/\$NightCard\b/$NightCardShown/' "$here/../../data/demo/VPSystem/Data.txt" >"$work/old/VPSystem/Data.txt"
grep -q 'NightCardShown' "$work/old/VPSystem/Data.txt" || fail "the demo declares no NightCard"
for file in "$here"/../../data/demo/VPSystem/*; do
  [[ $(basename "$file") == Data.txt ]] || cp "$file" "$work/old/VPSystem/"
done
"$packdata" "$packtool" "$work/old" "$work/oldpacked" >/dev/null || fail "pack-data failed"
for entry in "$demo"/*; do
  [[ $(basename "$entry") == VPSystem.dat ]] || ln -s "$entry" "$work/olddata/"
done
ln -s "$work/oldpacked/VPSystem.dat" "$work/olddata/VPSystem.dat"
printf '10 event Panel number=1\n11 event Yes\n' >"$work/save.input"
save() {
  MOONQUILL_HEADLESS=1 timeout 120 "$screenrun" "$1" --user "$2" --screen saveload save --frames 30 \
    --input "$work/save.input" >/dev/null 2>&1 || fail "the save on $1 failed"
}
save "$work/olddata" "$work/oldsaves"
save "$demo" "$work/saves"

# load <name> <input>: the load page on the slots; its trace without the frame and state lines, and its memory.
load() {
  local name=$1
  printf '%b' "$2" >"$work/$name.input"
  (MOONQUILL_HEADLESS=1 timeout 120 /usr/bin/time -o "$work/$name.rss" -f %M "$screenrun" "$demo" \
    --user "$work/slots" --screen saveload load --frames 40 --input "$work/$name.input" \
    >"$work/$name.out" 2>"$work/$name.err")
  echo $? >"$work/$name.status"
  grep -v '^frame \|^  state \|^  enter \|^  leave \|^  input ' "$work/$name.out" >"$work/$name.trace"
}
cp "$work/saves/VPPlay0002.dat" "$work/slots/VPPlay0002.dat"
load loadfresh '10 event Exit\n'
baseline=$(tail -1 "$work/loadfresh.rss")
mkfifo "$work/slots/VPPlay0003.dat"
cp "$work/saves/VPPlay0002.dat" "$work/slots/VPPlay0004.dat"
printf '\xf0\xff\xff\x7f' | dd of="$work/slots/VPPlay0004.dat" bs=1 seek=12 conv=notrunc status=none
truncate -s 2G "$work/slots/VPPlay0004.dat"
cp "$work/oldsaves/VPPlay0002.dat" "$work/slots/VPPlay0005.dat"
load hostile '10 event Panel number=2\n11 event Yes\n15 event Panel number=3\n16 event Yes\n'\
'20 event Panel number=4\n21 event Yes\n25 event Panel number=1\n26 event Yes\n'
[[ $(cat "$work/hostile.status") == 0 ]] || fail "load page: ended with $(cat "$work/hostile.status") (124: it waited)"
rss=$(tail -1 "$work/hostile.rss")
((rss <= baseline + slack)) || fail "load page: $rss KB at its peak, $baseline KB with one sound slot"
# The two slots whose headers cannot be read show the data error when the page opens, each refused load another;
# the sound save loads and ends the page.
expected='start: saveload load
  label Start IsSave=false
  label Action_ShowPage page=1
  label Action_Enter
  box Data Error 38195-1508
  box Data Error 38195-1508
  event Panel number=2
  label Action_LoadCaution
  event Yes
  label Action_LoadCautionOK
  box Data Error 38195-1150
  event Panel number=3
  label Action_LoadCaution
  event Yes
  label Action_LoadCautionOK
  box Data Error 38195-1150
  event Panel number=4
  label Action_LoadCaution
  event Yes
  label Action_LoadCautionOK
  box Data Error 38195-1150
  event Panel number=1
  label Action_LoadCaution
  event Yes
  label Action_LoadCautionOK
end: live screens 0'
diff -u <(echo "$expected") "$work/hostile.trace" || fail "the load page went otherwise"
[[ -p $work/slots/VPPlay0003.dat ]] || fail "the FIFO slot was replaced"

((failed == 0)) && echo "hostile user files: every run ended in its boxes"
exit $failed
