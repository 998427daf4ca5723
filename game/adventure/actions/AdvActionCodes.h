#pragma once

#include <cstdint>

// Categories and type codes of the adventure layer's actions. The type codes lie above every engine code: the
// number with the high bit set, held in an int as the engine's codes are.
inline constexpr int kActionCategoryAdventureStatement = 40;
inline constexpr int kActionCategoryAdventure = 41;

constexpr int AdventureTypeCode(std::uint32_t number) { return static_cast<int>(0x80000000u | number); }

inline constexpr int kAdvActionStepBegin = AdventureTypeCode(0x03);
inline constexpr int kAdvActionStepEnd = AdventureTypeCode(0x04);
inline constexpr int kAdvActionLabelMarker = AdventureTypeCode(0x29);
