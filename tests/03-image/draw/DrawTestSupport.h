#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/system/ShellServices.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "03-image/draw/DrawChoiceTrace.h"
#include "tests/03-image/blend/LoopTestSupport.h"

inline void PrintTo(const DrawChoice& c, std::ostream* out) {
  *out << c.handler << " / " << c.geometry << " / " << c.kernel << " / " << c.argument;
}

// Shared by the drawing entry point tests: transforms, pictures and the choices a draw made.
namespace draw_test {

using loop_test::Crc;
using loop_test::Filled;
using loop_test::Pattern;

inline CTransform2D Placed(double x, double y, double opacity = 1.0, double scaleX = 1.0, double scaleY = 1.0,
                           double angle = 0.0) {
  CPlacement2D placement(x, y, opacity, scaleX, scaleY, angle);
  return placement.GetTransform();
}

// An opaque picture (alpha flag off) or one with alpha, patterned.
inline CPixelBuffer Picture(int width, int height, bool withAlpha, std::uint32_t seed = 7) {
  CPixelBuffer image = Pattern(width, height, seed);
  image.SetHasAlpha(withAlpha);
  return image;
}

inline std::string Describe(const std::vector<DrawChoice>& choices) {
  std::string out;
  for (const DrawChoice& c : choices) {
    out += std::string(c.handler) + " / " + std::string(c.geometry) + " / " + std::string(c.kernel) + " / " +
           std::to_string(c.argument) + "\n";
  }
  return out.empty() ? "(nothing)" : out;
}

// The choices one draw made; no choice means nothing was drawn.
inline std::vector<DrawChoice> ChoicesOf(const std::function<void()>& draw) {
  CDrawChoiceRecorder recorder;
  draw();
  return recorder.Choices();
}

// The draw ends the program with one "Internal Error" box.
inline void ExpectInternalError(const std::function<void()>& draw) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  ResetErrorReportsForTest();
  EXPECT_THROW(draw(), CException_Abort);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "Internal Error");
  ResetErrorReportsForTest();
}

// The plain kernel paths for a scope, so that reference renders do not depend on the processor.
class PlainPathsScope {
 public:
  PlainPathsScope() : mmx_(IsUseMMX), sse_(IsUseSSE) { IsUseMMX = IsUseSSE = false; }
  ~PlainPathsScope() {
    IsUseMMX = mmx_;
    IsUseSSE = sse_;
  }
  PlainPathsScope(const PlainPathsScope&) = delete;
  PlainPathsScope& operator=(const PlainPathsScope&) = delete;

 private:
  bool mmx_;
  bool sse_;
};

}  // namespace draw_test
