// Balloon body pictures: fill, frame, glow and shadow rims, and the line-art bodies.
#include <zlib.h>

#include <string_view>
#include <utility>

#include "06-text/balloon/BalloonSettingNames.h"
#include "06-text/balloon/body/BalloonBody.h"
#include "06-text/balloon/body/BalloonLineArt.h"
#include "tests/06-text/TextTestSupport.h"
#include "tests/06-text/balloon/BalloonTestSupport.h"

namespace {

class BalloonBodyTest : public TextTest {
 protected:
  // The body of the shape at 120 x 80 with the colours and rim effect.
  static CPixelBuffer Body(const char* shape, std::int32_t rim, std::uint32_t body, std::uint32_t rimColor,
                           std::uint32_t seed = 7) {
    CRandom random;
    const CBalloonRegions regions =
        BuildShape({.name = shape, .width = 120, .height = 80, .seed = seed, .rim = rim}, &random);
    CPixelBuffer picture;
    EXPECT_EQ(picture.CreateFilled(120, 80, 0x12345678), 0);
    CBalloonBodyInput input;
    input.bodyColor = body;
    input.rimColor = rimColor;
    input.rimEffect = rim;
    input.shape = BalloonShapeFromName(shape);
    input.regions = &regions;
    DrawBalloonBody(picture, input, random);
    return picture;
  }
  static std::uint32_t At(const CPixelBuffer& p, int x, int y) { return p.Row(y)[x]; }
  static std::uint32_t Alpha(const CPixelBuffer& p, int x, int y) { return At(p, x, y) >> 24; }
  static std::uint32_t Crc(const CPixelBuffer& p) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(p.GetPixels()), static_cast<uInt>(p.GetPixelCount() * 4)));
  }
};

// The Ellipse at 120 x 80 spans (18, 18) .. (102, 62): (60, 40) lies inside, (60, 12) just above it.
TEST_F(BalloonBodyTest, FillKeepsTheBodyColourWithSmoothEdges) {
  const CPixelBuffer p = Body("Ellipse", kBalloonEffectNone, 0xF0204080, 0xFF000000);
  EXPECT_EQ(At(p, 60, 40), 0xF0204080u);
  EXPECT_EQ(At(p, 2, 2), 0x00204080u);
  // Somewhere on the edge the coverage is partial.
  bool partial = false;
  for (int x = 0; x < 120; ++x) {
    const std::uint32_t a = Alpha(p, x, 30);
    partial = partial || (a > 0 && a < 0xF0);
  }
  EXPECT_TRUE(partial);
  // Without a body (alpha 0) and without a rim the picture is clear.
  const CPixelBuffer clear = Body("Ellipse", kBalloonEffectNone, 0x00FFFFFF, 0xFF000000);
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 120; ++x) {
      ASSERT_EQ(At(clear, x, y), 0u);
    }
  }
}

TEST_F(BalloonBodyTest, VivideFramesTheRegion) {
  const CPixelBuffer rimOnly = Body("Rectangle", kBalloonEffectVivide, 0x00FFFFFF, 0xFF102030);
  EXPECT_EQ(At(rimOnly, 18, 40), 0xFF102030u);
  EXPECT_EQ(Alpha(rimOnly, 19, 40), 0u);
  EXPECT_EQ(Alpha(rimOnly, 60, 40), 0u);
  EXPECT_EQ(Alpha(rimOnly, 17, 40), 0u);
  const CPixelBuffer both = Body("Rectangle", kBalloonEffectVivide, 0xFFFFFFFF, 0xFF102030);
  EXPECT_EQ(At(both, 18, 40), 0xFF102030u);
  EXPECT_EQ(At(both, 60, 40), 0xFFFFFFFFu);
  EXPECT_EQ(Alpha(both, 17, 40), 0u);
  // The body alone: the frame's colour is nowhere.
  EXPECT_EQ(At(Body("Rectangle", kBalloonEffectVivide, 0xFFFFFFFF, 0x00102030), 18, 40), 0xFFFFFFFFu);
}

