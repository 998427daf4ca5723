/*
 * Fills each field of a font style from its arguments, so none of the struct's defaults remain;
 * the face is moved in from the by-value parameter.
 */
#include "06-text/style/FontStyle.h"

#include <utility>

CFontStyle MakeFontStyle(std::int32_t size, std::uint32_t color, std::uint32_t shadow, std::uint32_t rim,
                         std::string face, bool bold, bool italic, bool strike, bool under) {
  CFontStyle style;
  style.size = size;
  style.color = color;
  style.shadow = shadow;
  style.rim = rim;
  style.face = std::move(face);
  style.bold = bold;
  style.italic = italic;
  style.strike = strike;
  style.under = under;
  return style;
}
