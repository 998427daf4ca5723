/*
 * Checks the box, tent and squared tent blurs, each with a horizontal and a vertical pass. Most
 * tests send a short row through BlurRow and compare the result with hand-worked pixels or with
 * DirectBlur, which sums each window anew. The vertical passes are tied to the horizontal ones by
 * transposing the picture, so the arithmetic is only worked out along rows. The last test covers
 * clipping and the arguments for which nothing may be drawn.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "03-image/kernels/BlurKernels.h"

namespace {

using Pixels = std::vector<std::uint32_t>;
using BlurKernel = void (*)(CPixelBuffer&, int, int, const CPixelBuffer&, const CRect*, int, int);

struct Pass {
  const char* name;
  BlurKernel horizontal;
  BlurKernel vertical;
};
// The order matters: RunningSumsEqualDirectSums uses the index here as DirectBlur's shape number,
// 0 for box, 1 for tent and 2 for squared tent.
const Pass kPasses[] = {
    {"box", BlurBoxH, BlurBoxV},
    {"tent", BlurTentH, BlurTentV},
    {"squared tent", BlurTent2H, BlurTent2V},
};

// The alpha flag decides how the kernels read the row: with it set, pixels of alpha 0 are left out
// of the colour averages.
CPixelBuffer RowOf(const Pixels& pixels, bool alpha) {
  CPixelBuffer buffer;
  buffer.Create(static_cast<int>(pixels.size()), 1);
  std::copy(pixels.begin(), pixels.end(), buffer.GetPixels());
  buffer.SetHasAlpha(alpha);
  return buffer;
}

Pixels AllPixels(const CPixelBuffer& buffer) {
  return Pixels(buffer.GetPixels(), buffer.GetPixels() + buffer.GetPixelCount());
}

// The horizontal pass of a row, into a row `grow` pixels longer on each side.
Pixels BlurRow(BlurKernel kernel, const Pixels& pixels, bool alpha, int radius, int flags, int grow = 0) {
  const CPixelBuffer src = RowOf(pixels, alpha);
  CPixelBuffer dst;
  // The filler makes a pixel the kernel failed to write show up in the comparison.
  dst.CreateFilled(static_cast<int>(pixels.size()) + 2 * grow, 1, 0xDEADBEEF);
  // Passing grow as the x position puts source pixel 0 at index grow, leaving room on the left for
  // the run-out of an expanding blur.
  kernel(dst, grow, 0, src, nullptr, radius, flags);
  return AllPixels(dst);
}

// Swaps rows and columns, and carries the alpha flag over because the blur's result depends on it.
CPixelBuffer Transposed(const CPixelBuffer& in) {
  CPixelBuffer out;
  out.Create(in.GetHeight(), in.GetWidth());
  out.SetHasAlpha(in.HasAlpha());
  for (int y = 0; y < in.GetHeight(); ++y) {
    for (int x = 0; x < in.GetWidth(); ++x) {
      out.Row(x)[y] = in.Row(y)[x];
    }
  }
  return out;
}

// Even with a window of one pixel the box multiplies by its factor: 255 × 65535 >> 16 = 254. The
// tents divide by a total weight of 1 and so return the row unchanged.
TEST(BlurKernelsTest, RadiusZero) {
  const Pixels row{0xFFFFFFFF, 0x80402010};
  EXPECT_EQ(BlurRow(BlurBoxH, row, false, 0, 0), (Pixels{0xFEFEFEFE, 0x7F3F1F0F})) << "m = 65535 loses one";
  EXPECT_EQ(BlurRow(BlurTentH, row, false, 0, 0), row);
  EXPECT_EQ(BlurRow(BlurTent2H, row, false, 0, 0), row);
}

// The first window holds 10, 10, 20: 40 × 65535 / 3 >> 16 = 13. The middle sum of 60 gives 19
// rather than 20, because the factor falls just short of a third.
TEST(BlurKernelsTest, BoxOverAnOpaqueRow) {
  // One channel 10, 20, 30; the ends repeat.
  EXPECT_EQ(BlurRow(BlurBoxH, {0xFF00000A, 0xFF000014, 0xFF00001E}, false, 1, 0),
            (Pixels{0xFE00000D, 0xFE000013, 0xFE00001A}));
}

TEST(BlurKernelsTest, ExpandingRunsOutIntoTransparency) {
  const Pixels opaque(6, 0x00808080);  // no alpha flag: the alpha bytes count as 255
  const Pixels box = BlurRow(BlurBoxH, opaque, false, 2, kBlurExpand, 2);
  const Pixels tent = BlurRow(BlurTentH, opaque, false, 2, kBlurExpand, 2);
  ASSERT_EQ(box.size(), 10u);
  // Each step inward brings one more opaque sample into the window of five: 255 / 5 = 51 loses one
  // to the factor and gives 50. The tent weighs its samples 1, 2, 3, 2, 1, total 9, so its ramp is
  // 255 × 1, 3, 6, 8 and 9 over 9, truncated.
  const int boxRamp[] = {50, 101, 152, 203, 254};
  const int tentRamp[] = {28, 85, 170, 226, 255};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(box[static_cast<std::size_t>(i)] >> 24, static_cast<std::uint32_t>(boxRamp[i])) << i;
    EXPECT_EQ(box[9 - static_cast<std::size_t>(i)] >> 24, static_cast<std::uint32_t>(boxRamp[i])) << i;
    EXPECT_EQ(tent[static_cast<std::size_t>(i)] >> 24, static_cast<std::uint32_t>(tentRamp[i])) << i;
  }
  EXPECT_EQ(box[0] & 0xFFFFFF, 0x7F7F7Fu) << "the edge copies keep their colour (the box's factor loses one)";
  EXPECT_EQ(tent[0] & 0xFFFFFF, 0x808080u);
}

TEST(BlurKernelsTest, TransparentSamplesDoNotColour) {
  const Pixels row{0x00000000, 0xFF0000C8, 0xFF000064};
  // The first window has one visible sample in three: its alpha is a third of 255, cut to 84
  // (0x54), while its colour is divided by the one visible sample and stays 200 (0xC8).
  EXPECT_EQ(BlurRow(BlurBoxH, row, true, 1, 0), (Pixels{0x540000C8, 0xA9000096, 0xFE000085}));
  // Tent radius 1 (weights 1, 2, 1): alpha 255 x 1 x 16384 >> 16 = 63 for the first pixel, its colour only B's.
  EXPECT_EQ(BlurRow(BlurTentH, row, true, 1, 0)[0], 0x3F0000C8u);
  // Squared tent radius 1 (weights 1, 4, 1, total 6): colour (200 + 4 x 100 + 100) / 6 for the last pixel.
  EXPECT_EQ(BlurRow(BlurTent2H, row, true, 1, 0)[2], 0xFF000074u);
  EXPECT_EQ(BlurRow(BlurBoxH, Pixels(3, 0x00123456), true, 1, 0), Pixels(3, 0)) << "nothing visible: transparent black";
}

// The shapes by their direct weighted sums, the reference for the running sums of box and tent.
Pixels DirectBlur(int shape, const Pixels& row, bool alpha, int radius) {
  const int n = static_cast<int>(row.size());
  Pixels out;
  for (int j = 0; j < n; ++j) {
    std::int64_t sums[4] = {};
    std::int64_t counted = 0;
    std::int64_t full = 0;
    for (int k = -radius; k <= radius; ++k) {
      // Positions past either end repeat the end pixel, as the kernels do without kBlurExpand.
      const std::uint32_t p = row[static_cast<std::size_t>(std::clamp(j + k, 0, n - 1))];
      std::int64_t w = shape == 0 ? 1 : radius + 1 - std::abs(k);
      w = shape == 2 ? w * w : w;
      full += w;
      // A transparent sample still counts in full but not in counted, so it thins the alpha
      // without darkening the colour.
      if (alpha && (p >> 24) == 0) {
        continue;
      }
      counted += w;
      for (int c = 0; c < 4; ++c) {
        sums[c] += w * ((p >> (8 * c)) & 0xFF);
      }
    }
    std::int64_t ch[4] = {};
    if (counted > 0) {
      for (int c = 0; c < 4; ++c) {
        if (shape == 0) {
          // The box uses its 16-bit factor for the alpha, and for colours when every sample
          // counted; otherwise it divides colours exactly by the visible weight. Using one rule
          // for both would put some channels off by one.
          ch[c] = counted == full || c == 3 ? sums[c] * 0xFFFF / full >> 16 : sums[c] / counted;
        } else {
          ch[c] = sums[c] / (c == 3 ? full : counted);
        }
      }
    }
    out.push_back(static_cast<std::uint32_t>(ch[3] << 24 | ch[2] << 16 | ch[1] << 8 | ch[0]));
  }
  return out;
}

TEST(BlurKernelsTest, RunningSumsEqualDirectSums) {
  std::mt19937 random(12);
  for (int round = 0; round < 40; ++round) {
    Pixels row(1 + random() % 40);
    for (auto& p : row) {
      // About a third of the pixels get alpha 0 but keep random colours, which must not leak into
      // the result. Setting the lowest alpha bit keeps the others visible.
      p = random() % 3 == 0 ? random() & 0x00FFFFFF : random() | 0x01000000;
    }
    const bool alpha = round % 2 == 0;
    // Past radius 200 the sums need 64 bits.
    const int radius = round % 10 == 9 ? 201 + static_cast<int>(random() % 300) : static_cast<int>(random() % 12);
    for (int shape = 0; shape < 3; ++shape) {
      EXPECT_EQ(BlurRow(kPasses[shape].horizontal, row, alpha, radius, 0), DirectBlur(shape, row, alpha, radius))
          << kPasses[shape].name << " radius " << radius << " alpha " << alpha << " length " << row.size();
    }
  }
}

// Radii come from scripts: at every one a uniform opaque picture stays itself within 1 per channel.
TEST(BlurKernelsTest, UniformPicturesKeepTheirColourAtEveryRadius) {
  for (const std::uint32_t colour : {0xFFFFFFFFu, 0xFF80C040u}) {
    const Pixels row(7, colour);
    for (const Pass& pass : kPasses) {
      // With only seven pixels, the larger radii fill the window almost wholly with repeated end
      // pixels, so the sums grow with the radius alone.
      for (int radius : {1, 2, 127, 128, 200, 201, 255, 256, 1000, kMaxBlurRadius}) {
        for (const std::uint32_t pixel : BlurRow(pass.horizontal, row, false, radius, 0)) {
          for (int shift = 0; shift < 32; shift += 8) {
            const int got = static_cast<int>((pixel >> shift) & 0xFF);
            const int want = static_cast<int>((colour >> shift) & 0xFF);
            ASSERT_LE(std::abs(got - want), 1) << pass.name << " radius " << radius << " pixel " << std::hex << pixel;
          }
        }
      }
    }
  }
}

TEST(BlurKernelsTest, VerticalMirrorsHorizontal) {
  std::mt19937 random(5);
  CPixelBuffer src;
  src.Create(23, 17);
  for (std::size_t i = 0; i < src.GetPixelCount(); ++i) {
    // Zeroing about a quarter of the pixels makes the alpha runs meet transparent samples.
    src.GetPixels()[i] = random() % 4 == 0 ? 0 : random();
  }
  const CRect part{2, 3, 20, 15};
  for (const Pass& pass : kPasses) {
    for (int flags : {0, kBlurExpand}) {
      for (bool alpha : {false, true}) {
        src.SetHasAlpha(alpha);
        CPixelBuffer across;
        across.CreateFilled(30, 25, 0x12345678);
        pass.horizontal(across, 4, 2, src, &part, 3, flags);

        const CPixelBuffer flipped = Transposed(src);
        // The rectangle's sides swap in pairs along with the axes, as does the drawing position,
        // (4, 2) against (2, 4). Both destinations start with the same filler, so pixels outside
        // the blur are compared too.
        const CRect flippedPart{part.top, part.left, part.bottom, part.right};
        CPixelBuffer down;
        down.CreateFilled(25, 30, 0x12345678);
        pass.vertical(down, 2, 4, flipped, &flippedPart, 3, flags);
        EXPECT_EQ(AllPixels(Transposed(down)), AllPixels(across))
            << pass.name << " flags " << flags << " alpha " << alpha;
      }
    }
  }
}

TEST(BlurKernelsTest, OutputStaysInsideTheDestination) {
  const Pixels row(8, 0xFF808080);
  for (const Pass& pass : kPasses) {
    const CPixelBuffer src = RowOf(row, false);
    CPixelBuffer dst;
    dst.CreateFilled(4, 3, 0xDEADBEEF);
    // Eight pixels placed at x = -3 and widened by 2 span -5 to 6, so both ends must be cut to
    // columns 0 to 3 of row 1.
    pass.horizontal(dst, -3, 1, src, nullptr, 2, kBlurExpand);
    EXPECT_EQ(dst.Row(0)[0], 0xDEADBEEFu) << pass.name;
    EXPECT_NE(dst.Row(1)[3], 0xDEADBEEFu) << pass.name;
    // This x lies just below the largest int, far right of the buffer.
    pass.vertical(dst, 2147483000, 0, src, nullptr, 2, kBlurExpand);
    // A radius below 0 or above kMaxBlurRadius must draw nothing, and so must a source rectangle
    // wholly outside the picture. All three calls aim at (0, 0), so the filler checked there would
    // be lost if one of them drew.
    pass.horizontal(dst, 0, 0, src, nullptr, -1, 0);
    pass.horizontal(dst, 0, 0, src, nullptr, kMaxBlurRadius + 1, 0);
    const CRect outside{100, 100, 200, 200};
    pass.horizontal(dst, 0, 0, src, &outside, 1, 0);
    EXPECT_EQ(dst.Row(0)[0], 0xDEADBEEFu) << pass.name;
  }
}

}  // namespace
