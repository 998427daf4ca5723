// One 800x600 frame of 20 picture layers in mixed blend modes, opacities and transforms, composed through DrawImage,
// beside the same composite done with pixman (its nearest operators of the same names; Sub, which pixman lacks,
// as its difference). Reported as ms per frame and as the ratio of the two.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "03-image/blend/BlendMode.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "03-image/draw/DrawImage.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// One picture and its placement: the picture's top left corner goes to (x, y) in the frame, scale
// applies to both axes, angle is in degrees and opacity runs from 0 to 1. Without alpha the
// picture is opaque.
struct Layer {
  int width;
  int height;
  double x;
  double y;
  double scale;
  double angle;
  double opacity;
  int mode;
  bool alpha;
};

// A background, then pictures of the usual kinds of a scene: characters with alpha, effects in Add and Screen,
// shading in Multiply, a few scaled, two rotated, several translucent.
const Layer kLayers[] = {
    {800, 600, 0, 0, 1.0, 0, 1.0, kBlendNormal, false},
    {400, 500, 40, 80, 1.0, 0, 1.0, kBlendNormal, true},
    {400, 500, 360, 60, 1.0, 0, 1.0, kBlendNormal, true},
    {300, 300, 250, 150, 1.0, 0, 0.5, kBlendAdd, false},
    {800, 200, 0, 400, 1.0, 0, 1.0, kBlendMultiply, false},
    {256, 256, 500, 20, 1.0, 0, 0.75, kBlendScreen, true},
    {200, 150, 100, 50, 2.0, 0, 1.0, kBlendNormal, false},
    {320, 240, 420, 300, 1.0, 0, 128 / 255.0, kBlendNormal, false},
    {300, 200, 50, 350, 1.0, 0, 1.0, kBlendOverlay, false},
    {256, 256, 300, 200, 1.0, 0, 0.6, kBlendDarken, true},
    {256, 256, 550, 320, 1.0, 0, 1.0, kBlendLighten, false},
    {400, 100, 200, 480, 1.0, 0, 0.8, kBlendSub, false},
    {128, 128, 600, 100, 1.0, 30, 1.0, kBlendNormal, true},
    {256, 128, 120, 250, 1.5, 0, 0.9, kBlendAdd, true},
    {300, 300, 400, 150, 1.0, 0, 1.0, kBlendHardLight, false},
    {160, 160, 250, 400, 1.0, -15, 0.7, kBlendNormal, true},
    {800, 120, 0, 0, 1.0, 0, 0.5, kBlendMultiply, false},
    {200, 300, 620, 250, 1.0, 0, 1.0, kBlendScreen, false},
    {640, 160, 80, 430, 1.0, 0, 0.85, kBlendNormal, true},
    {100, 100, 350, 250, 3.0, 0, 1.0, kBlendNormal, true},
};

// Computes a repeatable pixel from its position and the layer's seed, so both benchmarks draw the
// same pictures. With alpha, each 3x3 block holds three transparent, two half transparent (128)
// and four opaque pixels. For seed 0, (0,0) gets 0, (1,1) gets 128 because 1 * 5 + 1 is divisible
// by 3, and (1,0) gets 255. The colour bits are kept even where alpha is 0.
std::uint32_t PatternPixel(int x, int y, int seed, bool alpha) {
  std::uint32_t v = static_cast<std::uint32_t>(x * 73 + y * 151 + seed * 977);
  v ^= v >> 7;
  v *= 0x2C1B3C6Du;
  const std::uint32_t a = alpha ? ((x + y + seed) % 3 == 0 ? 0u : (x * 5 + y) % 3 == 0 ? 128u : 255u) : 255u;
  return (v & 0x00FFFFFFu) | (a << 24);
}

