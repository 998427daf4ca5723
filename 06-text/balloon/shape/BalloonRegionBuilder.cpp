/*
 * Turns a balloon's shape id and size into the regions it is drawn with. The size is checked
 * first, then the id picks a generator from a table, which fills the region of a fresh context in
 * half-pixel units. Balloons below the shape's minimum are generated larger and scaled back, so
 * details set in fixed units keep their proportions. The half-pixel region is then halved into the
 * pixel region, and the box of that one gives the reported bounds. The context lives for one call;
 * what goes on from call to call is the caller's random generator.
 */
#include "06-text/balloon/shape/BalloonRegionBuilder.h"

#include <algorithm>
#include <array>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/NumberConversion.h"
#include "03-image/core/PixelBuffer.h"
#include "06-text/balloon/BalloonSettingNames.h"
#include "06-text/balloon/BalloonShapes.h"
#include "06-text/balloon/shape/BalloonShapeFamilies.h"

namespace {

constexpr int kBalloonRegionBuilderFileId = 40119;

// In shape id order from 1.
// clang-format off
constexpr std::array<BalloonShapeGenerator, kBalloonShapeCount> kGenerators = {
    GenerateNone,          GenerateEllipse,           GenerateDumpling,       GenerateClay,
    GeneratePotato,        GenerateBall,              GenerateCocoon,         GenerateBale,
    GenerateRectangle,     GeneratePentagon,          GenerateOctagon,        GeneratePolygon,
    GenerateAngleRect,     GenerateEmerald,           GenerateIce,            GeneratePolyRect,
    GenerateRoundRect,     GenerateStrainRect,        GenerateFlickerEllipse, GenerateFlickerRect,
    GenerateTearEllipse,   GenerateTearRect,          GenerateRippleEllipse,  GenerateRippleRect,
    GeneratePool,          GenerateCloud,             GenerateRock,           GenerateLump,
    GenerateLackEllipse,   GenerateLackRect,          GenerateNumbEllipse,    GenerateNumbRect,
    GenerateWormEllipse,   GenerateWormRect,          GenerateNoiseEllipse,   GenerateHNoiseEllipse,
    GenerateVNoiseEllipse, GenerateHNoiseRect,        GenerateVNoiseRect,     GenerateShockEllipse,
    GenerateHShockEllipse, GenerateVShockEllipse,     GenerateHShockRect,     GenerateVShockRect,
    GenerateExactNoiseEllipse, GenerateExactNoiseRect, GenerateExactShockEllipse, GenerateExactShockRect,
    GenerateExplode,       GenerateStrike,            GenerateStar,           GenerateFatStar,
    GeneratePunch,         GenerateSplashEllipse,     GenerateDropEllipse,    GenerateDropDumpling,
    GenerateDropPotato,    GenerateDropClay,          GenerateThinkEllipse,   GenerateThinkDumpling,
    GenerateThinkPotato,   GenerateThinkClay,         GenerateThinkCloud,     GenerateBlockEllipse,
    GenerateBlockRect,     GenerateStepEllipse,       GenerateStepRect,       GenerateJaggedCircle,
    GenerateJaggedRect,    GenerateWart,              GeneratePrickleEllipse, GeneratePlosiveEllipse,
    GeneratePlosiveRect,   GenerateSpineEllipse,      GenerateSpineRect,      GenerateSawEllipse,
    GenerateSawRect,       GenerateFlowerEllipse,     GenerateFlowerRect,     GenerateHollyEllipse,
    GenerateHollyRect,     GenerateRimEllipse,        GenerateRimRect,        GenerateDoubleEllipse,
    GenerateDoubleRect,    GenerateLineArt,           GenerateLineArt,        GenerateLineArt,
    GenerateLineArt,       GenerateLineArt,           GenerateLineArt,        GenerateLineArt,
};
// clang-format on

// The shapes whose details need a larger generation size.
std::int32_t MinimumSize(std::int32_t shape) {
  // The result is in pixels and is held against both sides of the balloon, so one short side is
  // enough to cause the enlargement.
  switch (shape) {
    case 13:  // AngleRect
    case 14:  // Emerald
    case 17:  // RoundRect
    case 18:  // StrainRect
    case 49:  // Explode
    case 50:  // Strike
      return 100;
    default:
      return 64;
  }
}

}  // namespace

