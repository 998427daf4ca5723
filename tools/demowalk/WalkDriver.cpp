/*
 * Plays a script on the running game: each main loop pass moves the clock, checks boxes and focus,
 * then runs lines through one dispatcher until one must wait or fails. A line that spans passes
 * keeps its phase in a progress counter, set back to zero when the line is done. The run state
 * carries the next line, the frame count and the explorer from one run to the next. Failures meet
 * in one method that keeps the first reason and asks the game to stop. Once the game has ended,
 * Finish turns the flags into the run's outcome.
 */
#include "tools/demowalk/WalkDriver.h"

#include <algorithm>
#include <cinttypes>
#include <fstream>
#include <utility>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/PeriodicTimers.h"
#include "01-platform/WindowMessages.h"
#include "01-platform/headless/HeadlessWindowSystem.h"
#include "02-base/math/CRect.h"
#include "03-image/core/PixelBuffer.h"
#include "07-app/Application.h"
#include "07-app/Window.h"
#include "07-app/game/MainMenu.h"
#include "07-app/userdata/UserDataFolder.h"
#include "09-scene/node/CNodeBase.h"
#include "13-stage/CSceneManager.h"
#include "13-stage/CStage.h"
#include "tools/ToolPicture.h"
#include "tools/demowalk/WalkBetween.h"
#include "tools/demowalk/WalkBoxes.h"
#include "tools/demowalk/WalkClock.h"
#include "tools/demowalk/WalkScreens.h"
#include "tools/demowalk/WalkTargets.h"

namespace {

constexpr int kLogicalWidth = 800;
constexpr int kLogicalHeight = 600;

// Looked up at each use; null while there is no current window.
platform::WindowHandle MainWindow() {
  CWindow* window = GetCurrentWindow();
  return window != nullptr ? window->GetHWND() : nullptr;
}

// "title 104", or "title" for a scene without states.
std::string DescribeScene(CScene* scene) {
  std::string text(WalkScreenName(scene));
  if (const std::optional<std::int32_t> state = WalkScreenState(scene)) {
    text += " " + std::to_string(*state);
  }
  return text;
}

}  // namespace

CWalkDriver::CWalkDriver(const WalkScript& walk, std::string walkName, std::optional<std::filesystem::path> shots,
                         platform::HeadlessWindowSystem& windows, CWalkBoxes& boxes, CWalkClock& clock,
                         const WalkRunFiles& files, WalkRunState& state)
    : walk_(walk),
      walkName_(std::move(walkName)),
      shots_(std::move(shots)),
      windows_(windows),
      boxes_(boxes),
      clock_(clock),
      files_(files),
      state_(state),
      beat_(std::fopen(files.beat.c_str(), "w")),
      journal_(std::fopen(files.journal.c_str(), "w")) {
  ++state_.runs;
  // A saved state means that the last run ended inside an "explore" line, which goes on from
  // there. If it does not read back, failure_ is set before the first pass and OnPass runs no
  // line.
  if (!state_.explorer.empty()) {
    explorer_.emplace(1);
    if (!explorer_->Restore(state_.explorer)) {
      explorer_.reset();
      Fail("the explorer's state does not read back");
    }
  }
  if (explorer_) {
    LetExplorerAnswer();
  }
}

void CWalkDriver::LetExplorerAnswer() {
  // The chooser holds this object and uses explorer_, so it must go when either does: Explore
  // removes it when its line ends, the destructor in any case.
  boxes_.SetChooser([this](const platform::BoxRequest& box) -> std::optional<int> {
    // A report of an error ("InfiniteLoop Error" asks whether to go on) is a fault the explorer found.
    if (box.title.ends_with("Error")) {
      // Without an answer the box counts as unanswered, and CheckBoxes then fails the walk.
      return std::nullopt;
    }
    const int answer = explorer_->Answer();
    Journal(answer == platform::IDYES ? "answer yes" : "answer no", true);
    return answer;
  });
}

CWalkDriver::~CWalkDriver() {
  boxes_.SetChooser(nullptr);
  // Either file may have failed to open; the walk then runs without it, as Beat and Journal skip a
  // null file.
  for (std::FILE* file : {beat_, journal_}) {
    if (file != nullptr) {
      std::fclose(file);
    }
  }
}