std::vector<CPixelBuffer> MakePictures() {
  std::vector<CPixelBuffer> pictures;
  int seed = 0;
  for (const Layer& layer : kLayers) {
    // The reference holds only until the next emplace_back, which may move the pictures to new
    // storage.
    CPixelBuffer& picture = pictures.emplace_back();
    picture.Create(layer.width, layer.height);
    for (int y = 0; y < layer.height; ++y) {
      for (int x = 0; x < layer.width; ++x) {
        picture.Row(y)[x] = PatternPixel(x, y, seed, layer.alpha);
      }
    }
    picture.SetHasAlpha(layer.alpha);
    // The seed follows the layer's index, so pictures of equal size still differ.
    ++seed;
  }
  return pictures;
}

void BM_DrawImageFrame(benchmark::State& state) {
  const std::vector<CPixelBuffer> pictures = MakePictures();
  // Transforms are worked out before the loop, so the timing covers the drawing alone.
  std::vector<CTransform2D> transforms;
  for (const Layer& layer : kLayers) {
    CPlacement2D placement(layer.x, layer.y, layer.opacity, layer.scale, layer.scale, layer.angle);
    transforms.push_back(placement.GetTransform());
  }
  CPixelBuffer frame;
  frame.Create(kWidth, kHeight);
  const CRect clip{0, 0, kWidth, kHeight};
  for (auto _ : state) {
    // The order matters, as each layer blends with what lies below it. The frame needs no clearing
    // between iterations: layer 0 is opaque, in normal mode and covers all 800x600 pixels.
    for (std::size_t i = 0; i < std::size(kLayers); ++i) {
      DrawImage(frame, pictures[i], transforms[i], nullptr, kLayers[i].mode, false, false, false, 0, kBlendNormal, 1,
                &clip, nullptr);
    }
    benchmark::DoNotOptimize(frame.GetPixels());
  }
}
BENCHMARK(BM_DrawImageFrame)->Unit(benchmark::kMillisecond);

pixman_op_t PixmanOperator(int mode) {
  switch (mode) {
    case kBlendAdd:
      return PIXMAN_OP_ADD;
    case kBlendMultiply:
      return PIXMAN_OP_MULTIPLY;
    case kBlendScreen:
      return PIXMAN_OP_SCREEN;
    case kBlendOverlay:
      return PIXMAN_OP_OVERLAY;
    case kBlendDarken:
      return PIXMAN_OP_DARKEN;
    case kBlendLighten:
      return PIXMAN_OP_LIGHTEN;
    case kBlendSub:
      return PIXMAN_OP_DIFFERENCE;
    case kBlendHardLight:
      return PIXMAN_OP_HARD_LIGHT;
    // kBlendNormal ends here. A mode added to kLayers without a case of its own would also be
    // composed as OVER, with no error.
    default:
      return PIXMAN_OP_OVER;
  }
}

