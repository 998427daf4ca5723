/*
 * Turns coverage masks into coloured pixels and filters such masks, in integer arithmetic on
 * buffers the caller owns. A function first settles what it may touch: whole buffers of matching
 * size go through ForEachPair or ForEach2xBlock, rectangles through ReductionArea or FilterArea,
 * and a failed check returns with the destination unchanged. The loops then take a mask value or
 * block sum per pixel and either store a result directly or go through ComposeUnder or
 * ComposeOver. No state is kept between calls, so the caller sets the order, for example
 * AlphaToValue before a filter that adds whole pixels.
 */
#include "03-image/effects/MaskOperations.h"

#include <algorithm>
#include <cstdint>

#include "02-base/math/NumberConversion.h"
#include "03-image/core/PixelBuffer.h"

namespace {

constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;

int Byte(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFFu); }

// Compares sizes only. Callers test HasPixels(dst) first; as a buffer without pixels measures 0 x
// 0, an equal size then means that src has pixels too.
bool SameSize(const CPixelBuffer& a, const CPixelBuffer& b) {
  return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight();
}

bool HasPixels(const CPixelBuffer& buffer) { return buffer.GetPixels() != nullptr && !buffer.GetBounds().IsEmpty(); }

// dst has pixels and src is exactly k times its size.
bool IsKTimes(const CPixelBuffer& dst, const CPixelBuffer& src, int k) {
  // The products are formed in 64 bits so that a large side times k cannot wrap and match by
  // accident. Nothing is rounded: a 9 x 8 mask does not fit a 4 x 4 destination at k = 2.
  return HasPixels(dst) && HasPixels(src) && std::int64_t{src.GetWidth()} == std::int64_t{dst.GetWidth()} * k &&
         std::int64_t{src.GetHeight()} == std::int64_t{dst.GetHeight()} * k;
}

// The two layer compositions share their last step: each colour channel (d dw + c cw) / A and alpha A.
std::uint32_t MixChannels(std::uint32_t pixel, int pixelWeight, std::uint32_t colour, int colourWeight, int alpha) {
  std::uint32_t out = static_cast<std::uint32_t>(alpha) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    // alpha must be non-zero and equal the sum of both weights; the quotient is then a weighted
    // mean within 0..255 and cannot spill into the next channel. Values 200 and 100 with weights
    // 127 and 128 give (25400 + 12800) / 255 = 149.
    const int channel = (Byte(pixel, shift) * pixelWeight + Byte(colour, shift) * colourWeight) / alpha;
    out |= static_cast<std::uint32_t>(channel) << shift;
  }
  return out;
}

// Sum of the low bytes of the k x k block at (bx, by), plus `extra` further columns to its right.
int BlockSum(const CPixelBuffer& src, int bx, int by, int k, int extra) {
  int sum = 0;
  for (int row = 0; row < k; ++row) {
    const std::uint32_t* p = src.Row(by + row) + bx;
    // The extra columns belong to the block on the right, so the caller must know that this block
    // exists. With k = 4 and extra = 2 the sum covers 24 pixels and reaches at most 6120.
    for (int col = 0; col < k + extra; ++col) {
      sum += static_cast<int>(p[col] & 0xFFu);
    }
  }
  return sum;
}

// The area of a k-times reduction: rect (null: all of dst) within dst and within what the mask covers from rect's
// top-left. False when nothing is left.
bool ReductionArea(const CRect* rect, const CPixelBuffer& dst, const CPixelBuffer& src, int k, CRect& origin,
                   CRect& area) {
  if (!HasPixels(dst) || !HasPixels(src)) {
    return false;
  }
  // origin stays unclipped because it anchors the mask: with rect.left = -3 and k = 2, destination
  // column 0 reads from mask column 6. Taking the clipped area instead would shift the picture.
  origin = rect != nullptr ? *rect : dst.GetBounds();
  // The division drops an incomplete block at the right or bottom edge: a mask 9 wide at k = 4
  // covers 2 pixels. This is what keeps BlockSum inside the mask.
  const CRect covered{origin.left, origin.top, ClampToInt32(std::int64_t{origin.left} + src.GetWidth() / k),
                      ClampToInt32(std::int64_t{origin.top} + src.GetHeight() / k)};
  return CRect::Intersect(origin, dst.GetBounds(), area) && CRect::Intersect(area, covered, area);
}

