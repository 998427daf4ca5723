#pragma once

#include <cstdint>

class CBalloonPaddingTable;

// What a balloon's size follows: its shape, script version and tail margin, the fixed sizes used where the auto
// flag is clear, and its own padding.
struct CBalloonSizeInput {
  std::int32_t shape = 0;
  std::int32_t scriptVersion = 100;
  std::int32_t tailMargin = 18;
  bool autoWidth = false;
  bool autoHeight = false;
  std::int32_t fixedWidth = 0;
  std::int32_t fixedHeight = 0;
  std::int32_t padLeft = 0;
  std::int32_t padRight = 0;
  std::int32_t padTop = 0;
  std::int32_t padBottom = 0;
};

// The balloon size and where the text's top left corner goes inside it.
struct CBalloonFit {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t textX = 0;
  std::int32_t textY = 0;
};

// The balloon that fits a text of tw x th: the shape's size class grows the text box (Box by a fixed margin, Round
// through the corners of the text, Star and Punch with a wider margin first), every class but None adds room for
// the tail, and the shape's padding from the table shifts the text. A fixed width or height keeps that size and
// centres the text. Sums saturate. A shape id outside 1..92 is a fatal "Internal Error".
CBalloonFit FitBalloonToText(const CBalloonSizeInput& input, std::int32_t tw, std::int32_t th,
                             const CBalloonPaddingTable& paddings);