void CWalkDriver::OnPass(CSceneManager& scenes) {
  clock_.NextFrame();
  platform::GetPeriodicTimers().RunDue();
  ++passes_;
  // Written before the returns below, so the beat goes on in passes that run no line.
  Beat();
  if (passes_ == 1) {
    // The watcher checks the save files the game writes there.
    if (const std::optional<std::string> folder = platform::ToHostPath(GetGameDataFolder())) {
      std::ofstream(files_.data, std::ios::binary | std::ios::trunc) << *folder;
    }
  }
  // The walk starts once the first frame is on screen.
  if (passes_ == 1 || finished_ || failure_ || restart_ || CheckBoxes()) {
    return;
  }
  if (explorer_) {
    ++state_.screens[std::string(WalkScreenName(scenes.GetCurrent()))];
  }
  // The watch runs before this pass gives any input, so what it is told of the last input comes
  // from earlier passes, whose effect the screen can already show.
  input_.pass = passes_;
  input_.held = keysDown_ > 0 || buttonDown_;
  if (std::optional<std::string> broken = watch_.Check(scenes, input_)) {
    Fail(*broken);
    return;
  }
  while (state_.next < walk_.commands.size()) {
    const WalkCommand& command = walk_.commands[state_.next];
    const Step step = Run(command, scenes, progress_);
    // A waiting line keeps state_.next and progress_ as they are, so the next pass calls it again
    // in the phase it reached.
    if (failure_ || step == Step::kWait) {
      return;
    }
    // A shot has printed its own line already, with the CRC.
    if (command.kind != WalkCommand::Kind::kShot) {
      std::printf("frame %" PRId64 " line %d: %s\n", Frame(), command.line, command.text.c_str());
    }
    // Moves on before a restart ends the game; otherwise the next run would begin at the same
    // "restart" and never get past it.
    ++state_.next;
    progress_ = 0;
    if (restart_) {
      EndGame();
      return;
    }
    if (step == Step::kDoneNextPass) {
      break;
    }
  }
  // Also true for a script with no lines, or one whose last line was "restart": the run then
  // finishes in its second pass.
  if (state_.next == walk_.commands.size()) {
    finished_ = true;
    std::printf("walk done after %" PRId64 " frames\n", Frame());
    EndGame();
  }
}

// The progress is a parameter because an explorer step runs inside its "explore" line: the step
// counts in exploreProgress_ while the line itself stays under way.
CWalkDriver::Step CWalkDriver::Run(const WalkCommand& command, CSceneManager& scenes, std::int64_t& progress) {
  switch (command.kind) {
    case WalkCommand::Kind::kFrames:
      // A count of 3 waits in three passes; the fourth finds it done and goes on to the next line
      // at once.
      if (progress < command.count) {
        ++progress;
        return Step::kWait;
      }
      return Step::kDone;
    case WalkCommand::Kind::kClick:
    case WalkCommand::Kind::kRightClick:
      return Click(command, scenes, progress);
    case WalkCommand::Kind::kKey:
      return Key(command, progress);
    case WalkCommand::Kind::kHold:
      return Hold(command, progress);
    case WalkCommand::Kind::kWheel:
      windows_.InjectMouseWheel(MainWindow(), static_cast<int>(command.count));
      NoteInput(false);
      return Step::kDoneNextPass;
    case WalkCommand::Kind::kClose:
      windows_.InjectCloseRequest(MainWindow());
      return Step::kDoneNextPass;
    case WalkCommand::Kind::kAnswer:
      boxes_.QueueWalkAnswer(static_cast<int>(command.count));
      return Step::kDone;
    case WalkCommand::Kind::kUntil:
      return Until(command, scenes, progress);
    case WalkCommand::Kind::kShot:
      return Shot(command);
    case WalkCommand::Kind::kBetween:
      return Between(command);
    case WalkCommand::Kind::kExpectFile:
      return ExpectFile(command);
    case WalkCommand::Kind::kDialog: {
      const auto& [page, id, value] = command.dialogStep;
      if (command.name == "open") {
        // The player's choice in the window's menu: the dialog's settings come with it.
        windows_.PostMessage(MainWindow(), platform::WM_COMMAND, kCmdSettings, 0);
        NoteInput(false);
        return Step::kDoneNextPass;
      }
      if (command.name == "page") {
        // These only queue a step for the dialogs the game opens, so there is no pass to wait for.
        // A name not matched above counts as a press, with the step's first value as its argument.
        dialog_.QueueSelectPage(page);
      } else if (command.name == "trackbar") {
        dialog_.QueueTrackbar(page, id, value);
      } else if (command.name == "check") {
        dialog_.QueueCheck(page, id);
      } else {
        dialog_.QueuePress(page);
      }
      return Step::kDone;
    }
    case WalkCommand::Kind::kRestart:
      restart_ = true;
      return Step::kDone;
    case WalkCommand::Kind::kExplore:
      return Explore(command, scenes);
    case WalkCommand::Kind::kEscapeHome:
      return EscapeHome(command, scenes, progress);
  }
  return Step::kDone;
}

