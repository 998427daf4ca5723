/*
 * Builds the reciprocal and sine tables that the accessors hand out by reference.
 */
#include "02-base/math/MathTables.h"

#include <cmath>
#include <numbers>

namespace {

ReciprocalTable BuildReciprocalTable() {
  ReciprocalTable table{};
  table[0] = 0;
  // Starts at 1 to avoid dividing by zero. Entry 255, for example, is 257.
  for (std::uint32_t i = 1; i < kReciprocalTableSize; ++i) {
    table[i] = 65536u / i;
  }
  return table;
}

SineTable BuildSineTable() {
  SineTable table{};
  for (int i = 0; i < kSineTableSize; ++i) {
    // Entries past 4095 continue into the next turn, so entry 4096 + n repeats entry n up to
    // rounding.
    table[static_cast<std::size_t>(i)] = std::sin(static_cast<double>(i) * 2.0 * std::numbers::pi / kSineSteps);
  }
  return table;
}

}  // namespace

// Function-local statics: built on first use, safe even if a worker thread gets there first.
const ReciprocalTable& GetReciprocalTable() {
  static const ReciprocalTable table = BuildReciprocalTable();
  return table;
}

const SineTable& GetSineTable() {
  static const SineTable table = BuildSineTable();
  return table;
}

void InitReciprocalTable() { (void)GetReciprocalTable(); }
