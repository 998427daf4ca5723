#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "01-platform/FontSystem.h"
#include "02-base/startup/CGlobalInit.h"

class CPixelBuffer;
struct CFontStyle;

// One piece of Shift-JIS text and the parameters of a window-system font, measured or drawn through the platform's
// fonts. Every operation makes its own font and drops it afterwards. Lines are separated by "\n". Colours are
// COLORREF values 0x00BBGGRR, kNoColor for none.
class CGdiText {
 public:
  static constexpr std::uint32_t kNoColor = 0xFFFFFFFFu;

  // The defaults below with the face "G"; version is the caller's script version (100: the first-version rule
  // of GetExtent).
  explicit CGdiText(std::int32_t version);
  virtual ~CGdiText() = default;

  // "G", "M", "@G" and "@M" become the Gothic and Mincho faces (and their vertical forms); other names stay.
  void SetFace(const std::string& name);
  const std::string& GetFace() const { return face_; }

  struct AppliedStyle {
    bool bold = false;  // the bold actually used
    int x = 0;          // drawing origin
    int y = 0;
  };
  // Face (through the font list), height and line height (size x scale), weight, italic, underline and strike-out
  // from the style, and the text. The face "C" (or "ＭＳ コミック") draws kanji in Gothic with the style's bold and
  // everything else in bold Mincho. Vertical text takes the "@" face and escapement -900, with the origin at
  // (size x scale, 0).
  AppliedStyle ApplyStyle(const CFontStyle& style, const std::string& text, int scale, bool horizontal);

  // Draws the lines lineHeight apart: a shadow pass first when shadowColor is set (at the shadow offset), then the
  // main pass in textColor unless it is kNoColor. backColor fills the cells once, under the first pass.
  void Draw(CPixelBuffer& target, int x, int y);
  // 0 and the font's metrics; 1 when the font cannot be made.
  int GetMetrics(platform::FontMetrics& metrics);
  // The widest line and the sum of the lines' heights (an italic line height / 4 wider; a shadow adds its offset).
  // 1 for an empty text or a font that cannot be made (width and height 0), else 0.
  int GetExtent(int& width, int& height);
  // The face's average character width when it is a fixed-pitch face (1 when its font cannot be made), else 0.
  int GetFixedPitchWidth();

  std::string text;
  int quality = 3;  // always drawn without antialiasing here
  std::uint32_t textColor = 0xFFFFFF;
  std::uint32_t shadowColor = kNoColor;
  std::uint32_t backColor = kNoColor;
  int height = 16;
  int lineHeight = 20;
  int weight = 300;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  int escapement = 0;
  int shadowDx = 1;
  int shadowDy = 1;

 private:
  // The font of the parameters; the first-version rule makes it twice as high with the face's own width.
  std::unique_ptr<platform::IFont> CreateFont(bool firstVersionRule);
  std::unique_ptr<platform::IFont> MakeFont(int fontHeight, int width) const;
  void DrawLines(platform::IFont& font, CPixelBuffer& target, int x, int y, std::uint32_t colour,
                 std::uint32_t background);

  std::int32_t version_;
  std::string face_;
};

// The faces of the Shift-JIS character set, gathered once per run at the first fixed-pitch test.
void EnumerateFonts();
// Forgets the gathered faces (tests that change the font system).
void ForgetEnumeratedFonts();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kFontFaceMapGlobal;
