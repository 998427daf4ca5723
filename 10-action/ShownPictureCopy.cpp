/*
 * Copies the visible part of a picture by mapping each target pixel back to a source position,
 * mirrored where a flip is set. The copy is built in a local buffer and moved out at the very end,
 * which is why a failure leaves the output as it was.
 */
#include "10-action/ShownPictureCopy.h"

#include <cstdint>
#include <utility>

#include "03-image/core/PixelBuffer.h"

bool CopyShownPicture(const CShownPicture& shown, CPixelBuffer& out) {
  const CRect& source = shown.source;
  // A reversed rectangle gives a negative size here and is refused below.
  const std::int64_t width = std::int64_t{source.right} - source.left;
  const std::int64_t height = std::int64_t{source.bottom} - source.top;
  if (width <= 0 || height <= 0 || !CPixelBuffer::IsAllowedSize(width, height)) {
    return false;
  }
  CPixelBuffer copy;
  if (copy.Create(static_cast<int>(width), static_cast<int>(height)) != CPixelBuffer::kCreateOk) {
    return false;
  }
  const CPixelBuffer& picture = shown.picture;
  const CRect bounds = picture.GetBounds();
  // The alpha bytes of a picture without alpha are undefined: they must not count once the copy carries alpha.
  const std::uint32_t opaque = picture.HasAlpha() ? 0u : 0xFF000000u;
  bool clear = false;
  for (std::int64_t y = 0; y < height; ++y) {
    // With top 10 and height 4, a vertical flip reads rows 13, 12, 11 and 10.
    const std::int64_t sy = source.top + (shown.flipV ? height - 1 - y : y);
    std::uint32_t* row = copy.Row(static_cast<int>(y));
    const bool rowInside = sy >= bounds.top && sy < bounds.bottom;
    for (std::int64_t x = 0; x < width; ++x) {
      const std::int64_t sx = source.left + (shown.flipH ? width - 1 - x : x);
      const bool inside = rowInside && sx >= bounds.left && sx < bounds.right;
      // The bounds test must come first, since sx and sy may lie outside the picture's memory.
      row[x] = inside ? picture.Row(static_cast<int>(sy))[sx] | opaque : 0u;
      clear = clear || !inside;
    }
  }
  copy.SetHasAlpha(picture.HasAlpha() || clear);
  out = std::move(copy);
  return true;
}
