#pragma once

#include <cstdint>
#include <string_view>

// Typing effects of appearing characters: "Normal" 1, "Spit" 2, "Bang" 3, "Jump" 4, "Fade" 5, "Shutter" 6,
// "Flicker" 7, "Stretch" 8, "OffCenter" 9, "Rise" 10, "Wave" 11, "Spring" 12, "Splash" 13. Names compare exactly.

// The id of the name, or 0 when the name is none of them (for readers that report their own error).
std::int32_t FindTextEffect(std::string_view name);
// The id of the name; any other name is a fatal "Sintax Error".
std::int32_t TextEffectFromName(std::string_view name);
