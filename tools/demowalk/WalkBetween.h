#pragma once

#include <array>
#include <optional>
#include <string>

class CPixelBuffer;

// A picture caught under way in a cross-fade from one picture to another: in the area (left, top, width, height),
// every colour of every pixel lies between the two pictures' colours, one step of rounding either way, and the
// picture differs from each of the two somewhere. Nothing when it is so; else the reason, naming the pictures by the
// names given.
std::optional<std::string> CheckBetween(const CPixelBuffer& picture, const CPixelBuffer& first,
                                        const std::string& firstName, const CPixelBuffer& second,
                                        const std::string& secondName, const std::array<int, 4>& area);