// Every pixel of the reduction area becomes the colour's RGB with alpha(block sum).
template <typename AlphaOf>
void ReduceInto(std::uint32_t colour, const CRect* rect, CPixelBuffer& dst, const CPixelBuffer& src, int k,
                AlphaOf alphaOf) {
  CRect origin;
  CRect area;
  if (!ReductionArea(rect, dst, src, k, origin, area)) {
    return;
  }
  const std::uint32_t rgb = colour & kRgbMask;
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* out = dst.Row(y);
    const int by = (y - origin.top) * k;
    for (int x = area.left; x < area.right; ++x) {
      // The last argument marks the end of the clipped row, not of rect, so for the other pixels a
      // further whole block to the right is certain to lie in the mask.
      const int alpha = alphaOf(src, (x - origin.left) * k, by, x + 1 == area.right);
      out[x] = static_cast<std::uint32_t>(alpha) << 24 | rgb;
    }
  }
}

// Average of the four 32-bit values of the 2 x 2 block (wrapping like the 32-bit sums they are).
std::uint32_t BlockAverage2x(const CPixelBuffer& src, int x, int y) {
  const std::uint32_t* top = src.Row(2 * y) + 2 * x;
  const std::uint32_t* bottom = src.Row(2 * y + 1) + 2 * x;
  // Whole pixels are added, so this is a byte average only while the upper bytes are 0: the sum is
  // then at most 1020 and the result at most 255. Anything in the second byte would leak into the
  // low one through the shift.
  return (top[0] + top[1] + bottom[0] + bottom[1]) >> 2;
}

// For every pixel of two buffers of one size: out = step(out, in).
template <typename Step>
void ForEachPair(CPixelBuffer& dst, const CPixelBuffer& src, Step step) {
  if (!HasPixels(dst) || !SameSize(dst, src)) {
    return;
  }
  const std::size_t count = dst.GetPixelCount();
  std::uint32_t* out = dst.GetPixels();
  const std::uint32_t* in = src.GetPixels();
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = step(out[i], in[i]);
  }
}

// For every pixel of a 2x mask and its destination: out = step(out, block average).
template <typename Step>
void ForEach2xBlock(CPixelBuffer& dst, const CPixelBuffer& src, Step step) {
  if (!IsKTimes(dst, src, 2)) {
    return;
  }
  for (int y = 0; y < dst.GetHeight(); ++y) {
    std::uint32_t* out = dst.Row(y);
    for (int x = 0; x < dst.GetWidth(); ++x) {
      out[x] = step(out[x], BlockAverage2x(src, x, y));
    }
  }
}

// The part of rect (null: everything) with first <= x < width - last and first <= y < height - last, for neighbour
// filters over two buffers of one size with both sides above 2.
bool FilterArea(const CRect* rect, const CPixelBuffer& dst, const CPixelBuffer& src, int first, int last, CRect& area) {
  if (!HasPixels(dst) || !SameSize(dst, src) || dst.GetWidth() <= 2 || dst.GetHeight() <= 2) {
    return false;
  }
  // first and last are the margins the filter needs for its neighbours. For a width of 10, margins
  // 1 and 1 leave columns 1..8, margins 1 and 0 leave 1..9.
  const CRect inner{first, first, dst.GetWidth() - last, dst.GetHeight() - last};
  return CRect::Intersect(rect != nullptr ? *rect : inner, inner, area);
}

}  // namespace

