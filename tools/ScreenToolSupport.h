#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/WindowMessages.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/fs/Folders.h"
#include "02-base/path/CPath.h"
#include "05-script/ScriptEngineServices.h"
#include "13-stage/CSceneManager.h"
#include "15-game/data/save/CPlayData.h"
#include "tools/ToolArguments.h"

// What the tools that run screens headless share: the mouse and Ctrl as their inputs left them, a left or right
// click sent through the scene manager, the boxes printed as they come, and a save file read into the play.

inline constexpr int kToolVkControl = 0x11;

class CToolInputServices : public CNeutralScriptEngineServices {
 public:
  void GetCursorPosLogical(std::int32_t& x, std::int32_t& y) const override {
    x = x_;
    y = y_;
  }
  bool IsAsyncKeyDown(int virtualKey) const override { return virtualKey == kToolVkControl && ctrl_; }

  void MoveTo(std::int32_t x, std::int32_t y) {
    x_ = x;
    y_ = y;
  }
  void SetCtrl(bool down) { ctrl_ = down; }

 private:
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  bool ctrl_ = false;
};

// Moves the mouse there, then presses and releases the button.
inline void SendToolClick(CSceneManager& manager, CToolInputServices& services, std::int32_t x, std::int32_t y,
                          bool right) {
  services.MoveTo(x, y);
  const auto position = static_cast<platform::LPARAM>((static_cast<std::uint32_t>(y) << 16) | (x & 0xFFFF));
  manager.Dispatch(nullptr, platform::WM_MOUSEMOVE, 0, position);
  manager.Dispatch(nullptr, right ? platform::WM_RBUTTONDOWN : platform::WM_LBUTTONDOWN, 0, position);
  manager.Dispatch(nullptr, right ? platform::WM_RBUTTONUP : platform::WM_LBUTTONUP, 0, position);
}

// Prints the boxes shown since the last call, "  box <title> <file id>-<line>", one a line.
inline void PrintNewBoxes(const platform::ScopedHeadlessMessageBoxes& boxes, std::size_t& printed) {
  for (; printed < boxes.Boxes().size(); ++printed) {
    const platform::BoxRequest& box = boxes.Boxes()[printed];
    std::printf("  box %s %d-%d\n", platform::Cp932ToUtf8(box.title).c_str(), box.sourceFileId, box.line);
  }
}

// The play of a save file (a host path) becomes the current play; false with a message when it cannot be read.
inline bool ReadSaveIntoPlay(const std::string& file) {
  const std::optional<std::string> engine = EngineFileArgument(file);
  CPlayData play(false);
  // A missing file would read as a fresh play.
  const int result = !engine || !IsFile(CPath(*engine)) ? 1 : play.Read(CPath(*engine));
  if (result != 0) {
    std::printf("save: %s cannot be read (%d)\n", file.c_str(), result);
    return false;
  }
  GetPlayData().CopyFrom(play);
  return true;
}