CBalloonRegions BuildBalloonRegions(const CBalloonShapeInput& input, std::int32_t rimEffect, CRandom& random) {
  CBalloonRegions out;
  const std::int32_t width = input.width;
  const std::int32_t height = input.height;
  // Set before any return, so that an empty result still carries the mode of its shape.
  out.boundsMode = IsLineArtBalloonShape(input.shape) ? 2 : 1;
  // A balloon no picture can hold gets no outline: generating one would walk millions of rows for a body that is
  // never drawn, and its box would not fit the coordinates.
  if (!CPixelBuffer::IsAllowedSize(width, height)) {
    return out;
  }
  // Guards the table index below. The size check comes first, so a wrong id on a refused size
  // returns empty regions without an error.
  if (input.shape < 1 || input.shape > kBalloonShapeCount) {
    RaiseInternalError(kBalloonRegionBuilderFileId, __LINE__);
  }
  const std::int32_t minimum = MinimumSize(input.shape);
  std::int32_t genWidth = width;
  std::int32_t genHeight = height;
  const bool enlarged = width < minimum || height < minimum;
  if (enlarged) {
    // Dividing by the shorter side brings that side exactly to the minimum and keeps the
    // proportions: 40 x 80 with a minimum of 64 becomes 64 x 128. The 64-bit type keeps the
    // products from overflowing.
    const std::int64_t s = std::min(width, height);
    genWidth = ClampToInt32(static_cast<std::int64_t>(width) * minimum / s);
    genHeight = ClampToInt32(static_cast<std::int64_t>(height) * minimum / s);
  }
  // This margin only places the box. The context takes input.tailMargin for the tails by itself,
  // so under script version 100 the two can differ.
  const std::int32_t margin = input.scriptVersion == 100 ? 16 : input.tailMargin;

  CBalloonShapeContext context(input, genWidth, genHeight, margin, random);
  // Ids start at 1 and the table at 0, so id 2 reads entry 1, GenerateEllipse. Moving an entry
  // changes the shape that existing ids give.
  kGenerators[static_cast<std::size_t>(input.shape - 1)](context);
  // The region is moved out, so the context must not be asked for it after this.
  out.doubled = std::move(context.Region());
  if (enlarged) {
    // Each axis has its own factor because the enlarged sides were cut to integers: 30 x 50 is
    // generated as 64 x 106, and goes back by 30/64 and 50/106.
    out.doubled = out.doubled.Scaled(static_cast<float>(width) / static_cast<float>(genWidth),
                                     static_cast<float>(height) / static_cast<float>(genHeight));
  }
  out.pixels = out.doubled.Scaled(0.5f, 0.5f);

  const CRect balloon{0, 0, width, height};
  // An empty region has no useful box, so the whole balloon is reported and the rim effect does
  // not matter.
  if (out.pixels.IsEmpty()) {
    out.bounds = balloon;
    return out;
  }
  CRect box = out.pixels.GetBox();
  if (rimEffect == kBalloonEffectFade) {
    box = CRect{box.left - 8, box.top - 8, box.right + 8, box.bottom + 8};
  } else if (rimEffect == kBalloonEffectShadow) {
    box.right += 8;
    box.bottom += 8;
  }
  // The grown box can pass the balloon's edge. With a width of 100, a box from 4 to 90 grows under
  // Fade to -4 to 98 and is cut to 0 to 98.
  CRect::Intersect(box, balloon, out.bounds);
  return out;
}
