#include "tools/demowalk/WalkDriver.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

#include "app/Application.h"
#include "app/Window.h"
#include "app/userdata/UserDataFolder.h"
#include "base/math/CRect.h"
#include "image/core/PixelBuffer.h"
#include "image/core/Transform2D.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/PeriodicTimers.h"
#include "platform/headless/HeadlessMessageBoxSink.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "scene/node/CNodeBase.h"
#include "scene/stage/CSceneManager.h"
#include "scene/stage/CStage.h"
#include "tools/ToolPicture.h"
#include "tools/demowalk/WalkClock.h"
#include "tools/demowalk/WalkScreens.h"

namespace {

constexpr int kLogicalWidth = 800;
constexpr int kLogicalHeight = 600;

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
                         platform::HeadlessWindowSystem& windows, const platform::HeadlessMessageBoxSink& boxes,
                         CWalkClock& clock)
    : walk_(walk),
      walkName_(std::move(walkName)),
      shots_(std::move(shots)),
      windows_(windows),
      boxes_(boxes),
      clock_(clock) {}

void CWalkDriver::OnPass(CSceneManager& scenes) {
  clock_.NextFrame();
  platform::GetPeriodicTimers().RunDue();
  ++passes_;
  // The walk starts once the first frame is on screen.
  if (passes_ == 1 || finished_ || failure_ || CheckBoxes()) {
    return;
  }
  while (next_ < walk_.commands.size()) {
    const WalkCommand& command = walk_.commands[next_];
    const Step step = Run(command, scenes);
    if (failure_) {
      return;
    }
    if (step == Step::kWait) {
      return;
    }
    ++next_;
    progress_ = 0;
    if (step == Step::kDoneNextPass) {
      break;
    }
  }
  if (next_ == walk_.commands.size()) {
    finished_ = true;
    std::printf("walk done after %" PRId64 " frames\n", passes_ - 1);
    EndGame();
  }
}

CWalkDriver::Step CWalkDriver::Run(const WalkCommand& command, CSceneManager& scenes) {
  Step step = Step::kDone;
  switch (command.kind) {
    case WalkCommand::Kind::kFrames:
      if (progress_ < command.count) {
        ++progress_;
        return Step::kWait;
      }
      break;
    case WalkCommand::Kind::kClick:
      step = Click(command, scenes);
      break;
    case WalkCommand::Kind::kKey:
      step = Key(command);
      break;
    case WalkCommand::Kind::kUntil:
      step = Until(command, scenes);
      break;
    case WalkCommand::Kind::kShot:
      step = Shot(command);
      break;
    case WalkCommand::Kind::kExpectFile:
      step = ExpectFile(command);
      break;
  }
  if (step != Step::kWait && !failure_ && command.kind != WalkCommand::Kind::kShot) {
    std::printf("frame %" PRId64 " line %d: %s\n", passes_ - 1, command.line, command.text.c_str());
  }
  return step;
}

CWalkDriver::Step CWalkDriver::Click(const WalkCommand& command, CSceneManager& scenes) {
  const platform::WindowHandle window = MainWindow();
  using Button = platform::HeadlessWindowSystem::MouseButton;
  if (progress_ == 0 && command.position) {
    const platform::ScreenRect client = windows_.GetClientRect(window);
    clickX_ = command.position->first * client.Width() / kLogicalWidth;
    clickY_ = command.position->second * client.Height() / kLogicalHeight;
    windows_.InjectMouseMove(window, clickX_, clickY_);
    progress_ = 1;
    return Step::kWait;
  }
  if (progress_ == 0) {
    auto* stage = dynamic_cast<CStage*>(scenes.GetCurrent());
    CNodeBase* node = stage != nullptr ? stage->GetRoot().FindByPath(platform::Utf8ToCp932(command.name)) : nullptr;
    if (node == nullptr) {
      Fail("click: no node " + command.name + " on the screen (" + DescribeScene(scenes.GetCurrent()) + ")");
      return Step::kWait;
    }
    // Where the player would click: the middle of the node's hit area, or of what it draws when it has none.
    CTransform2D above;
    if (CNodeBase* parent = node->GetParent()) {
      parent->GetGlobalMatrix(above, node);
    }
    CRect bounds;
    node->GetHitBounds(above, &bounds);
    if (bounds.IsEmpty()) {
      node->GetScreenBounds(above, &bounds, true);
    }
    if (bounds.IsEmpty() || !node->IsGloballyVisible()) {
      Fail("click: the node " + command.name + " shows nothing to click");
      return Step::kWait;
    }
    const platform::ScreenRect client = windows_.GetClientRect(window);
    clickX_ = (bounds.left + bounds.right) / 2 * client.Width() / kLogicalWidth;
    clickY_ = (bounds.top + bounds.bottom) / 2 * client.Height() / kLogicalHeight;
    windows_.InjectMouseMove(window, clickX_, clickY_);
    progress_ = 1;
    return Step::kWait;
  }
  if (progress_ == 1) {
    windows_.InjectMouseButton(window, Button::Left, true, clickX_, clickY_);
    progress_ = 2;
    return Step::kWait;
  }
  windows_.InjectMouseButton(window, Button::Left, false, clickX_, clickY_);
  return Step::kDoneNextPass;
}

