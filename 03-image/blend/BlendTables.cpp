/*
 * Builds the dissolve noise and soft-light power tables and turns a pixel's distance from the
 * current origin into a noise lookup. Each accessor builds its table in a function-local static on
 * the first call, so InitBlendTables only moves that cost forward.
 */
#include "03-image/blend/BlendTables.h"

#include <cmath>
#include <memory>

#include "02-base/math/CRandom.h"

namespace {

std::unique_ptr<DissolveNoiseTable> BuildNoiseTable() {
  auto table = std::make_unique<DissolveNoiseTable>();
  CRuntimeRandom generator;  // never seeded: the sequence from its initial state
  for (auto& entry : *table) {
    entry = static_cast<std::uint8_t>(generator.Next() & 0xFF);
  }
  return table;
}

std::unique_ptr<SoftLightPowerTable> BuildPowerTable() {
  auto table = std::make_unique<SoftLightPowerTable>();
  const double inverse = 1.0 / 255.0;
  for (int d = 0; d < 256; ++d) {
    for (int j = 0; j < kSoftLightColumns; ++j) {
      // Column 0 is 255 in every row, row 0 included, because pow(0, 0) is 1; the rest of row 0 is
      // 0.
      const double value = 255.0 * std::pow(d * inverse, j * inverse);
      (*table)[static_cast<std::size_t>(d)][static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(value);
    }
  }
  return table;
}

// Main thread only, like all drawing.
const std::uint32_t* g_noiseOrigin = nullptr;

}  // namespace

const DissolveNoiseTable& GetDissolveNoiseTable() {
  static const std::unique_ptr<DissolveNoiseTable> table = BuildNoiseTable();
  return *table;
}

const SoftLightPowerTable& GetSoftLightPowerTable() {
  static const std::unique_ptr<SoftLightPowerTable> table = BuildPowerTable();
  return *table;
}

void InitBlendTables() {
  (void)GetDissolveNoiseTable();
  (void)GetSoftLightPowerTable();
}

std::uint8_t DissolveNoiseAt(const std::uint32_t* pixel) {
  // The mask makes the noise repeat every 16384 pixels: pixel 16384 has byte offset 65536, which
  // masks to entry 0.
  const auto offset = reinterpret_cast<std::uintptr_t>(pixel) - reinterpret_cast<std::uintptr_t>(g_noiseOrigin);
  return GetDissolveNoiseTable()[offset & 0xFFFFu];
}

// Keeps the origin in force so that the destructor can restore it; nested scopes must therefore
// end in reverse order.
ScopedDissolveOrigin::ScopedDissolveOrigin(const std::uint32_t* origin) : previous_(g_noiseOrigin) {
  g_noiseOrigin = origin;
}

ScopedDissolveOrigin::~ScopedDissolveOrigin() { g_noiseOrigin = previous_; }