CWalkDriver::Step CWalkDriver::Click(const WalkCommand& command, CSceneManager& scenes, std::int64_t& progress) {
  const platform::WindowHandle window = MainWindow();
  using Button = platform::HeadlessWindowSystem::MouseButton;
  const Button button = command.kind == WalkCommand::Kind::kRightClick ? Button::Right : Button::Left;
  const platform::ScreenRect client = windows_.GetClientRect(window);
  // Script places are in the 800 by 600 picture and are scaled to the client area: x 100 becomes
  // 200 in a client 1600 wide. Multiplying before dividing keeps the fraction from being lost too
  // early.
  if (progress == 0 && command.position) {
    clickX_ = command.position->first * client.Width() / kLogicalWidth;
    clickY_ = command.position->second * client.Height() / kLogicalHeight;
    windows_.InjectMouseMove(window, clickX_, clickY_);
    NoteInput(false);
    progress = 1;
    return Step::kWait;
  }
  if (progress == 0) {
    auto* stage = dynamic_cast<CStage*>(scenes.GetCurrent());
    // A scene that is not a CStage has no nodes to search and fails like a missing node. The
    // script's name is UTF-8 and is turned into code page 932 for the search.
    CNodeBase* node = stage != nullptr ? stage->GetRoot().FindByPath(platform::Utf8ToCp932(command.name)) : nullptr;
    if (node == nullptr) {
      Fail("click: no node " + command.name + " on the screen (" + DescribeScene(scenes.GetCurrent()) + ")");
      return Step::kWait;
    }
    // Where the player would click: the middle of the node's hit area, or of what it draws when it has none.
    const CRect bounds = WalkClickBounds(*node);
    if (bounds.IsEmpty()) {
      Fail("click: the node " + command.name + " shows nothing to click");
      return Step::kWait;
    }
    // Worked out once and kept for the press and the release, so both land on one place even if
    // the node moves in between. Edges 100 and 200 give 150, which is 300 in a client 1600 wide.
    clickX_ = (bounds.left + bounds.right) / 2 * client.Width() / kLogicalWidth;
    clickY_ = (bounds.top + bounds.bottom) / 2 * client.Height() / kLogicalHeight;
    windows_.InjectMouseMove(window, clickX_, clickY_);
    NoteInput(false);
    progress = 1;
    return Step::kWait;
  }
  if (progress == 1) {
    GiveButton(button == Button::Right, true, clickX_, clickY_);
    progress = 2;
    return Step::kWait;
  }
  GiveButton(button == Button::Right, false, clickX_, clickY_);
  return Step::kDoneNextPass;
}

CWalkDriver::Step CWalkDriver::Key(const WalkCommand& command, std::int64_t& progress) {
  // With a modifier: it goes down, the key down, the key up, and it up, one pass each.
  const std::int64_t first = command.modifierKey != 0 ? 0 : 1;
  // Progress is 0 when the line starts; without a modifier it is lifted to 1, so case 0 is skipped
  // and the key itself goes down in the first pass.
  switch (std::max(progress, first)) {
    case 0:
      GiveKey(command.modifierKey, true);
      progress = 1;
      return Step::kWait;
    case 1:
      GiveKey(command.virtualKey, true);
      progress = 2;
      return Step::kWait;
    case 2:
      GiveKey(command.virtualKey, false);
      if (command.modifierKey == 0) {
        return Step::kDoneNextPass;
      }
      progress = 3;
      return Step::kWait;
    default:
      GiveKey(command.modifierKey, false);
      return Step::kDoneNextPass;
  }
}

