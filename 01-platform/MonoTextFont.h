#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "01-platform/FontSystem.h"

namespace platform {

// One character as a face renders it, upright and unstyled: ink bytes (0 or 1) row by row, the box placed
// relative to the pen (left) and to the top of the character cell (top), and the advance to the next pen position.
struct MonoGlyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> ink;
  int advance = 0;

  bool InkAt(int column, int row) const {
    return ink[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)] != 0;
  }
};

// The metrics of a face at one size, in pixels.
struct FaceMetrics {
  int ascent = 0;
  int descent = 0;
  int averageCharWidth = 0;
  int maxCharWidth = 0;
  bool fixedPitch = false;
  int underlinePosition = 1;  // top of the underline, below the baseline
  int underlineThickness = 1;
  int strikePosition = 1;  // top of the strike-out line, above the baseline
  int strikeThickness = 1;
};

// A face at one cell height and width.
class IGlyphFace {
 public:
  virtual ~IGlyphFace() = default;
  virtual FaceMetrics Metrics() const = 0;
  // Renders the Shift-JIS character code; verticalForm asks for the face's vertical-writing alternate where it
  // has one.
  virtual void Render(std::uint16_t code, bool verticalForm, MonoGlyph& glyph) = 0;
};

// GDI's text output over a face, the same for every backend: simulated bold (the ink widened by one pixel, the
// advances kept), italic by shear, the vertical forms of "@" faces (full-width characters turned a quarter to the
// left inside a square cell), a downward run for escapement 2700 (the whole run turned a quarter to the right, so
// that "@" faces stand full-width characters upright), underline and strike-out.
class CMonoTextFont : public IFont {
 public:
  CMonoTextFont(std::unique_ptr<IGlyphFace> face, const FontRequest& wanted, bool verticalForms);

  FontMetrics GetMetrics() const override;
  TextExtent GetTextExtent(std::string_view text) override;
  void DrawText(const DrawSurface& surface, int x, int y, std::string_view text, std::uint32_t colorRef,
                std::optional<std::uint32_t> background) override;

 private:
  // The styled glyph of a character in run coordinates (u along the run from the pen, v down from the top of the
  // cell) and the advance it takes in the run.
  void Shape(std::uint16_t code, MonoGlyph& glyph);

  std::unique_ptr<IGlyphFace> face_;
  FaceMetrics metrics_;
  bool bold_;
  bool italic_;
  bool underline_;
  bool strikeOut_;
  bool verticalForms_;
  bool downward_;
};

// Visits the Shift-JIS character codes of a text: a lead byte and the byte after it form one code; a lead byte in
// the last position stands alone.
template <typename Visit>
void ForEachSjisCode(std::string_view text, Visit visit) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const bool twoByte = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) && i + 1 < text.size();
    if (twoByte) {
      visit(static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(text[i + 1])));
      i += 2;
    } else {
      visit(static_cast<std::uint16_t>(lead));
      ++i;
    }
  }
}

}  // namespace platform
