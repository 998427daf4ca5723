// The 79 named transitions on a 64 x 48 picture: the plain draw at 0, nothing at 1 for the wipes, and the frames
// in between by their checksums (reviewed on the sheet that MQ_TRANSITION_SHEET=<file.png> writes); the drawing
// contract of the shared operations, the table and the helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "02-base/math/CRandom.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/codecs/PngCodec.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/DrawImage.h"
#include "03-image/draw/FillRectTransformed.h"
#include "03-image/draw/PixelPrimitives.h"
#include "10-action/ImageNodeActionTest.h"
#include "10-action/transition/TransitionTable.h"

namespace {

using actiontest::SamePixels;

// The stored checksums depend on these sizes, on the seed and on the background colour; changing
// one of them makes the table below out of date.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr std::int32_t kSeed = 1234;
constexpr std::uint32_t kTransitionFunctionsBackground = 0xFF102030u;
// The frame leaves room around the picture for the transitions that draw beyond it.
constexpr int kFrameWidth = 128;
constexpr int kFrameHeight = 112;
// The same margin applies on all four sides: 64 + 2 x 32 = 128 columns and 48 + 2 x 32 = 112 rows.
constexpr double kOffset = 32.0;

// Computes the common CRC-32 bit by bit over the visible pixels. Going row by row and by width
// keeps bytes beyond the end of a row out of the sum.
std::uint32_t Crc32(const CPixelBuffer& buffer) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (int y = 0; y < buffer.GetHeight(); ++y) {
    for (int x = 0; x < buffer.GetWidth(); ++x) {
      const std::uint32_t pixel = buffer.Row(y)[x];
      for (int b = 0; b < 4; ++b) {
        // Bytes are taken from the low end of the pixel value by shifting, so the result does not
        // depend on the byte order of the machine.
        crc ^= (pixel >> (8 * b)) & 0xFFu;
        for (int k = 0; k < 8; ++k) {
          // The subtraction makes a mask of all ones when the lowest bit is set and zero
          // otherwise, so the polynomial is applied without a branch.
          crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
      }
    }
  }
  return ~crc;
}

// An opaque picture with a gradient and some noise, so that displaced pieces show.
const CPixelBuffer& Picture() {
  // Built on the first call and shared by all later ones, so its address stays valid for requests
  // that point to it.
  static const CPixelBuffer picture = [] {
    CPixelBuffer p;
    p.Create(kWidth, kHeight);
    CRandom random;
    // The seed is fixed because the noise enters the stored checksums.
    random.Seed(77);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const auto noise = static_cast<std::uint32_t>(random.Next() & 0x3F);
        // No channel may overflow into the next one. Red reaches 63 x 4 = 252 and green 47 x 5 =
        // 235. Blue is noise up to 63, plus 192 on every second 8 x 8 square, so at most 255.
        p.Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 4) << 16 | static_cast<std::uint32_t>(y * 5) << 8 |
                      (noise + ((x / 8 + y / 8) % 2) * 0xC0u);
      }
    }
    p.SetHasAlpha(false);
    return p;
  }();
  return picture;
}

CPixelBuffer PlainFrame() {
  CPixelBuffer frame;
  frame.CreateFilled(kFrameWidth, kFrameHeight, kTransitionFunctionsBackground);
  return frame;
}

CTransform2D At(double x, double y) {
  CTransform2D t;
  t.m20 = x;
  t.m21 = y;
  return t;
}

// One draw of the picture through a transition into a fresh frame.
CPixelBuffer Draw(TransitionFunc function, double x, const CRect* clip = nullptr, const CPixelBuffer* picture = nullptr,
                  const CRect* source = nullptr) {
  // The request holds plain pointers to the frame, the clip and the picture, all of which outlive
  // the call below. A new context with the fixed seed for each draw makes random transitions
  // repeat and keeps one draw from influencing the next.
  CPixelBuffer frame = PlainFrame();
  const CRect whole{0, 0, kFrameWidth, kFrameHeight};
  CTransitionRequest request;
  request.destination = &frame;
  // A null picture stands for the standard one, so this helper cannot make a fill; the tests of
  // fills build their own request.
  request.picture = picture != nullptr ? picture : &Picture();
  request.sourceRect = source;
  request.clip = clip != nullptr ? clip : &whole;
  request.transform = At(kOffset, kOffset);
  request.progress = x;
  CTransitionContext context;
  context.seed = kSeed;
  function(context, request);
  return frame;
}

CPixelBuffer PlainDraw() {
  CPixelBuffer frame = PlainFrame();
  const CRect whole{0, 0, kFrameWidth, kFrameHeight};
  // Uses the same offset and frame as Draw, so that a transition at 0 can be compared with it
  // pixel by pixel.
  DrawImage(frame, Picture(), At(kOffset, kOffset), nullptr, 1, false, false, false, 0, 1, 1, &whole, nullptr);
  return frame;
}

// The order must match the four checksums in each row of the table below. The value 0xEA099DB1,
// which ends the rows of the wipes, is the checksum of a frame on which nothing was drawn.
constexpr double kSteps[] = {0.25, 0.5, 0.75, 1.0};

