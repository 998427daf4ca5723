#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "03-image/core/PixelBuffer.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/redraw/CSceneRedraw.h"

namespace scenetest {

// A stage's node tree of Width x Height for drawing tests: a started root with its host, an opaque black background
// under everything (as a stage's root has, so that redraws paint over it), a screen and the partial redraw.
template <int Width, int Height>
class StageTreeTest : public BoxTest {
 protected:
  static constexpr int kWidth = Width;
  static constexpr int kHeight = Height;
  static constexpr std::uint32_t kBackground = 0xFF000000u;

  void SetUp() override {
    BoxTest::SetUp();
    host_.root = &root_;
    root_.SetStage(&host_);
    root_.SetNearestHost(&host_);
    root_.SetOwner(&host_);
    root_.Reset();
    root_.Start();
    AddStarted<CColorNode>(root_, "~screen", 0, 0, -100, kWidth, kHeight, kBackground, 1);
    screen_.CreateFilled(kWidth, kHeight, kBackground);
    redraw_.Init(kWidth, kHeight);
    redraw_.MarkAllDirty();
  }
  void TearDown() override {
    root_.RemoveAllChildren();
    root_.DeleteRemoved();
    BoxTest::TearDown();
  }

  // One frame of the stage: prepare, partial redraw into the screen.
  void Frame() {
    root_.Prepare(CTransform2D());
    redraw_.Draw(root_, screen_, CRect{0, 0, kWidth, kHeight});
  }

  // The whole tree drawn afresh through one draw list.
  CPixelBuffer FullDraw() {
    CPixelBuffer full;
    full.CreateFilled(kWidth, kHeight, kBackground);
    root_.DrawRegion(full, CTransform2D(), CRect{0, 0, kWidth, kHeight}, 1);
    return full;
  }

  // The screen's colour at a pixel (the screen keeps no alpha).
  std::uint32_t At(int x, int y) const { return screen_.Row(y)[x] | 0xFF000000u; }

  // The partial redraws have painted what a full draw paints.
  void ExpectScreenIsAFullDraw() {
    const CPixelBuffer full = FullDraw();
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        ASSERT_EQ(At(x, y), full.Row(y)[x] | 0xFF000000u) << x << "," << y;
      }
    }
  }

  Host host_;
  CNode root_{0, 0, 0};
  CPixelBuffer screen_;
  CSceneRedraw redraw_;
};

}  // namespace scenetest
