/*
 * Makes fonts whose glyphs are computed from cell height and width alone, so text measures the
 * same whatever fonts are installed. CreateFont checks the request, builds a BoxGlyphFace and
 * hands it over to a CMonoTextFont, which asks it for metrics and glyphs.
 */
#include "01-platform/headless/BoxFontSystem.h"

#include <algorithm>
#include <cstdlib>

#include "01-platform/CodePage.h"
#include "01-platform/MonoTextFont.h"

namespace platform {

namespace {

constexpr std::uint16_t kFullWidthSpace = 0x8140;
constexpr std::uint16_t kLongVowelMark = 0x815B;

class BoxGlyphFace : public IGlyphFace {
 public:
  BoxGlyphFace(int cellHeight, int width) : height_(cellHeight) {
    // Height 16 with width 0 gives a half width of 8, a full width of 16, ascent (112 + 4) / 8 =
    // 14 and descent 2. The descent is the remainder, so the two always add up to the cell height.
    half_ = width > 0 ? width : cellHeight / 2;
    metrics_.ascent = (7 * cellHeight + 4) / 8;
    metrics_.descent = cellHeight - metrics_.ascent;
    metrics_.averageCharWidth = half_;
    metrics_.maxCharWidth = 2 * half_;
    metrics_.fixedPitch = true;
    metrics_.underlinePosition = metrics_.descent / 2;
    metrics_.underlineThickness = 1;
    metrics_.strikePosition = metrics_.ascent / 3;
    metrics_.strikeThickness = 1;
  }

  FaceMetrics Metrics() const override { return metrics_; }

  void Render(std::uint16_t code, bool verticalForm, MonoGlyph& glyph) override {
    glyph.advance = code > 0xFF ? 2 * half_ : half_;
    glyph.left = 1;
    glyph.top = 1;
    // One pixel is left free on each side: a 16 x 16 cell has 14 x 14 ink. The clamp keeps cells
    // under two pixels from going negative.
    glyph.width = std::max(0, glyph.advance - 2);
    glyph.rows = std::max(0, height_ - 2);
    glyph.ink.assign(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows), 0);
    // A cell too small for a frame stays blank.
    if (code == ' ' || code == kFullWidthSpace || glyph.width == 0 || glyph.rows == 0) {
      return;
    }
    const auto ink = [&glyph](int column, int row) {
      // Ink is stored row by row, one element per pixel.
      glyph.ink[static_cast<std::size_t>(row) * static_cast<std::size_t>(glyph.width) +
                static_cast<std::size_t>(column)] = 1;
    };
    if (code == kLongVowelMark) {
      // The bar runs down the middle column in the vertical form, otherwise along the middle row.
      for (int i = 0; verticalForm ? i < glyph.rows : i < glyph.width; ++i) {
        verticalForm ? ink(glyph.width / 2, i) : ink(i, glyph.rows / 2);
      }
      return;
    }
    for (int column = 0; column < glyph.width; ++column) {
      ink(column, 0);
      ink(column, glyph.rows - 1);
    }
    for (int row = 0; row < glyph.rows; ++row) {
      ink(0, row);
      ink(glyph.width - 1, row);
    }
  }

 private:
  int height_;
  int half_;
  FaceMetrics metrics_;
};

}  // namespace

std::unique_ptr<IFont> CBoxFontSystem::CreateFont(const FontRequest& wanted) {
  // The match is on the whole name, so refusing a face leaves its "@" variant available.
  if (refused_.count(wanted.face) != 0) {
    return nullptr;
  }
  // The sign is dropped: -16 and 16 give the same cell.
  const int height = wanted.height == 0 ? kDefaultFontHeight : std::abs(wanted.height);
  if (height > kMaxFontHeight || wanted.width < 0 || wanted.width > kMaxFontHeight) {
    return nullptr;
  }
  const bool verticalForms = !wanted.face.empty() && wanted.face[0] == '@';
  return std::make_unique<CMonoTextFont>(std::make_unique<BoxGlyphFace>(height, wanted.width), wanted, verticalForms);
}

std::vector<FontFaceInfo> CBoxFontSystem::EnumerateFaces() {
  const struct {
    const char* utf8;
    bool fixedPitch;
  } kFaces[] = {{"ＭＳ ゴシック", true}, {"ＭＳ 明朝", true}, {"ＭＳ Ｐゴシック", false}, {"ＭＳ Ｐ明朝", false}};
  std::vector<FontFaceInfo> faces;
  for (const auto& face : kFaces) {
    const std::string name = Utf8ToCp932(face.utf8);
    faces.push_back({name, face.fixedPitch});
    faces.push_back({"@" + name, face.fixedPitch});
  }
  return faces;
}

}  // namespace platform