// Checksums of the frames at 0.25, 0.5, 0.75 and 1.
const std::map<std::string, std::vector<std::uint32_t>> kExpected = {
    {"TurnH", {0xEA099DB1u, 0xD512C380u, 0xEA099DB1u, 0x15D07DE9u}},
    {"TurnV", {0xEA099DB1u, 0xCC0843D0u, 0xEA099DB1u, 0x15D07DE9u}},
    {"FatH", {0xF231DD3Au, 0x8C3CDB12u, 0x5D605F0Au, 0x0F19D158u}},
    {"FatV", {0x3644CDD9u, 0x74D0CA77u, 0x7E77F117u, 0x6C69F352u}},
    {"SlimH", {0x6C28576Bu, 0xD1F6E7EBu, 0xFC2449D4u, 0x511F60BCu}},
    {"SlimV", {0x7AE23CD9u, 0xD000F3A7u, 0x1A047935u, 0x993A352Eu}},
    {"ShakeHLine", {0x08B1EC41u, 0xBD7653E0u, 0x1ECFA274u, 0x7F2FDFB3u}},
    {"ShakeVLine", {0xD815C490u, 0xFF10D745u, 0x094F87D6u, 0xA0383623u}},
    {"ShakeRect", {0x3487913Bu, 0x3524FD50u, 0x513EC27Fu, 0xBE861E34u}},
    {"ScratchUp", {0x15D07DE9u, 0xE86998B6u, 0xF3610902u, 0xEA099DB1u}},
    {"ScratchDown", {0x15D07DE9u, 0x03BFAE40u, 0xA6862857u, 0xEA099DB1u}},
    {"ScratchLeft", {0x15D07DE9u, 0xA0622738u, 0x8EB9CF32u, 0xEA099DB1u}},
    {"ScratchRight", {0x15D07DE9u, 0x4F347436u, 0x198CB3B0u, 0xEA099DB1u}},
    {"TensileRight", {0xA8FE593Cu, 0xF88C7DCCu, 0x717FF0FAu, 0xEA099DB1u}},
    {"TensileLeft", {0x7A714EF9u, 0xE921CD30u, 0x6C5AEEADu, 0xEA099DB1u}},
    {"TensileDown", {0x79ADC271u, 0x51AA48B3u, 0x1663F5D7u, 0xEA099DB1u}},
    {"TensileUp", {0x4EF6948Du, 0xEFEA0168u, 0xCDBCE00Fu, 0xEA099DB1u}},
    {"Wave", {0xD4C1C16Fu, 0xE240DD8Au, 0xEA099DB1u, 0xEA099DB1u}},
    {"WaveSmall", {0xDB6FC208u, 0x6A3DA0A4u, 0x08AA3EA4u, 0x41AA5588u}},
    {"Mosaic", {0x6D9DFBFCu, 0x4842A8F7u, 0x216EECF5u, 0xB3DED233u}},
    {"LinearUp", {0xF56CCE98u, 0xEB7073ABu, 0x1668CA2Cu, 0xEA099DB1u}},
    {"LinearDown", {0xE9B12A74u, 0x14A993F3u, 0x0AB52EC0u, 0xEA099DB1u}},
    {"LinearLeft", {0xA24AC188u, 0x9DC79ED3u, 0x19347189u, 0xEA099DB1u}},
    {"LinearRight", {0xE6ED91D1u, 0x621E7E8Bu, 0x5D9321D0u, 0xEA099DB1u}},
    {"LinearTopLeft", {0xC02757FBu, 0xE5E060BCu, 0x4E26B880u, 0xEA099DB1u}},
    {"LinearTopRight", {0x761BF711u, 0xFAF2B002u, 0xD89B7B1Bu, 0xEA099DB1u}},
    {"LinearBottomLeft", {0x60601545u, 0xC68AF078u, 0x28620429u, 0xEA099DB1u}},
    {"LinearBottomRight", {0x91AA320Au, 0x6CC51738u, 0xF13DD40Du, 0xEA099DB1u}},
    {"RectCenter", {0x7CAC56AFu, 0x08561396u, 0xD83DE675u, 0xEA099DB1u}},
    {"RectTopLeft", {0xA24AC188u, 0x3E29C8CDu, 0xCB92C532u, 0xEA099DB1u}},
    {"RectTopRight", {0xE6ED91D1u, 0xBBCEF1DFu, 0x47D5D25Du, 0xEA099DB1u}},
    {"RectBottomLeft", {0xA24AC188u, 0x447D814Bu, 0x0F1A9644u, 0xEA099DB1u}},
    {"RectBottomRight", {0xE6ED91D1u, 0x0FD46072u, 0xCB9C4160u, 0xEA099DB1u}},
    {"BoxCenter", {0xD2A0B1F8u, 0x8386869Au, 0x755D16F8u, 0xEA099DB1u}},
    {"BoxTopLeft", {0x7209C70Cu, 0x15293BB3u, 0xC398C689u, 0xEA099DB1u}},
    {"BoxTopRight", {0xCC244B9Bu, 0xD3257E74u, 0x08B15DE1u, 0xEA099DB1u}},
    {"BoxBottomLeft", {0xC0E8E332u, 0xA055F94Eu, 0xC398C689u, 0xEA099DB1u}},
    {"BoxBottomRight", {0x517D62C3u, 0xB4F35302u, 0x08B15DE1u, 0xEA099DB1u}},
    {"CircleTop", {0x146F5067u, 0x105CAACCu, 0xAA2E3862u, 0xEA099DB1u}},
    {"CircleBottom", {0xEE5D9C2Cu, 0x543D508Cu, 0xC541E9FEu, 0xEA099DB1u}},
    {"CircleLeft", {0x538909A3u, 0x44E261A0u, 0x82B19921u, 0xEA099DB1u}},
    {"CircleRight", {0x1AF4E731u, 0xB6C07D3Bu, 0x99FB086Au, 0xEA099DB1u}},
    {"CircleCenter", {0x2A2C4D0Eu, 0x5DA628C8u, 0x969B1430u, 0xEA099DB1u}},
    {"HoleTop", {0x55F7D83Au, 0xEF854A94u, 0xEBB6B03Fu, 0xEA099DB1u}},
    {"HoleBottom", {0x3A9809A6u, 0xABE4B0D4u, 0x11847C74u, 0xEA099DB1u}},
    {"HoleLeft", {0x7D687979u, 0xBB3B81F8u, 0xAC50E9FBu, 0xEA099DB1u}},
    {"HoleRight", {0x6622E832u, 0x49199D63u, 0xE52D0769u, 0xEA099DB1u}},
    {"HoleCenter", {0x6942F468u, 0xA27FC890u, 0xD5F5AD56u, 0xEA099DB1u}},
    {"FanCenter", {0xA0BB721Cu, 0x9DC79ED3u, 0x5E1B7C5Eu, 0xEA099DB1u}},
    {"FanCenterDouble", {0x6DF78386u, 0x63679091u, 0xDBFC14CFu, 0xEA099DB1u}},
    {"FanLeft", {0x6C127329u, 0x14A993F3u, 0xA5231373u, 0xEA099DB1u}},
    {"FanRight", {0x6B487243u, 0xEB7073ABu, 0xB151AD21u, 0xEA099DB1u}},
    {"FanTop", {0x0DD66DDFu, 0x9DC79ED3u, 0xC553EFD6u, 0xEA099DB1u}},
    {"FanBottom", {0xECD2270Fu, 0x621E7E8Bu, 0x03ABA1E1u, 0xEA099DB1u}},
    {"TerecoH", {0x69AA7BE3u, 0xA486C4C1u, 0xD2D4CBE2u, 0xEA099DB1u}},
    {"TerecoV", {0x16EF42EEu, 0xB0A23FB6u, 0xF5EB465Au, 0xEA099DB1u}},
    {"TerecoHDouble", {0x08921A71u, 0x2C9127FBu, 0xEECCBE45u, 0xEA099DB1u}},
    {"TerecoVDouble", {0x695CA6B2u, 0x4E0231F4u, 0x73C9A4F7u, 0xEA099DB1u}},
    {"BlindLeft", {0xE75BB7C3u, 0x17FFACAFu, 0x03B4308Bu, 0xEA099DB1u}},
    {"BlindRight", {0x79B0DBD4u, 0xA0560891u, 0xBB10C5DDu, 0xEA099DB1u}},
    {"BlindUp", {0x1E5ABA16u, 0xCC577B0Bu, 0xC0CC0F3Eu, 0xEA099DB1u}},
    {"BlindDown", {0x681339B4u, 0xCBB89371u, 0x0FE048EFu, 0xEA099DB1u}},
    {"BlindSlant", {0x8B4F2690u, 0x715B6C5Eu, 0x40834F76u, 0xEA099DB1u}},
    {"CurtainLeft", {0xD6432CDAu, 0x27D53675u, 0x19B28111u, 0xEA099DB1u}},
    {"CurtainRight", {0x3B72E53Fu, 0x97E7863Fu, 0x349BD080u, 0xEA099DB1u}},
    {"CurtainUp", {0x8A78756Au, 0xC5622E74u, 0xE2741F93u, 0xEA099DB1u}},
    {"CurtainDown", {0xA8D8662Du, 0x2EAB24D2u, 0xC102D160u, 0xEA099DB1u}},
    {"DitherRegular", {0x316FD0E7u, 0xA46FF8F2u, 0xC6D87551u, 0xEA099DB1u}},
    {"DitherRandom", {0x72096262u, 0x9F9993C7u, 0x2C0B49E9u, 0xEA099DB1u}},
    {"ShaveAll", {0x5D369D63u, 0x3D4698DDu, 0x521CE2BEu, 0xEA099DB1u}},
    {"ShaveUp", {0xC712A3F4u, 0x27E5DCBBu, 0x8998930Bu, 0xEA099DB1u}},
    {"ShaveDown", {0xDCC95B69u, 0x2927DD44u, 0x7ED95583u, 0xEA099DB1u}},
    {"ShaveLeft", {0xB3D10B9Du, 0x1C87F029u, 0x1364BA75u, 0xEA099DB1u}},
    {"ShaveRight", {0xBF43ECE2u, 0x40810950u, 0x3E343648u, 0xEA099DB1u}},
    {"ShaveCircle", {0xF77179D6u, 0xA6469FA2u, 0x66892AEBu, 0xEA099DB1u}},
    {"ShaveHole", {0x4FE2D1D7u, 0x599F7FFAu, 0x477A9F64u, 0xEA099DB1u}},
    {"TileLeftTop", {0xED477625u, 0x69403BBEu, 0xFFDFAB4Cu, 0xEA099DB1u}},
    {"SlashH", {0x9B0B1F17u, 0xDB234755u, 0x4154A9E1u, 0xEA099DB1u}},
    {"SlashV", {0x49B08E78u, 0x2A8F4A57u, 0xC3DAEE2Fu, 0xEA099DB1u}},
};

