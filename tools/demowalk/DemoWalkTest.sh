#!/bin/bash
# demowalk on a small game tree this test writes and packs: a title whose menu buttons raise the menu's events
# (Start, Config, Exit), a config screen with its way out, and one share variable the Config label changes.
#   DemoWalkTest.sh <part> <demowalk> <packtool> <expected-stdout>
# The parts, each a ctest of its own so that none takes long (tools/demowalk/CMakeLists.txt reads their names from
# the line "parts=" below):
#   commands   a walk with every command runs twice: it ends with 0, prints the expected lines, and both runs give
#              the same shots, byte for byte; a walk that closes the game and restarts it; a box fails the walk.
#   refused    a table of walks that fail as they are read: each ends with 1 and names its line and the reason.
#   failing    a table of walks that fail in play, alike.
#   fade       a shot caught in a fade lies between the shots before and after it.
#   explorer   the explorer plays one way per seed, finds a failing button and prints a walk that fails the same way.
#   watchers   a hang; save data that cannot be read.
# No run may show a sanitizer report.
set -u
parts=(commands refused failing fade explorer watchers)
part=$1 demowalk=$2 packtool=$3 expected=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# A sanitizer's report in a walk's stderr fails the test whatever the walk's status (a failing walk ends with 1 too).
check_clean() {
  if grep -qE 'Sanitizer|runtime error:' "$1"; then
    echo "a sanitizer reported:"
    cat "$1"
    failed=1
  fi
}

# A walk that must fail: status 1, a clean stderr, and a line of it that matches the pattern; else the message.
expect_failure() {
  local status=$1 pattern=$2 message=$3
  check_clean "$work/stderr"
  if [ "$status" -ne 1 ] || ! grep -q "$pattern" "$work/stderr"; then
    echo "$message (status $status):"
    cat "$work/stderr"
    failed=1
  fi
}

# A text file of the tree: CP932 (these are ASCII) with CR LF.
put() {
  mkdir -p "$(dirname "$1")"
  sed 's/$/\r/' > "$1"
}

