// A layer paints only inside the area its children cover, and everywhere in it exactly what its picture drawn
// without that limit paints: mirrored either way, cut to a source rectangle, zoomed, rotated, in several blend modes,
// sampled either way. Outside the area nothing changes, though the transparent rest of its picture would round the
// pixels below in some modes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "03-image/draw/DrawImage.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/node/CBufferNode.h"
#include "09-scene/node/CColorNode.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr std::uint32_t kBackground = 0xFFE0B070u;

struct LimitCase {
  bool flipH;
  bool flipV;
  bool cut;  // source rectangle (20, 10, 130, 80) of the 160 x 100 picture, else the whole picture
  double scaleX;
  double scaleY;
  double angle;
  int mode;
  std::uint8_t sampling;
};

std::string Describe(const LimitCase& c) {
  char text[160];
  std::snprintf(text, sizeof text, "flip %d %d, %s, zoom %.2f x %.2f, angle %.0f, mode %d, sampling %d", c.flipH,
                c.flipV, c.cut ? "cut" : "whole", c.scaleX, c.scaleY, c.angle, c.mode, int{c.sampling});
  return text;
}

std::uint32_t Rgb(const CPixelBuffer& picture, int x, int y) { return picture.Row(y)[x] & 0x00FFFFFFu; }

// The first pixel where the case fails: inside the layer's declared area the layer must paint what its picture
// drawn without a limit paints, outside it nothing; and every pixel the children's pixels change lies inside.
std::string FirstFault(const LimitCase& c) {
  CColorNode root(0, 0, 0, kWidth, kHeight, kBackground, 1);
  root.Reset();
  root.Start();
  auto* layer = scenetest::AddStarted<CBufferNode>(root, "layer", 0, 0, 0, 160, 100, c.sampling, 0xFF000000u, c.mode);
  scenetest::AddStarted<CColorNode>(*layer, "red", 30, 20, 0, 20, 20, 0xFFFF0000u, 1);
  scenetest::AddStarted<CColorNode>(*layer, "glass", 105, 60, 0, 30, 10, 0x8000FF00u, 1);
  layer->SetPosition(110.5, 60.25);
  layer->SetScale(c.scaleX, c.scaleY);
  layer->SetAngle(c.angle);
  layer->SetFlipH(c.flipH);
  layer->SetFlipV(c.flipV);
  if (c.cut) {
    layer->SetSourceRectValues(MakeIntValue(20), MakeIntValue(10), MakeIntValue(130), MakeIntValue(80));
  }
  const CTransform2D identity;
  const CRect screen{0, 0, kWidth, kHeight};
  root.Prepare(identity);
  CPixelBuffer drawn;
  if (drawn.Create(kWidth, kHeight) != 0) {
    return "no picture";
  }
  root.Draw(drawn, identity, screen, 1);

  // The same picture drawn without a limit, and a clear picture of its size drawn alike.
  const CPixelBuffer* picture = layer->GetImage();
  if (picture == nullptr) {
    return "no layer picture";
  }
  CPixelBuffer clear;
  CPixelBuffer unlimited;
  CPixelBuffer rest;
  if (clear.CreateFilled(picture->GetWidth(), picture->GetHeight(), 0u) != 0 ||
      unlimited.CreateFilled(kWidth, kHeight, kBackground) != 0 ||
      rest.CreateFilled(kWidth, kHeight, kBackground) != 0) {
    return "no picture";
  }
  clear.SetHasAlpha(true);
  const CTransform2D paint = layer->PaintMatrix(identity);
  const CRect source = layer->GetSourceRect();
  const bool smooth = c.sampling == CDrawableNode::kSamplingBilinear;
  DrawImage(unlimited, *picture, paint, &source, c.mode, smooth, c.flipH, c.flipV, 0u, 1, 1, &screen, nullptr);
  DrawImage(rest, clear, paint, &source, c.mode, smooth, c.flipH, c.flipV, 0u, 1, 1, &screen, nullptr);

  CRect declared;
  layer->GetDrawRect(&declared);
  TransformRect(declared, paint);
  int contentPixels = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= declared.left && x < declared.right && y >= declared.top && y < declared.bottom;
      const std::uint32_t want = inside ? Rgb(unlimited, x, y) : kBackground & 0x00FFFFFFu;
      const bool content = Rgb(unlimited, x, y) != Rgb(rest, x, y);
      contentPixels += content ? 1 : 0;
      if (Rgb(drawn, x, y) != want || (content && !inside)) {
        char text[160];
        std::snprintf(text, sizeof text, "(%d, %d): %06X instead of %06X%s", x, y, Rgb(drawn, x, y), want,
                      content && !inside ? ", the children's pixel outside the declared area" : "");
        return text;
      }
    }
  }
  return contentPixels > 0 ? "none" : "the children show nowhere";
}

}  // namespace

TEST(LayerContentLimitTest, ALayerPaintsWhatItsPictureShowsInsideItsContentAndNothingElse) {
  const double kZooms[][2] = {{1.0, 1.0}, {2.0, 2.0}, {0.6, 1.4}};
  for (const bool flipH : {false, true}) {
    for (const bool flipV : {false, true}) {
      for (const bool cut : {false, true}) {
        for (const auto& zoom : kZooms) {
          for (const double angle : {0.0, 30.0}) {
            // Normal, Multiply (the rest of the picture rounds the colours below), Screen, Darken.
            for (const int mode : {1, 4, 5, 18}) {
              for (const std::uint8_t sampling : {std::uint8_t{0}, std::uint8_t{1}}) {
                const LimitCase c{flipH, flipV, cut, zoom[0], zoom[1], angle, mode, sampling};
                EXPECT_EQ(FirstFault(c), "none") << Describe(c);
              }
            }
          }
        }
      }
    }
  }
}