std::uint32_t ComposeUnder(std::uint32_t pixel, int a, std::uint32_t colour) {
  const int dA = Byte(pixel, 24);
  // t is the part of the still uncovered alpha that the colour fills. For dA = 128 and a = 128 it
  // is 127 * 128 / 255 = 63, giving alpha 191; an opaque pixel gives t = 0 and keeps its colour.
  const int t = (255 - dA) * a / 255;
  const int alpha = (dA + t) & 0xFF;
  // Alpha 0 must not reach MixChannels, which divides by it.
  return alpha == 0 ? pixel : MixChannels(pixel, dA, colour, t, alpha);
}

std::uint32_t ComposeOver(std::uint32_t pixel, int a, std::uint32_t colour) {
  const int dA = Byte(pixel, 24);
  // h is what remains of the old pixel beneath the colour. For dA = 255 and a = 128 it is 127, so
  // alpha stays 255; a = 0 gives h = dA and returns the pixel's channels unchanged.
  const int h = dA * (255 - a) / 255;
  const int alpha = (a + h) & 0xFF;
  return alpha == 0 ? pixel : MixChannels(pixel, h, colour, a, alpha);
}

void DownsampleAlpha2x(CPixelBuffer& dst, const CPixelBuffer& src) {
  // The OR can only add alpha bits and is not a sum: 0x80 with 0x40 gives 0xC0, but 0x80 with 0x80
  // stays 0x80. A destination with alpha 0 receives the plain average.
  ForEach2xBlock(dst, src, [](std::uint32_t d, std::uint32_t average) { return d | (average & 0xFFu) << 24; });
}

void DownsampleMask2x(CPixelBuffer& dst, const CPixelBuffer& src, std::uint32_t colour) {
  const std::uint32_t rgb = colour & kRgbMask;
  ForEach2xBlock(dst, src, [rgb](std::uint32_t, std::uint32_t average) { return (average & 0xFFu) << 24 | rgb; });
}

void DrawMaskColored(CPixelBuffer& dst, int x, int y, const CPixelBuffer& mask, std::uint32_t colour,
                     const CRect* clip) {
  // Unlike the rect parameters elsewhere, a null clip means that nothing is drawn.
  if (clip == nullptr || !HasPixels(dst) || !HasPixels(mask)) {
    return;
  }
  const CRect placed{x, y, ClampToInt32(std::int64_t{x} + mask.GetWidth()),
                     ClampToInt32(std::int64_t{y} + mask.GetHeight())};
  CRect area;
  if (!CRect::Intersect(placed, *clip, area) || !CRect::Intersect(area, dst.GetBounds(), area)) {
    return;
  }
  // The + 1 lets the shift by 8 stand in for a division: colour alpha 255 gives 256 and leaves
  // coverage unchanged, 127 gives 128 and halves it, 0 gives 1 and brings even coverage 255 down
  // to 0.
  const int strength = Byte(colour, 24) + 1;
  for (int py = area.top; py < area.bottom; ++py) {
    std::uint32_t* out = dst.Row(py);
    const std::uint32_t* in = mask.Row(py - y);
    for (int px = area.left; px < area.right; ++px) {
      const int a = (Byte(in[px - x], 24) * strength) >> 8;
      // ComposeUnder with coverage 0 would return the same pixel, so skipping it only saves work.
      if (a >= 1) {
        out[px] = ComposeUnder(out[px], a, colour);
      }
    }
  }
}

void ColorizeMask(CPixelBuffer& dst, const CPixelBuffer& mask, std::uint32_t colour) {
  ForEachPair(dst, mask, [colour](std::uint32_t d, std::uint32_t m) {
    const int a = Byte(m, 0);
    // Only the mask's low byte sets the strength; the colour's own alpha byte has no effect here,
    // in contrast to DrawMaskColored.
    return a == 0 ? d : ComposeUnder(d, a, colour);
  });
}

void ColorizeMaskOver(CPixelBuffer& dst, const CPixelBuffer& mask, std::uint32_t colour) {
  ForEachPair(dst, mask, [colour](std::uint32_t d, std::uint32_t m) {
    const int a = Byte(m, 0);
    return a == 0 ? d : ComposeOver(d, a, colour);
  });
}