TEST_F(BalloonBodyTest, SoftRimsLieUnderTheBodyAndOutsideIt) {
  const CPixelBuffer plain = Body("Ellipse", kBalloonEffectNone, 0xF5FFFFFF, 0xFF000000);
  for (const std::int32_t rim : {kBalloonEffectFade, kBalloonEffectShadow}) {
    const CPixelBuffer soft = Body("Ellipse", rim, 0xF5FFFFFF, 0xFF000000);
    // The body's inside is untouched.
    EXPECT_EQ(At(soft, 60, 40), At(plain, 60, 40)) << rim;
    EXPECT_EQ(At(soft, 30, 40), At(plain, 30, 40)) << rim;
    // Below the body the rim shows, in the rim colour.
    EXPECT_GT(Alpha(soft, 60, 63), 0u) << rim;
    EXPECT_EQ(At(soft, 60, 63) & 0xFFFFFF, 0u) << rim;
  }
  // The glow spreads on every side, the shadow only toward the bottom right.
  EXPECT_GT(Alpha(Body("Ellipse", kBalloonEffectFade, 0xF5FFFFFF, 0xFF000000), 60, 16), 0u);
  EXPECT_EQ(Alpha(Body("Ellipse", kBalloonEffectShadow, 0xF5FFFFFF, 0xFF000000), 60, 16), 0u);
  // No rim colour: the plain fill.
  EXPECT_EQ(Crc(Body("Ellipse", kBalloonEffectFade, 0xF5FFFFFF, 0x00000000)), Crc(plain));
}

TEST_F(BalloonBodyTest, LineArtIsAGlowWithStrokesOfTheSeed) {
  CPixelBuffer glow;
  FillRadialGlow(glow, 4, 1.0, 0xFFFFFFFF);  // nothing to do without pixels
  ASSERT_EQ(glow.CreateFilled(40, 20, 0), 0);
  FillRadialGlow(glow, 2, 1.0, 0xC0FF0000);
  EXPECT_EQ(At(glow, 20, 10), 0xC0FF0000u);
  EXPECT_EQ(At(glow, 0, 0), 0x00FF0000u);
  EXPECT_GT(Alpha(glow, 25, 10), Alpha(glow, 33, 10));

  // Mist never strokes; the stroke shapes do, the same way for the same seed.
  EXPECT_EQ(Crc(Body("Mist", kBalloonEffectFade, 0xF5FFFFFF, 0xFF000000)),
            Crc(Body("Mist", kBalloonEffectFade, 0xF5FFFFFF, 0x00000000)));
  for (const char* shape : {"PopUrchin", "HuskyUrchin", "PeakedUrchin", "Gas", "Urchin", "Burst"}) {
    const std::uint32_t stroked = Crc(Body(shape, kBalloonEffectFade, 0xF5FFFFFF, 0xFF000000));
    EXPECT_EQ(stroked, Crc(Body(shape, kBalloonEffectFade, 0xF5FFFFFF, 0xFF000000))) << shape;
    EXPECT_NE(stroked, Crc(Body(shape, kBalloonEffectFade, 0xF5FFFFFF, 0x00000000))) << shape;
    EXPECT_NE(stroked, Crc(Body(shape, kBalloonEffectNone, 0xF5FFFFFF, 0xFF000000))) << shape;
  }
  EXPECT_NE(Crc(Body("Burst", kBalloonEffectFade, 0xF5FFFFFF, 0xFF000000, 7)),
            Crc(Body("Burst", kBalloonEffectFade, 0xF5FFFFFF, 0xFF000000, 8)));
}

TEST_F(BalloonBodyTest, APictureSmallerThanTheOutlineGetsItsCorner) {
  // The outline of a 120 x 80 balloon painted into smaller pictures: every step keeps to the picture, and the
  // plain bodies are the top left corner of the whole one.
  for (const std::int32_t rim : {kBalloonEffectNone, kBalloonEffectVivide, kBalloonEffectFade, kBalloonEffectShadow}) {
    for (const char* shape : {"Ellipse", "Urchin"}) {
      const CPixelBuffer whole = Body(shape, rim, 0xF5FFFFFF, 0xFF000000);
      for (const auto& [w, h] : {std::pair{45, 30}, std::pair{1, 1}}) {
        CRandom random;
        const CBalloonRegions regions =
            BuildShape({.name = shape, .width = 120, .height = 80, .seed = 7, .rim = rim}, &random);
        CPixelBuffer picture;
        ASSERT_EQ(picture.CreateFilled(w, h, 0x12345678), 0);
        CBalloonBodyInput input;
        input.rimEffect = rim;
        input.shape = BalloonShapeFromName(shape);
        input.regions = &regions;
        DrawBalloonBody(picture, input, random);
        const bool plain = rim == kBalloonEffectNone || rim == kBalloonEffectVivide;
        if (!plain || std::string_view(shape) != "Ellipse") {
          continue;  // the soft rims spread within the picture and the line art fits it: they only have to keep in
        }
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            ASSERT_EQ(At(picture, x, y), At(whole, x, y)) << rim << " " << x << "," << y;
          }
        }
      }
    }
  }
}

TEST_F(BalloonBodyTest, UnknownRimEffectIsAnInternalError) {
  ExpectFatal([] { Body("Ellipse", 5, 0xF5FFFFFF, 0xFF000000); }, {"Internal Error"});
}

}  // namespace