CWalkDriver::Step CWalkDriver::Key(const WalkCommand& command) {
  const platform::WindowHandle window = MainWindow();
  if (progress_ == 0) {
    windows_.InjectKey(window, command.virtualKey, true);
    progress_ = 1;
    return Step::kWait;
  }
  windows_.InjectKey(window, command.virtualKey, false);
  return Step::kDoneNextPass;
}

CWalkDriver::Step CWalkDriver::Until(const WalkCommand& command, CSceneManager& scenes) {
  CScene* scene = scenes.GetCurrent();
  const std::optional<std::int32_t> state = WalkScreenState(scene);
  if (WalkScreenName(scene) == command.name && (!command.state || state == command.state)) {
    // Done once a frame has been drawn with the screen so: the picture on screen is then the screen's.
    if (untilHeld_) {
      untilHeld_ = false;
      return Step::kDone;
    }
    untilHeld_ = true;
    return Step::kWait;
  }
  untilHeld_ = false;
  if (progress_ >= command.count) {
    Fail(command.text + ": timed out after " + std::to_string(command.count) + " frames (the screen is " +
         DescribeScene(scene) + ")");
    return Step::kWait;
  }
  ++progress_;
  return Step::kWait;
}

CWalkDriver::Step CWalkDriver::Shot(const WalkCommand& command) {
  platform::PresentedFrame frame;
  if (!windows_.ReadClientPixels(MainWindow(), frame) || frame.width <= 0 || frame.height <= 0) {
    Fail("shot: there is no picture on screen");
    return Step::kWait;
  }
  CPixelBuffer picture;
  picture.CreateFilled(frame.width, frame.height, 0xFF000000u);
  for (int y = 0; y < frame.height; ++y) {
    std::uint32_t* row = picture.Row(y);
    for (int x = 0; x < frame.width; ++x) {
      // What the screen shows is opaque, whatever alpha the last redraw left.
      row[x] = frame.At(x, y) | 0xFF000000u;
    }
  }
  const std::uint32_t crc = ColourCrc(picture);
  std::printf("frame %" PRId64 " line %d: shot %s crc %08x\n", passes_ - 1, command.line, command.name.c_str(), crc);
  if (shots_) {
    const std::filesystem::path file = *shots_ / (command.name + ".png");
    if (!WritePng(file.string(), picture)) {
      Fail("shot: cannot write " + file.string());
      return Step::kWait;
    }
  }
  return Step::kDone;
}

CWalkDriver::Step CWalkDriver::ExpectFile(const WalkCommand& command) {
  const std::optional<std::string> folder = platform::ToHostPath(GetGameDataFolder());
  std::error_code error;
  if (!folder || !std::filesystem::is_regular_file(std::filesystem::path(*folder) / command.name, error)) {
    Fail("expect-file: the user data holds no file " + command.name);
    return Step::kWait;
  }
  return Step::kDone;
}

bool CWalkDriver::CheckBoxes() {
  if (boxesSeen_ >= boxes_.Boxes().size()) {
    return false;
  }
  const platform::BoxRequest& box = boxes_.Boxes()[boxesSeen_];
  boxesSeen_ = boxes_.Boxes().size();
  const std::string text = platform::Cp932ToUtf8(box.text);
  Fail("a box was shown: " + platform::Cp932ToUtf8(box.title) + ": " + text.substr(0, text.find('\n')));
  return true;
}

void CWalkDriver::Fail(std::string reason) {
  if (!failure_) {
    failure_ = "demowalk: " + walkName_ + ":" + std::to_string(CurrentLine()) + ": " + std::move(reason);
  }
  EndGame();
}

void CWalkDriver::EndGame() {
  if (CApplication* application = GetCurrentApplication()) {
    application->SetRunning(false);
  }
}

int CWalkDriver::CurrentLine() const {
  if (next_ < walk_.commands.size()) {
    return walk_.commands[next_].line;
  }
  return walk_.commands.empty() ? 0 : walk_.commands.back().line;
}

int CWalkDriver::Finish() {
  if (!failure_) {
    CheckBoxes();
  }
  if (!failure_ && !finished_) {
    failure_ = "demowalk: " + walkName_ + ":" + std::to_string(CurrentLine()) + ": the game ended before the walk did";
  }
  if (failure_) {
    std::fprintf(stderr, "%s\n", failure_->c_str());
    return 1;
  }
  return 0;
}
