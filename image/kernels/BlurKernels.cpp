/*
 * One-dimensional blur passes, horizontal or vertical, with box, tent or squared-tent weights.
 * Blur clips the source and output rectangles, then handles one line at a time: Fetch turns pixels
 * into channel samples with a count, FilterLine slides the weighted window over them, and
 * Normaliser turns each window sum into a pixel. The count travels beside the channels, so colour
 * is averaged over the samples that count while alpha is averaged over the whole window. Each
 * public function runs a single pass; a two-dimensional blur takes one H and one V call.
 */
#include "image/kernels/BlurKernels.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "image/core/PixelBuffer.h"

namespace {

// Weights across the window for radius 2: box 1 1 1 1 1, tent 1 2 3 2 1, squared tent 1 4 9 4 1.
enum class Shape { kBox, kTent, kSquaredTent };

// B, G, R, A and the counted weight (0 or 1 for one sample).
constexpr int kSums = 5;
// Index of the count. It is weighted like the channels, so after summing it holds the total weight
// of the samples that counted.
constexpr int kWeight = 4;
using Sums = std::array<std::int64_t, kSums>;
using Sample = std::array<std::int32_t, kSums>;

// Rectangle edges are worked out in 64 bits; saturating keeps a far-off position from wrapping
// round into the visible area.
std::int32_t Clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// One line of the pass: a source row (or column) of `length` pixels `step` words apart.
struct SourceLine {
  const std::uint32_t* first;
  // 1 along a row, the source width in pixels down a column.
  std::ptrdiff_t step;
  int length;
};

// expand lets the blur spill past the source edges with fading alpha; sourceAlpha tells whether
// the source's alpha byte means anything.
struct SampleRule {
  bool expand;
  bool sourceAlpha;
};

// The sample at position j of the line, with the edge, expansion and counting rules applied; a sample that does not
// count adds nothing.
Sample Fetch(const SourceLine& line, std::int64_t j, const SampleRule& rule) {
  // Must be taken from the unclamped j, because after clamping an outside position looks like the
  // border pixel.
  const bool edge = j < 0 || j >= line.length;
  const std::int64_t at = std::clamp<std::int64_t>(j, 0, line.length - 1);
  const std::uint32_t pixel = line.first[at * line.step];
  std::int32_t alpha = static_cast<std::int32_t>(pixel >> 24);
  if (rule.expand) {
    // Outside positions become transparent; inside, a source without alpha counts as opaque.
    // Without expand, the border pixel simply repeats with its own alpha byte.
    alpha = edge ? 0 : (rule.sourceAlpha ? alpha : 255);
  }
  // Keeps the colour of fully transparent pixels from bleeding into the result. For a source
  // without alpha, outside samples still count, so the border colour carries on while only alpha
  // fades.
  if (rule.sourceAlpha && alpha == 0) {
    return Sample{};
  }
  return Sample{static_cast<std::int32_t>(pixel & 0xFF), static_cast<std::int32_t>((pixel >> 8) & 0xFF),
                static_cast<std::int32_t>((pixel >> 16) & 0xFF), alpha, 1};
}

// Nothing is masked, so each value must already lie in 0 to 255 or it would spill into the
// neighbouring channel.
std::uint32_t Pack(std::int64_t b, std::int64_t g, std::int64_t r, std::int64_t a) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
         static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

// The output pixel of each shape from its window sums: colour by the counted weight, alpha by the whole window.
struct Normaliser {
  Shape shape;
  int radius;
  std::int64_t boxTaps;        // 2r + 1
  std::int64_t boxFactor;      // 0xFFFF / (2r + 1)
  // Turns to 0 once (r + 1)^2 exceeds 0x10000, so it needs a radius of 255 or less.
  std::int64_t tentAlpha;      // 0x10000 / (r + 1)^2
  std::int64_t squaredTotal;   // (r + 1)^2 + 2 (1^2 + ... + r^2)

  explicit Normaliser(Shape s, int r) : shape(s), radius(r) {
    boxTaps = 2 * std::int64_t{r} + 1;
    boxFactor = 0xFFFF / boxTaps;
    // Also the sum of the tent weights: for r = 2, 1 + 2 + 3 + 2 + 1 = 9.
    const std::int64_t full = (std::int64_t{r} + 1) * (r + 1);
    tentAlpha = 0x10000 / full;
    // For r = 2 this is 9 + 2 x 3 x 5 / 3 = 19, which equals 1 + 4 + 9 + 4 + 1. The division by 3
    // is exact.
    squaredTotal = full + std::int64_t{r} * (r + 1) * (2 * std::int64_t{r} + 1) / 3;
  }

