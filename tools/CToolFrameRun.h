#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "01-platform/Clock.h"
#include "02-base/math/CRect.h"
#include "02-base/path/CPath.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "13-stage/CScene.h"
#include "13-stage/StageScreenSize.h"
#include "tools/ToolArguments.h"

// What the tools that run scenes headless share: the command line's usage handling, and frames on a test clock
// drawn into an 800x600 picture as the main loop draws them.

// The parsed options; with "--help" (or "-h") first the usage on stdout and status 0, with arguments the parser
// refuses the usage on stderr and status 2, nothing in both cases.
template <class Parse>
auto ParseToolCommandLine(int argc, char** argv, const char* usage, Parse parse, int& status)
    -> decltype(parse(std::vector<std::string>())) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(usage, stdout);
    status = 0;
    return std::nullopt;
  }
  auto options = parse(args);
  if (!options) {
    std::fputs(usage, stderr);
    status = 2;
  }
  return options;
}

// A run of frames: while it lives the engine's clock is a test clock that moves only by whole frames, and the
// windowless screen has the picture's size.
class CToolFrameRun {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  explicit CToolFrameRun(long frameMs)
      : frameMs_(static_cast<std::uint32_t>(frameMs)), previousClock_(platform::SetClockSource(&clock_)) {
    SetWindowlessScreenSize(kWidth, kHeight);
    picture_.CreateFilled(kWidth, kHeight, 0xFF000000u);
  }
  ~CToolFrameRun() { platform::SetClockSource(previousClock_); }
  CToolFrameRun(const CToolFrameRun&) = delete;
  CToolFrameRun& operator=(const CToolFrameRun&) = delete;

  // The clock moves on by one frame.
  void Advance() { clock_.Advance(frameMs_); }

  // One frame of the scene as the main loop runs it: input step, update by the frame's time, prepare, draw.
  void Step(CScene& scene) {
    const CTransform2D identity;
    scene.InputStep();
    scene.Update(frameMs_);
    scene.PrepareDraw(identity);
    scene.Draw(picture_, identity, CRect{0, 0, kWidth, kHeight});
  }

  const CPixelBuffer& Picture() const { return picture_; }

  // The last frame saved to a host file as the engine saves pictures; false after "<tool>: cannot write <file>" on
  // stderr.
  bool SavePicture(const char* tool, const std::string& file) const {
    const std::optional<std::string> engine = EngineFileArgument(file);
    if (!engine || CPixelBuffer::SaveFile(CPath(*engine), picture_) != 0) {
      std::fprintf(stderr, "%s: cannot write %s\n", tool, file.c_str());
      return false;
    }
    return true;
  }

 private:
  std::uint32_t frameMs_;
  platform::ManualClock clock_{0};
  platform::IClockSource* previousClock_;
  CPixelBuffer picture_;
};
