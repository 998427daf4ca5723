/*
 * Checks how an image, a transform and optional rectangles become the numbers a draw starts from.
 * One pair of calls gives an opacity from 0 to 255, the placed bounds (whole pixels or fractions)
 * and a clip; the other gives four texture points and four quad corners in 16.16 fixed point. Both
 * return false when nothing would be drawn, and the tests pin those refusals beside the rounding,
 * the edge conventions and the ends of the int range. The last test maps a rectangle's corners
 * through a rotation without any image.
 */
#include <gtest/gtest.h>

#include <climits>

#include "03-image/blend/TransformedDrawSetup.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"

namespace {

CTransform2D Translation(double x, double y, double opacity = 1.0) {
  CTransform2D t;
  t.m20 = x;
  t.m21 = y;
  t.opacity = opacity;
  return t;
}

CPixelBuffer Image(int width, int height) {
  CPixelBuffer image;
  image.CreateFilled(width, height, 0);
  return image;
}

TEST(TransformedDrawSetupTest, OpacityBoundsAndClip) {
  const CPixelBuffer image = Image(10, 8);
  const CRect dstClip{0, 0, 12, 100};
  // Starting from -1 shows that the opacity is written even when the call returns false. It is
  // rounded, not cut: 0.001 * 255 = 0.255 gives 0, 0.002 * 255 = 0.51 gives 1, and 3.0 is held to
  // 255.
  int opacity = -1;
  CRect bounds;
  CRect clip;
  EXPECT_FALSE(
      PrepareTransformedDraw(opacity, nullptr, bounds, image, Translation(0, 0, 0.001), nullptr, &dstClip, clip));
  EXPECT_EQ(opacity, 0);
  EXPECT_TRUE(
      PrepareTransformedDraw(opacity, nullptr, bounds, image, Translation(0, 0, 0.002), nullptr, &dstClip, clip));
  EXPECT_EQ(opacity, 1);
  EXPECT_TRUE(PrepareTransformedDraw(opacity, nullptr, bounds, image, Translation(0, 0, 3.0), nullptr, &dstClip, clip));
  EXPECT_EQ(opacity, 255);

  // The local clip moves with the transform and meets the destination clip.
  const CRect local{0, 0, 4, 4};
  // The source is 3 x 5, so the bounds are 3 x 5 from (10, 5); its own top-left of (2, 2) does not
  // shift them.
  const CRect srcRect{2, 2, 5, 7};
  EXPECT_TRUE(PrepareTransformedDraw(opacity, &srcRect, bounds, image, Translation(10, 5), &local, &dstClip, clip));
  EXPECT_EQ(bounds, (CRect{10, 5, 13, 10}));
  EXPECT_EQ(clip, (CRect{10, 5, 12, 9}));
  // Without a destination clip the moved local clip stands alone. Its right edge of 14 passes the
  // bounds' 13, so the clip is not narrowed to the picture.
  EXPECT_TRUE(PrepareTransformedDraw(opacity, &srcRect, bounds, image, Translation(10, 5), &local, nullptr, clip));
  EXPECT_EQ(clip, (CRect{10, 5, 14, 9}));
  // Neither clip, a clip that misses, an empty source: nothing to draw.
  EXPECT_FALSE(PrepareTransformedDraw(opacity, nullptr, bounds, image, Translation(0, 0), nullptr, nullptr, clip));
  const CRect far{100, 100, 120, 120};
  EXPECT_FALSE(PrepareTransformedDraw(opacity, nullptr, bounds, image, Translation(0, 0), &local, &far, clip));
  const CRect empty{3, 3, 3, 9};
  EXPECT_FALSE(PrepareTransformedDraw(opacity, &empty, bounds, image, Translation(0, 0), nullptr, &dstClip, clip));
  const CPixelBuffer none;
  EXPECT_FALSE(PrepareTransformedDraw(opacity, nullptr, bounds, none, Translation(0, 0), nullptr, &dstClip, clip));

  CRectF boundsF;
  CTransform2D half = Translation(0.25, 0.5);
  EXPECT_TRUE(PrepareTransformedDrawF(opacity, nullptr, boundsF, image, half, nullptr, &dstClip, clip));
  EXPECT_DOUBLE_EQ(boundsF.left, 0.25);
  EXPECT_DOUBLE_EQ(boundsF.bottom, 8.5);
  EXPECT_EQ(clip, dstClip);
}

TEST(TransformedDrawSetupTest, TextureCornersNearestAndSmooth) {
  const CPixelBuffer image = Image(10, 10);
  int opacity = 0;
  TexturePoint texture[4];
  QuadPoint corners[4];
  ASSERT_TRUE(SetupTransformedImageNearest(opacity, nullptr, nullptr, image, Translation(1.5, 0), false, false, texture,
                                           corners));
  EXPECT_EQ(texture[0].u, 0);
  // Nearest sampling ends one unit short of the edge: (10 * 65536 - 1) >> 16 is 9, the last
  // column, where 10 * 65536 would already name column 10. The smooth set-up below keeps the full
  // edge.
  EXPECT_EQ(texture[1].u, 10 * 65536 - 1);
  EXPECT_EQ(texture[2].v, 10 * 65536 - 1);
  EXPECT_EQ(texture[3].u, 0);
  EXPECT_EQ(corners[0].x, 98304);               // 1.5 in 16.16
  EXPECT_EQ(corners[1].x, 98304 + 10 * 65536);  // width16 = uRight - uLeft + 1
  EXPECT_EQ(corners[2].y, 10 * 65536);

  ASSERT_TRUE(
      SetupTransformedImageSmooth(opacity, nullptr, nullptr, image, CTransform2D(), true, false, texture, corners));
  EXPECT_EQ(texture[0].u, 10 * 65536);  // mirrored
  EXPECT_EQ(texture[1].u, 0);
  EXPECT_EQ(texture[2].v, 10 * 65536);
  EXPECT_EQ(corners[2].x, 10 * 65536);

  // An offset rectangle narrows the source and moves the placement by its top-left.
  const CRect offset{2, 3, 6, 20};
  // The offset's bottom of 20 is cut to the image's 10, which leaves columns 2 to 6 and rows 3 to
  // 10.
  ASSERT_TRUE(
      SetupTransformedImageNearest(opacity, &offset, nullptr, image, CTransform2D(), false, true, texture, corners));
  EXPECT_EQ(texture[0].u, 2 * 65536);
  EXPECT_EQ(texture[0].v, 10 * 65536 - 1);  // flipped in y
  EXPECT_EQ(texture[2].v, 3 * 65536);
  EXPECT_EQ(corners[0].x, 2 * 65536);
  EXPECT_EQ(corners[0].y, 3 * 65536);
  EXPECT_EQ(corners[2].x, 6 * 65536);
  EXPECT_EQ(corners[2].y, 10 * 65536);

  const CRect outside{20, 20, 30, 30};
  EXPECT_FALSE(
      SetupTransformedImageNearest(opacity, &outside, nullptr, image, CTransform2D(), false, false, texture, corners));
  // Offset and source rectangles at the ends of the int range (script values) saturate instead of overflowing.
  const CRect huge{-5, -5, INT_MAX, INT_MAX};
  // A left edge of INT_MAX - 2 times 65536 is far beyond an int, so the texture coordinate is held
  // at INT_MAX.
  const CRect farRight{INT_MAX - 2, 0, INT_MAX, 5};
  ASSERT_TRUE(
      SetupTransformedImageNearest(opacity, &huge, &farRight, image, CTransform2D(), true, true, texture, corners));
  EXPECT_EQ(texture[0].u, INT_MAX);
  EXPECT_EQ(texture[2].v, 0);
  int mapped = 0;
  CRect bounds;
  CRect clip;
  // This width is 4294967295, which does not fit an int either.
  const CRect wide{INT_MIN, 0, INT_MAX, 4};
  EXPECT_TRUE(PrepareTransformedDraw(mapped, &wide, bounds, image, CTransform2D(), nullptr, &wide, clip));
  EXPECT_FALSE(SetupTransformedImageSmooth(opacity, nullptr, nullptr, image, Translation(0, 0, 0.0), false, false,
                                           texture, corners));
}

TEST(TransformedDrawSetupTest, CornersFollowTheTransform) {
  CTransform2D rotate;  // a quarter turn: (x, y) -> (-y, x), then moved by (20, 0)
  rotate.m00 = 0;
  rotate.m01 = 1;
  rotate.m10 = -1;
  rotate.m11 = 0;
  rotate.m20 = 20;
  rotate.translationOnly = false;
  QuadPoint corners[4];
  // Corners run top-left, top-right, bottom-right, bottom-left. The third, (4, 2), turns to (-2,
  // 4) and moves to (18, 4).
  TransformQuadCorners(rotate, 0, 0, 4 * 65536, 2 * 65536, corners);
  EXPECT_EQ(corners[0].x, 20 * 65536);
  EXPECT_EQ(corners[1].y, 4 * 65536);
  EXPECT_EQ(corners[2].x, 18 * 65536);
  EXPECT_EQ(corners[3].y, 0);
}

}  // namespace
