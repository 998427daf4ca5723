#pragma once

#include <cstdint>
#include <string>

#include "02-base/math/CRandom.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/region/CRegion.h"
#include "05-script/CScriptCommand.h"
#include "06-text/balloon/BalloonShapes.h"
#include "06-text/balloon/shape/BalloonRegionBuilder.h"

// A balloon's regions built from a name, a size, a tail and a seed.
struct BalloonShapeCase {
  std::string name;
  std::int32_t width = 300;
  std::int32_t height = 180;
  bool tail = false;
  std::int32_t angle = 30;
  std::uint32_t seed = 7;
  std::int32_t version = 700;
  std::int32_t rim = 3;
  const CScriptCommand* parameters = nullptr;
};

inline CBalloonRegions BuildShape(const BalloonShapeCase& c, CRandom* random = nullptr) {
  CBalloonShapeInput input;
  input.shape = BalloonShapeFromName(c.name);
  input.parameters = c.parameters;
  input.width = c.width;
  input.height = c.height;
  input.scriptVersion = c.version;
  input.tail = c.tail;
  input.tailAngle = c.angle;
  CRandom own;
  CRandom& used = random != nullptr ? *random : own;
  used.Seed(c.seed);
  return BuildBalloonRegions(input, c.rim, used);
}

// FNV-1a over the bands: equal pixel sets give equal hashes.
inline std::uint64_t RegionHash(const CRegion& region) {
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](std::int32_t v) {
    for (int i = 0; i < 4; ++i) {
      h = (h ^ ((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF)) * 1099511628211ull;
    }
  };
  for (const CRegion::Band& band : region.GetBands()) {
    mix(band.top);
    mix(band.bottom);
    for (const CRegion::Span& span : band.spans) {
      mix(span.left);
      mix(span.right);
    }
  }
  return h;
}

inline std::int64_t PixelCount(const CRegion& region) {
  std::int64_t count = 0;
  for (const CRegion::Band& band : region.GetBands()) {
    for (const CRegion::Span& span : band.spans) {
      count += static_cast<std::int64_t>(band.bottom - band.top) * (span.right - span.left);
    }
  }
  return count;
}

// The input of the BalloonShape fuzz target (its layout is described there): a header and parameter records.
struct BalloonFuzzParameter {
  std::uint8_t name;  // index of vertex, slip, rate, depth, corner, tension, amplitude, Amplitude, angle, size
  std::uint8_t kind;  // 0 int, 1 percent, 2 real (both in sixteenths), 3 word, 4 real and 5 percent as float bits
  std::int32_t value;
};
inline std::string BalloonFuzzInput(std::int32_t shape, std::uint16_t width, std::uint16_t height, bool tail,
                                    bool legacy, std::int32_t rim, std::int16_t angle, std::uint32_t seed,
                                    std::initializer_list<BalloonFuzzParameter> parameters = {},
                                    bool halfPicture = false) {
  std::string bytes;
  const auto put = [&bytes](std::uint32_t v, int count) {
    for (int i = 0; i < count; ++i) {
      bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
  };
  put(static_cast<std::uint32_t>(shape - 1), 1);
  put(width, 2);
  put(height, 2);
  put((tail ? 1u : 0u) | (legacy ? 2u : 0u) | (static_cast<std::uint32_t>(rim - 1) << 2) | (halfPicture ? 16u : 0u), 1);
  put(static_cast<std::uint16_t>(angle), 2);
  put(seed, 4);
  for (const BalloonFuzzParameter& p : parameters) {
    put(p.name, 1);
    put(p.kind, 1);
    put(static_cast<std::uint32_t>(p.value), 4);
  }
  return bytes;
}
