#pragma once

#include <cstdint>

// Whether a local point, taken to the pixel it falls in, lies in a w x h area under the hit mode: the rectangle for
// "Rect" and "Detail" (left and top edges in, right and bottom out), the ellipse inscribed in it for "Ellipse",
// nothing for "None".
bool HitAreaContains(std::int32_t hitMode, std::int32_t width, std::int32_t height, double x, double y);
