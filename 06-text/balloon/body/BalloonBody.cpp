/*
 * Paints a balloon's body and rim into a picture. DrawBalloonBody turns away unusable input, hands
 * line-art shapes to DrawLineArtBody and otherwise chooses CBodyPainter methods by the rim effect.
 * Fills and frames are drawn from the doubled region into buffers twice the picture's size and
 * averaged down, while soft rims work at single size on two masks that swap roles. SoftRim
 * composes with what the picture already holds, so the body must be painted or the picture cleared
 * before it.
 */
#include "06-text/balloon/body/BalloonBody.h"

#include <algorithm>

#include "02-base/errors/ErrorReport.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/PixelPrimitives.h"
#include "03-image/effects/MaskOperations.h"
#include "03-image/region/RegionPaint.h"
#include "06-text/balloon/BalloonSettingNames.h"
#include "06-text/balloon/BalloonShapes.h"
#include "06-text/balloon/body/BalloonLineArt.h"
#include "06-text/balloon/shape/BalloonRegionBuilder.h"

namespace {

constexpr int kBalloonBodyFileId = 40120;
constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;
// The two passes of the soft rims.
constexpr int kFadePasses = 8;
// Both pass counts must stay even, because SoftRim reads its result from mask a.
constexpr int kShadowPasses = 4;
// The half-strength line along the body edge under a soft rim.
constexpr std::uint32_t kEdgeLine = 128;

std::uint32_t AlphaOf(std::uint32_t color) { return color >> 24; }

// A mask of the given size filled with 0; failing to create one is fatal.
void CreateMask(CPixelBuffer& mask, int width, int height, int line) {
  if (mask.CreateFilled(width, height, 0) != 0) {
    RaiseGraphicError(kBalloonBodyFileId, line);
  }
}

// Keeps references to the picture, the input and the regions, so all of them must outlive the
// painter. The constructor dereferences input.regions, which DrawBalloonBody checks for null
// first.
class CBodyPainter {
 public:
  CBodyPainter(CPixelBuffer& picture, const CBalloonBodyInput& input)
      : picture_(picture),
        input_(input),
        regions_(*input.regions),
        width_(picture.GetWidth()),
        height_(picture.GetHeight()) {}

  void Fill() {
    CPixelBuffer mask;
    CreateMask(mask, 2 * width_, 2 * height_, __LINE__);
    // The mask carries the body's alpha inside the region and 0 outside, so averaging softens the
    // edge: one covered sample of four at alpha 200 gives about 50.
    FillRegion(mask, regions_.doubled, AlphaOf(input_.bodyColor));
    DownsampleMask2x(picture_, mask, input_.bodyColor & kRgbMask);
  }

  void Frame() {
    CPixelBuffer mask;
    CreateMask(mask, 2 * width_, 2 * height_, __LINE__);
    // Two mask pixels of frame thickness shrink to the one-pixel frame in the picture.
    FillRegion(mask, regions_.doubled.Frame(2, 2), AlphaOf(input_.rimColor));
    DownsampleMask2x(picture_, mask, input_.rimColor & kRgbMask);
  }

  // The body and its frame at twice the size: colours averaged per 2 x 2 block, the alpha from a mask of both.
  void FillAndFrame() {
    const CRegion frame = regions_.doubled.Frame(2, 2);
    CPixelBuffer twice;
    // The whole buffer, not just the region, starts in the body colour, so blocks on the outline
    // do not mix in a foreign colour from outside.
    if (twice.CreateFilled(2 * width_, 2 * height_, input_.bodyColor & kRgbMask) != 0) {
      RaiseGraphicError(kBalloonBodyFileId, __LINE__);
    }
    FillRegion(twice, frame, input_.rimColor & kRgbMask);
    for (int y = 0; y < height_; ++y) {
      const std::uint32_t* upper = twice.Row(2 * y);
      const std::uint32_t* lower = twice.Row(2 * y + 1);
      std::uint32_t* out = picture_.Row(y);
      for (int x = 0; x < width_; ++x) {
        const std::uint32_t block[4] = {upper[2 * x], upper[2 * x + 1], lower[2 * x], lower[2 * x + 1]};
        std::uint32_t pixel = 0;
        // Averages the three colour channels and leaves the top byte 0 for DownsampleAlpha2x to
        // supply. Two samples of 255 and two of 0 give 510 / 4 = 127.
        for (int shift = 0; shift < 24; shift += 8) {
          std::uint32_t sum = 0;
          for (const std::uint32_t p : block) {
            sum += (p >> shift) & 0xFF;
          }
          pixel |= (sum / 4) << shift;
        }
        out[x] = pixel;
      }
    }
    // The buffer is reused as the alpha mask, which is possible only now that its colours have
    // been read. The frame is filled after the body so that the rim's alpha replaces the body's
    // there.
    FillBuffer(twice, 0);
    FillRegion(twice, regions_.doubled, AlphaOf(input_.bodyColor));
    FillRegion(twice, frame, AlphaOf(input_.rimColor));
    DownsampleAlpha2x(picture_, twice);
  }