CWalkDriver::Step CWalkDriver::Hold(const WalkCommand& command, std::int64_t& progress) {
  // With a count of 3 the key goes down in the first pass, progress 0 to 3 waits four times, and
  // the key comes up in the fifth.
  if (progress <= command.count) {
    if (progress == 0) {
      GiveKey(command.virtualKey, true);
    }
    ++progress;
    return Step::kWait;
  }
  GiveKey(command.virtualKey, false);
  return Step::kDoneNextPass;
}

CWalkDriver::Step CWalkDriver::EscapeHome(const WalkCommand& command, CSceneManager& scenes, std::int64_t& progress) {
  // 0: not pressed yet; 1: Escape is down; 2 and on: the frames since it came up, plus 2.
  constexpr std::int64_t kFramesAPress = 120;
  // Progress never returns to 0 within the line, so this clears the count left by an earlier
  // "escape-home" just once.
  if (progress == 0) {
    escapes_ = 0;
  }
  // Not asked while Escape is down: the key must come up before the line can end, or it would stay
  // held for the lines after it.
  if (progress != 1 && IsWalkHomeScreen(scenes.GetCurrent())) {
    return Step::kDone;
  }
  // Progress 2 to 121 gives the screen 120 passes to change, with the test above made in each; at
  // 122 the next press is due.
  if (progress >= 2 && progress - 2 < kFramesAPress) {
    ++progress;
    return Step::kWait;
  }
  if (progress == 1) {
    GiveKey(platform::VK_ESCAPE, false);
    progress = 2;
    return Step::kWait;
  }
  // With a count of 3 the walk fails only when a fourth press would be due, after the third has
  // had its full wait.
  if (escapes_ >= command.count) {
    Fail("escape-home: " + std::to_string(escapes_) + " presses of Escape leave the screen at " +
         DescribeScene(scenes.GetCurrent()));
    return Step::kWait;
  }
  ++escapes_;
  GiveKey(platform::VK_ESCAPE, true);
  progress = 1;
  return Step::kWait;
}

void CWalkDriver::NoteInput(bool keys) {
  input_.lastInputPass = passes_;
  input_.keys = keys;
  // The explorer's step comes first: while it runs, state_.next still points at the "explore"
  // line, which would not tell which step gave the input.
  if (exploreStep_) {
    input_.lastStep = exploreStep_->text;
  } else if (state_.next < walk_.commands.size()) {
    input_.lastStep = walk_.commands[state_.next].text;
  }
}

void CWalkDriver::GiveKey(int virtualKey, bool down) {
  windows_.InjectKey(MainWindow(), virtualKey, down);
  // A chord counts as 2 keys down. The floor of 0 keeps a release without a counted press from
  // cancelling out a later press.
  keysDown_ = std::max(0, keysDown_ + (down ? 1 : -1));
  NoteInput(true);
}

void CWalkDriver::GiveButton(bool right, bool down, int x, int y) {
  using Button = platform::HeadlessWindowSystem::MouseButton;
  windows_.InjectMouseButton(MainWindow(), right ? Button::Right : Button::Left, down, x, y);
  buttonDown_ = down;
  NoteInput(false);
}

CWalkDriver::Step CWalkDriver::Until(const WalkCommand& command, CSceneManager& scenes, std::int64_t& progress) {
  CScene* scene = scenes.GetCurrent();
  const std::optional<std::int32_t> state = WalkScreenState(scene);
  // A line that names no state takes the screen in any state.
  if (WalkScreenName(scene) == command.name && (!command.state || state == command.state)) {
    // Done once a frame has been drawn with the screen so: the picture on screen is then the screen's.
    if (untilHeld_) {
      untilHeld_ = false;
      return Step::kDone;
    }
    // This pass does not count towards the time limit, so a screen that appears in the last
    // allowed frame still gets its second look.
    untilHeld_ = true;
    return Step::kWait;
  }
  // The two matches must come in passes that follow each other, so a screen that was only passing
  // through starts the wait anew. The frames already waited still count.
  untilHeld_ = false;
  if (progress >= command.count) {
    Fail(command.text + ": timed out after " + std::to_string(command.count) + " frames (the screen is " +
         DescribeScene(scene) + ")");
    return Step::kWait;
  }
  ++progress;
  return Step::kWait;
}

