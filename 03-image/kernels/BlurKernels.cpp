#include "03-image/kernels/BlurKernels.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "02-base/math/NumberConversion.h"
#include "03-image/core/PixelBuffer.h"

namespace {

enum class Shape { kBox, kTent, kSquaredTent };

// B, G, R, A and the counted weight (0 or 1 for one sample).
constexpr int kSums = 5;
constexpr int kWeight = 4;
using Sample = std::array<std::int32_t, kSums>;

// Radii up to this keep every sum of every shape within 32 bits (255 x the squared tent's total weight).
constexpr int kLargestNarrowRadius = 200;

struct SampleRule {
  bool expand;
  bool sourceAlpha;
};

// A source pixel as a sample, its alpha given; a sample that does not count adds nothing.
Sample MakeSample(std::uint32_t pixel, std::int32_t alpha, const SampleRule& rule) {
  if (rule.sourceAlpha && alpha == 0) {
    return Sample{};
  }
  return Sample{static_cast<std::int32_t>(pixel & 0xFF), static_cast<std::int32_t>((pixel >> 8) & 0xFF),
                static_cast<std::int32_t>((pixel >> 16) & 0xFF), alpha, 1};
}

// The samples of one line of the pass (a source row, or a column `step` words apart) from offset j0 on: the line's
// own pixels (opaque when expanding a source without alpha flag), and its end pixels repeated beyond it
// (transparent when expanding).
void GatherLine(const std::uint32_t* first, std::ptrdiff_t step, int length, std::int64_t j0, const SampleRule& rule,
                std::vector<Sample>& samples) {
  const auto edge = [&](std::int64_t at) {
    const std::uint32_t pixel = first[at * step];
    return MakeSample(pixel, rule.expand ? 0 : static_cast<std::int32_t>(pixel >> 24), rule);
  };
  const Sample before = edge(0);
  const Sample after = edge(length - 1);
  const std::int64_t count = static_cast<std::int64_t>(samples.size());
  std::int64_t i = 0;
  for (; i < count && j0 + i < 0; ++i) {
    samples[static_cast<std::size_t>(i)] = before;
  }
  for (; i < count && j0 + i < length; ++i) {
    const std::uint32_t pixel = first[(j0 + i) * step];
    const auto alpha = static_cast<std::int32_t>(rule.expand && !rule.sourceAlpha ? 255 : pixel >> 24);
    samples[static_cast<std::size_t>(i)] = MakeSample(pixel, alpha, rule);
  }
  for (; i < count; ++i) {
    samples[static_cast<std::size_t>(i)] = after;
  }
}

template <typename T>
std::uint32_t Pack(T b, T g, T r, T a) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
         static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

// The output pixel of a shape from its window sums: colour by the counted weight, alpha by the whole window. The
// box and tent weights are normalised in their fixed-point forms, 0xFFFF / (2r + 1) and 0x10000 / (r + 1)^2, but
// with the sum multiplied before the division: a factor truncated first would darken and thin a blur more and more
// as the radius grows, to nothing at radius 256 for the tent. Where the factor is exact the results are the same.
template <Shape kShape, typename T>
struct Normaliser {
  int radius;
  T boxTaps;       // 2r + 1
  T tentTotal;     // (r + 1)^2
  T squaredTotal;  // (r + 1)^2 + 2 (1^2 + ... + r^2)

  explicit Normaliser(int r) : radius(r) {
    const std::int64_t taps = 2 * std::int64_t{r} + 1;
    const std::int64_t full = (std::int64_t{r} + 1) * (r + 1);
    boxTaps = static_cast<T>(taps);
    tentTotal = static_cast<T>(full);
    squaredTotal = static_cast<T>(full + std::int64_t{r} * (r + 1) * (2 * std::int64_t{r} + 1) / 3);
  }

  // sum x 0xFFFF / (2r + 1), as 16.16, in 64 bits.
  T BoxScaled(T sum) const { return static_cast<T>(std::int64_t{sum} * 0xFFFF / boxTaps >> 16); }

