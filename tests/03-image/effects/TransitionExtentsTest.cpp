/*
 * Checks the rectangle that each transition extent function reports for an image of a given size
 * at a given progress. One table pairs functions with sizes and expected edges, and a single loop
 * calls them through a common function pointer type. The rows cover the end points, the growth in
 * between, and sizes or progress values that would overflow an int.
 */
#include <gtest/gtest.h>

#include <string>

#include "03-image/effects/TransitionExtents.h"

namespace {

struct ExtentCase {
  const char* what;
  TransitionExtentFunction extent;
  int w;
  int h;
  double p;
  CRect expected;
};

TEST(TransitionExtentsTest, Rectangles) {
  // Fat grows each side by half the size times the progress: 100 x 0.5 / 2 = 25, hence -25 to 125.
  // Wave at a half reaches 128 beyond each side, so a width of 10 ends at 138. For the huge width,
  // 2147483600 + 255 exceeds the int range, so the right edge is held at 2147483647.
  const ExtentCase cases[] = {
      {"turn at 0 is the image", ExtentTurnH, 100, 50, 0.0, {0, 0, 100, 50}},
      {"turn at a quarter is the centre column", ExtentTurnH, 100, 50, 0.25, {50, 0, 50, 50}},
      {"turn at a half is mirrored", ExtentTurnH, 100, 50, 0.5, {0, 0, 100, 50}},
      {"turn with a negative height", ExtentTurnH, 100, -20, 0.0, {0, -20, 100, 0}},
      {"vertical turn at a quarter: the table cosine is not quite 0", ExtentTurnV, 40, 81, 0.25, {0, 40, 40, 41}},
      {"vertical turn at 0", ExtentTurnV, 40, 80, 0.0, {0, 0, 40, 80}},
      {"line shake at 0", ExtentShakeHLine, 10, 20, 0.0, {-1, 0, 11, 20}},
      {"line shake at 1", ExtentShakeHLine, 10, 20, 1.0, {-33, 0, 43, 20}},
      {"vertical line shake", ExtentShakeVLine, 10, 20, 0.5, {0, -17, 10, 37}},
      {"rectangle shake", ExtentShakeRect, 10, 20, 0.5, {-8, -8, 18, 28}},
      {"vertical scratch", ExtentScratchV, 10, 20, 0.3, {-3, 0, 13, 20}},
      // A quarter of the larger side: ScratchLeft moves columns by up to a quarter of the width.
      {"horizontal scratch", ExtentScratchH, 10, 7, 0.3, {0, -3, 10, 10}},
      {"horizontal scratch, tall", ExtentScratchH, 7, 10, 0.3, {0, -3, 7, 13}},
      {"fat", ExtentFatH, 100, 20, 0.5, {-25, 0, 125, 20}},
      {"vertical fat", ExtentFatV, 10, 60, 1.0, {0, -30, 10, 90}},
      {"same", ExtentSame, 10, 60, 0.7, {0, 0, 10, 60}},
      {"wave at 1", ExtentWave, 10, 20, 1.0, {-255, 0, 265, 20}},
      {"wave at a half", ExtentWave, 10, 20, 0.5, {-128, 0, 138, 20}},
      {"left pull", ExtentTensileLeft, 10, 20, 1.0, {-32768, 0, 10, 20}},
      {"right pull", ExtentTensileRight, 10, 20, 0.999, {0, 0, 32767, 20}},
      {"right pull ends empty", ExtentTensileRight, 10, 20, 1.0, {0, 0, 0, 0}},
      {"down pull", ExtentTensileDown, 10, 20, 0.0, {0, 0, 10, 32767}},
      {"down pull ends empty", ExtentTensileDown, 10, 20, 1.0, {0, 0, 0, 0}},
      {"up pull", ExtentTensileUp, 10, 20, 0.5, {0, -32768, 10, 20}},
      {"up pull ends empty", ExtentTensileUp, 10, 20, 1.0, {0, 0, 0, 0}},
      {"huge sizes saturate", ExtentWave, 2147483600, 20, 1.0, {-255, 0, 2147483647, 20}},
      {"wild progress saturates", ExtentShakeRect, 10, 20, 1e300, {-2147483647, -2147483647, 2147483647, 2147483647}},
  };
  for (const ExtentCase& c : cases) {
    // Starts with values that no row expects, so an edge the function fails to write shows up,
    // including in the rows that expect an empty rectangle.
    CRect out{7, 7, 7, 7};
    c.extent(out, c.w, c.h, c.p);
    EXPECT_EQ(out, c.expected) << c.what << ": got (" << out.left << ", " << out.top << ", " << out.right << ", "
                               << out.bottom << ")";
  }
}

}  // namespace
