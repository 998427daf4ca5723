// Balloon outlines and bodies from any shape, size, tail, seed and parameters: every input ends in a picture or a
// fatal error (a parameter of the wrong kind), never a crash or a hang.
//
// Layout: shape id byte (1 + b % 92), width and height (16-bit, % 700), flags (bit 0 tail, bit 1 a version-100
// script, bits 2-3 the rim effect - 1, bit 4 a picture half the balloon's size), tail angle (signed 16-bit), seed
// (32-bit), then records of six bytes: parameter name (% 10 of vertex, slip, rate, depth, corner, tension, amplitude,
// Amplitude, angle, size), kind (% 6: int, percent, real, word, then real and percent as the raw bits of a float, so
// NaN and infinities too) and a signed 32-bit value (for words, % 3 of "Random", "Auto", "x"). Numbers are
// little-endian.
#include <bit>
#include <cstdint>
#include <string>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/math/CRandom.h"
#include "03-image/core/PixelBuffer.h"
#include "05-script/CScriptCommand.h"
#include "06-text/balloon/BalloonShapes.h"
#include "06-text/balloon/body/BalloonBody.h"
#include "06-text/balloon/shape/BalloonRegionBuilder.h"

namespace {

constexpr std::size_t kHeader = 12;
constexpr std::size_t kRecord = 6;
constexpr int kMaxSide = 700;
const char* const kNames[] = {"vertex",  "slip",      "rate",      "depth", "corner",
                              "tension", "amplitude", "Amplitude", "angle", "size"};
const char* const kWords[] = {"Random", "Auto", "x"};

std::uint32_t Read(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  }
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) {
    return 0;
  }
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  CBalloonShapeInput input;
  input.shape = 1 + data[0] % kBalloonShapeCount;
  input.width = static_cast<std::int32_t>(Read(data + 1, 2) % kMaxSide);
  input.height = static_cast<std::int32_t>(Read(data + 3, 2) % kMaxSide);
  input.tail = (data[5] & 1) != 0;
  input.scriptVersion = (data[5] & 2) != 0 ? 100 : 700;
  const std::int32_t rim = 1 + ((data[5] >> 2) & 3);
  input.tailAngle = static_cast<std::int16_t>(Read(data + 6, 2));
  CScriptCommand parameters(GetBalloonShapeNames()[static_cast<std::size_t>(input.shape - 1)]);
  for (std::size_t at = kHeader; at + kRecord <= size; at += kRecord) {
    const char* name = kNames[data[at] % 10];
    const auto value = static_cast<std::int32_t>(Read(data + at + 2, 4));
    switch (data[at + 1] % 6) {
      case 0:
        parameters.AddInt(name, value);
        break;
      case 1:
        parameters.AddPercent(name, static_cast<float>(value) / 16.0f);
        break;
      case 2:
        parameters.AddFloat(name, static_cast<float>(value) / 16.0f);
        break;
      case 3:
        parameters.AddString(name, kWords[static_cast<std::uint32_t>(value) % 3]);
        break;
      case 4:
        parameters.AddFloat(name, std::bit_cast<float>(value));
        break;
      default:
        parameters.AddPercent(name, std::bit_cast<float>(value));
        break;
    }
  }
  input.parameters = &parameters;
  try {
    CRandom random;
    random.Seed(Read(data + 8, 4));
    const CBalloonRegions regions = BuildBalloonRegions(input, rim, random);
    if (input.width > 0 && input.height > 0) {
      CPixelBuffer picture;
      const bool smaller = (data[5] & 16) != 0;
      picture.CreateFilled(smaller ? (input.width + 1) / 2 : input.width,
                           smaller ? (input.height + 1) / 2 : input.height, 0);
      CBalloonBodyInput body;
      body.rimEffect = rim;
      body.shape = input.shape;
      body.regions = &regions;
      DrawBalloonBody(picture, body, random);
    }
  } catch (const CException&) {
  }
  return 0;
}