  std::uint32_t operator()(const Sums& s) const {
    const std::int64_t counted = s[kWeight];
    // A window with no counted sample gives transparent black, and the divisions below never see
    // 0.
    if (counted <= 0) {
      return 0;
    }
    switch (shape) {
      case Shape::kBox:
        // A full window uses the fixed-point factor, which truncates: three samples of 100 with r
        // = 1 give 300 x 21845 >> 16 = 99.
        if (counted == boxTaps) {
          return Pack((s[0] * boxFactor) >> 16, (s[1] * boxFactor) >> 16, (s[2] * boxFactor) >> 16,
                      (s[3] * boxFactor) >> 16);
        }
        // With r = 1 and one opaque sample of red 200 between two transparent ones, red stays 200
        // / 1 = 200 while alpha falls to 255 x 21845 >> 16 = 84.
        return Pack(s[0] / counted, s[1] / counted, s[2] / counted, (s[3] * boxFactor) >> 16);
      case Shape::kTent: {
        // Colour is scaled by the counted weight, alpha by the fixed full weight. With r = 1 and
        // only the centre counted, counted is 2, so colour is kept and alpha 255 becomes 510 x
        // 16384 >> 16 = 127.
        const std::int64_t factor = 0x10000 / counted;
        return Pack((s[0] * factor) >> 16, (s[1] * factor) >> 16, (s[2] * factor) >> 16, (s[3] * tentAlpha) >> 16);
      }
      case Shape::kSquaredTent:
        return Pack(s[0] / counted, s[1] / counted, s[2] / counted, s[3] / squaredTotal);
    }
    return 0;
  }
};

// A weight of -1 takes a sample out again, count included; integer sums make that exact, so a
// running window does not drift.
void Add(Sums& sums, const Sample& sample, std::int64_t weight) {
  for (int i = 0; i < kSums; ++i) {
    sums[i] += sample[i] * weight;
  }
}

// Filters the samples s[0 .. count + 2r) into count outputs; output i is centred on s[i + r].
template <typename Write>
void FilterLine(const std::vector<Sample>& s, int count, const Normaliser& normalise, Write write) {
  const int r = normalise.radius;
  switch (normalise.shape) {
    case Shape::kBox: {
      // Running sum: the leaving sample out, the entering one in.
      Sums sums{};
      for (int k = 0; k <= 2 * r; ++k) {
        Add(sums, s[static_cast<std::size_t>(k)], 1);
      }
      for (int i = 0; i < count; ++i) {
        write(i, normalise(sums));
        // After the last output there is no entering sample: index i + 2r + 1 would be count + 2r,
        // one past the end.
        if (i + 1 < count) {
          Add(sums, s[static_cast<std::size_t>(i)], -1);
          Add(sums, s[static_cast<std::size_t>(i + 2 * r + 1)], 1);
        }
      }
      break;
    }
    case Shape::kTent: {
      // The weighted sum with the plain sums of the window's left half (centre included) and right half: moving
      // one step takes the left half off once and adds the right half and the entering sample once.
      Sums weighted{};
      Sums left{};
      Sums right{};
      for (int k = -r; k <= r; ++k) {
        const Sample& sample = s[static_cast<std::size_t>(r + k)];
        Add(weighted, sample, r + 1 - (k < 0 ? -k : k));
        Add(k <= 0 ? left : right, sample, 1);
      }
      for (int i = 0; i < count; ++i) {
        write(i, normalise(weighted));
        if (i + 1 < count) {
          const std::size_t centre = static_cast<std::size_t>(i + r);
          const Sample& entering = s[centre + static_cast<std::size_t>(r) + 1];
          const Sample& next = s[centre + 1];
          for (int c = 0; c < kSums; ++c) {
            // Must come before left and right are updated, as it needs the old halves. For r = 1
            // over a, b, c, d: (a + 2b + c) + c - (a + b) + d = b + 2c + d.
            weighted[c] += right[c] - left[c] + entering[c];
            // The sample after the centre moves from the right half to the left half, and the
            // oldest sample, s[i], drops out.
            left[c] += next[c] - s[static_cast<std::size_t>(i)][c];
            right[c] += entering[c] - next[c];
          }
        }
      }
      break;
    }
    case Shape::kSquaredTent:
      // Each window is summed afresh, so the cost per pixel grows with the radius, unlike the two
      // running sums above.
      for (int i = 0; i < count; ++i) {
        Sums sums{};
        for (int k = -r; k <= r; ++k) {
          const std::int64_t w = r + 1 - (k < 0 ? -k : k);
          Add(sums, s[static_cast<std::size_t>(i + r + k)], w * w);
        }
        write(i, normalise(sums));
      }
      break;
  }
}

void Blur(Shape shape, bool vertical, CPixelBuffer& dst, int x, int y, const CPixelBuffer& src,
          const CRect* srcRect, int radius, int flags) {
  // A radius out of range or a buffer without pixels draws nothing and reports nothing.
  if (radius < 0 || radius > kMaxBlurRadius || src.GetPixels() == nullptr || dst.GetPixels() == nullptr) {
    return;
  }
  CRect from;
  // x and y refer to the corner of the clipped rectangle: if srcRect starts at -10, source column
  // 0 lands at x, not at x + 10.
  if (!CRect::Intersect(srcRect != nullptr ? *srcRect : src.GetBounds(), src.GetBounds(), from)) {
    return;
  }
  const SampleRule rule{(flags & 0xFF) != 0, src.HasAlpha()};
  // The output grows by the radius at both ends, along the direction of the pass only.
  const int e = rule.expand ? radius : 0;
  const std::int64_t width = from.right - from.left;
  const std::int64_t height = from.bottom - from.top;
  const CRect wanted = vertical ? CRect{x, Clamp32(std::int64_t{y} - e), Clamp32(x + width),
                                        Clamp32(y + height + e)}
                                : CRect{Clamp32(std::int64_t{x} - e), y, Clamp32(x + width + e),
                                        Clamp32(y + height)};
  CRect out;
  // out lies inside wanted, so lineAt below always maps to a row or column of the clipped source.
  if (!CRect::Intersect(wanted, dst.GetBounds(), out)) {
    return;
  }

  // Along the pass: output positions [alongFirst, alongEnd) at line offset j = position - origin.
  const int alongFirst = vertical ? out.top : out.left;
  const int count = vertical ? out.bottom - out.top : out.right - out.left;
  const int origin = vertical ? y : x;
  const std::ptrdiff_t srcWidth = src.GetWidth();
  const std::ptrdiff_t dstWidth = dst.GetWidth();
  const Normaliser normalise(shape, radius);
  // Sized for every output plus a radius on either side, and reused for each line.
  std::vector<Sample> samples(static_cast<std::size_t>(count) + 2 * static_cast<std::size_t>(radius));

  const int linesFirst = vertical ? out.left : out.top;
  const int linesEnd = vertical ? out.right : out.bottom;
  for (int lineAt = linesFirst; lineAt < linesEnd; ++lineAt) {
    SourceLine line;
    std::uint32_t* target;
    std::ptrdiff_t targetStep;
    if (vertical) {
      // Stepping by the width relies on rows lying exactly GetWidth() pixels apart, in the source
      // and in the destination.
      line = {src.GetPixels() + from.top * srcWidth + from.left + (lineAt - x), srcWidth,
              static_cast<int>(height)};
      target = dst.GetPixels() + std::ptrdiff_t{alongFirst} * dstWidth + lineAt;
      targetStep = dstWidth;
    } else {
      line = {src.Row(from.top + (lineAt - y)) + from.left, 1, static_cast<int>(width)};
      target = dst.Row(lineAt) + alongFirst;
      targetStep = 1;
    }
    // samples[radius] must belong to the first output. With expand, radius 2 and nothing clipped,
    // alongFirst - origin is -2, so reading starts at j = -4.
    const std::int64_t j0 = std::int64_t{alongFirst} - origin - radius;
    // The whole line is read before any of it is written, so a pass whose source and target lines
    // coincide still filters unblurred pixels.
    for (std::size_t i = 0; i < samples.size(); ++i) {
      samples[i] = Fetch(line, j0 + static_cast<std::int64_t>(i), rule);
    }
    FilterLine(samples, count, normalise,
               [target, targetStep](int i, std::uint32_t pixel) { target[i * targetStep] = pixel; });
  }
}

}  // namespace

// flags matters only in its low byte: any nonzero value there turns on expansion.
void BlurBoxH(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius, int flags) {
  Blur(Shape::kBox, false, dst, x, y, src, srcRect, radius, flags);
}

void BlurBoxV(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius, int flags) {
  Blur(Shape::kBox, true, dst, x, y, src, srcRect, radius, flags);
}

void BlurTentH(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius,
               int flags) {
  Blur(Shape::kTent, false, dst, x, y, src, srcRect, radius, flags);
}

void BlurTentV(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius,
               int flags) {
  Blur(Shape::kTent, true, dst, x, y, src, srcRect, radius, flags);
}

// The costliest shape at large radii, since its window is not kept as a running sum.
void BlurTent2H(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius,
                int flags) {
  Blur(Shape::kSquaredTent, false, dst, x, y, src, srcRect, radius, flags);
}

void BlurTent2V(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius,
                int flags) {
  Blur(Shape::kSquaredTent, true, dst, x, y, src, srcRect, radius, flags);
}