# The tree as the game is shipped: one pack per folder, no loose files. A second argument replaces the title's
# script: its own lines (Main, TitleMain and classes), and the other labels the screen runs, empty. A third one
# replaces the config screen's script.
make_tree() {
  local tree=$1 title=${2:-} config=${3:-}
  put "$tree/VPSystem/FilePath.txt" <<'EOF'
"Data", "[ID].txt"
"Voice", "[ID].txt"
"Style", "[ID].txt"
"ResourceSE", "SE.txt"
"ResourceBGM", "BGM.txt"
"Char", "[ID].txt"
"Window", "[ID].txt"
"Episode", "[ID].txt"
"GameChar", "../Game/Char.txt"
"GameFavor", "../Game/Favor.txt"
"GameMap", "../Game/Map.txt"
EOF
  for name in Data Voice Style SE BGM Char Window Episode; do
    echo "// None." | put "$tree/VPSystem/$name.txt"
  done
  # Every game names its rule files; this one has no heroine, favor or map.
  for name in Char Favor Map; do
    echo "// None." | put "$tree/Game/$name.txt"
  done
  echo 'share int $visits = 0;' | put "$tree/System/Data.def"
  put "$tree/ZAZazadoz/Script/Title.txt" <<'EOF'
// A short opening, then a menu whose buttons raise the menu's events.
class CStartButton { method OnButton_Up() { System(order = @Start()); } }
class CConfigButton { method OnButton_Up() { System(order = @Config()); } }
class CExitButton { method OnButton_Up() { System(order = @Exit()); } }
motion Main() { CreateColor(name = "Back", w = 800, h = 600, color = #203040FF); }
motion Logo() {
  CreateColor(name = "Logo", x = 350, y = 250, w = 100, h = 100, color = #F0D080FF);
  wait 200;
  Delete(to = "Logo");
}
motion Demo() { wait 100; }
motion TitleLong() { wait 100; }
motion TitleShort() { }
motion SkipLogo() { }
motion SkipDemo() { }
motion SkipReady() { }
motion TitleMain() {
  Delete(to = "Menu");
  CreateNode(name = "Menu");
  CreateButton(name = "Menu/Start", class = @CStartButton(), x = 300, y = 300);
  CreateColor(name = "Menu/Start/face", w = 200, h = 40, color = #80A0C0FF);
  CreateButton(name = "Menu/Config", class = @CConfigButton(), x = 300, y = 360);
  CreateColor(name = "Menu/Config/face", w = 200, h = 40, color = #80C0A0FF);
  CreateButton(name = "Menu/Exit", class = @CExitButton(), x = 300, y = 420);
  CreateColor(name = "Menu/Exit/face", w = 200, h = 40, color = #C0A080FF);
}
motion Start() {
  Delete(to = "Menu");
  CreateColor(name = "Chosen", x = 100, y = 100, w = 600, h = 400, color = #E0E0E0FF);
}
motion Load() { }
motion Gallery() { }
motion Config() { operate $visits = $visits + 1; }
motion Exit() { }
motion ReturnLoad() { }
motion ReturnGallery() { }
motion ReturnConfig() { }
EOF
  if [ -n "$title" ]; then
    { echo "$title"
      for label in Logo Demo TitleLong TitleShort SkipLogo SkipDemo SkipReady Start Load Gallery Config Exit \
                   ReturnLoad ReturnGallery ReturnConfig; do
        echo "motion $label() { }"
      done; } | put "$tree/ZAZazadoz/Script/Title.txt"
  fi
  if [ -n "$config" ]; then
    echo "$config" | put "$tree/ZAZazadoz/Script/Config.txt"
  else
    put "$tree/ZAZazadoz/Script/Config.txt" <<'EOF'
// Only the way out.
class CConfigExit { method OnButton_Up() { System(order = @Exit()); } }
motion Main() {
  CreateButton(name = "Exit", class = @CConfigExit(), x = 700, y = 550, z = 2000);
  CreateColor(name = "Exit/face", w = 80, h = 32, color = #C08060FF);
}
motion Enter() { wait 100; }
motion Exit() { wait 100; }
EOF
  fi
  "$packtool" tree "$tree" > /dev/null || { echo "packtool could not pack $tree"; exit 1; }
  find "$tree" -type f ! -name '*.dat' -delete
}

# The tree every part but the fade plays on.
make_tree "$work/tree"

# Walks that fail: each the walk's text, the line named and the reason.
expect_walk_failures() {
  local case walk rest line reason status want
  for case in "$@"; do
    walk=${case%%|*} rest=${case#*|}
    line=${rest%%|*} reason=${rest#*|}
    printf '%s\n' "$walk" > "$work/failing.txt"
    "$demowalk" "$work/tree" "$work/failing.txt" > "$work/stdout" 2> "$work/stderr"
    status=$?
    want="demowalk: $work/failing.txt:$line: $reason"
    check_clean "$work/stderr"
    if [ $status -ne 1 ] || ! grep -qxF "$want" "$work/stderr"; then
      echo "walk ${walk//$'\n'/ / } ended with $status; stderr lacks: $want"
      cat "$work/stderr"
      failed=1
    fi
  done
}

part_commands() {
  "$demowalk" --help | grep -q '^usage: demowalk' || { echo "demowalk --help prints no usage"; failed=1; }
  "$demowalk" 2> /dev/null; [ $? -eq 2 ] || { echo "demowalk without arguments does not end with 2"; failed=1; }

  # Every command: the opening plays to the menu (the first run cannot skip it), the config screen is pushed and left
  # with a key, the share variable the Config label changed is saved with the scene change, and Start is chosen by a
  # click at its position.
  cat > "$work/walk.txt" <<'EOF'
# Every command of a walk.
until title 104
shot menu

click Menu/Config
until config
frames 10
key Escape
until title 104 60
expect-file Share.dat
click 400 320
until title 105 30
shot chosen
EOF
  for run in 1 2; do
    "$demowalk" "$work/tree" "$work/walk.txt" --shots "$work/shots$run" > "$work/stdout$run" 2> "$work/stderr$run"
    status=$?
    [ $status -eq 0 ] || { echo "run $run of the walk ended with $status"; cat "$work/stderr$run"; failed=1; }
    check_clean "$work/stderr$run"
  done
  diff -u "$expected" "$work/stdout1" || { echo "the walk's output differs"; failed=1; }
  cmp -s "$work/stdout1" "$work/stdout2" || { echo "two runs of the walk print different lines"; failed=1; }
  for shot in menu chosen; do
    [ -s "$work/shots1/$shot.png" ] || { echo "no $shot.png written"; failed=1; }
    cmp -s "$work/shots1/$shot.png" "$work/shots2/$shot.png" || { echo "$shot.png differs between runs"; failed=1; }
  done

  # The player closes the window and answers the box; the game ends, and starts again on the same user data, which
  # it wrote when it ended (the shared progress is written only then).
  printf '%s\n' 'until title 104' 'answer no' 'close' 'frames 10' 'answer yes' 'close' 'restart' 'until title 104' \
    'expect-file VPShare.dat' 'restart' 'frames 3' > "$work/restart.txt"
  "$demowalk" "$work/tree" "$work/restart.txt" > "$work/stdout" 2> "$work/stderr"
  status=$?
  check_clean "$work/stderr"
  if [ $status -ne 0 ] || ! grep -q ' line 7: restart$' "$work/stdout" ||
     ! grep -q ' line 10: restart$' "$work/stdout"; then
    echo "the restart walk ended with $status:"
    cat "$work/stdout" "$work/stderr"
    failed=1
  fi

  # Escape pressed until the title shows: once, on the config screen.
  printf '%s\n' 'until title 104' 'click Menu/Config' 'until config' 'escape-home 2' 'until title 104 1' \
    > "$work/home.txt"
  "$demowalk" "$work/tree" "$work/home.txt" > "$work/stdout" 2> "$work/stderr"
  status=$?
  check_clean "$work/stderr"
  [ $status -eq 0 ] || { echo "escape-home did not reach the title (status $status):"; cat "$work/stderr"; failed=1; }

  # A box fails the walk: a title script that does not compile.
  make_tree "$work/broken" 'motion Main() { CreateColor(name = ; }'
  printf 'until title 104\n' > "$work/box.txt"
  "$demowalk" "$work/broken" "$work/box.txt" > "$work/stdout" 2> "$work/stderr"
  expect_failure $? "^demowalk: $work/box.txt:1: a box was shown: " "a box did not fail the walk"
}

# Walks refused as they are read.
refused=(
  $'until title 104\njump 3|2|unknown line: jump 3'
  $'frames x|1|unknown line: frames x'
  $'frames 0|1|unknown line: frames 0'
  $'until nowhere|1|unknown line: until nowhere'
  $'until title 104 0|1|unknown line: until title 104 0'
  $'click 800 10|1|unknown line: click 800 10'
  $'click 10 -1|1|unknown line: click 10 -1'
  $'click 10 20 30|1|unknown line: click 10 20 30'
  $'key NoSuchKey|1|unknown line: key NoSuchKey'
  $'key shift+|1|unknown line: key shift+'
  $'key +tab|1|unknown line: key +tab'
  $'key nosuch+tab|1|unknown line: key nosuch+tab'
  $'hold shift+tab 5|1|unknown line: hold shift+tab 5'
  $'shot ../menu|1|unknown line: shot ../menu'
  $'expect-file|1|unknown line: expect-file'
  $'right-click Menu/Start|1|unknown line: right-click Menu/Start'
  $'hold ctrl|1|unknown line: hold ctrl'
  $'hold ctrl 0|1|unknown line: hold ctrl 0'
  $'wheel sideways|1|unknown line: wheel sideways'
  $'answer maybe|1|unknown line: answer maybe'
  $'restart now|1|unknown line: restart now'
  $'explore 0|1|unknown line: explore 0'
  $'explore 10 -1|1|unknown line: explore 10 -1'
  $'explore 10 18446744073709551616|1|unknown line: explore 10 18446744073709551616'
  $'between a b|1|unknown line: between a b'
  $'between a b c 0 0 10|1|unknown line: between a b c 0 0 10'
  $'between a b c 0 0 0 10|1|unknown line: between a b c 0 0 0 10'
  $'between a b c 790 0 11 10|1|unknown line: between a b c 790 0 11 10'
  $'between a b c 0 600 10 10|1|unknown line: between a b c 0 600 10 10'
  $'between ../a b c|1|unknown line: between ../a b c'
  $'dialog|1|unknown line: dialog'
  $'dialog open 1|1|unknown line: dialog open 1'
  $'dialog page|1|unknown line: dialog page'
  $'dialog trackbar 2 1253|1|unknown line: dialog trackbar 2 1253'
  $'dialog check 2 -1|1|unknown line: dialog check 2 -1'
  $'dialog choose 1|1|unknown line: dialog choose 1'
  $'escape-home|1|unknown line: escape-home'
  $'escape-home 0|1|unknown line: escape-home 0'
  $'escape-home 21|1|unknown line: escape-home 21'
)
part_refused() { expect_walk_failures "${refused[@]}"; }

# Walks that fail in play.
failing=(
  $'until title 104\nshot menu\nbetween menu menu chosen|3|between: no shot chosen in this run of the game'
  $'until title 104\nshot menu\nframes 5\nshot later\nbetween later menu menu|5|between: later: the picture shows menu'
  $'until title 104\n\n# a comment\nuntil game any 30|4|until game any 30: timed out after 30 frames (the screen is title 104)'
  $'until title 104 5|1|until title 104 5: timed out after 5 frames (the screen is title 101)'
  $'until title 104\nclick Menu/Nothing|2|click: no node Menu/Nothing on the screen (title 104)'
  $'until title 104\nexpect-file VPPlay0001.dat|2|expect-file: the user data holds no file VPPlay0001.dat'
  $'until title 104\nclick Menu/Exit\nframes 100|3|the game ended before the walk did'
  $'until title 104\nclose\nframes 10|3|a box was shown: 終了確認: ヴェスプリン 体験版 を終了します。'
  $'until title 104\nanswer yes\nclose\nframes 10|4|the game ended before the walk did'
)
part_failing() {
  expect_walk_failures "${failing[@]}"
  # A config screen without its way out: Escape does nothing there, and escape-home fails after its presses.
  make_tree "$work/stuck" "" $'motion Main() { }\nmotion Enter() { }\nmotion Exit() { }'
  printf '%s\n' 'until title 104' 'click Menu/Config' 'until config' 'escape-home 2' > "$work/stuck.txt"
  "$demowalk" "$work/stuck" "$work/stuck.txt" > "$work/stdout" 2> "$work/stderr"
  expect_failure $? "^demowalk: $work/stuck.txt:4: escape-home: 2 presses of Escape leave the screen at config 101$" \
    "escape-home did not fail on a screen that Escape does not leave"
}

part_fade() {
  # A picture caught in a fade: the title's menu fades in over a second; a shot a third of the way lies between the
  # shots before and after the fade (in the menu's area, and in the whole picture), and the walk goes on. The shot
  # before the fade does not lie between the other two, and a shot of one picture twice shows that picture.
  make_tree "$work/fading" "$(sed 's/^  //' <<'TITLE'
  motion Main() { CreateColor(name = "Back", w = 800, h = 600, color = #203040FF); }
  motion TitleMain() {
    CreateColor(name = "Menu", x = 300, y = 300, w = 200, h = 100, color = #F0D080FF, alpha = 0%);
    Opaque(to = "Menu", time = 1000, alpha = 100%);
  }
TITLE
  )"
  fade=$'until title 104\nshot before\nframes 20\nshot third\nframes 60\nshot after'
  printf '%s\n' "$fade" 'between third before after 300 300 200 100' 'between third after before' 'frames 3' \
    > "$work/fade.txt"
  "$demowalk" "$work/fading" "$work/fade.txt" > "$work/stdout" 2> "$work/stderr"
  status=$?
  check_clean "$work/stderr"
  if [ $status -ne 0 ] || ! grep -q ' line 8: between third after before$' "$work/stdout"; then
    echo "the fade's walk ended with $status:"
    cat "$work/stdout" "$work/stderr"
    failed=1
  fi
  for case in 'between before third after|7|between: before: the picture at 300, 300 is not between third and after' \
              'between third third third|7|between: third: the picture shows third'; do
    printf '%s\n' "$fade" "${case%%|*}" > "$work/fade.txt"
    rest=${case#*|}
    "$demowalk" "$work/fading" "$work/fade.txt" > "$work/stdout" 2> "$work/stderr"
    expect_failure $? "^demowalk: $work/fade.txt:${rest%%|*}: ${rest#*|}$" \
      "the fade's walk did not fail at its \"between\""
  done
}

part_explorer() {
  # The explorer: the same seed plays the same run; the title's Exit ends the game, which starts again.
  for run in 1 2; do
    "$demowalk" "$work/tree" --explore 7 --frames 2000 > "$work/explore$run" 2> "$work/stderr"
    status=$?
    check_clean "$work/stderr"
    [ $status -eq 0 ] || { echo "exploring ended with $status"; cat "$work/stderr"; failed=1; }
  done
  grep -qE '^explored [0-9]+ frames in [2-9][0-9]* runs of the game: .*title [0-9]+' "$work/explore1" ||
    { echo "the explorer did not go through the title and restart the game:"; cat "$work/explore1"; failed=1; }
  cmp -s "$work/explore1" "$work/explore2" || { echo "two explorers of one seed went different ways"; failed=1; }

  # The explorer finds a button that fails at its second press and prints a walk that plays the run again: that walk
  # meets the same failure.
  make_tree "$work/bad" "$(sed 's/^  //' <<'TITLE'
  class CStartButton { method OnButton_Up() { System(order = @Start()); } }
  class CBadButton { method OnButton_Up() { CreateColor(name = "Twice", w = 4, h = 4, color = #FFFFFFFF); } }
  motion Main() { CreateColor(name = "Back", w = 800, h = 600, color = #203040FF); }
  motion TitleMain() {
    Delete(to = "Menu");
    CreateNode(name = "Menu");
    CreateButton(name = "Menu/Start", class = @CStartButton(), x = 100, y = 100);
    CreateColor(name = "Menu/Start/face", w = 200, h = 40, color = #80A0C0FF);
    CreateButton(name = "Menu/Bad", class = @CBadButton(), x = 500, y = 400);
    CreateColor(name = "Menu/Bad/face", w = 200, h = 40, color = #C08080FF);
  }
TITLE
  )"
  "$demowalk" "$work/bad" --explore 3 --frames 100000 > "$work/stdout" 2> "$work/stderr"
  status=$?
  check_clean "$work/stderr"
  sed -n '/^# The explorer of seed 3 up to frame /,$p' "$work/stderr" > "$work/replay.txt"
  if [ $status -ne 1 ] || ! grep -q '^demowalk: explore:1: a box was shown: Internal Error: ' "$work/stderr" ||
     ! grep -q '^click ' "$work/replay.txt"; then
    echo "the explorer did not find the failing button (status $status):"
    cat "$work/stderr"
    failed=1
  fi
  "$demowalk" "$work/bad" "$work/replay.txt" > "$work/stdout" 2> "$work/stderr"
  expect_failure $? "^demowalk: $work/replay.txt:[0-9]*: a box was shown: Internal Error: " \
    "the explorer's replay did not fail as the explorer did"
}

part_watchers() {
  # A hang fails the walk: a button whose script loops for ever, once the walk has answered the box that asks whether
  # to go on.
  make_tree "$work/looping" "$(sed 's/^  //' <<'TITLE'
  class CLoopButton { method OnButton_Up() { while (true) { } } }
  motion Main() { }
  motion TitleMain() {
    CreateButton(name = "Loop", class = @CLoopButton(), x = 300, y = 300);
    CreateColor(name = "Loop/face", w = 200, h = 40, color = #80A0C0FF);
  }
TITLE
  )"
  printf '%s\n' 'until title 104' 'answer yes' 'click Loop' 'frames 10' > "$work/hang.txt"
  "$demowalk" "$work/looping" "$work/hang.txt" > "$work/stdout" 2> "$work/stderr"
  expect_failure $? "^demowalk: $work/hang.txt:[34]: the game hangs: no frame for 10 s$" "a hang did not fail the walk"

  # Save data that savedump cannot read fails the walk: a file put into the run's user data while the game runs (the
  # run's folder lies in the test's own temporary folder). The walk outlasts any machine's load (it would take hours),
  # so that the file lands while the game runs: the watcher's check of the save data is what ends it.
  mkdir -p "$work/tmp"
  {
    echo 'until title 104'
    for _ in $(seq 100); do echo 'frames 1000000'; done
  } > "$work/long.txt"
  TMPDIR="$work/tmp" "$demowalk" "$work/tree" "$work/long.txt" > "$work/stdout" 2> "$work/stderr" &
  walker=$!
  folder=""
  for _ in $(seq 600); do
    folder=$(ls -d "$work"/tmp/demowalk-*/game/UserData 2> /dev/null | head -n 1)
    [ -n "$folder" ] && break
    kill -0 $walker 2> /dev/null || break
    sleep 0.1
  done
  if [ -n "$folder" ]; then
    printf 'not a save' > "$folder/VPPlay0001.dat"
    # A watcher that never reads the file would walk on for hours: it has a minute to end.
    for _ in $(seq 600); do
      kill -0 $walker 2> /dev/null || break
      sleep 0.1
    done
  else
    echo "the run's user data folder did not show while the walk ran"
  fi
  kill $walker 2> /dev/null
  wait $walker
  expect_failure $? "^demowalk: $work/long.txt:[0-9]*: savedump cannot read the save data VPPlay0001.dat: " \
    "save data that cannot be read did not fail the walk"
}

case " ${parts[*]} " in
  *" $part "*) "part_$part" ;;
  *) echo "DemoWalkTest.sh: no part $part (the parts: ${parts[*]})"; exit 2 ;;
esac
exit $failed