bool CWalkDriver::ReadPicture(CPixelBuffer& picture) {
  platform::PresentedFrame frame;
  // An empty frame counts as no picture, so callers never get one without pixels.
  if (!windows_.ReadClientPixels(MainWindow(), frame) || frame.width <= 0 || frame.height <= 0) {
    return false;
  }
  picture.CreateFilled(frame.width, frame.height, 0xFF000000u);
  for (int y = 0; y < frame.height; ++y) {
    std::uint32_t* row = picture.Row(y);
    for (int x = 0; x < frame.width; ++x) {
      // What the screen shows is opaque, whatever alpha the last redraw left.
      row[x] = frame.At(x, y) | 0xFF000000u;
    }
  }
  return true;
}

CWalkDriver::Step CWalkDriver::Shot(const WalkCommand& command) {
  CPixelBuffer picture;
  if (!ReadPicture(picture)) {
    Fail("shot: there is no picture on screen");
    return Step::kWait;
  }
  const std::uint32_t crc = ColourCrc(picture);
  std::printf("frame %" PRId64 " line %d: shot %s crc %08x\n", Frame(), command.line, command.name.c_str(), crc);
  if (shots_) {
    const std::filesystem::path file = *shots_ / (command.name + ".png");
    if (!WritePng(file.string(), picture)) {
      Fail("shot: cannot write " + file.string());
      return Step::kWait;
    }
  }
  // Moved last, since the CRC and the file are made from it above. A later shot of the same name
  // replaces the earlier one.
  shotPictures_.insert_or_assign(command.name, std::move(picture));
  return Step::kDone;
}

CWalkDriver::Step CWalkDriver::Between(const WalkCommand& command) {
  // All three names are tested first, because the at() calls below throw for a name that is not
  // there.
  for (const std::string* name : {&command.name, &command.ends[0], &command.ends[1]}) {
    if (!shotPictures_.contains(*name)) {
      Fail("between: no shot " + *name + " in this run of the game");
      return Step::kWait;
    }
  }
  const CPixelBuffer& picture = shotPictures_.at(command.name);
  const std::array<int, 4> area =
      command.area.value_or(std::array<int, 4>{0, 0, picture.GetWidth(), picture.GetHeight()});
  if (const std::optional<std::string> failure =
          CheckBetween(picture, shotPictures_.at(command.ends[0]), command.ends[0], shotPictures_.at(command.ends[1]),
                       command.ends[1], area)) {
    Fail("between: " + command.name + ": " + *failure);
    return Step::kWait;
  }
  return Step::kDone;
}

CWalkDriver::Step CWalkDriver::ExpectFile(const WalkCommand& command) {
  const std::optional<std::string> folder = platform::ToHostPath(GetGameDataFolder());
  std::error_code error;
  // With the error code given, a folder that cannot be read yields false instead of an exception,
  // and so counts as a missing file.
  if (!folder || !std::filesystem::is_regular_file(std::filesystem::path(*folder) / command.name, error)) {
    Fail("expect-file: the user data holds no file " + command.name);
    return Step::kWait;
  }
  return Step::kDone;
}

CWalkDriver::Step CWalkDriver::Explore(const WalkCommand& command, CSceneManager& scenes) {
  // An explorer read back by the constructor skips this, so the frames explored in earlier runs
  // still count towards the line.
  if (!explorer_) {
    explorer_.emplace(command.seed);
    state_.exploreFrames = 0;
    LetExplorerAnswer();
  }
  // A step ends at a frame's start; the line ends only between steps, so that the steps played up to there are a
  // prefix of what the same line with more frames plays.
  for (;;) {
    if (!exploreStep_) {
      // The limit can be passed by the length of a step: with a count of 100, a plain key begun at
      // 99 takes two frames, and the line ends at 101.
      if (state_.exploreFrames >= command.count) {
        explorer_.reset();
        boxes_.SetChooser(nullptr);
        return Step::kDone;
      }
      exploreStep_ = explorer_->Next(scenes.GetCurrent());
      exploreProgress_ = 0;
      Journal(exploreStep_->text, false);
    }
    const Step step = Run(*exploreStep_, scenes, exploreProgress_);
    if (failure_) {
      return Step::kWait;
    }
    // A pass counts as a frame when the step waits or must let its input reach the game. A step
    // done at once costs none, and the loop takes the next one in the same pass.
    if (step == Step::kWait) {
      ++state_.exploreFrames;
      return Step::kWait;
    }
    exploreStep_.reset();
    if (step == Step::kDoneNextPass) {
      ++state_.exploreFrames;
      // The step is over but the "explore" line is not, so OnPass is told to wait and call it
      // again.
      return Step::kWait;
    }
  }
}

