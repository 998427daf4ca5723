/*
 * Turns a text size into a balloon size and a text position. Grow enlarges each direction by the
 * size class, tail room is added, and half of the space gained becomes the margin on either side,
 * to which the paddings are added. Width and height go through the same steps independently. Sums
 * are taken in 64 bits and clamped at the end, so extreme sizes do not wrap.
 */
#include "06-text/balloon/BalloonSizeRule.h"

#include "02-base/math/NumberConversion.h"
#include "06-text/balloon/BalloonPaddingTable.h"
#include "06-text/balloon/BalloonShapes.h"

namespace {

constexpr double kRoot2 = 1.41421356;

std::int32_t Sum(std::initializer_list<std::int64_t> values) {
  std::int64_t total = 0;
  for (const std::int64_t v : values) {
    total += v;
  }
  return ClampToInt32(total);
}

// The balloon size of one direction before the paddings.
std::int32_t Grow(BalloonSizeClass sizeClass, std::int32_t size) {
  // A size of 100 becomes 132 for Box and, before conversion to an integer, 141.4 for Round, 231.9
  // for Star and 175.4 for Punch.
  switch (sizeClass) {
    case kBalloonSizeBox:
      return Sum({size, 32});
    case kBalloonSizeRound:
      return SaturateToInt32(size * kRoot2);
    case kBalloonSizeStar:
      return SaturateToInt32((static_cast<double>(size) + 64) * kRoot2);
    case kBalloonSizePunch:
      return SaturateToInt32((static_cast<double>(size) + 24) * kRoot2);
    default:
      return size;
  }
}

}  // namespace

CBalloonFit FitBalloonToText(const CBalloonSizeInput& input, std::int32_t tw, std::int32_t th,
                             const CBalloonPaddingTable& paddings) {
  const BalloonSizeClass sizeClass = GetBalloonSizeClass(input.shape, input.scriptVersion);
  std::int32_t width = Grow(sizeClass, tw);
  std::int32_t height = Grow(sizeClass, th);
  if (sizeClass != kBalloonSizeNone) {
    // The default tail margin of 18 gives 2 * (18 + 8) = 52 for both sides together.
    const std::int64_t room = 2 * (static_cast<std::int64_t>(input.tailMargin) + 8);
    width = Sum({width, room});
    height = Sum({height, room});
  }
  // A Round text 100 wide with margin 18 grows to 141 + 52 = 193, so dx is 93 / 2 = 46; the odd
  // pixel is dropped.
  const std::int32_t dx = ClampToInt32((static_cast<std::int64_t>(width) - tw) / 2);
  const std::int32_t dy = ClampToInt32((static_cast<std::int64_t>(height) - th) / 2);
  BalloonPadding shapePadding;
  if (const BalloonPadding* found = paddings.Find(input.shape)) {
    shapePadding = *found;
  }
  const std::int32_t left = Sum({dx, shapePadding.left});
  const std::int32_t right = Sum({dx, shapePadding.right});
  const std::int32_t top = Sum({dy, shapePadding.top});
  const std::int32_t bottom = Sum({dy, shapePadding.bottom});

  CBalloonFit fit;
  if (input.autoWidth) {
    fit.width = Sum({input.padLeft, input.padRight, left, right, tw});
    fit.textX = Sum({input.padLeft, left});
  } else {
    fit.width = input.fixedWidth;
    // Paddings play no part here. Each half truncates on its own, and a text wider than the
    // balloon gets a negative position.
    fit.textX = input.fixedWidth / 2 - tw / 2;
  }
  if (input.autoHeight) {
    fit.height = Sum({input.padTop, input.padBottom, top, bottom, th});
    fit.textY = Sum({input.padTop, top});
  } else {
    fit.height = input.fixedHeight;
    fit.textY = input.fixedHeight / 2 - th / 2;
  }
  return fit;
}