// With MQ_TRANSITION_SHEET=<prefix> set, every transition's frames at 0, 0.25, 0.5, 0.75 and 1 side by side, one
// transition per row and ten rows per sheet <prefix>-<n>.png, for review.
void WriteSheetsIfAsked() {
  const char* prefix = std::getenv("MQ_TRANSITION_SHEET");
  if (prefix == nullptr) {
    // Without the variable no file is written, so a normal run leaves nothing on disk.
    return;
  }
  constexpr int kRowsPerSheet = 10;
  const auto transitions = GetTransitions();
  // With 79 transitions this makes eight sheets, numbered 0 to 7. The last one holds nine rows,
  // and its tenth stays black.
  for (std::size_t first = 0; first < transitions.size(); first += kRowsPerSheet) {
    CPixelBuffer sheet;
    sheet.CreateFilled(kFrameWidth * 5, kFrameHeight * kRowsPerSheet, 0xFF000000u);
    for (std::size_t row = 0; row < kRowsPerSheet && first + row < transitions.size(); ++row) {
      int column = 0;
      for (double x : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const CPixelBuffer frame = Draw(transitions[first + row].function, x);
        for (int y = 0; y < kFrameHeight; ++y) {
          for (int i = 0; i < kFrameWidth; ++i) {
            // Each frame is copied into its own cell. Row 2 at progress 0.5, for example, starts
            // at x = 2 x 128 = 256 and y = 2 x 112 = 224.
            sheet.Row(static_cast<int>(row) * kFrameHeight + y)[column * kFrameWidth + i] = frame.Row(y)[i];
          }
        }
        ++column;
      }
    }
    sheet.SetHasAlpha(false);
    std::vector<std::uint8_t> bytes;
    // A failed assertion leaves this function alone: the calling test goes on with its checks, but
    // it is already marked as failed.
    ASSERT_EQ(EncodePng(sheet, bytes), kPngWriteOk);
    const std::string path = std::string(prefix) + "-" + std::to_string(first / kRowsPerSheet) + ".png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

TEST(TransitionFunctionsTest, EveryTransitionDrawsThePlainPictureAtZeroAndItsReviewedFrames) {
  WriteSheetsIfAsked();
  const CPixelBuffer plain = PlainDraw();
  const CPixelBuffer untouched = PlainFrame();
  std::string table;
  for (const CTransitionEntry& entry : GetTransitions()) {
    // All transitions share this rule: at 0 they must not alter a single pixel of the plain draw.
    EXPECT_TRUE(SamePixels(Draw(entry.function, 0.0), plain)) << entry.name;
    std::vector<std::uint32_t> crcs;
    for (double x : kSteps) {
      crcs.push_back(Crc32(Draw(entry.function, x)));
    }
    // Transitions that leave something visible at 1 are marked in the table and skipped here;
    // their last frame is covered by its checksum.
    if (!entry.drawsAtEnd) {
      EXPECT_TRUE(SamePixels(Draw(entry.function, 1.0), untouched)) << entry.name;
    }
    char line[160];
    // The line has the form of a row in the expected table, so the output of a failed run can be
    // compared with the table or take its place after the frames have been looked at.
    std::snprintf(line, sizeof line, "    {\"%s\", {0x%08Xu, 0x%08Xu, 0x%08Xu, 0x%08Xu}},\n",
                  std::string(entry.name).c_str(), crcs[0], crcs[1], crcs[2], crcs[3]);
    table += line;
    const auto expected = kExpected.find(std::string(entry.name));
    // A transition without a row in the table fails too, so a new one cannot pass unnoticed.
    EXPECT_TRUE(expected != kExpected.end() && expected->second == crcs) << line;
  }
  // Prints the rows of all transitions, also of those that matched, since one failure anywhere in
  // the test is enough to get here.
  if (HasFailure()) {
    std::printf("%s", table.c_str());
  }
}

TEST(TransitionFunctionsTest, ProgressOutsideTheRangeAndInvisibleDrawsDrawNothing) {
  const CPixelBuffer untouched = PlainFrame();
  // NaN is neither below 0 nor above 1, so a range check that only looks for values outside the
  // bounds would let it through.
  for (double x : {-0.01, 1.01, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_TRUE(SamePixels(Draw(transitions::TurnH, x), untouched)) << x;
  }
  CPixelBuffer frame = PlainFrame();
  const CRect whole{0, 0, kFrameWidth, kFrameHeight};
  CTransitionRequest request;
  request.destination = &frame;
  request.picture = &Picture();
  request.clip = &whole;
  request.transform = At(0, 0);
  // The alpha is 0.001 x 255 = 0.255, which becomes 0. The progress of 0 would otherwise give the
  // full picture.
  request.transform.opacity = 0.001;  // rounds to alpha 0
  request.progress = 0.0;
  CTransitionContext context;
  transitions::Mosaic(context, request);
  EXPECT_TRUE(SamePixels(frame, untouched));
  // A source rectangle far beyond any picture draws nothing rather than walking its rows for long.
  const CRect huge{0, 0, 32767, 32767};
  request.sourceRect = &huge;
  // The opacity goes back to 1 so that an empty frame is now due to the source rectangle and not
  // to the alpha.
  request.transform.opacity = 1.0;
  request.progress = 0.5;
  transitions::ShaveAll(context, request);
  EXPECT_TRUE(SamePixels(frame, untouched));
  // Both sources of a size have to be cleared; with a rectangle left in place the tint below would
  // be a valid fill.
  request.sourceRect = nullptr;
  // Neither a picture nor a source rectangle: nothing to size the drawn area by.
  request.picture = nullptr;
  request.transform.opacity = 1.0;
  // An opaque tint makes sure that anything drawn by mistake would show.
  request.tintColor = 0xFFFFFFFFu;
  transitions::LinearUp(context, request);
  EXPECT_TRUE(SamePixels(frame, untouched));
}

TEST(TransitionFunctionsTest, RandomPatternsDependOnTheProgressNotOnTheClip) {
  // A clip that hides part of the blocks leaves the visible ones where they are without it.
  const CRect clip{40, 30, 70, 60};
  for (TransitionFunc function : {transitions::ShakeRect, transitions::ShaveAll, transitions::ShaveCircle}) {
    const CPixelBuffer full = Draw(function, 0.5);
    const CPixelBuffer clipped = Draw(function, 0.5, &clip);
    for (int y = clip.top; y < clip.bottom; ++y) {
      for (int x = clip.left; x < clip.right; ++x) {
        // Stops at the first difference; the clip holds 30 x 30 = 900 pixels, each of which could
        // otherwise report its own failure.
        ASSERT_EQ(full.Row(y)[x], clipped.Row(y)[x]) << x << "," << y;
      }
    }
  }
  // A change below 1/1000 keeps the pattern; the next thousandth changes it.
  EXPECT_TRUE(SamePixels(Draw(transitions::DitherRandom, 0.5), Draw(transitions::DitherRandom, 0.5004)));
  EXPECT_FALSE(SamePixels(Draw(transitions::DitherRandom, 0.5), Draw(transitions::DitherRandom, 0.501)));
}

TEST(TransitionFunctionsTest, EdgeShapes) {
  const CPixelBuffer plain = PlainDraw();
  const CPixelBuffer untouched = PlainFrame();
  // FanTop: the whole picture below a thousandth of the turn, nothing from 0.9995 on.
  EXPECT_TRUE(SamePixels(Draw(transitions::FanTop, 0.0004), plain));
  EXPECT_TRUE(SamePixels(Draw(transitions::FanTop, 0.9995), untouched));
  // SlimH at 1: the top row at full width, the middle row gone.
  const CPixelBuffer slim = Draw(transitions::SlimH, 1.0);
  const int top = static_cast<int>(kOffset);
  for (int x = 0; x < kWidth; ++x) {
    EXPECT_EQ(slim.Row(top)[top + x], Picture().Row(0)[x]);
    // The middle row of the picture is 24, which is row 56 of the frame.
    EXPECT_EQ(slim.Row(top + kHeight / 2)[top + x], kTransitionFunctionsBackground);
  }
  // BoxCenter on an odd width leaves its last column undrawn beside the hole (b = trunc(39 x 0.1) = 3: rows
  // 21 to 26); the bands above and below run the full width.
  const CRect odd{0, 0, kWidth - 1, kHeight};
  const CPixelBuffer box = Draw(transitions::BoxCenter, 0.1, nullptr, nullptr, &odd);
  for (int y = 0; y < kHeight; ++y) {
    // The hole reaches 3 rows up and down from the middle at 24: 24 - 3 = 21 is the first row and
    // 24 + 3 = 27 the first one after it.
    const bool beside = y >= 21 && y < 27;
    EXPECT_EQ(box.Row(top + y)[top + kWidth - 2],
              beside ? kTransitionFunctionsBackground : Picture().Row(y)[kWidth - 2])
        << y;
  }
}

TEST(TransitionFunctionsTest, PixelTransitionsCopyPixelsStraightUnderATranslationAndThroughTheDrawerOtherwise) {
  // DitherRegular at a tiny progress keeps every pixel whose threshold is above 0: the same pixels as the plain draw
  // but for those of threshold 0, which show the background.
  const CPixelBuffer dither = Draw(transitions::DitherRegular, 0.001);
  const CPixelBuffer plain = PlainDraw();
  const int top = static_cast<int>(kOffset);
  for (int j = 0; j < kHeight; ++j) {
    for (int i = 0; i < kWidth; ++i) {
      // A pixel stays when its threshold is above the bound that goes with the progress. That
      // bound is 0 at 0.001 and 128 at 0.5, so here just the pixels with threshold 0 disappear.
      const bool kept = transitions::DitherThreshold(i, j) > 0;
      EXPECT_EQ(dither.Row(top + j)[top + i], kept ? plain.Row(top + j)[top + i] : kTransitionFunctionsBackground)
          << i << "," << j;
    }
  }
  // A scaled node reaches the same pixels through pieces.
  CPixelBuffer frame = PlainFrame();
  const CRect whole{0, 0, kFrameWidth, kFrameHeight};
  CTransitionRequest request;
  request.destination = &frame;
  request.picture = &Picture();
  request.clip = &whole;
  request.transform = At(kOffset, kOffset);
  // The factor differs from 1 by so little that across 64 columns the shift stays far below a
  // pixel. The pixels remain the same, but the transform no longer counts as a plain translation.
  request.transform.m00 = 1.0 + 0x1p-40;
  // The flag is set by hand along with m00; left at true, the draw would take the direct copy and
  // the other path would go untested.
  request.transform.translationOnly = false;
  request.progress = 0.001;
  CTransitionContext context;
  transitions::DitherRegular(context, request);
  // Pixel 0, 0 has threshold 0 and is dropped, while its right neighbour has threshold 128 and is
  // kept.
  EXPECT_EQ(frame.Row(top)[top], kTransitionFunctionsBackground);
  EXPECT_EQ(frame.Row(top)[top + 1], plain.Row(top)[top + 1]);
}

TEST(TransitionFunctionsTest, FillsFollowTheSamePieces) {
  // Without a picture the tint colour fills the pieces; at 0 the whole source rectangle.
  const CRect area{0, 0, 20, 10};
  const CRect whole{0, 0, kFrameWidth, kFrameHeight};
  for (double x : {0.0, 0.5}) {
    CPixelBuffer frame = PlainFrame();
    CTransitionRequest request;
    request.destination = &frame;
    request.sourceRect = &area;
    request.clip = &whole;
    request.tintColor = 0xFFFF0000u;
    request.transform = At(10, 10);
    request.progress = x;
    CTransitionContext context;
    transitions::LinearLeft(context, request);
    // At 0.5 half of the 20 columns are left, so the fill ends at 10 + 10 = 20 instead of 30.
    const int right = x == 0.0 ? 30 : 20;
    // Starts five columns before the fill and ends five after it, so spilling over either edge
    // would show.
    for (int i = 5; i < 35; ++i) {
      EXPECT_EQ(frame.Row(15)[i], i >= 10 && i < right ? 0xFFFF0000u : kTransitionFunctionsBackground) << x << " " << i;
    }
    // The single pixels blend the fill colour.
    frame = PlainFrame();
    transitions::DitherRegular(context, request);
    // Frame pixel 11, 10 is pixel 1, 0 of the area, whose threshold is 128. At 0.5 the bound is
    // 128 as well, and since the threshold must be above it, the pixel keeps the background.
    EXPECT_EQ(frame.Row(10)[11],
              x == 0.0 || transitions::DitherThreshold(1, 0) > 128 ? 0xFFFF0000u : kTransitionFunctionsBackground);
  }
}

TEST(TransitionFunctionsTest, DitherThresholdsFollowTheOrderedMatrix) {
  struct Case {
    int i;
    int j;
    int threshold;
  };
  // 16 M[(j & 3) 4 + (i & 3)] + M[((i >> 2) & 3) + ((j >> 2) & 3)], M = 0 8 3 11 / 12 4 15 7 / 2 10 1 9 / 14 6 13 5.
  const Case cases[] = {{0, 0, 0}, {1, 0, 128}, {0, 1, 192},  {3, 3, 80},  {4, 0, 8},
                        {4, 4, 3}, {5, 6, 163}, {15, 15, 95}, {12, 12, 15}};
  // Worked for 5, 6: the first term uses M[2 x 4 + 1] = M[9] = 10, giving 160, and the second M[1
  // + 1] = M[2] = 3, so the threshold is 163. The second index adds its two parts without a factor
  // of 4, so it ends at 6: 15, 15 gives 16 x 5 + M[6] = 80 + 15 = 95.
  for (const Case& c : cases) {
    EXPECT_EQ(transitions::DitherThreshold(c.i, c.j), c.threshold) << c.i << "," << c.j;
  }
  // Each 4 x 4 cell holds the 16 levels of the matrix once.
  std::set<int> levels;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      // Dividing by 16 removes the second term, which is at most 15, and leaves the matrix entry
      // itself.
      levels.insert(transitions::DitherThreshold(i, j) / 16);
    }
  }
  EXPECT_EQ(levels.size(), 16u);
}

TEST(TransitionFunctionsTest, TheSineTableIsReadThroughTheStepFactor) {
  constexpr double kPi = std::numbers::pi;
  // A full turn has 4096 steps, so a radian is 4096 / (2 pi) = 651.9 steps and a quarter turn is
  // step 1024.
  EXPECT_EQ(TableSin(kPi / 2), 1.0);
  EXPECT_EQ(TableSin(-kPi / 2), -1.0);  // step -1024 wraps to 3072
  EXPECT_EQ(TableCos(0.0), 1.0);
  EXPECT_EQ(TableCos(kPi), -1.0);
  // The step is truncated: just below step 1 is step 0.
  EXPECT_EQ(TableSin(0.999 / 651.8986469044033), 0.0);
  // One radian is 651.9 steps and reads entry 651. The expected value is therefore the sine of
  // that step and not the sine of 1.
  EXPECT_DOUBLE_EQ(TableSin(1.0), std::sin(651 * 2 * kPi / 4096));
  // Four times the steps: pi / 15 is step trunc(546.13) = 546.
  EXPECT_DOUBLE_EQ(TableCosScaled(kPi / 15, 2607.5945876176133), std::sin((1024 + 546) * 2 * kPi / 4096));
  // Huge and invalid angles stay inside the table.
  EXPECT_GE(TableSin(1e300), -1.0);
  // NaN has no step either; it is read as 0.
  EXPECT_EQ(TableSin(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(TransitionFunctionsTest, TheTableNamesSeventyNineTransitionsWithTheirRedrawAndExtent) {
  const auto transitions = GetTransitions();
  ASSERT_EQ(transitions.size(), 79u);
  std::set<std::string_view> names;
  std::set<TransitionFunc> functions;
  for (const CTransitionEntry& entry : transitions) {
    names.insert(entry.name);
    functions.insert(entry.function);
    EXPECT_EQ(FindTransition(entry.name), entry.function);
  }
  // Sets drop duplicates, so 79 entries in each show that no name and no function occurs twice.
  // Looking up by function, as the redraw class and the extent do, depends on that.
  EXPECT_EQ(names.size(), 79u);
  EXPECT_EQ(functions.size(), 79u);
  // The lookup is exact in case, like the check of the name in the transform action.
  EXPECT_EQ(FindTransition("fantop"), nullptr);
  EXPECT_EQ(FindTransition(""), nullptr);
  EXPECT_EQ(FindTransition("Fade"), nullptr);

  // Lists the exceptions only: twelve transitions redraw between the ends and three as long as
  // they are on. The other 64 are expected to redraw on a change of value, which is the default in
  // the loop below.
  const std::map<TransitionRedraw, std::set<std::string_view>> classes = {
      {TransitionRedraw::kInBetween,
       {"ShaveAll", "ShaveUp", "ShaveDown", "ShaveLeft", "ShaveRight", "ShaveCircle", "ShaveHole", "DitherRandom",
        "ScratchUp", "ScratchDown", "ScratchLeft", "ScratchRight"}},
      {TransitionRedraw::kWhileOn, {"ShakeHLine", "ShakeVLine", "ShakeRect"}},
  };
  for (const CTransitionEntry& entry : transitions) {
    TransitionRedraw expected = TransitionRedraw::kOnChange;
    for (const auto& [redraw, members] : classes) {
      if (members.count(entry.name) != 0) {
        expected = redraw;
      }
    }
    EXPECT_EQ(GetTransitionRedrawClass(entry.function), expected) << entry.name;
  }
  // A null function is accepted and gets the default class, so a caller can pass on the result of
  // a failed lookup.
  EXPECT_EQ(GetTransitionRedrawClass(nullptr), TransitionRedraw::kOnChange);

  // Variants along the same axis share a function, as ScratchDown and ScratchRight show with V and
  // H. FanTop has none, so callers must be ready for null.
  EXPECT_EQ(GetTransitionExtentFunc(FindTransition("TurnH")), &ExtentTurnH);
  EXPECT_EQ(GetTransitionExtentFunc(FindTransition("ScratchDown")), &ExtentScratchV);
  EXPECT_EQ(GetTransitionExtentFunc(FindTransition("ScratchRight")), &ExtentScratchH);
  EXPECT_EQ(GetTransitionExtentFunc(FindTransition("Mosaic")), &ExtentSame);
  EXPECT_EQ(GetTransitionExtentFunc(FindTransition("WaveSmall")), &ExtentWave);
  EXPECT_EQ(GetTransitionExtentFunc(FindTransition("TensileUp")), &ExtentTensileUp);
  EXPECT_EQ(GetTransitionExtentFunc(FindTransition("FanTop")), nullptr);
  EXPECT_EQ(GetTransitionExtentFunc(nullptr), nullptr);
}

TEST(TransitionFunctionsTest, InverseMapRectRoundsOutward) {
  CTransform2D moved = At(10.5, -3.25);
  // The offset is subtracted, giving -10.5 to 9.5 across and 3.25 to 23.25 down. Lower edges round
  // down and upper edges up, so the result covers every source pixel that is touched.
  EXPECT_EQ(InverseMapRect(moved, CRect{0, 0, 20, 20}), (CRect{-11, 3, 10, 24}));
  CTransform2D doubled;
  doubled.m00 = 2.0;
  doubled.m11 = 2.0;
  doubled.m20 = 4.0;
  doubled.translationOnly = false;
  // Across, (0 - 4) / 2 = -2 and (9 - 4) / 2 = 2.5, rounded up to 3. Down, there is no offset, and
  // 9 / 2 = 4.5 becomes 5.
  EXPECT_EQ(InverseMapRect(doubled, CRect{0, 0, 9, 9}), (CRect{-2, 0, 3, 5}));
}

}  // namespace

// The batched roads of the block and pixel transitions against the piece-by-piece draws they stand for, on an odd
// picture over a destination whose every byte differs (alpha included): blend modes and draw kinds with and without
// kernel members, opacities that take the Opacity and Half members, source alpha, tints, the filter, source
// rectangles, clips and positions off the edges, and the fractional positions that stay piecewise.
TEST(TransitionFunctionsTest, BatchedRoadsDrawThePixelsOfThePiecewiseOnes) {
  // Odd sizes leave partial blocks and incomplete groups of pixels at the right and bottom edges,
  // where a batched draw needs separate handling.
  constexpr int kOddWidth = 37;
  constexpr int kOddHeight = 29;
  // No stored checksum depends on these pixels; what matters is that both roads read the same
  // ones.
  const auto noise = [](CPixelBuffer& p, std::uint32_t seed, bool alpha) {
    CRandom random;
    random.Seed(seed);
    for (int y = 0; y < p.GetHeight(); ++y) {
      for (int x = 0; x < p.GetWidth(); ++x) {
        p.Row(y)[x] = static_cast<std::uint32_t>(random.Next()) ^ (static_cast<std::uint32_t>(random.Next()) << 1);
      }
    }
    p.SetHasAlpha(alpha);
  };
  CPixelBuffer opaque;
  opaque.Create(kOddWidth, kOddHeight);
  noise(opaque, 5, false);
  CPixelBuffer withAlpha;
  withAlpha.Create(kOddWidth, kOddHeight);
  noise(withAlpha, 6, true);
  CPixelBuffer large;
  large.Create(kOddWidth + 9, kOddHeight + 7);
  noise(large, 7, false);
  const CRect inside{5, 3, 5 + kOddWidth, 3 + kOddHeight};
  // The large picture is 46 x 36, and this rectangle ends at 57 and 39, so 11 columns and 3 rows
  // of it have no pixels behind them.
  const CRect hanging{20, 10, 20 + kOddWidth, 10 + kOddHeight};
  // At 6, 5 the picture covers columns 6 to 42 and rows 5 to 33, so this clip trims all four
  // edges: 3 columns on the left, 5 on the right and one row each at top and bottom.
  const CRect partial{9, 6, 38, 33};

  struct Case {
    const char* what;
    const CPixelBuffer* picture;
    const CRect* source;
    int mode;
    int kind;
    double opacity;
    std::uint32_t tint;
    bool smooth;
    double x;
    double y;
    const CRect* clip;
  };
  // The frame is 61 x 53. At -7, -3 the first 7 columns and 3 rows are cut off; at 30, 28 the
  // picture would end at 67 and 57, so 6 columns and 4 rows are lost there. The opacity 128 / 255
  // is written as a fraction so that it gives an alpha of exactly 128.
  const Case cases[] = {
      {"normal", &opaque, nullptr, kBlendNormal, 1, 1.0, 0, false, 6, 5, nullptr},
      {"half", &opaque, nullptr, kBlendNormal, 1, 128.0 / 255.0, 0, false, 6, 5, nullptr},
      {"add at 0.7", &opaque, nullptr, kBlendAdd, 1, 0.7, 0, false, 6, 5, nullptr},
      {"multiply with alpha", &withAlpha, nullptr, kBlendMultiply, 1, 1.0, 0, false, 6, 5, nullptr},
      {"screen with alpha at 0.6", &withAlpha, nullptr, kBlendScreen, 1, 0.6, 0, false, 6, 5, nullptr},
      {"soft light (operators)", &opaque, nullptr, kBlendSoftLight, 1, 1.0, 0, false, 6, 5, nullptr},
      {"operator kind", &opaque, nullptr, kBlendNormal, 2, 0.8, 0, false, 6, 5, nullptr},
      {"layer over", &withAlpha, nullptr, kBlendNormal, 3, 0.9, 0, false, 6, 5, nullptr},
      {"layer target", &withAlpha, nullptr, kBlendNormal, 4, 1.0, 0, false, 6, 5, nullptr},
      {"tinted", &opaque, nullptr, kBlendNormal, 1, 1.0, 0x80FF4020u, false, 6, 5, nullptr},
      {"smooth", &opaque, nullptr, kBlendNormal, 1, 1.0, 0, true, 6, 5, nullptr},
      {"source inside", &large, &inside, kBlendNormal, 1, 1.0, 0, false, 6, 5, nullptr},
      {"source hanging out", &large, &hanging, kBlendNormal, 1, 1.0, 0, false, 6, 5, nullptr},
      {"clipped", &opaque, nullptr, kBlendNormal, 1, 1.0, 0, false, 6, 5, &partial},
      {"off the top left", &opaque, nullptr, kBlendNormal, 1, 1.0, 0, false, -7, -3, nullptr},
      {"off the bottom right", &opaque, nullptr, kBlendAdd, 1, 1.0, 0, false, 30, 28, nullptr},
      {"fractional", &opaque, nullptr, kBlendNormal, 1, 1.0, 0, false, 6.5, 5.25, nullptr},
  };
  const TransitionFunc functions[] = {transitions::DitherRegular, transitions::DitherRandom, transitions::ShakeRect,
                                      transitions::Mosaic};
  CPixelBuffer background;
  background.Create(61, 53);
  noise(background, 8, true);
  const CRect whole{0, 0, 61, 53};
  for (const Case& c : cases) {
    for (TransitionFunc function : functions) {
      // Values near both ends leave almost all or almost none of the pixels, so long runs as well
      // as scattered single pixels are drawn.
      for (double progress : {0.02, 0.37, 0.5, 0.93}) {
        CPixelBuffer frames[2];
        for (int piecewise = 0; piecewise < 2; ++piecewise) {
          // Blending reads the destination, so each road needs its own untouched copy of the same
          // background. A clone that fails ends the test, since comparing the frames would mean
          // nothing.
          ASSERT_EQ(CPixelBuffer::Clone(background, frames[piecewise]), 0);
          CTransitionRequest request;
          request.destination = &frames[piecewise];
          request.picture = c.picture;
          request.sourceRect = c.source;
          request.clip = c.clip != nullptr ? c.clip : &whole;
          request.blendMode = c.mode;
          request.drawMode = c.kind;
          request.blendFlag = c.smooth;
          request.tintColor = c.tint;
          request.transform = At(c.x, c.y);
          request.transform.opacity = c.opacity;
          request.progress = progress;
          CTransitionContext context;
          context.seed = kSeed;
          // This is the single difference between the two draws; the seed and the request are
          // alike, so the random patterns have to agree.
          context.piecewise = piecewise != 0;
          function(context, request);
        }
        bool same = true;
        // Both loops end at the first difference, and one message per combination names the case,
        // the progress and the transition: 17 cases, 4 transitions and 4 values make 272
        // comparisons.
        for (int y = 0; y < 53 && same; ++y) {
          for (int x = 0; x < 61 && same; ++x) {
            same = frames[0].Row(y)[x] == frames[1].Row(y)[x];
          }
        }
        EXPECT_TRUE(same) << c.what << " at " << progress << " of transition "
                          << (function == transitions::DitherRegular  ? "DitherRegular"
                              : function == transitions::DitherRandom ? "DitherRandom"
                              : function == transitions::ShakeRect    ? "ShakeRect"
                                                                      : "Mosaic");
      }
    }
  }
}