bool CWalkDriver::CheckBoxes() {
  const std::size_t count = boxes_.Boxes().size();
  for (; boxesSeen_ < count; ++boxesSeen_) {
    if (boxes_.Fails(boxesSeen_)) {
      const platform::BoxRequest& box = boxes_.Boxes()[boxesSeen_];
      // The boxes after the first failing one are marked as seen too, since one reason is enough
      // to end the walk.
      boxesSeen_ = count;
      const std::string text = platform::Cp932ToUtf8(box.text);
      // Only the first line of the box's text goes into the reason; in a text without a line break
      // find gives npos and substr takes it all.
      Fail("a box was shown: " + platform::Cp932ToUtf8(box.title) + ": " + text.substr(0, text.find('\n')));
      return true;
    }
  }
  return false;
}

void CWalkDriver::Fail(std::string reason) {
  // The first reason stands, since later failures may only follow from it. The line number is
  // taken now, while state_.next still points at the line under way.
  if (!failure_) {
    failure_ = walkName_ + ":" + std::to_string(CurrentLine()) + ": " + std::move(reason);
  }
  EndGame();
}

void CWalkDriver::EndGame() {
  if (CApplication* application = GetCurrentApplication()) {
    // This only asks the main loop to end; control comes back here, so callers must return without
    // running further lines.
    application->SetRunning(false);
  }
}

// Once the last line is done state_.next is past the end, and the last line's number stands in; a
// script with no lines gives 0.
int CWalkDriver::CurrentLine() const {
  if (state_.next < walk_.commands.size()) {
    return walk_.commands[state_.next].line;
  }
  return walk_.commands.empty() ? 0 : walk_.commands.back().line;
}

void CWalkDriver::Beat() {
  if (beat_ != nullptr) {
    // Written over in place at a fixed width, 62 characters and a line end. Twenty places hold any
    // 64-bit number with its sign, so no digits of an earlier beat are left behind.
    std::rewind(beat_);
    std::fprintf(beat_, "%20" PRId64 " %20" PRId64 " %20zu\n", Frame(), state_.exploreFrames, state_.next);
    std::fflush(beat_);
  }
}

void CWalkDriver::Journal(const std::string& text, bool answer) {
  if (journal_ != nullptr) {
    std::fprintf(journal_, "%" PRId64 " %s%s\n", state_.exploreFrames, answer ? "! " : "", text.c_str());
    // Flushed at each entry, so the step under way can be read even if the process dies in it.
    std::fflush(journal_);
  }
}

void CWalkDriver::Finish() {
  if (!failure_) {
    // Boxes shown after the last check, such as while the game closes, are looked at here and can
    // still fail a walk that had finished.
    CheckBoxes();
  }
  // From here on Frame() would count this run's passes twice. With 100 frames before and 50 passes
  // the total becomes 150, and the last frame is 149, the total less one as printed below.
  state_.frames += passes_;
  if (explorer_) {
    state_.explorer = explorer_->Save();
  } else {
    // Cleared when no "explore" line is under way, so that the next run does not bring back an
    // explorer that is done.
    state_.explorer.clear();
  }
  // The order decides: a failure outranks a finished walk, and a finished walk outranks a restart.
  if (failure_) {
    state_.end = WalkRunState::End::kFailed;
    state_.failure = *failure_;
  } else if (finished_) {
    state_.end = WalkRunState::End::kDone;
  } else if (restart_ || explorer_ ||
             (state_.next < walk_.commands.size() && walk_.commands[state_.next].kind == WalkCommand::Kind::kRestart)) {
    // The game ended as the walk asked, or by the player's doing while exploring: it starts again.
    if (!restart_ && !explorer_) {
      std::printf("frame %" PRId64 " line %d: %s\n", state_.frames - 1, CurrentLine(),
                  walk_.commands[state_.next].text.c_str());
      ++state_.next;
    }
    state_.end = WalkRunState::End::kRestart;
  } else {
    state_.end = WalkRunState::End::kFailed;
    state_.failure = walkName_ + ":" + std::to_string(CurrentLine()) + ": the game ended before the walk did";
  }
}
