/*
 * Checks that members drawing a textured quad give exact pixels, first against literal expected
 * values, then SIMD against scalar. Quad owns the corners, texture corners and clip that a draw
 * record points to, and RunQuadMember looks a member up by name and runs it on a chosen path with
 * that record. QuadPixel wraps both for one-pixel checks, sampling a single texture position for
 * the whole quad. Other tests cover clipping, texture positions outside the source and very wide
 * sources. The last test runs seeded random cases through the scalar implementation first, and its
 * result is what each SIMD result must match.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "03-image/core/QuadScan.h"
#include "03-image/kernels/QuadKernels.h"
#include "KernelTestSupport.h"

// The quad members: the walk, the texel fetch (nearest and bilinear), the worked pixels of each mode, and the
// SIMD implementations against the scalar models over rotated, clipped and overhanging quads.
namespace {

using kernel_test::Argb;
using kernel_test::Grey;
using kernel_test::Hex;
using kernel_test::ImplementationScope;

using enum KernelPath;

// Converts to 16.16 fixed point, rounding to nearest rather than truncating, so 0.5 gives 32768
// and 18.3 gives 1199309 (18.3 × 65536 = 1199308.8).
std::int32_t Fixed(double v) { return static_cast<std::int32_t>(std::lround(v * 65536.0)); }

// A quad record over owned corners.
struct Quad {
  QuadPoint p[4];
  TexturePoint q[4];
  CRect clip;
  TexturedQuadDrawParams params;

  // The record gets pointers into this object, so the Quad must outlive each draw and the buffers
  // must outlive the Quad. Copying is deleted because a copied record would still point at the
  // corners of the first object.
  Quad(CPixelBuffer& dst, const CPixelBuffer& src, const CRect* clipRect) {
    params.destination = &dst;
    params.source = &src;
    params.p0 = &p[0];
    params.p1 = &p[1];
    params.p2 = &p[2];
    params.p3 = &p[3];
    params.q0 = &q[0];
    params.q1 = &q[1];
    params.q2 = &q[2];
    params.q3 = &q[3];
    // The clip is copied, so the caller's rectangle may go away after construction. With a null
    // clipRect the record's clip keeps its default.
    if (clipRect != nullptr) {
      clip = *clipRect;
      params.clip = &clip;
    }
  }
  Quad(const Quad&) = delete;
  Quad& operator=(const Quad&) = delete;

  // The whole source, right and bottom edges as the callers build them, onto an axis-aligned rectangle.
  void Upright(double x0, double y0, double x1, double y1) { SetCorners({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}); }
  void SetCorners(std::pair<double, double> a, std::pair<double, double> b, std::pair<double, double> c,
                  std::pair<double, double> d) {
    const std::pair<double, double> corners[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
      p[i] = QuadPoint{Fixed(corners[i].first), Fixed(corners[i].second)};
    }
    // One unit below the full width keeps the right edge inside the last texel: for a width of 2
    // it is 0x1FFFF, whose whole part is column 1, while 0x20000 would already be column 2. The
    // product has to fit 32 signed bits, which holds for sizes up to 32767.
    const std::int32_t w = params.source->GetWidth() * 65536 - 1;
    const std::int32_t h = params.source->GetHeight() * 65536 - 1;
    q[0] = {0, 0};
    q[1] = {w, 0};
    q[2] = {w, h};
    q[3] = {0, h};
  }
  // With all four texture corners equal there is no gradient across the quad, so each pixel
  // samples (u, v) whatever its position. Call it after SetCorners or Upright, which overwrite q.
  void SameTexture(std::int32_t u, std::int32_t v) {
    for (TexturePoint& t : q) {
      t = {u, v};
    }
  }
};

// Draws into the destination named by the quad's record. The assertions return from this helper
// only, so after a failed lookup the caller goes on with an undrawn destination and its own
// comparisons may fail too.
void RunQuadMember(const char* name, KernelPath path, const TexturedQuadDrawParams& quad, int opacity,
                   std::uint32_t tint = 0) {
  const kernels::SpanKernelInfo* kernel = kernels::FindQuadKernel(name);
  ASSERT_NE(kernel, nullptr) << name;
  // Running a path that the member doesn't list would make the comparison meaningless, so the test
  // fails here instead.
  ASSERT_TRUE(kernels::HasPath(kernel->paths, path)) << name << " " << kernel_test::PathName(path);
  kernels::SpanKernelArgs args;
  args.dst = quad.destination;
  args.src = quad.source;
  args.opacity = opacity;
  args.quad = &quad;
  args.tint = tint;
  kernels::RunSpanKernel(*kernel, path, args);
}

// The pixel at (1, 1) of a 4×4 destination of d after a quad over all of it that samples (u, v) everywhere.
std::uint32_t QuadPixel(const char* name, KernelPath path, std::uint32_t d, const CPixelBuffer& src, std::int32_t u,
                        std::int32_t v, int opacity = 255, std::uint32_t tint = 0) {
  CPixelBuffer dst = kernel_test::Filled(4, 4, d);
  Quad quad(dst, src, nullptr);
  // Upright also sets the texture corners to the whole source, so SameTexture has to come second.
  quad.Upright(0, 0, 4, 4);
  quad.SameTexture(u, v);
  RunQuadMember(name, path, quad.params, opacity, tint);
  // Index 5 is row 1, column 1 of a buffer 4 pixels wide (1 × 4 + 1), away from the quad's edges.
  return dst.GetPixels()[5];
}

std::uint32_t QuadPixel(const char* name, KernelPath path, std::uint32_t d, std::uint32_t texel, int opacity = 255,
                        std::uint32_t tint = 0) {
  const CPixelBuffer src = kernel_test::Filled(1, 1, texel);
  // 0x8000 is half a texel, the centre of the only texel in a 1×1 source, so the result depends on
  // the texel's value and not on how the position is rounded.
  return QuadPixel(name, path, d, src, 0x8000, 0x8000, opacity, tint);
}

// One worked pixel: d is the destination before the draw, s the single texel, and want the whole
// result including its alpha. No tint is stored, so members that need one have their own test.
struct QuadExample {
  const char* name;
  KernelPath path;
  std::uint32_t d;
  std::uint32_t s;
  int opacity;
  std::uint32_t want;
};

// Grey takes the alpha first, then the value shared by the three colours. Many rows come in pairs
// because the paths differ in alpha or in rounding. QuadBlitOpacity at opacity 64 gives 16 + ((255
// - 16) × 64 >> 8) = 75 on both, but alpha 0 on plain and the destination's 128 on MMX. In
// QuadBlitAlphaOpacity the same texel gives 127 on plain and 126 on MMX. Making such pairs agree
// would break the expected pixels.
const QuadExample kQuadExamples[] = {
    {"QuadBlitCopy", kPlain, Grey(1, 2), Argb(9, 8, 7, 6), 255, Argb(9, 8, 7, 6)},
    {"QuadBlitOpacity", kPlain, Argb(128, 16, 32, 48), Grey(200, 255), 64, Argb(0, 75, 87, 99)},
    {"QuadBlitOpacity", kMmx, Argb(128, 16, 32, 48), Grey(200, 255), 64, Argb(128, 75, 87, 99)},
    {"QuadBlitAlphaOpacity", kPlain, Grey(0, 0), Grey(255, 255), 128, Grey(0, 127)},
    {"QuadBlitAlphaOpacity", kMmx, Grey(0, 0), Grey(255, 255), 128, Grey(0, 126)},
    {"QuadBlitAlpha", kPlain, Grey(9, 9), Argb(0, 200, 100, 50), 255, Grey(9, 9)},
    {"QuadBlitAlpha", kMmx, Grey(9, 9), Argb(255, 200, 100, 50), 255, Argb(255, 200, 100, 50)},
    // Layer: source-over onto a destination that keeps its own alpha.
    {"QuadBlitLayerOpacity", kPlain, Grey(0, 9), Argb(3, 200, 100, 50), 128, Argb(128, 200, 100, 50)},
    {"QuadBlitLayerOpacity", kMmx, Grey(255, 0), Grey(3, 255), 128, Grey(255, 127)},
    {"QuadBlitLayerOpacity", kPlain, Grey(128, 0), Grey(3, 255), 128, Grey(192, 169)},
    {"QuadBlitLayerAlpha", kPlain, Grey(77, 10), Argb(255, 1, 2, 3), 255, Argb(255, 1, 2, 3)},
    {"QuadBlitLayerAlpha", kMmx, Grey(77, 10), Argb(0, 1, 2, 3), 255, Grey(77, 10)},
    {"QuadBlitLayerAlpha", kPlain, Grey(77, 10), Argb(0, 1, 2, 3), 255, Grey(77, 10)},
    {"QuadBlitLayer", kMmx, Grey(77, 10), Argb(0, 1, 2, 3), 255, Argb(255, 1, 2, 3)},
    // Add and Multiply.
    {"QuadBlitAdd", kPlain, Grey(100, 100), Grey(200, 255), 255, Grey(100, 255)},
    {"QuadBlitAdd", kMmx, Grey(100, 100), Grey(200, 255), 255, Grey(255, 255)},
    {"QuadBlitAddAlphaOpacity", kPlain, Grey(9, 10), Grey(255, 200), 128, Grey(9, 110)},
    {"QuadBlitAddAlphaOpacity", kMmx, Grey(9, 10), Grey(255, 200), 128, Grey(9, 109)},
    {"QuadBlitMultiplyOpacity", kPlain, Grey(50, 200), Grey(255, 0), 128, Grey(50, 100)},
    {"QuadBlitMultiplyOpacity", kMmx, Grey(255, 200), Grey(255, 0), 128, Grey(254, 100)},
    // Darken and Lighten.
    {"QuadBlitDarkenOpacity", kPlain, Grey(50, 200), Grey(9, 100), 128, Grey(50, 150)},
    {"QuadBlitDarkenOpacity", kSse, Grey(50, 200), Grey(9, 100), 128, Grey(50, 150)},
    {"QuadBlitLightenOpacity", kPlain, Grey(50, 0), Grey(9, 255), 254, Grey(50, 253)},
    {"QuadBlitLightenOpacity", kSse, Grey(50, 0), Grey(9, 255), 254, Grey(50, 253)},
    {"QuadBlitLightenOpacity", kPlain, Grey(50, 100), Grey(9, 101), 254, Grey(50, 100)},
    {"QuadBlitLightenOpacity", kSse, Grey(50, 100), Grey(9, 101), 254, Grey(50, 100)},
    {"QuadBlitDarken", kSse, Grey(50, 100), Grey(9, 101), 255, Grey(9, 100)},
    // HardLight.
    {"QuadBlitHardLight", kPlain, Grey(50, 100), Grey(9, 128), 255, Grey(50, 255 - ((155 * 127) >> 7))},
    {"QuadBlitHardLight", kPlain, Grey(50, 100), Grey(9, 127), 255, Grey(50, (100 * 127) >> 7)},
    {"QuadBlitHardLightOpacity", kPlain, Grey(50, 100), Grey(9, 255), 128, Grey(50, 179)},
    // Overlay, Screen and Sub: the same pixels as their translation members.
    {"QuadBlitOverlay", kMmx, Grey(40, 128), Grey(60, 0), 255, Argb(18, 2, 2, 2)},
    {"QuadBlitScreenOpacity", kPlain, Grey(40, 100), Grey(60, 200), 128, Grey(0, 161)},
    {"QuadBlitSub", kMmx, Grey(90, 200), Grey(30, 50), 255, Grey(60, 150)},
    // The quad alpha-opacity weight (sa × (o + 1)) >> 8: sa 1 with o 128 leaves the pixel.
    {"QuadBlitSubAlphaOpacity", kPlain, Grey(90, 200), Grey(1, 255), 128, Grey(90, 200)},
};

// Literal results pin each implementation by itself, which comparing SIMD with scalar can't do:
// that comparison would also pass if both changed in the same way.
TEST(QuadKernelsTest, WorkedPixels) {
  for (const KernelImplementation impl : kernel_test::AllImplementations()) {
    ImplementationScope scope(impl);
    for (const QuadExample& e : kQuadExamples) {
      EXPECT_EQ(Hex(QuadPixel(e.name, e.path, e.d, e.s, e.opacity)), Hex(e.want))
          << e.name << " " << kernel_test::PathName(e.path) << " " << GetKernelImplementationName(impl);
    }
  }
}

TEST(QuadKernelsTest, TintMultipliesTheTexel) {
  // Each channel is (texel × tint) >> 8, so 100 gives 99, 50 and 0 for tints 255, 128 and 2. The
  // tint's alpha is 0 yet the MMX alpha below is 199, which shows that the tint's alpha takes no
  // part.
  const std::uint32_t tint = Argb(0, 255, 128, 2);
  for (const KernelImplementation impl : kernel_test::AllImplementations()) {
    ImplementationScope scope(impl);
    EXPECT_EQ(Hex(QuadPixel("QuadBlitModulate", kPlain, Grey(9, 9), Argb(200, 100, 100, 100), 255, tint)),
              Hex(Argb(0, 99, 50, 0)));
    EXPECT_EQ(Hex(QuadPixel("QuadBlitModulate", kMmx, Grey(9, 9), Argb(200, 100, 100, 100), 255, tint)),
              Hex(Argb(199, 99, 50, 0)));
    // m = 99, 50, 0 blended over 20 by sa 128.
    EXPECT_EQ(Hex(QuadPixel("QuadBlitModulateAlpha", kPlain, Grey(9, 20), Argb(128, 100, 100, 100), 255, tint)),
              Hex(Argb(0, 59, 35, 10)));
    // The MMX path blends alpha as well: the modulated alpha is (128 × 255) >> 8 = 127, and 9 +
    // ((127 - 9) × 128 >> 8) = 68.
    EXPECT_EQ(Hex(QuadPixel("QuadBlitModulateAlpha", kMmx, Grey(9, 20), Argb(128, 100, 100, 100), 255, tint)),
              Hex(Argb(68, 59, 35, 10)));
  }
  // Through the entry point; a missing tint draws nothing.
  CPixelBuffer dst = kernel_test::Filled(4, 4, Grey(9, 9));
  // The source is one uniform colour, so the default texture corners set by Upright are enough and
  // the sampling position doesn't matter.
  const CPixelBuffer src = kernel_test::Filled(2, 2, Grey(255, 255));
  Quad quad(dst, src, nullptr);
  quad.Upright(0, 0, 4, 4);
  QuadBlitModulate(quad.params, nullptr);
  EXPECT_EQ(Hex(dst.GetPixels()[5]), Hex(Grey(9, 9)));
  const std::uint32_t white = 0xFFFFFFFFu;
  QuadBlitModulate(quad.params, &white);
  // White is not an identity tint, because (255 × 255) >> 8 = 254, or 0xFE. The mask drops the
  // alpha, which the two paths write differently.
  EXPECT_EQ(dst.GetPixels()[5] & 0x00FFFFFFu, 0x00FEFEFEu);
}

TEST(QuadKernelsTest, BilinearFilterPerPath) {
  // One channel p00 = 0, p10 = 30, p01 = 30, p11 = 0 with fx = fy = 64: plain 11, MMX 10.
  CPixelBuffer src;
  // The two 30s lie on one diagonal, so mixing up rows and columns gives the same value, while the
  // weights and the rounding still show in the result.
  src.Create(2, 2);
  src.GetPixels()[0] = Grey(255, 0);
  src.GetPixels()[1] = Grey(255, 30);
  src.GetPixels()[2] = Grey(255, 30);
  src.GetPixels()[3] = Grey(255, 0);
  // The exact value here is 2 × 30 × 0.25 × 0.75 = 11.25. Truncating once gives 11; truncating
  // each row first gives 7 and 22, and then 7 + (15 × 64 >> 8) = 10.
  const std::int32_t at = 0x7FFF + 0x4000;  // a quarter texel past the first centre
  for (const KernelImplementation impl : kernel_test::AllImplementations()) {
    ImplementationScope scope(impl);
    EXPECT_EQ(Hex(QuadPixel("QuadBlitBilinear", kPlain, Grey(9, 9), src, at, at)), Hex(Grey(0, 11)));
    EXPECT_EQ(Hex(QuadPixel("QuadBlitBilinear", kMmx, Grey(9, 9), src, at, at)), Hex(Grey(255, 10)));
    // On a texel centre the texel comes back exactly, in both paths.
    EXPECT_EQ(Hex(QuadPixel("QuadBlitBilinear", kMmx, Grey(9, 9), src, 0x18000, 0x8000)), Hex(Grey(255, 30)));
    // Left of and above the first centre the first column and row repeat.
    EXPECT_EQ(Hex(QuadPixel("QuadBlitBilinear", kPlain, Grey(9, 9), src, 0x1000, 0x1000)), Hex(Grey(0, 0)));
    // Right of and below the last centre the last column and row repeat.
    EXPECT_EQ(Hex(QuadPixel("QuadBlitBilinear", kPlain, Grey(9, 9), src, 0x1F000, 0x1F000)), Hex(Grey(0, 0)));
    // This position is beyond the last column but on the first row, so it must give the 30 of
    // column 1. The two corner checks above expect 0, which a black border would also give.
    EXPECT_EQ(Hex(QuadPixel("QuadBlitBilinear", kPlain, Grey(9, 9), src, 0x1F000, 0x8000)), Hex(Grey(0, 30)));
  }
  // Texel alpha 0 must leave the destination whole, its own alpha 7 included, on both paths.
  const CPixelBuffer clear = kernel_test::Filled(2, 2, Grey(0, 200));
  EXPECT_EQ(Hex(QuadPixel("QuadBlitBilinearAlpha", kPlain, Grey(7, 9), clear, at, at)), Hex(Grey(7, 9)));
  EXPECT_EQ(Hex(QuadPixel("QuadBlitBilinearAlpha", kMmx, Grey(7, 9), clear, at, at)), Hex(Grey(7, 9)));
  // In the Add checks 255 + 200 saturates at 255 instead of wrapping. The plain path keeps the
  // destination's alpha 7, while on MMX the alpha saturates as well.
  const CPixelBuffer opaque = kernel_test::Filled(2, 2, Grey(255, 200));
  EXPECT_EQ(Hex(QuadPixel("QuadBlitBilinearAdd", kPlain, Grey(7, 255), opaque, at, at)), Hex(Grey(7, 255)));
  EXPECT_EQ(Hex(QuadPixel("QuadBlitBilinearAdd", kMmx, Grey(7, 255), opaque, at, at)), Hex(Grey(255, 255)));
  // Alpha 255 writes the colour and clears the alpha on the plain path.
  EXPECT_EQ(Hex(QuadPixel("QuadBlitBilinearAlpha", kPlain, Grey(7, 9), opaque, at, at)), Hex(Grey(0, 200)));
}

TEST(QuadKernelsTest, WalkStaysInsideTheQuadAndTheClip) {
  // A uniform source takes texel choice out of the test, so a wrong pixel can only mean that the
  // wrong place was written or left.
  const CPixelBuffer src = kernel_test::Filled(3, 3, Grey(255, 200));
  // A clip that misses the destination draws nothing.
  {
    CPixelBuffer dst = kernel_test::Filled(8, 8, Grey(1, 1));
    const CRect miss{20, 20, 30, 30};
    Quad quad(dst, src, &miss);
    quad.Upright(0, 0, 8, 8);
    QuadBlitCopy(quad.params);
    EXPECT_EQ(kernel_test::FirstDifference(dst, kernel_test::Filled(8, 8, Grey(1, 1))), -1);
  }
  // A member run without its record draws nothing.
  {
    CPixelBuffer dst = kernel_test::Filled(8, 8, Grey(1, 1));
    // args.quad is left unset. Both buffers are valid, so the absent record is the only reason not
    // to draw.
    kernels::SpanKernelArgs args;
    args.dst = &dst;
    args.src = &src;
    kernels::RunSpanKernel(*kernels::FindQuadKernel("QuadBlitBilinear"), args);
    EXPECT_EQ(kernel_test::FirstDifference(dst, kernel_test::Filled(8, 8, Grey(1, 1))), -1);
  }
  // Only the rows and columns of the quad inside the clip change.
  CPixelBuffer dst = kernel_test::Filled(8, 8, Grey(1, 1));
  // The clip cuts the quad's first row: rows 2 to 5 become 3 to 5, while columns 2 to 5 stay, so
  // 12 pixels change.
  const CRect clip{0, 3, 8, 8};
  Quad quad(dst, src, &clip);
  quad.Upright(2, 2, 6, 6);
  QuadBlitCopy(quad.params);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Left and top edges are inclusive, right and bottom exclusive, so column 6 and row 6 stay
      // untouched.
      const bool inside = x >= 2 && x < 6 && y >= 3 && y < 6;
      EXPECT_EQ(dst.Row(y)[x], inside ? Grey(255, 200) : Grey(1, 1)) << x << "," << y;
    }
  }
}

// Texture corners past the source (a walk that would step beyond its last texel) read the edge texels instead.
TEST(QuadKernelsTest, TexelsAreHeldInsideTheSource) {
  CPixelBuffer src;
  src.Create(2, 2);
  // The texels are 10, 20, 30 and 40 in row order, so the value of a drawn pixel tells which texel
  // it came from.
  for (int i = 0; i < 4; ++i) {
    src.GetPixels()[i] = Grey(255, 10 * (i + 1));
  }
  for (const KernelImplementation impl : kernel_test::AllImplementations()) {
    ImplementationScope scope(impl);
    for (const char* name : {"QuadBlitCopy", "QuadBlitBilinear"}) {
      CPixelBuffer dst = kernel_test::Filled(4, 4, Grey(1, 1));
      Quad quad(dst, src, nullptr);
      quad.Upright(0, 0, 4, 4);
      // The texture runs from -4 to 8 texels across 4 pixels, 3 texels a pixel. The first pixel
      // therefore samples between -4 and -1 and the last between 5 and 8, both well outside a 2×2
      // source.
      quad.q[0] = {-0x40000, -0x40000};
      quad.q[1] = {0x80000, -0x40000};
      quad.q[2] = {0x80000, 0x80000};
      quad.q[3] = {-0x40000, 0x80000};
      RunQuadMember(name, kMmx, quad.params, 255);
      // The corners take the corner texels of the source.
      EXPECT_EQ(dst.Row(0)[0] & 0xFFu, 10u) << name;
      EXPECT_EQ(dst.Row(3)[3] & 0xFFu, 40u) << name;
    }
  }
}

// The MMX paths of QuadBlitAdd and QuadBlitSub address texels like their plain paths, so a source 8192 pixels
// wide or wider draws the same texels on both.
TEST(QuadKernelsTest, WideSourcesDrawTheSameTexelsOnEveryPath) {
  CPixelBuffer src;
  src.Create(8200, 2);
  // Values stay below 100 and the destination is 100, so neither 100 + texel nor 100 - texel
  // reaches a limit, and a different texel value always shows in the result.
  for (std::size_t i = 0; i < src.GetPixelCount(); ++i) {
    src.GetPixels()[i] = Grey(0, static_cast<int>(i % 100));
  }
  for (const char* name : {"QuadBlitAdd", "QuadBlitSub"}) {
    std::uint32_t got[2] = {};
    for (const KernelPath path : {kPlain, kMmx}) {
      CPixelBuffer dst = kernel_test::Filled(4, 4, Grey(0, 100));
      Quad quad(dst, src, nullptr);
      quad.Upright(0, 0, 4, 4);
      // The centre of column 8195 in row 1. A column wrapped at 8192 would be column 3, whose
      // texel is 3 instead of 95.
      quad.SameTexture(8195 * 65536 + 0x8000, 1 * 65536 + 0x8000);
      RunQuadMember(name, path, quad.params, 255);
      // Only the colours are compared, because the paths may treat alpha differently.
      got[path == kPlain ? 0 : 1] = dst.GetPixels()[5] & 0x00FFFFFFu;
    }
    // The index of row 1, column 8195 is 16395, so the texel is 95: Add must give 195 and Sub must
    // give 5.
    const int texel = (8200 + 8195) % 100;
    const int want = std::string(name) == "QuadBlitAdd" ? 100 + texel : (100 > texel ? 100 - texel : 0);
    EXPECT_EQ(Hex(got[0]), Hex(Grey(0, want) & 0x00FFFFFFu)) << name;
    EXPECT_EQ(Hex(got[1]), Hex(got[0])) << name;
  }
}

// One geometry for the differential test. clip counts only when hasClip is set, and dst is the
// starting picture, which the test copies before each draw. mirrored swaps the left and right
// texture corners.
struct QuadCase {
  std::string name;
  CPixelBuffer src;
  CPixelBuffer dst;
  bool hasClip = false;
  CRect clip;
  std::pair<double, double> corners[4];
  bool mirrored = false;
};

// Builds 25 cases, five sizes by five angles. The options are picked by the running number modulo
// 3, 4 and 5, so scale and clipping fall on different sizes and angles. The order of the random
// draws is part of the data: adding a buffer in between changes all later cases.
std::vector<QuadCase> QuadCases(std::mt19937& random) {
  std::vector<QuadCase> cases;
  const int sizes[][2] = {{1, 1}, {3, 2}, {7, 5}, {16, 9}, {33, 17}};
  int variant = 0;
  for (const auto& size : sizes) {
    for (const double angle : {0.0, 0.3, 1.2, 2.5, 4.0}) {
      QuadCase c;
      c.name = std::to_string(size[0]) + "x" + std::to_string(size[1]) + " angle " + std::to_string(angle);
      c.src = kernel_test::RandomBuffer(size[0], size[1], random);
      c.dst = kernel_test::RandomBuffer(41, 29, random);
      const double cx = 18.3;
      const double cy = 13.7;
      // The scale cycles through 1.0, 1.7 and 2.4. Case 20 is 33 pixels wide at scale 2.4, or
      // 79.2, so it overhangs both sides of the 41 pixel destination.
      const double scale = 1.0 + (variant % 3) * 0.7;
      const double hw = size[0] * scale / 2;
      const double hh = size[1] * scale / 2;
      const double co = std::cos(angle);
      const double si = std::sin(angle);
      const double xs[4] = {-hw, hw, hw, -hw};
      const double ys[4] = {-hh, -hh, hh, hh};
      // Rotates the corners about the centre and keeps their order, so p[0] still pairs with q[0]
      // at any angle. The fractional centre keeps edges off the pixel grid.
      for (int i = 0; i < 4; ++i) {
        c.corners[i] = {cx + xs[i] * co - ys[i] * si, cy + xs[i] * si + ys[i] * co};
      }
      if (variant % 4 == 1) {
        c.hasClip = true;
        c.clip = CRect{10, 5, 30, 20};
      } else if (variant % 4 == 2) {  // overhanging the destination
        // The shift moves the centre to (2.3, 1.7), so the larger quads cross the left and top
        // edges and the walk has to start at negative positions.
        for (auto& corner : c.corners) {
          corner.first -= 16;
          corner.second -= 12;
        }
      }
      // There are five angles, so this remainder is the angle's index and the mirrored cases are
      // those at 2.5.
      c.mirrored = variant % 5 == 3;
      ++variant;
      cases.push_back(std::move(c));
    }
  }
  return cases;
}

TEST(QuadKernelsTest, SimdEqualsModelForEveryMemberPathAndCase) {
  const std::vector<KernelImplementation> simd = kernel_test::SimdImplementations();
  if (simd.empty()) {
    GTEST_SKIP() << "this build runs the scalar models only";
  }
  // A fixed seed makes a failure repeat with the same buffers and tints, as long as the order of
  // draws stays the same.
  std::mt19937 random(13);
  const std::vector<QuadCase> cases = QuadCases(random);
  int runs = 0;
  int drawn = 0;
  for (const kernels::SpanKernelInfo* kernel : kernels::GetQuadKernels()) {
    std::vector<int> opacities{255};
    if (kernel->opacity == kernels::OpacityUse::kTaken) {
      opacities.assign(std::begin(kernel_test::kOpacities), std::end(kernel_test::kOpacities));
    }
    for (const KernelPath path : kernel_test::kPaths) {
      if (!kernels::HasPath(kernel->paths, path)) {
        continue;
      }
      // Counts mismatches per member and path, so one broken member can't hide reports from the
      // next.
      int failures = 0;
      for (const QuadCase& c : cases) {
        for (const int opacity : opacities) {
          // Drawn once outside the lambda, so the model and each SIMD run get the same tint.
          // Drawing it inside would compare different pictures.
          const std::uint32_t tint = static_cast<std::uint32_t>(random());
          // Builds a new Quad per run because the record is bound to one destination.
          auto run = [&](CPixelBuffer& dst) {
            Quad quad(dst, c.src, c.hasClip ? &c.clip : nullptr);
            quad.SetCorners(c.corners[0], c.corners[1], c.corners[2], c.corners[3]);
            if (c.mirrored) {
              std::swap(quad.q[0], quad.q[1]);
              std::swap(quad.q[2], quad.q[3]);
            }
            RunQuadMember(kernel->name, path, quad.params, opacity, tint);
          };
          // The model runs first on its own copy, and its scope closes before a SIMD
          // implementation is selected.
          CPixelBuffer want = kernel_test::CopyOf(c.dst);
          {
            ImplementationScope scalar(KernelImplementation::kScalar);
            run(want);
          }
          ++runs;
          // Counts runs in which the model changed at least one pixel, for the check at the end.
          drawn += kernel_test::FirstDifference(want, c.dst) >= 0 ? 1 : 0;
          for (const KernelImplementation impl : simd) {
            CPixelBuffer got = kernel_test::CopyOf(c.dst);
            ImplementationScope scope(impl);
            run(got);
            const long at = kernel_test::FirstDifference(got, want);
            // The counter rises only on a mismatch, and the first three are printed, each with its
            // first differing pixel.
            if (at >= 0 && failures++ < 3) {
              ADD_FAILURE() << kernel->name << " " << kernel_test::PathName(path) << " "
                            << GetKernelImplementationName(impl) << " " << c.name << " opacity " << opacity
                            << ": pixel " << at << " is " << Hex(got.GetPixels()[at]) << ", model "
                            << Hex(want.GetPixels()[at]);
            }
          }
        }
      }
    }
  }
  // Two implementations that draw nothing also agree, so more than three quarters of the runs must
  // have changed the destination.
  EXPECT_GT(drawn, runs * 3 / 4) << runs;
}

}  // namespace