void ColorizeMask2x(CPixelBuffer& dst, const CPixelBuffer& mask, std::uint32_t colour) {
  ForEach2xBlock(dst, mask, [colour](std::uint32_t d, std::uint32_t average) {
    return ComposeOver(d, static_cast<int>(average & 0xFFu), colour);
  });
}

void BlendMask2xUnder(CPixelBuffer& dst, const CPixelBuffer& mask, std::uint32_t colour, const CRect* rect) {
  CRect origin;
  CRect area;
  if (!ReductionArea(rect, dst, mask, 2, origin, area)) {
    return;
  }
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* out = dst.Row(y);
    for (int x = area.left; x < area.right; ++x) {
      // The block is found from origin and the loop limits from area, so clipping does not move
      // the mask. Four bytes sum to at most 1020, which keeps a within 0..255.
      const int a = BlockSum(mask, (x - origin.left) * 2, (y - origin.top) * 2, 2, 0) >> 2;
      out[x] = ComposeUnder(out[x], a, colour);
    }
  }
}

void FillRectKeepAlpha(const CRect* rect, std::uint32_t colour, CPixelBuffer& dst) {
  CRect area;
  if (!HasPixels(dst) || !CRect::Intersect(rect != nullptr ? *rect : dst.GetBounds(), dst.GetBounds(), area)) {
    return;
  }
  const int c = Byte(colour, 24);
  // Scaling by 0 would wipe out the alpha, so this case is a plain fill instead. The area is
  // already cut to dst, as the unclipped fill needs.
  if (c == 0) {
    FillRectUnclipped(&area, colour, dst);
    return;
  }
  const std::uint32_t rgb = colour & kRgbMask;
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* out = dst.Row(y);
    for (int x = area.left; x < area.right; ++x) {
      // For example, an old alpha of 200 with c = 128 becomes 25600 / 255 = 100.
      const std::uint32_t alpha = c == 255 ? out[x] >> 24 : (out[x] >> 24) * static_cast<std::uint32_t>(c) / 255;
      out[x] = alpha << 24 | rgb;
    }
  }
}

void MaskToShadow(int k, std::uint32_t colour, CPixelBuffer& image) {
  if (!HasPixels(image)) {
    return;
  }
  const int c = Byte(colour, 24);
  const std::uint32_t rgb = colour & kRgbMask;
  const std::size_t count = image.GetPixelCount();
  std::uint32_t* pixels = image.GetPixels();
  for (std::size_t i = 0; i < count; ++i) {
    // The whole 32-bit pixel is taken as the value, so upper bytes that are not 0 would drive the
    // alpha straight to the limit for a positive k.
    const std::int64_t v = pixels[i];
    std::int64_t alpha;
    if (c == 255) {
      alpha = std::min<std::int64_t>(k * v, 192);
    } else {
      const std::int64_t product = std::int64_t{k} * c * v;
      // 49408 is 193 * 256, the first product whose shifted value would exceed 192. With k = 2, c
      // = 128 and v = 100 the product 25600 gives alpha 100.
      alpha = product < 49408 ? product >> 8 : 192;
    }
    // A negative factor would give a negative alpha: it shows nothing.
    pixels[i] = static_cast<std::uint32_t>(std::max<std::int64_t>(alpha, 0)) << 24 | rgb;
  }
}

void ExpandMask(const CRect* rect, CPixelBuffer& dst, const CPixelBuffer& src) {
  CRect area;
  if (!FilterArea(rect, dst, src, 1, 1, area)) {
    return;
  }
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint32_t* above = src.Row(y - 1);
    const std::uint32_t* row = src.Row(y);
    const std::uint32_t* below = src.Row(y + 1);
    std::uint32_t* out = dst.Row(y);
    for (int x = area.left; x < area.right; ++x) {
      // dst and src must be separate buffers, or pixels already written would be read as
      // neighbours. A lone 255 becomes 0 itself, as the centre is left out, and gives 31 to each
      // of the eight interior pixels around it.
      out[x] =
          (above[x - 1] + above[x] + above[x + 1] + row[x - 1] + row[x + 1] + below[x - 1] + below[x] + below[x + 1]) >>
          3;
    }
  }
}