  // A glow (Fade) or a drop shadow (Shadow) of the region spread within the bounds and laid under the body, with a
  // half-strength line along the body edge.
  void SoftRim(bool shadow) {
    CPixelBuffer a;
    CPixelBuffer b;
    CreateMask(a, width_, height_, __LINE__);
    CreateMask(b, width_, height_, __LINE__);
    FillRegion(a, regions_.pixels, AlphaOf(input_.rimColor));
    const CRect& bounds = regions_.bounds;
    const int passes = shadow ? kShadowPasses : kFadePasses;
    for (int pass = 0; pass < passes; ++pass) {
      // Pass 0 reads a and writes b, pass 1 goes back, and so on; after an even number of passes
      // the latest result is in a.
      CPixelBuffer& src = pass % 2 == 0 ? a : b;
      CPixelBuffer& dst = pass % 2 == 0 ? b : a;
      if (shadow) {
        SmoothMask2x2(&bounds, dst, src);
      } else {
        ExpandMask(&bounds, dst, src);
      }
    }
    // Cuts the region out of the spread mask, so the rim's spread does not tint a translucent
    // body. The edge line comes after the cut, which would otherwise erase it, and has its fixed
    // value whatever the rim's alpha.
    FillRegion(a, regions_.pixels, 0);
    FillRegion(a, regions_.pixels.Frame(1, 1), kEdgeLine);
    ColorizeMask(picture_, a, input_.rimColor & kRgbMask);
  }

  void FillOrClear(bool bodyOn) {
    if (bodyOn) {
      Fill();
    } else {
      FillBuffer(picture_, 0);
    }
  }

 private:
  CPixelBuffer& picture_;
  const CBalloonBodyInput& input_;
  const CBalloonRegions& regions_;
  int width_;
  int height_;
};

}  // namespace

void DrawBalloonBody(CPixelBuffer& picture, const CBalloonBodyInput& input, CRandom& random) {
  // Returns with the picture unchanged.
  if (input.regions == nullptr || input.regions->pixels.IsEmpty() || !picture.IsCreated() || picture.GetWidth() <= 0 ||
      picture.GetHeight() <= 0) {
    return;
  }
  const bool bodyOn = AlphaOf(input.bodyColor) != 0;
  const bool rimOn = AlphaOf(input.rimColor) != 0 && input.rimEffect != kBalloonEffectNone;
  if (IsLineArtBalloonShape(input.shape)) {
    DrawLineArtBody(picture, input.shape, input.bodyColor, bodyOn, input.rimColor, rimOn, random);
    return;
  }
  CBodyPainter painter(picture, input);
  switch (input.rimEffect) {
    case kBalloonEffectNone:
      painter.FillOrClear(bodyOn);
      break;
    case kBalloonEffectVivide:
      if (bodyOn && rimOn) {
        painter.FillAndFrame();
      } else if (bodyOn) {
        painter.Fill();
      } else if (rimOn) {
        painter.Frame();
      } else {
        // With neither body nor rim the picture still has to be cleared, or its former pixels
        // would remain.
        FillBuffer(picture, 0);
      }
      break;
    case kBalloonEffectFade:
    case kBalloonEffectShadow:
      painter.FillOrClear(bodyOn);
      if (rimOn) {
        painter.SoftRim(input.rimEffect == kBalloonEffectShadow);
      }
      break;
    default:
      RaiseInternalError(kBalloonBodyFileId, __LINE__);
  }
}
