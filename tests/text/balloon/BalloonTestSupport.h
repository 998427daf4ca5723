/*
 * Turns a compact shape case into balloon regions and reduces a region to numbers that tests can
 * compare. BuildShape copies the case into the builder's input and seeds the generator, so a case
 * is repeatable; RegionHash and PixelCount then walk the resulting bands and their spans.
 */
#pragma once

#include <cstdint>
#include <string>

#include "base/math/CRandom.h"
#include "image/core/PixelBuffer.h"
#include "image/region/CRegion.h"
#include "script/runtime/CScriptCommand.h"
#include "text/balloon/BalloonShapes.h"
#include "text/balloon/shape/BalloonRegionBuilder.h"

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
  // A caller's generator is reseeded too, so its earlier state is lost, but its state after the
  // build stays visible to the caller.
  CRandom& used = random != nullptr ? *random : own;
  used.Seed(c.seed);
  return BuildBalloonRegions(input, c.rim, used);
}

// FNV-1a over the bands: equal pixel sets give equal hashes.
inline std::uint64_t RegionHash(const CRegion& region) {
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](std::int32_t v) {
    for (int i = 0; i < 4; ++i) {
      // Bytes go in lowest first, by shifts, so the hash doesn't depend on the machine's byte
      // order.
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
      // Right and bottom are exclusive: rows 0 to 2 and columns 3 to 7 give 2 * 4 = 8.
      count += static_cast<std::int64_t>(band.bottom - band.top) * (span.right - span.left);
    }
  }
  return count;
}
