// The window node: its children are drawn, redrawn and picked only inside its rectangle, and only while it stays
// upright on the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "03-image/core/PixelBuffer.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CWindowNode.h"
#include "09-scene/node/StageTreeTest.h"

namespace {

constexpr std::uint32_t kWindowNodeBlack = 0xFF000000u;
constexpr std::uint32_t kWindowNodeRed = 0xFFFF0000u;
constexpr std::uint32_t kWindowNodeBlue = 0xFF0000FFu;

using scenetest::AddStarted;

class WindowNodeTest : public scenetest::StageTreeTest<200, 150> {
 protected:
  // A window at (x, y) of w x h holding a red square of 100 pixels at (-20, -20) of its space.
  CWindowNode* Window(int x, int y, int w, int h) {
    auto* window = AddStarted<CWindowNode>(root_, "win", x, y, 0, w, h);
    AddStarted<CColorNode>(*window, "red", -20, -20, 0, 100, 100, kWindowNodeRed, 1);
    return window;
  }

  // The whole tree by the full draw walk, or through one draw list.
  CPixelBuffer Drawn(bool throughDrawList) {
    if (throughDrawList) {
      return FullDraw();
    }
    CPixelBuffer full;
    full.CreateFilled(kWidth, kHeight, kWindowNodeBlack);
    root_.Draw(full, CTransform2D(), CRect{0, 0, kWidth, kHeight}, 1);
    return full;
  }

  // The red pixels' bounding rectangle.
  static CRect RedArea(const CPixelBuffer& picture) {
    CRect area;
    for (int y = 0; y < picture.GetHeight(); ++y) {
      for (int x = 0; x < picture.GetWidth(); ++x) {
        if ((picture.Row(y)[x] | 0xFF000000u) == kWindowNodeRed) {
          area = CRect::Union(area, CRect{x, y, x + 1, y + 1});
        }
      }
    }
    return area;
  }
};

TEST_F(WindowNodeTest, ChildrenShowOnlyInsideTheWindowUnderUprightTransforms) {
  CWindowNode* window = Window(30, 20, 50, 40);
  struct Case {
    const char* what;
    double scaleX;
    double scaleY;
    double angle;
    CRect red;
  };
  const Case cases[] = {
      {"plain", 1.0, 1.0, 0.0, {30, 20, 80, 60}}, {"scaled", 2.0, 0.5, 0.0, {30, 20, 130, 40}},
      {"turned a quarter", 1.0, 1.0, 90.0, {}},   {"turned half", 1.0, 1.0, 180.0, {}},
      {"mirrored", -1.0, 1.0, 0.0, {}},           {"slightly turned", 1.0, 1.0, 0.5, {}},
  };
  for (const Case& c : cases) {
    window->SetScale(c.scaleX, c.scaleY);
    window->SetAngle(c.angle);
    EXPECT_EQ(RedArea(Drawn(false)), c.red) << c.what;
    EXPECT_EQ(RedArea(Drawn(true)), c.red) << c.what;
  }
  // An origin moves the window's rectangle with its content.
  window->SetScale(1.0, 1.0);
  window->SetAngle(0.0);
  window->SetOrigin(10, 5);
  EXPECT_EQ(RedArea(Drawn(false)), (CRect{20, 15, 70, 55}));
  CRect clip;
  ASSERT_TRUE(window->GetChildClip(&clip));
  EXPECT_EQ(clip, (CRect{20, 15, 70, 55}));
}

TEST_F(WindowNodeTest, EmptyWindowsShowNothing) {
  for (const CRect size : {CRect{0, 0, 0, 40}, CRect{0, 0, 50, 0}, CRect{0, 0, -5, 40}}) {
    Window(30, 20, size.right, size.bottom);
    EXPECT_TRUE(RedArea(Drawn(false)).IsEmpty());
    EXPECT_TRUE(RedArea(Drawn(true)).IsEmpty());
    std::string path;
    EXPECT_FALSE(root_.FindByPath("win")->PickNode(40, 30, CTransform2D(), false, path));
    root_.DeleteByPath("win");
    root_.PurgeRemoved();
  }
  // Without children it draws and picks nothing of its own.
  auto* bare = AddStarted<CWindowNode>(root_, "bare", 0, 0, 0, 50, 50);
  std::string path;
  EXPECT_FALSE(bare->PickNode(10, 10, CTransform2D(), true, path));
  EXPECT_FALSE(bare->HitTest(10, 10, CTransform2D(), true));
}

TEST_F(WindowNodeTest, ChildrenArePickedOnlyInsideTheWindow) {
  CWindowNode* window = Window(30, 20, 50, 40);
  struct Case {
    double x;
    double y;
    const char* path;
  };
  const Case cases[] = {
      {31, 21, "win/red"}, {79, 59, "win/red"}, {80, 30, "~screen"},  // the square goes on beyond the window
      {29, 30, "~screen"}, {50, 60, "~screen"},
  };
  for (const Case& c : cases) {
    std::string path;
    EXPECT_TRUE(root_.PickNode(c.x, c.y, CTransform2D(), false, path));
    EXPECT_EQ(path, c.path) << c.x << "," << c.y;
  }
  EXPECT_TRUE(window->HitTest(31, 21, CTransform2D(), false));
  EXPECT_FALSE(window->HitTest(85, 21, CTransform2D(), false));
  window->SetAngle(90.0);
  std::string path;
  EXPECT_FALSE(window->PickNode(50, 30, CTransform2D(), false, path));
}

TEST_F(WindowNodeTest, PartialRedrawsMatchAFullDraw) {
  CWindowNode* window = Window(30, 20, 50, 40);
  auto* blue = AddStarted<CColorNode>(*window, "blue", 0, 0, 1, 10, 10, kWindowNodeBlue, 1);
  Frame();
  ExpectScreenIsAFullDraw();
  for (int step = 1; step <= 6; ++step) {
    blue->SetPosition(step * 9 - 15, step * 7 - 10);
    window->SetPosition(30 + step * 11, 20 + step * 5);
    if (step == 3) {
      window->SetAngle(90.0);
    }
    if (step == 4) {
      window->SetAngle(0.0);
      root_.FindByPath("win/red")->SetOpacity(0.0);
    }
    Frame();
    ExpectScreenIsAFullDraw();
  }
  // Removing a child clears only what the window showed of it.
  root_.DeleteByPath("win/blue");
  Frame();
  ExpectScreenIsAFullDraw();
}

TEST_F(WindowNodeTest, CloneKeepsTheSize) {
  CWindowNode window(1, 2, 3, 40, 30);
  const std::unique_ptr<CNodeBase> clone = window.Clone();
  std::int32_t w = 0;
  std::int32_t h = 0;
  clone->GetSize(&w, &h);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 30);
  EXPECT_EQ(clone->GetTypeCode(), 2000);
  CRect draw;
  clone->GetDrawRect(&draw);
  EXPECT_EQ(draw, (CRect{0, 0, 40, 30}));
}

}  // namespace