void SmoothMask2x2(const CRect* rect, CPixelBuffer& dst, const CPixelBuffer& src) {
  CRect area;
  if (!FilterArea(rect, dst, src, 1, 0, area)) {
    return;
  }
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint32_t* above = src.Row(y - 1);
    const std::uint32_t* row = src.Row(y);
    std::uint32_t* out = dst.Row(y);
    for (int x = area.left; x < area.right; ++x) {
      // A lone 255 at (5, 5) gives 63 to (5, 5), (6, 5), (5, 6) and (6, 6), which is where the
      // drift comes from. Here too dst must not be src.
      out[x] = (above[x - 1] + above[x] + row[x - 1] + row[x]) >> 2;
    }
  }
}

void AlphaToValue(CPixelBuffer& image) {
  if (!HasPixels(image)) {
    return;
  }
  std::uint32_t* pixels = image.GetPixels();
  for (std::size_t i = 0; i < image.GetPixelCount(); ++i) {
    // The unsigned shift clears the upper bytes, so the result is a valid mask for the filters:
    // 0x80FF0000 becomes 0x00000080.
    pixels[i] >>= 24;
  }
}

void DownsampleMask2xRect(std::uint32_t colour, const CRect* rect, CPixelBuffer& dst, const CPixelBuffer& src) {
  ReduceInto(colour, rect, dst, src, 2,
             [](const CPixelBuffer& s, int bx, int by, bool) { return BlockSum(s, bx, by, 2, 0) >> 2; });
}

void DownsampleMask2xBright(std::uint32_t colour, const CRect* rect, CPixelBuffer& dst, const CPixelBuffer& src) {
  ReduceInto(colour, rect, dst, src, 2, [](const CPixelBuffer& s, int bx, int by, bool) {
    const int sum = BlockSum(s, bx, by, 2, 0);
    // A block sum of 400 gives 500 >> 2 = 125 instead of 100. A full block reaches 1275 >> 2 =
    // 318, hence the limit.
    return std::min((sum + (sum >> 2)) >> 2, 255);
  });
}

void DownsampleMask4x(std::uint32_t colour, const CRect* rect, CPixelBuffer& dst, const CPixelBuffer& src) {
  ReduceInto(colour, rect, dst, src, 4,
             [](const CPixelBuffer& s, int bx, int by, bool) { return BlockSum(s, bx, by, 4, 0) >> 4; });
}

void DownsampleMask4xBright(std::uint32_t colour, const CRect* rect, CPixelBuffer& dst, const CPixelBuffer& src) {
  ReduceInto(colour, rect, dst, src, 4, [](const CPixelBuffer& s, int bx, int by, bool) {
    const int sum = BlockSum(s, bx, by, 4, 0);
    // Block averages from 204 upward saturate: the sum 3264 plus its quarter 816 is 4080, and 4080
    // >> 4 is 255.
    return std::min((sum + (sum >> 2)) >> 4, 255);
  });
}

void DownsampleMask4xWide(std::uint32_t colour, const CRect* rect, CPixelBuffer& dst, const CPixelBuffer& src) {
  ReduceInto(colour, rect, dst, src, 4, [](const CPixelBuffer& s, int bx, int by, bool last) {
    // The last pixel must not ask for extra columns, which could lie beyond the mask, and makes up
    // for them with a smaller divisor. At an even coverage of 100 it gets 1600 >> 3 = 200, the
    // others 2400 >> 4 = 150.
    return last ? std::min(BlockSum(s, bx, by, 4, 0) >> 3, 255) : std::min(BlockSum(s, bx, by, 4, 2) >> 4, 255);
  });
}