void BM_PixmanFrame(benchmark::State& state) {
  // The pixman images use these pixels in place without copying them, so the pictures must outlive
  // the images.
  std::vector<CPixelBuffer> pictures = MakePictures();
  std::vector<pixman_image_t*> sources;
  std::vector<pixman_image_t*> masks;
  // Each layer is composed over its bounding box in the frame only, as DrawImage does.
  std::vector<pixman_box32_t> boxes;
  for (std::size_t i = 0; i < std::size(kLayers); ++i) {
    const Layer& layer = kLayers[i];
    // The x8r8g8b8 format ignores the top byte and reads as opaque. The last argument is the row
    // length in bytes, 1600 for a picture 400 wide, which relies on rows that follow each other
    // without padding.
    pixman_image_t* image = pixman_image_create_bits(layer.alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, layer.width,
                                                     layer.height, pictures[i].GetPixels(), layer.width * 4);
    // The inverse of "scale about the origin, rotate, then move to (x, y)".
    pixman_transform_t transform;
    pixman_f_transform_t forward;
    pixman_f_transform_t inverse;
    const double radians = layer.angle * M_PI / 180.0;
    const double c = std::cos(radians) * layer.scale;
    const double s = std::sin(radians) * layer.scale;
    // Maps picture to frame: the 200x150 layer at (100, 50) with scale 2 sends its point (10, 10)
    // to (120, 70).
    forward.m[0][0] = c;
    forward.m[0][1] = -s;
    forward.m[0][2] = layer.x;
    forward.m[1][0] = s;
    forward.m[1][1] = c;
    forward.m[1][2] = layer.y;
    forward.m[2][0] = 0;
    forward.m[2][1] = 0;
    forward.m[2][2] = 1;
    // pixman walks the destination and asks the transform where to read in the source, so it needs
    // the way back, from (120, 70) to (10, 10).
    pixman_f_transform_invert(&inverse, &forward);
    // The bounds start at the opposite edges of the frame, so that the first corners inside it
    // replace them.
    double left = kWidth;
    double top = kHeight;
    double right = 0;
    double bottom = 0;
    // All four corners are needed because rotation changes which one is outermost. The 128x128
    // layer at (600, 100), turned by 30 degrees, reaches left to 536 with its lower left corner
    // and right to about 710.9 with its upper right one.
    for (const auto& [u, v] : {std::pair{0.0, 0.0}, std::pair{1.0, 0.0}, std::pair{0.0, 1.0}, std::pair{1.0, 1.0}}) {
      const double px = c * u * layer.width - s * v * layer.height + layer.x;
      const double py = s * u * layer.width + c * v * layer.height + layer.y;
      left = std::min(left, px);
      top = std::min(top, py);
      right = std::max(right, px);
      bottom = std::max(bottom, py);
    }
    // Rounds outwards so that no partly covered pixel is lost, then clips to the frame. The
    // rotated layer above gets (536, 100) to (711, 275); the 256 wide layer at x = 550 would end
    // at 806 and is cut to 800.
    boxes.push_back(pixman_box32_t{
        std::max(0, static_cast<int>(std::floor(left))), std::max(0, static_cast<int>(std::floor(top))),
        std::min(kWidth, static_cast<int>(std::ceil(right))), std::min(kHeight, static_cast<int>(std::ceil(bottom)))});
    pixman_transform_from_pixman_f_transform(&transform, &inverse);
    // pixman keeps its own copy of the transform, so the local one may go out of scope.
    pixman_image_set_transform(image, &transform);
    pixman_image_set_filter(image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    sources.push_back(image);
    // pixman colours have 16 bits per channel: opacity 0.5 becomes 32768 and 128 / 255 becomes
    // 32896.
    const pixman_color_t opacity{0, 0, 0, static_cast<std::uint16_t>(std::lround(layer.opacity * 65535))};
    // Opaque layers get a null entry, which spares pixman the mask and keeps masks at the same
    // indices as sources.
    masks.push_back(layer.opacity < 1.0 ? pixman_image_create_solid_fill(&opacity) : nullptr);
  }
  CPixelBuffer frame;
  frame.Create(kWidth, kHeight);
  // The target writes straight into the frame's pixels, so the frame must stay alive and keep its
  // size while it is in use.
  pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, frame.GetPixels(), kWidth * 4);
  for (auto _ : state) {
    for (std::size_t i = 0; i < std::size(kLayers); ++i) {
      const pixman_box32_t& box = boxes[i];
      // The source position equals the destination position because the transform expects frame
      // coordinates; with 0, 0 the picture would be shifted by the box's corner. The mask is one
      // solid colour, so its position makes no difference.
      pixman_image_composite32(PixmanOperator(kLayers[i].mode), sources[i], masks[i], target, box.x1, box.y1, 0, 0,
                               box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
    }
    benchmark::DoNotOptimize(frame.GetPixels());
  }
  // Gives up the only reference to each image. The pixels themselves belong to the CPixelBuffer
  // objects, which free them on return.
  pixman_image_unref(target);
  for (std::size_t i = 0; i < sources.size(); ++i) {
    pixman_image_unref(sources[i]);
    if (masks[i] != nullptr) {
      pixman_image_unref(masks[i]);
    }
  }
}
BENCHMARK(BM_PixmanFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The two names must match the registered functions, as they select the results to compare.
  return RunBenchmarksWithRatios(argc, argv, {{"BM_DrawImageFrame", "BM_PixmanFrame"}});
}
