/*
 * Turns a style name into its code by table position, so reordering the names changes the codes.
 */
#include "09-scene/node/WindowShapeStyle.h"

#include <array>

std::int32_t ParseWindowShapeStyle(std::string_view name) {
  static constexpr std::array<std::string_view, 11> kNames = {"None",      "Vivide",      "Fade",       "Noise",
                                                              "Round",     "Emboss",      "FadeShadow", "VivideShadow",
                                                              "FadeInner", "VivideInner", "Flicker"};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) {
      // "Round" at index 4 gives 5; 0 stays free for unknown names.
      return static_cast<std::int32_t>(i + 1);
    }
  }
  return 0;
}
