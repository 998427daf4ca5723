#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The five heroines of the game by index (0 to 4); names compare byte for byte in Shift-JIS. Only the first three
// have rules and a state in the play.
inline constexpr std::int32_t kHeroineCount = 5;
inline constexpr std::int32_t kRuledHeroineCount = 3;

inline bool IsRuledHeroine(std::int32_t index) { return index >= 0 && index < kRuledHeroineCount; }

// The index of a name; any other text ends the run with an internal-error box.
std::int32_t HeroineIndexFromName(const std::string& name);
// The name of index 0-4; any other index ends the run with an internal-error box.
const std::string& HeroineNameFromIndex(std::int32_t index);
// The indices of the distinct names of a comma-separated list (blanks around the names ignored), each once.
std::vector<std::int32_t> ParseHeroineList(const std::string& text);
