/*
 * Checks integer conversions from RGB to HSV, HLS and a hue, chroma and luma form, and back from
 * HSV and from hue, chroma and luma. The tables hold exact results, so a change in rounding or
 * truncation can fail a case by a single unit. Results come back through reference parameters,
 * whose starting values help show whether a conversion wrote them.
 */
#include <gtest/gtest.h>

#include "03-image/core/ColorSpace.h"

namespace {

struct Rgb {
  int r, g, b;
};

TEST(ColorSpaceTest, RgbToHsvTable) {
  struct Case {
    Rgb rgb;
    int h, s, v;
  };
  const Case cases[] = {
      {{255, 0, 0}, 0, 255, 255},    {{0, 255, 0}, 85, 255, 255},
      {{0, 0, 255}, 170, 255, 255},  {{255, 0, 1}, 0, 255, 255},  // h6 = -1, -1 / 6 truncates to 0
      {{255, 0, 10}, 255, 255, 255},                              // h6 = -10 -> -1 -> 255
      {{128, 128, 128}, 0, 0, 128},  {{0, 0, 0}, 0, 0, 0},
      {{255, 128, 0}, 21, 255, 255}, {{100, 50, 200}, 184, 191, 200},
  };
  for (const Case& c : cases) {
    // No expected value is negative, so a -7 that survives means the conversion left that output
    // unwritten.
    int h = -7, s = -7, v = -7;
    RgbToHsv(c.rgb.r, c.rgb.g, c.rgb.b, h, s, v);
    EXPECT_EQ(h, c.h) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
    EXPECT_EQ(s, c.s);
    EXPECT_EQ(v, c.v);
  }
}

TEST(ColorSpaceTest, HsvToRgbTableAndOutOfRangeHue) {
  struct Case {
    int h, s, v;
    Rgb rgb;
  };
  // The way back is not exact: RgbToHsv gives pure green hue 85, but hue 85 gives (1, 255, 0)
  // here.
  const Case cases[] = {
      {0, 255, 255, {255, 0, 0}}, {85, 255, 255, {1, 255, 0}},  {170, 255, 255, {0, 3, 255}},
      {0, 0, 77, {77, 77, 77}},   {255, 255, 255, {255, 0, 5}}, {43, 128, 200, {198, 200, 99}},
  };
  for (const Case& c : cases) {
    int r = -7, g = -7, b = -7;
    HsvToRgb(c.h, c.s, c.v, r, g, b);
    EXPECT_EQ(r, c.rgb.r) << c.h << "," << c.s << "," << c.v;
    EXPECT_EQ(g, c.rgb.g);
    EXPECT_EQ(b, c.rgb.b);
  }
  for (int h : {256, -1, 1000}) {
    int r = 11, g = 22, b = 33;
    HsvToRgb(h, 255, 255, r, g, b);
    EXPECT_EQ(r, 11) << "hue " << h << " writes nothing";
    EXPECT_EQ(g, 22);
    EXPECT_EQ(b, 33);
  }
}

TEST(ColorSpaceTest, RgbToHlsTable) {
  struct Case {
    Rgb rgb;
    int h, l, s;
  };
  // Halves round up here: (10, 20, 30) has lightness 20 and saturation 20 * 255 / 40 = 127.5,
  // stored as 128.
  const Case cases[] = {
      {{128, 128, 128}, kGreyHue, 128, 0}, {{255, 0, 0}, 0, 128, 255},   {{0, 255, 0}, 85, 128, 255},
      {{0, 0, 255}, 170, 128, 255},        {{255, 0, 1}, 0, 128, 255},   {{200, 100, 50}, 14, 125, 153},
      {{255, 255, 255}, kGreyHue, 255, 0}, {{10, 20, 30}, 149, 20, 128},
  };
  for (const Case& c : cases) {
    int h = -7, l = -7, s = -7;
    RgbToHls(c.rgb.r, c.rgb.g, c.rgb.b, h, l, s);
    EXPECT_EQ(h, c.h) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
    EXPECT_EQ(l, c.l);
    EXPECT_EQ(s, c.s);
  }
}

TEST(ColorSpaceTest, HueChromaLuma) {
  int hue = 0, chroma = 0, luma = 0;
  RgbToHueChromaLuma(255, 255, 255, hue, chroma, luma);
  EXPECT_EQ(hue, kGreyHue);
  EXPECT_EQ(chroma, 0);
  EXPECT_EQ(luma, 255);
  RgbToHueChromaLuma(255, 0, 0, hue, chroma, luma);
  EXPECT_EQ(hue, 0);
  EXPECT_EQ(chroma, 255);
  EXPECT_EQ(luma, 76);

  struct ChannelCase {
    int x, expected;
  };
  // Between the limits 1 and 255 the channel climbs from 0 to 255, stays high to 765, falls until
  // 1020 and stays low to 1530, where the cycle repeats. So 127 gives 1 + 254 * 127 / 255 = 127,
  // and 1785 wraps to 255.
  const ChannelCase channel[] = {{0, 1},      {127, 127}, {254, 254}, {255, 255},  {764, 255},
                                 {765, 255},  {1019, 1},  {1020, 1},  {1530, 1},   {1531, 1},
                                 {1785, 255}, {-510, 1},  {-255, 1},  {2040, 255}, {-1, 1}};
  for (const ChannelCase& c : channel) {
    EXPECT_EQ(HueToChannel(c.x, 1, 255), c.expected) << c.x;
  }

  for (int h : {kGreyHue, 0, 40, 200}) {
    int r = 0, g = 0, b = 0;
    HueChromaLumaToRgb(h, 0, 90, r, g, b);
    EXPECT_EQ(r, 90) << "chroma 0 gives the grey of the luma, hue " << h;
    EXPECT_EQ(g, 90);
    EXPECT_EQ(b, 90);
  }
  int r = 0, g = 0, b = 0;
  // The grey hue overrides the chroma: 200 has no effect and each channel takes the luma.
  HueChromaLumaToRgb(kGreyHue, 200, 30, r, g, b);
  EXPECT_EQ(r, 30);
  EXPECT_EQ(g, 30);
  EXPECT_EQ(b, 30);
  // Pure red, rebuilt from its own chroma and luma, loses one unit to the truncations.
  HueChromaLumaToRgb(0, 255, 76, r, g, b);
  EXPECT_EQ(r, 254);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
}

}  // namespace
