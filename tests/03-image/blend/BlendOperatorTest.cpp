/*
 * Checks the blend operators pixel by pixel against fixed numbers: the channel modes, the four HLS
 * modes, Dissolve, the operators for targets with alpha, and the wrappers that alter a source
 * before passing it on. Most tests go through Apply, which blends one pixel and returns it. Small
 * tables give readable examples, and checksums over large grids catch differences the tables miss.
 * Operators come from numbered sets of shared objects, and some of these can be changed after they
 * are handed out, so the order of calls within a test can matter.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <vector>

#include "03-image/blend/BlendFormulas.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/blend/BlendTables.h"
#include "03-image/blend/CAlphaSource.h"
#include "03-image/blend/WrapperOperators.h"

namespace {

// Pixels are written 0xAARRGGBB.
std::uint32_t Apply(const CBlendOperator& op, std::uint32_t dst, std::uint32_t src, int alpha) {
  // The operator writes through the pointer; dst is a parameter passed by value, so the caller's
  // pixel is untouched and the blended copy is returned.
  ApplyBlendOperator(op, alpha, &dst, src);
  return dst;
}

// Worked values of the channel modes: (mode, d, s, alpha, result); alpha 255 is the opaque form. The last rows are
// the examples every kernel must reproduce.
TEST(BlendOperatorTest, ChannelModeWorkedValues) {
  struct Case {
    int mode;
    int d;
    int s;
    int alpha;
    int expected;
  };
  // Each mode from 1 to 23 gets the same five inputs. The Normal rows with alpha fit d + (((s - d)
  // * alpha) >> 8): 200 and 64 at 128 give 200 - 68 = 132. The shift rounds down, so 129 and 127
  // at alpha 1 already move to 128. Shifting by 8 instead of dividing by 255 also explains the
  // last rows: Multiply of 255 and 255 is 65025 >> 8 = 254, and Screen of 0 and 0 is 1. HardMix
  // switches where d + s reaches 255.
  const Case cases[] = {
      {1, 37, 201, 255, 201},
      {1, 200, 64, 128, 132},
      {1, 129, 127, 1, 128},
      {1, 250, 250, 254, 250},
      {1, 5, 130, 77, 42},
      {2, 37, 201, 255, 238},
      {2, 200, 64, 128, 232},
      {2, 129, 127, 1, 129},
      {2, 250, 250, 254, 255},
      {2, 5, 130, 77, 44},
      {3, 37, 201, 255, 0},
      {3, 200, 64, 128, 168},
      {3, 129, 127, 1, 129},
      {3, 250, 250, 254, 2},
      {3, 5, 130, 77, 0},
      {4, 37, 201, 255, 29},
      {4, 200, 64, 128, 125},
      {4, 129, 127, 1, 128},
      {4, 250, 250, 254, 245},
      {4, 5, 130, 77, 4},
      {5, 37, 201, 255, 210},
      {5, 200, 64, 128, 208},
      {5, 129, 127, 1, 130},
      {5, 250, 250, 254, 255},
      {5, 5, 130, 77, 45},
      {6, 37, 201, 255, 58},
      {6, 200, 64, 128, 187},
      {6, 129, 127, 1, 129},
      {6, 250, 250, 254, 255},
      {6, 5, 130, 77, 5},
      {7, 37, 201, 255, 74},
      {7, 200, 64, 128, 188},
      {7, 129, 127, 1, 129},
      {7, 250, 250, 254, 252},
      {7, 5, 130, 77, 5},
      {8, 37, 201, 255, 164},
      {8, 200, 64, 128, 150},
      {8, 129, 127, 1, 130},
      {8, 250, 250, 254, 255},
      {8, 5, 130, 77, 9},
      {9, 37, 201, 255, 87},
      {9, 200, 64, 128, 172},
      {9, 129, 127, 1, 128},
      {9, 250, 250, 254, 254},
      {9, 5, 130, 77, 5},
      {10, 37, 201, 255, 184},
      {10, 200, 64, 128, 136},
      {10, 129, 127, 1, 128},
      {10, 250, 250, 254, 254},
      {10, 5, 130, 77, 6},
      {11, 37, 201, 255, 147},
      {11, 200, 64, 128, 164},
      {11, 129, 127, 1, 129},
      {11, 250, 250, 254, 250},
      {11, 5, 130, 77, 5},
      {12, 37, 201, 255, 174},
      {12, 200, 64, 128, 226},
      {12, 129, 127, 1, 127},
      {12, 250, 250, 254, 253},
      {12, 5, 130, 77, 6},
      {13, 37, 201, 255, 174},
      {13, 200, 64, 128, 228},
      {13, 129, 127, 1, 129},
      {13, 250, 250, 254, 255},
      {13, 5, 130, 77, 5},
      {14, 37, 201, 255, 238},
      {14, 200, 64, 128, 226},
      {14, 129, 127, 1, 127},
      {14, 250, 250, 254, 253},
      {14, 5, 130, 77, 43},
      {15, 37, 201, 255, 0},
      {15, 200, 64, 128, 117},
      {15, 129, 127, 1, 127},
      {15, 250, 250, 254, 248},
      {15, 5, 130, 77, 3},
      {16, 37, 201, 255, 0},
      {16, 200, 64, 128, 168},
      {16, 129, 127, 1, 129},
      {16, 250, 250, 254, 250},
      {16, 5, 130, 77, 0},
      {17, 37, 201, 255, 0},
      {17, 200, 64, 128, 103},
      {17, 129, 127, 1, 127},
      {17, 250, 250, 254, 243},
      {17, 5, 130, 77, 3},
      {18, 37, 201, 255, 37},
      {18, 200, 64, 128, 132},
      {18, 129, 127, 1, 129},
      {18, 250, 250, 254, 250},
      {18, 5, 130, 77, 5},
      {19, 37, 201, 255, 201},
      {19, 200, 64, 128, 200},
      {19, 129, 127, 1, 129},
      {19, 250, 250, 254, 250},
      {19, 5, 130, 77, 43},
      {20, 37, 201, 255, 0},
      {20, 200, 64, 128, 227},
      {20, 129, 127, 1, 129},
      {20, 250, 250, 254, 254},
      {20, 5, 130, 77, 3},
      {21, 37, 201, 255, 164},
      {21, 200, 64, 128, 168},
      {21, 129, 127, 1, 129},
      {21, 250, 250, 254, 0},
      {21, 5, 130, 77, 41},
      {22, 37, 201, 255, 164},
      {22, 200, 64, 128, 168},
      {22, 129, 127, 1, 129},
      {22, 250, 250, 254, 2},
      {22, 5, 130, 77, 34},
      {23, 37, 201, 255, 180},
      {23, 200, 64, 128, 182},
      {23, 129, 127, 1, 129},
      {23, 250, 250, 254, 14},
      {23, 5, 130, 77, 43},
      {kBlendMultiply, 255, 255, 255, 254},
      {kBlendScreen, 0, 0, 255, 1},
      {kBlendScreen, 255, 0, 255, 255},
      {kBlendDodge5, 128, 255, 128, 255},
      {kBlendBurn, 254, 1, 255, 0},
      {kBlendLighten, 1, 128, 128, 65},
      {kBlendExclusion, 255, 255, 255, 2},
      {kBlendExclusion, 0, 0, 255, 0},
      {kBlendHardMix, 128, 127, 255, 255},
      {kBlendHardMix, 128, 126, 255, 0},
  };
  for (const Case& c : cases) {
    const CBlendOperator& op = GetBlendOperator(c.mode, 0);
    // Multiplying by 0x010101 copies the value into all three colour bytes without a carry, 37
    // giving 0x252525. The destination's alpha byte 0x7F must come out unchanged.
    const std::uint32_t dst = 0x7F000000u | static_cast<std::uint32_t>(c.d * 0x010101);
    const std::uint32_t src = static_cast<std::uint32_t>(c.s * 0x010101);
    const std::uint32_t expected = 0x7F000000u | static_cast<std::uint32_t>(c.expected * 0x010101);
    EXPECT_EQ(Apply(op, dst, src, c.alpha), expected) << c.mode << " d " << c.d << " s " << c.s << " a " << c.alpha;
  }
}

// Every channel mode over every (d, s) pair at the alphas below: the formula stays in 0..255, the operator gives it
// on each channel, keeps the destination's alpha byte, and the whole table matches an independent model (CRC of the
// results in the order alpha, d, s).
TEST(BlendOperatorTest, ChannelModesExhaustively) {
  // The list covers the low end, the middle and the high end; 255 selects the opaque form. Its
  // order is part of the checksums below, so a reordered or extended list needs new ones.
  const int alphas[] = {1, 2, 127, 128, 129, 254, 255};
  const std::uint32_t expectedCrc[23] = {
      0x470F9EE5u, 0x31FD6444u, 0xAB3B26ACu, 0xF8998209u, 0x8E1C1974u, 0x3DFFDCA2u, 0xE6309749u, 0x598BD274u,
      0xCD7492D5u, 0x5ADC82F3u, 0x177EE18Au, 0x989E67D1u, 0xCE6BA1F0u, 0x1B2E160Au, 0xEB6C0E1Cu, 0x16F75445u,
      0x54567695u, 0xF6A4C230u, 0xA982D2C7u, 0x9BB90D69u, 0x6321C568u, 0xB5F19D70u, 0xC9E382B0u,
  };
  // One byte for each of 7 alphas times 256 * 256 pairs, filled in loop order through n.
  std::vector<std::uint8_t> results(7 * 65536);
  for (int mode = kBlendNormal; mode <= kBlendExclusion; ++mode) {
    const CBlendOperator& op = GetBlendOperator(mode, 0);
    std::size_t n = 0;
    for (int a : alphas) {
      for (int d = 0; d < 256; ++d) {
        for (int s = 0; s < 256; ++s) {
          // The opaque form is a separate formula, not the alpha formula at 255: for Normal, 0 and
          // 255 would then give (255 * 255) >> 8 = 254 instead of 255.
          const int formula = a == 255 ? BlendChannelOpaque(mode, d, s) : BlendChannelWithAlpha(mode, d, s, a);
          // Checked before the value is narrowed to a byte, where a result of 256 or -1 would wrap
          // and look valid.
          ASSERT_TRUE(formula >= 0 && formula <= 255) << mode << " " << d << " " << s << " " << a;
          // Varies the destination's alpha with the pair, so an operator that writes a fixed alpha
          // cannot pass.
          const auto da = static_cast<std::uint32_t>((d * 7 + s) & 0xFF);
          // Each channel carries another pair: blue (d, s), green (255 - d, 255 - s), red (s, d).
          // An operator that mixes up channels, or treats one differently, fails the comparison
          // below.
          const std::uint32_t dst = (da << 24) | (static_cast<std::uint32_t>(s) << 16) |
                                    (static_cast<std::uint32_t>(255 - d) << 8) | static_cast<std::uint32_t>(d);
          const std::uint32_t src = 0x5A000000u | (static_cast<std::uint32_t>(d) << 16) |
                                    (static_cast<std::uint32_t>(255 - s) << 8) | static_cast<std::uint32_t>(s);
          const std::uint32_t out = Apply(op, dst, src, a);
          const int swapped = a == 255 ? BlendChannelOpaque(mode, s, d) : BlendChannelWithAlpha(mode, s, d, a);
          const int inverted =
              a == 255 ? BlendChannelOpaque(mode, 255 - d, 255 - s) : BlendChannelWithAlpha(mode, 255 - d, 255 - s, a);
          ASSERT_EQ(out, (da << 24) | (static_cast<std::uint32_t>(swapped) << 16) |
                             (static_cast<std::uint32_t>(inverted) << 8) | static_cast<std::uint32_t>(formula))
              << mode << " " << d << " " << s << " " << a;
          // Only the plain (d, s) result enters the checksum; the assertion above already ties the
          // other two channels to the same formula.
          results[n++] = static_cast<std::uint8_t>(formula);
        }
      }
    }
    EXPECT_EQ(crc32(0, results.data(), static_cast<uInt>(results.size())), expectedCrc[mode - 1]) << mode;
  }
}

// Covers the HLS modes and Dissolve as well as the channel modes. A negative alpha must count as
// nothing to draw, not wrap round to a large one.
TEST(BlendOperatorTest, AlphaZeroAndBelowDrawNothing) {
  for (int mode = 1; mode <= kBlendModeCount; ++mode) {
    EXPECT_EQ(Apply(GetBlendOperator(mode, 0), 0x12345678u, 0xFFFFFFFFu, 0), 0x12345678u);
    EXPECT_EQ(Apply(GetBlendOperator(mode, 0), 0x12345678u, 0xFFFFFFFFu, -5), 0x12345678u);
  }
}

// (mode, destination RGB, source RGB, alpha, result RGB) from an independent model of the hue, chroma and luma
// conversions.
TEST(BlendOperatorTest, HlsModeWorkedValues) {
  struct Case {
    int mode;
    std::uint32_t dst;
    std::uint32_t src;
    int alpha;
    std::uint32_t expected;
  };
  // A grey destination has no colour to work on, so Hue and Saturation leave 0x808080 alone, while
  // Luminosity gives it the source's luma: pure red yields 0x4C = 76, about 0.299 * 255. With
  // alpha, the opaque result is mixed in afterwards: in the first pair red goes from 200 to 6 at
  // alpha 255, and to 200 + (((6 - 200) * 100) >> 8) = 124 = 0x7C at alpha 100.
  const Case cases[] = {
      {25, 0xC8285A, 0x14B4F0, 255, 0x067AA6}, {25, 0xC8285A, 0x14B4F0, 100, 0x7C4877},
      {25, 0x808080, 0xFF0000, 255, 0x808080}, {25, 0x0AFA1E, 0x5A5A5A, 200, 0x79AE7E},
      {25, 0x000000, 0xFFFF00, 255, 0x000000}, {25, 0xFFFFFF, 0x0000FF, 31, 0xFFFFFF},
      {26, 0xC8285A, 0x14B4F0, 255, 0xEF1356}, {26, 0xC8285A, 0x14B4F0, 100, 0xD71F58},
      {26, 0x808080, 0xFF0000, 255, 0x808080}, {26, 0x0AFA1E, 0x5A5A5A, 200, 0x79AE7E},
      {27, 0xC8285A, 0x14B4F0, 255, 0x007CAB}, {27, 0xC8285A, 0x14B4F0, 100, 0x794879},
      {27, 0x808080, 0xFF0000, 255, 0xFE4A4A}, {27, 0xFFFFFF, 0x0000FF, 31, 0xFFFFFF},
      {28, 0xC8285A, 0x14B4F0, 255, 0xF55585}, {28, 0xC8285A, 0x14B4F0, 100, 0xD9396A},
      {28, 0x808080, 0xFF0000, 255, 0x4C4C4C}, {28, 0x0AFA1E, 0x5A5A5A, 200, 0x02AB0E},
      {28, 0x000000, 0xFFFF00, 255, 0xE1E1E1}, {28, 0xFFFFFF, 0x0000FF, 31, 0xE3E3E3},
  };
  for (const Case& c : cases) {
    // The differing alpha bytes show that the destination keeps its own and that the source's is
    // not used.
    EXPECT_EQ(Apply(GetBlendOperator(c.mode, 0), 0x33000000u | c.dst, 0xCC000000u | c.src, c.alpha),
              0x33000000u | c.expected)
        << c.mode << " " << std::hex << c.dst << " " << c.src << " " << std::dec << c.alpha;
  }
}

// A grid of colour pairs through the four HLS modes against the independent model (CRC of B, G, R per result).
TEST(BlendOperatorTest, HlsModesOverAGrid) {
  // Both ends, their neighbours and the middle are where rounding and clamping show first.
  const int v[] = {0, 1, 37, 90, 128, 129, 200, 254, 255};
  const std::uint32_t expectedCrc[4] = {0x6CEB12ABu, 0xE996A34Fu, 0x8D263B55u, 0xBA9DC240u};
  for (int mode = kBlendHue; mode <= kBlendLuminosity; ++mode) {
    const CBlendOperator& op = GetBlendOperator(mode, 0);
    std::vector<std::uint8_t> bytes;
    for (int a : {1, 128, 254, 255}) {
      // The steps of 2 keep the grid small: 9 * 5 * 4 * 5 * 4 * 9 = 32400 colour pairs per alpha.
      // The nesting of the loops fixes the byte order of the checksum, so it cannot be rearranged
      // freely.
      for (int dr = 0; dr < 9; ++dr) {
        for (int dg = 0; dg < 9; dg += 2) {
          for (int db = 1; db < 9; db += 2) {
            for (int sr = 0; sr < 9; sr += 2) {
              for (int sg = 1; sg < 9; sg += 2) {
                for (int sb = 0; sb < 9; ++sb) {
                  const std::uint32_t dst = 0x99000000u | static_cast<std::uint32_t>(v[dr] << 16 | v[dg] << 8 | v[db]);
                  const std::uint32_t src = static_cast<std::uint32_t>(v[sr] << 16 | v[sg] << 8 | v[sb]);
                  const std::uint32_t out = Apply(op, dst, src, a);
                  // The alpha byte is not part of the checksum, so it is checked here.
                  ASSERT_EQ(out >> 24, 0x99u);
                  bytes.push_back(static_cast<std::uint8_t>(out));
                  bytes.push_back(static_cast<std::uint8_t>(out >> 8));
                  bytes.push_back(static_cast<std::uint8_t>(out >> 16));
                }
              }
            }
          }
        }
      }
    }
    EXPECT_EQ(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())), expectedCrc[mode - kBlendHue]) << mode;
  }
}

// Entries 0, 4 and 8 (41, 225 and 82) are also the noise of the first three pixels in the Dissolve
// test below; if the table changes, that pattern changes with it.
TEST(BlendOperatorTest, NoiseTableIsTheRuntimeRandSequence) {
  const DissolveNoiseTable& noise = GetDissolveNoiseTable();
  const std::uint8_t first[] = {41, 35, 190, 132, 225, 108, 214, 174, 82};
  for (std::size_t i = 0; i < std::size(first); ++i) {
    EXPECT_EQ(noise[i], first[i]) << i;
  }
}

// Pixel k of a buffer uses noise entry 4k (41, 225, 82, 241 as signed bytes 41, -31, 82, -15), wherever the buffer
// lies, so the pattern repeats exactly from frame to frame.
TEST(BlendOperatorTest, DissolveFollowsThePixelOffsetNotTheAddress) {
  const CBlendOperator& dissolve = GetBlendOperator(kBlendDissolve, 0);
  EXPECT_TRUE(dissolve.IsDissolve());
  // Draws four pixels from position at and returns a copy of them. The vectors are used for more
  // than one run, so each run first wipes what the last one drew.
  const auto run = [&](std::vector<std::uint32_t>& pixels, std::size_t at, int alpha) {
    std::fill(pixels.begin(), pixels.end(), 0x40000000u);
    // The origin has to stay in scope while the pixels are drawn: it makes pixel k count from
    // position at, wherever that lies in memory.
    const ScopedDissolveOrigin origin(pixels.data() + at);
    for (std::size_t k = 0; k < 4; ++k) {
      ApplyBlendOperator(dissolve, alpha, pixels.data() + at + k, 0x00ABCDEFu);
    }
    return std::vector<std::uint32_t>(pixels.begin() + static_cast<std::ptrdiff_t>(at),
                                      pixels.begin() + static_cast<std::ptrdiff_t>(at) + 4);
  };
  std::vector<std::uint32_t> a(8);
  std::vector<std::uint32_t> b(40);
  // A pixel is drawn here when its signed noise value lies below the alpha. At 50 that holds for
  // 41, -31 and -15 but not for 82; at 30, 41 drops out too. Read as unsigned, 225 and 241 would
  // fail both times. Drawn pixels keep the destination's alpha 0x40.
  const std::vector<std::uint32_t> drawn50 = {0x40ABCDEFu, 0x40ABCDEFu, 0x40000000u, 0x40ABCDEFu};
  const std::vector<std::uint32_t> drawn30 = {0x40000000u, 0x40ABCDEFu, 0x40000000u, 0x40ABCDEFu};
  EXPECT_EQ(run(a, 0, 50), drawn50);
  // The same pattern must appear at another offset in another buffer.
  EXPECT_EQ(run(b, 29, 50), drawn50);
  EXPECT_EQ(run(a, 3, 30), drawn30);
  // No signed byte reaches 255, so full alpha draws all four.
  EXPECT_EQ(run(b, 1, 255), std::vector<std::uint32_t>(4, 0x40ABCDEFu));
}

TEST(BlendOperatorTest, AlphaTargetOperators) {
  BlendOperatorSet& set = GetBlendOperatorSet(0);
  const CBlendOperator& over = set.At(BlendOperatorSet::kAlphaOver);
  const CBlendOperator& under = set.At(BlendOperatorSet::kAlphaUnder);
  const CBlendOperator& dissolve = set.At(BlendOperatorSet::kDissolveOpaque);
  const std::uint32_t src = 0x00FF00C8u;  // R 255, G 0, B 200
  struct Case {
    const CBlendOperator* op;
    std::uint32_t dst;
    int alpha;
    std::uint32_t expected;
  };
  // In the second row the result is a plain half mix: red (255 * 128) >> 8 = 127, green 200 - 100
  // = 100, blue 100 + 50 = 150. Under gives the same colour for a half transparent destination and
  // an opaque source, since the source then fills only what the destination leaves open.
  const Case cases[] = {
      {&over, 0x00112233u, 77, 0x4DFF00C8u},   // transparent destination: the source with alpha a
      {&over, 0xFF00C864u, 128, 0xFF7F6496u},  // opaque destination stays opaque
      {&over, 0x8000C864u, 128, 0xC0A942A6u},  // na = 128 + 64 = 192
      {&over, 0x3C00C864u, 255, 0xFFFF00C8u},     {&under, 0x00112233u, 255, 0xFFFF00C8u},
      {&under, 0xFF00C864u, 255, 0xFF00C864u},  // opaque destination unchanged
      {&under, 0x8000C864u, 255, 0xFF7F6496u},    {&under, 0x00112233u, 77, 0x4DFF00C8u},
      {&under, 0xFF00C864u, 77, 0xFF00C864u},     {&under, 0x8000C864u, 128, 0xC0548585u},  // t = 64, na = 192
      {&dissolve, 0x00112233u, 255, 0xFFFF00C8u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Apply(*c.op, c.dst, src, c.alpha), c.expected) << std::hex << c.dst << " " << std::dec << c.alpha;
  }
  EXPECT_TRUE(dissolve.IsDissolve());
  EXPECT_FALSE(over.IsDissolve());

  // Over and under only ever grow the layer's coverage, over the whole (da, a) grid.
  for (int da = 0; da < 256; ++da) {
    // Starts at 1 because alpha 0 draws nothing. The result may not fall below the larger of the
    // two alphas, which a rounding error in the sum could cause.
    for (int a = 1; a < 256; ++a) {
      const std::uint32_t dst = (static_cast<std::uint32_t>(da) << 24) | 0x00102030u;
      ASSERT_GE(static_cast<int>(Apply(over, dst, src, a) >> 24), std::max(da, a)) << da << " " << a;
      ASSERT_GE(static_cast<int>(Apply(under, dst, src, a) >> 24), std::max(da, a)) << da << " " << a;
    }
  }
}

TEST(BlendOperatorTest, AlphaTargetWrapsTheModeOperator) {
  const std::uint32_t src = 0x00FF00C8u;
  // The result is the one wrapper object of set 1, and the mode lives only in its inner operator.
  // A later request can therefore change what this reference does, so the Multiply checks come
  // before the request for Dissolve.
  const CBlendOperator& target = GetBlendOperatorForTarget(kDrawKindTarget, kBlendMultiply);
  EXPECT_EQ(&target, &GetBlendOperatorSet(1).At(BlendOperatorSet::kAlphaTarget));
  EXPECT_EQ(GetBlendOperatorSet(1).GetAlphaTarget().GetInner(), &GetBlendOperator(kBlendMultiply, 0));
  // Transparent: the source under alpha 255 (or a); opaque: the mode alone; between: the mode's result mixed with
  // the source by the destination alpha, made opaque.
  EXPECT_EQ(Apply(target, 0x00123456u, src, 255), 0xFFFF00C8u);
  EXPECT_EQ(Apply(target, 0x00123456u, src, 90), 0x5AFF00C8u);
  // Multiply alone: red 0 * 255 = 0, green 200 * 0 = 0, blue (100 * 200) >> 8 = 78 = 0x4E.
  EXPECT_EQ(Apply(target, 0xFF00C864u, src, 255), 0xFF00004Eu);
  // The Multiply result (0, 0, 78) is mixed into the source (255, 0, 200) by the destination alpha
  // 128: red 255 - 128 = 127, blue 200 - 61 = 139 = 0x8B.
  EXPECT_EQ(Apply(target, 0x8000C864u, src, 255), 0xFF7F008Bu);
  EXPECT_EQ(Apply(target, 0x8000C864u, src, 0), 0x8000C864u);

  // With Dissolve inside, the opaque dissolve of set 1 draws.
  const CBlendOperator& dissolving = GetBlendOperatorForTarget(kDrawKindTarget, kBlendDissolve);
  EXPECT_EQ(Apply(dissolving, 0x8000C864u, src, 255), 0xFFFF00C8u);

  // Draw kind 3 ignores the mode: plain source-over.
  const CBlendOperator& over = GetBlendOperatorForTarget(kDrawKindOver, kBlendMultiply);
  EXPECT_EQ(&over, &GetBlendOperatorSet(0).At(BlendOperatorSet::kAlphaOver));
  EXPECT_EQ(Apply(over, 0x8000C864u, src, 128), 0xC0A942A6u);
  EXPECT_EQ(&GetBlendOperatorForTarget(kDrawKindOperators, kBlendScreen), &GetBlendOperator(kBlendScreen, 0));
}

TEST(BlendOperatorTest, SetsHoldDistinctObjectsInTheirPositions) {
  EXPECT_EQ(GetBlendOperatorSetCount(), 4);
  for (int mode = 1; mode <= kBlendModeCount; ++mode) {
    // A mode's id is also its position in the set. Separate sets hold separate objects, so
    // changing one in set 2 cannot disturb a user of set 0.
    EXPECT_EQ(&GetBlendOperator(mode, 2), &GetBlendOperatorSet(2).At(mode));
    EXPECT_NE(&GetBlendOperator(mode, 0), &GetBlendOperator(mode, 2));
    EXPECT_EQ(GetBlendOperator(mode, 0).IsDissolve(), mode == kBlendDissolve);
  }
  // The wrapper reaches the source-under and opaque-dissolve objects of its own set.
  AlphaTargetOperator& target = GetBlendOperatorSet(3).GetAlphaTarget();
  // Set 3 is used so that the wrapper of set 1, which GetBlendOperatorForTarget hands out, is left
  // alone.
  target.SetInner(&GetBlendOperator(kBlendDissolve, 3));
  EXPECT_EQ(Apply(target, 0x8000C864u, 0x00FF00C8u, 255), 0xFFFF00C8u);
  // Without an inner operator the wrapper leaves the pixel as it is, even at full alpha.
  target.SetInner(nullptr);
  EXPECT_EQ(Apply(target, 0x8000C864u, 0x00FF00C8u, 255), 0x8000C864u);
}

TEST(BlendOperatorTest, AlphaSources) {
  const CAlphaSource& opaque = GetAlphaSource(0, 255, false);
  EXPECT_EQ(opaque.GetAlpha(nullptr, 0x00000000u), 255);
  const CAlphaSource& constant = GetAlphaSource(0, 77, false);
  EXPECT_EQ(constant.GetAlpha(nullptr, 0xFF000000u), 77);
  // With the source's alpha in use, a constant of 255 or more means no scaling, so 300 returns
  // 0x9A itself.
  const CAlphaSource& sourceAlpha = GetAlphaSource(0, 300, true);
  EXPECT_EQ(sourceAlpha.GetAlpha(nullptr, 0x9A000000u), 0x9A);
  // The scale is (source alpha * (constant + 1)) >> 8. The added 1 lets a full source alpha return
  // the constant: (255 * 129) >> 8 = 128. A source alpha of 1 gives 129 >> 8 = 0.
  const CAlphaSource& scaled = GetAlphaSource(0, 128, true);
  EXPECT_EQ(scaled.GetAlpha(nullptr, 0xFF000000u), 128);
  EXPECT_EQ(scaled.GetAlpha(nullptr, 0x01000000u), 0);
  // A later pick of the same slot of the same set rewrites it; another set keeps its own.
  const CAlphaSource& other = GetAlphaSource(2, 10, true);
  EXPECT_NE(&other, &scaled);
  // The returned reference is ignored on purpose: the pick changes the object that scaled already
  // refers to. A caller must finish with one pick before it makes another of the same kind in the
  // same set.
  GetAlphaSource(0, 64, true);
  EXPECT_EQ(scaled.GetAlpha(nullptr, 0xFF000000u), 64);
  EXPECT_EQ(other.GetAlpha(nullptr, 0xFF000000u), 10);  // (255 * 11) >> 8
  EXPECT_EQ(&GetAlphaSource(0, 255, false), &opaque);
}

TEST(BlendOperatorTest, MixedSourceOperator) {
  const CBlendOperator& normal = GetBlendOperator(kBlendNormal, 0);
  // Even at full weight the mix is by 255 with a shift of 8, so the red and blue of the given
  // colour arrive as (255 * 255) >> 8 = 254 = 0xFE, not 0xFF.
  const MixedSourceOperator full(normal, 0x00FF00FFu, 1.0);  // w = 255
  EXPECT_EQ(Apply(full, 0x11000000u, 0x0000FF00u, 255), 0x11FE00FEu);
  // 0.5 * 255 is cut to 127, so black mixed with white gives (255 * 127) >> 8 = 126 = 0x7E. The
  // call's alpha is applied after that: (126 * 128) >> 8 = 63 = 0x3F.
  const MixedSourceOperator half(normal, 0x00FFFFFFu, 0.5);  // w = 127
  EXPECT_EQ(Apply(half, 0x11000000u, 0x00000000u, 255), 0x117E7E7Eu);
  EXPECT_EQ(Apply(half, 0x11000000u, 0x00000000u, 128), 0x113F3F3Fu);
  EXPECT_EQ(Apply(half, 0x11000000u, 0x00000000u, 0), 0x11000000u);
  const MixedSourceOperator beyond(normal, 0x00FFFFFFu, 7.5);  // taken as 1
  EXPECT_EQ(Apply(beyond, 0x11000000u, 0x00000000u, 255), 0x11FEFEFEu);
}

TEST(BlendOperatorTest, TintedSourceOperator) {
  const CBlendOperator& normal = GetBlendOperator(kBlendNormal, 0);
  const CBlendOperator& over = GetBlendOperatorSet(0).At(BlendOperatorSet::kAlphaOver);
  // The source tinted half way to red; its own alpha (0x40) is kept for the draw operator.
  const TintedSourceOperator tinted(0x80FF0000u, normal, over);
  // Two steps: Normal tints the source by the tint's alpha 128, turning blue 255 into red 127 and
  // blue 127, then the second operator draws that colour with the alpha of the call.
  EXPECT_EQ(Apply(tinted, 0x00123456u, 0x400000FFu, 255), 0xFF7F007Fu);
  EXPECT_EQ(Apply(tinted, 0x00123456u, 0x400000FFu, 0x40), 0x407F007Fu);
  // A tint with alpha 0 leaves the source colour as it was. With Normal also drawing, the
  // destination keeps its alpha 0x77.
  const TintedSourceOperator clear(0x00FF0000u, normal, normal);
  EXPECT_EQ(Apply(clear, 0x77123456u, 0x400000FFu, 255), 0x770000FFu);
}

TEST(BlendOperatorTest, MaskColorOperator) {
  const CBlendOperator& normal = GetBlendOperator(kBlendNormal, 0);
  // softness 64, progress 0.5: k = 1024, off = 98304; t = (m * 1024 - 98304) >> 8.
  const MaskColorOperator mask(normal, 0x12FFFFFFu, 64, 0.5);
  // The low byte of the source is the mask value and the drawn colour comes from the constructor.
  // White at alpha 128 over black gives (255 * 128) >> 8 = 127 = 0x7F.
  EXPECT_EQ(Apply(mask, 0x55000000u, 0x80u, 255), 0x557F7F7Fu);        // t = 128
  // The mask is 0x60 = 96, and 96 * 1024 equals the offset exactly. The set upper bytes show that
  // only the low byte is read.
  EXPECT_EQ(Apply(mask, 0x55000000u, 0xFFFFFF60u, 255), 0x55000000u);  // t = 0: nothing
  EXPECT_EQ(Apply(mask, 0x55000000u, 0xFFu, 255), 0x55FFFFFFu);        // t = 636: opaque
  EXPECT_EQ(Apply(mask, 0x55000000u, 0x80u, 100), 0x55313131u);        // ((100 + 1) * 128) >> 8 = 50
  EXPECT_EQ(Apply(mask, 0x55000000u, 0xFFu, 100), 0x55636363u);        // t >= 255: the alpha as given
  // Softness 0 is a hard edge (taken as 1): at progress 0.5 the edge lies between mask values 127 and 128.
  const MaskColorOperator hard(normal, 0xFFFFFFFFu, 0, 0.5);
  // The first covered value gets half coverage, not full: 0x7F instead of 0xFF.
  EXPECT_EQ(Apply(hard, 0x55000000u, 0x80u, 255), 0x557F7F7Fu);
  EXPECT_EQ(Apply(hard, 0x55000000u, 0x7Fu, 255), 0x55000000u);
}

TEST(BlendOperatorTest, MaskRuleEnds) {
  // Progress 0 covers every mask value fully; progress 1 with softness 64 none (mask 255 gives -4).
  const MaskRule start(64, 0.0);
  const MaskRule end(64, 1.0);
  EXPECT_EQ(end.GetK(), 1024);
  EXPECT_EQ(end.GetOffset(), 262144);
  // (255 * 1024 - 262144) >> 8 = -1024 >> 8 = -4. Coverage rises with the mask, so lower values
  // give still smaller numbers.
  EXPECT_EQ(end.Coverage(255), -4);
  // 256 and above is past the point where the alpha is taken as given, and below 0 nothing is
  // drawn, so at both ends of the progress no mask value is left half covered.
  for (int m = 0; m < 256; ++m) {
    EXPECT_GE(start.Coverage(m), 256) << m;
    EXPECT_LT(end.Coverage(m), 0) << m;
  }
}

}  // namespace
