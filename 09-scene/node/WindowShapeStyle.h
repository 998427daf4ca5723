#pragma once

#include <cstdint>
#include <string_view>

// The shape codes of window and outline styles: "None" 1, "Vivide" 2, "Fade" 3, "Noise" 4, "Round" 5, "Emboss" 6,
// "FadeShadow" 7, "VivideShadow" 8, "FadeInner" 9, "VivideInner" 10, "Flicker" 11, compared exactly; 0 for any
// other name.
std::int32_t ParseWindowShapeStyle(std::string_view name);
