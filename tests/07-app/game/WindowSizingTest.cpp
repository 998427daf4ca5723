#include <gtest/gtest.h>

#include "07-app/game/WindowSizing.h"

namespace {

using namespace platform;

// A framed window: 8-pixel borders, a 31-pixel caption and a 20-pixel menu bar.
ScreenRect ClientOf(const ScreenRect& outer) {
  return ScreenRect{0, 0, outer.Width() - 16, outer.Height() - 8 - 31 - 20 - 8};
}
ScreenRect OuterOf(int width, int height) { return ScreenRect{0, 0, width + 16, height + 67}; }

TEST(WindowSizingTest, EachEdgeKeepsTheClientAreaAt4x3) {
  // Proposed outer rectangle at (100, 50): client 1001 x 700.
  const ScreenRect proposed{100, 50, 100 + 1017, 50 + 767};
  struct Case {
    int edge;
    ScreenRect expected;
  };
  const Case cases[] = {
      {WMSZ_RIGHT, {100, 50, 1117, 50 + 750 + 67}},  // height = trunc(1001 x 0.75) = 750
      {WMSZ_LEFT, {100, 50, 1117, 50 + 750 + 67}},
      {WMSZ_BOTTOMRIGHT, {100, 50, 1117, 50 + 750 + 67}},
      {WMSZ_BOTTOMLEFT, {100, 50, 1117, 50 + 750 + 67}},
      {WMSZ_BOTTOM, {100, 50, 100 + 933 + 16, 817}},  // width = trunc(700 x 4/3) = 933
      {WMSZ_TOP, {100, 50, 100 + 933 + 16, 817}},
      {WMSZ_TOPLEFT, {100, 817 - 750 - 67, 1117, 817}},  // the bottom stays, the top moves
      {WMSZ_TOPRIGHT, {100, 817 - 750 - 67, 1117, 817}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    EXPECT_EQ(KeepClientAt4x3(proposed, c.edge, &ClientOf, &OuterOf), c.expected);
  }
}

TEST(WindowSizingTest, AFinishedResizeStandsForTheEdgeThatMoved) {
  EXPECT_EQ(EdgeOfResize(800, 600, 800, 700), WMSZ_BOTTOM);
  EXPECT_EQ(EdgeOfResize(800, 600, 900, 600), WMSZ_RIGHT);
  EXPECT_EQ(EdgeOfResize(800, 600, 900, 700), WMSZ_RIGHT);
}

}  // namespace
