// The GSUB table of whatever font file the system gives for a face, read for its vertical forms: any bytes give
// fewer substitutions at worst, never a read outside the table or a long walk.
#include <cstdint>
#include <span>

#include "01-platform/freetype/GsubVerticalForms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::CGsubVerticalForms forms(std::span<const std::uint8_t>(data, size));
  // Glyphs the table itself names are the likely ones to be substituted.
  for (std::size_t at = 0; at + 1 < size && at < 256; at += 2) {
    forms.Substitute(static_cast<std::uint16_t>(data[at] << 8 | data[at + 1]));
  }
  for (const std::uint16_t glyph : {0, 1, 0xFFFF}) {
    forms.Substitute(glyph);
  }
  return 0;
}
