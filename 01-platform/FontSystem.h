#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The window system's fonts as the engine's GDI text needs them: a font made from GDI's parameters, the extent of a
// string, the text metrics and the drawing of a string in one colour onto a 32-bit picture. Glyphs are drawn without
// antialiasing (the engine supersamples and reduces the masks itself). Texts are Shift-JIS (code page 932).

// The height of a font asked for with height 0, and the largest height a font is made at (a glyph's bitmap grows
// with the square of the height).
inline constexpr int kDefaultFontHeight = 16;
inline constexpr int kMaxFontHeight = 4096;

// The parameters of a logical font (CreateFont).
struct FontRequest {
  // > 0: cell height (ascent + descent) in pixels; < 0: character (em) height; 0: 16 pixels.
  int height = 16;
  // Average character width in pixels; 0: the face's own proportions.
  int width = 0;
  // Tenths of a degree; 2700 (or -900) runs the text downwards, the tops of the characters facing right.
  int escapement = 0;
  int weight = 400;  // 600 and above draw bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  // Face name; a leading "@" asks for the vertical forms of the face (full-width characters turned to stand
  // upright in a downward run).
  std::string face;
};

// GetTextMetrics of a font, in pixels.
struct FontMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int averageCharWidth = 0;
  int maxCharWidth = 0;
  bool fixedPitch = false;
};

struct TextExtent {
  int cx = 0;  // along the text
  int cy = 0;  // across it: the cell height
};

// A 32-bit picture to draw into: pixels 0xAARRGGBB, rows top-down, pitch in pixels.
struct DrawSurface {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
};

// A COLORREF 0x00BBGGRR as the pixel a GDI text output writes into a 32-bit picture: 0x00RRGGBB.
inline std::uint32_t ColorRefToPixel(std::uint32_t colorRef) {
  return (colorRef & 0xFFu) << 16 | (colorRef & 0xFF00u) | (colorRef >> 16 & 0xFFu);
}

class IFont {
 public:
  virtual ~IFont() = default;
  virtual FontMetrics GetMetrics() const = 0;
  // GetTextExtentPoint32: the sum of the advances and the cell height; zero for an empty text.
  virtual TextExtent GetTextExtent(std::string_view text) = 0;
  // TextOut with the reference point at the top left of the text's cells (for a downward run: the top right).
  // Ink pixels become the colour (a COLORREF), the other pixels stay unless a background (COLORREF) is given,
  // which fills the text's cells first. Everything outside the surface is left out.
  virtual void DrawText(const DrawSurface& surface, int x, int y, std::string_view text, std::uint32_t colorRef,
                        std::optional<std::uint32_t> background) = 0;
};

// One face of EnumFontFamiliesEx for the Shift-JIS character set.
struct FontFaceInfo {
  std::string name;  // Shift-JIS
  bool fixedPitch = false;
};

class IFontSystem {
 public:
  virtual ~IFontSystem() = default;
  // Null when no font can be made.
  virtual std::unique_ptr<IFont> CreateFont(const FontRequest& wanted) = 0;
  // The faces that hold Japanese characters, the "@" forms included.
  virtual std::vector<FontFaceInfo> EnumerateFaces() = 0;
};

// The installed one, else the box font in a headless run, else the desktop's fonts (FreeType and fontconfig).
IFontSystem& GetFontSystem();
// Installs a font system (nullptr returns to the platform's own choice) and returns the previous one.
IFontSystem* SetFontSystem(IFontSystem* fonts);

// The two backends by name: the desktop's fonts, and the font of box glyphs that tests lay text out with.
IFontSystem& GetDesktopFontSystem();
IFontSystem& GetBoxFontSystem();

}  // namespace platform