  std::uint32_t operator()(const std::array<T, kSums>& s) const {
    const T counted = s[kWeight];
    if (counted <= 0) {
      return 0;
    }
    if constexpr (kShape == Shape::kBox) {
      if (counted == boxTaps) {
        return Pack<T>(BoxScaled(s[0]), BoxScaled(s[1]), BoxScaled(s[2]), BoxScaled(s[3]));
      }
      return Pack<T>(s[0] / counted, s[1] / counted, s[2] / counted, BoxScaled(s[3]));
    } else if constexpr (kShape == Shape::kTent) {
      // (sum x 0x10000 / weight) >> 16 is the sum divided by the weight.
      return Pack<T>(s[0] / counted, s[1] / counted, s[2] / counted, s[3] / tentTotal);
    } else {
      return Pack<T>(s[0] / counted, s[1] / counted, s[2] / counted, s[3] / squaredTotal);
    }
  }
};

template <typename T>
void Add(std::array<T, kSums>& sums, const Sample& sample, T weight) {
  for (int i = 0; i < kSums; ++i) {
    sums[i] += sample[i] * weight;
  }
}

// Filters the samples s[0 .. count + 2r) into count outputs; output i is centred on s[i + r].
template <Shape kShape, typename T, typename Write>
void FilterLine(const std::vector<Sample>& s, int count, const Normaliser<kShape, T>& normalise, Write write) {
  using Sums = std::array<T, kSums>;
  const int r = normalise.radius;
  const auto at = [&s](int i) -> const Sample& { return s[static_cast<std::size_t>(i)]; };
  if constexpr (kShape == Shape::kBox) {
    // Running sum: the leaving sample out, the entering one in.
    Sums sums{};
    for (int k = 0; k <= 2 * r; ++k) {
      Add<T>(sums, at(k), 1);
    }
    for (int i = 0;; ++i) {
      write(i, normalise(sums));
      if (i + 1 == count) {
        break;
      }
      for (int c = 0; c < kSums; ++c) {
        sums[c] += at(i + 2 * r + 1)[c] - at(i)[c];
      }
    }
  } else if constexpr (kShape == Shape::kTent) {
    // The weighted sum with the plain sums of the window's left half (centre included) and right half: one step
    // takes the left half off once and adds the right half and the entering sample once.
    Sums weighted{};
    Sums left{};
    Sums right{};
    for (int k = -r; k <= r; ++k) {
      Add<T>(weighted, at(r + k), static_cast<T>(r + 1 - (k < 0 ? -k : k)));
      Add<T>(k <= 0 ? left : right, at(r + k), 1);
    }
    for (int i = 0;; ++i) {
      write(i, normalise(weighted));
      if (i + 1 == count) {
        break;
      }
      const Sample& entering = at(i + 2 * r + 1);
      const Sample& next = at(i + r + 1);
      const Sample& leaving = at(i);
      for (int c = 0; c < kSums; ++c) {
        weighted[c] += right[c] - left[c] + entering[c];
        left[c] += next[c] - leaving[c];
        right[c] += entering[c] - next[c];
      }
    }
  } else {
    // Direct weighted sums, the weights taken once per call.
    std::vector<T> weights(static_cast<std::size_t>(2 * r + 1));
    for (int k = -r; k <= r; ++k) {
      const T w = static_cast<T>(r + 1 - (k < 0 ? -k : k));
      weights[static_cast<std::size_t>(k + r)] = w * w;
    }
    for (int i = 0; i < count; ++i) {
      Sums sums{};
      for (int k = 0; k <= 2 * r; ++k) {
        Add<T>(sums, at(i + k), weights[static_cast<std::size_t>(k)]);
      }
      write(i, normalise(sums));
    }
  }
}

// Where one pass reads and writes.
struct PassArea {
  CRect from;  // the source rectangle within the source
  CRect out;   // the output within dst
  int x;
  int y;
  int radius;
  bool vertical;
  SampleRule rule;
};

template <Shape kShape, typename T>
void RunPass(CPixelBuffer& dst, const CPixelBuffer& src, const PassArea& pass) {
  const CRect& out = pass.out;
  const bool vertical = pass.vertical;
  const int alongFirst = vertical ? out.top : out.left;
  const int count = vertical ? out.bottom - out.top : out.right - out.left;
  const std::ptrdiff_t srcWidth = src.GetWidth();
  const std::ptrdiff_t dstWidth = dst.GetWidth();
  const Normaliser<kShape, T> normalise(pass.radius);
  std::vector<Sample> samples(static_cast<std::size_t>(count) + 2 * static_cast<std::size_t>(pass.radius));
  // Line offset j of the first sample: the first output's offset from the block's origin, less the radius.
  const std::int64_t j0 = std::int64_t{alongFirst} - (vertical ? pass.y : pass.x) - pass.radius;

  const int linesEnd = vertical ? out.right : out.bottom;
  for (int lineAt = vertical ? out.left : out.top; lineAt < linesEnd; ++lineAt) {
    if (vertical) {
      const std::uint32_t* first = src.GetPixels() + pass.from.top * srcWidth + pass.from.left + (lineAt - pass.x);
      GatherLine(first, srcWidth, pass.from.bottom - pass.from.top, j0, pass.rule, samples);
      std::uint32_t* target = dst.GetPixels() + std::ptrdiff_t{alongFirst} * dstWidth + lineAt;
      FilterLine(samples, count, normalise,
                 [target, dstWidth](int i, std::uint32_t pixel) { target[i * dstWidth] = pixel; });
    } else {
      const std::uint32_t* first = src.Row(pass.from.top + (lineAt - pass.y)) + pass.from.left;
      GatherLine(first, 1, pass.from.right - pass.from.left, j0, pass.rule, samples);
      std::uint32_t* target = dst.Row(lineAt) + alongFirst;
      FilterLine(samples, count, normalise, [target](int i, std::uint32_t pixel) { target[i] = pixel; });
    }
  }
}

template <Shape kShape>
void Blur(bool vertical, CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius,
          int flags) {
  if (radius < 0 || radius > kMaxBlurRadius || src.GetPixels() == nullptr || dst.GetPixels() == nullptr) {
    return;
  }
  PassArea pass{{}, {}, x, y, radius, vertical, {(flags & 0xFF) != 0, src.HasAlpha()}};
  if (!CRect::Intersect(srcRect != nullptr ? *srcRect : src.GetBounds(), src.GetBounds(), pass.from)) {
    return;
  }
  const int e = pass.rule.expand ? radius : 0;
  const std::int64_t width = pass.from.right - pass.from.left;
  const std::int64_t height = pass.from.bottom - pass.from.top;
  const CRect wanted =
      vertical ? CRect{x, ClampToInt32(std::int64_t{y} - e), ClampToInt32(x + width), ClampToInt32(y + height + e)}
               : CRect{ClampToInt32(std::int64_t{x} - e), y, ClampToInt32(x + width + e), ClampToInt32(y + height)};
  if (!CRect::Intersect(wanted, dst.GetBounds(), pass.out)) {
    return;
  }
  if (radius <= kLargestNarrowRadius) {
    RunPass<kShape, std::int32_t>(dst, src, pass);
  } else {
    RunPass<kShape, std::int64_t>(dst, src, pass);
  }
}

}  // namespace

void BlurBoxH(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius, int flags) {
  Blur<Shape::kBox>(false, dst, x, y, src, srcRect, radius, flags);
}

void BlurBoxV(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius, int flags) {
  Blur<Shape::kBox>(true, dst, x, y, src, srcRect, radius, flags);
}

void BlurTentH(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius, int flags) {
  Blur<Shape::kTent>(false, dst, x, y, src, srcRect, radius, flags);
}

void BlurTentV(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius, int flags) {
  Blur<Shape::kTent>(true, dst, x, y, src, srcRect, radius, flags);
}

void BlurTent2H(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius, int flags) {
  Blur<Shape::kSquaredTent>(false, dst, x, y, src, srcRect, radius, flags);
}

void BlurTent2V(CPixelBuffer& dst, int x, int y, const CPixelBuffer& src, const CRect* srcRect, int radius, int flags) {
  Blur<Shape::kSquaredTent>(true, dst, x, y, src, srcRect, radius, flags);
}
