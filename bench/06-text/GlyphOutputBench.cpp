// Glyphs per second at the 4x level, size 24 with a rim, drawn through the desktop fonts (FreeType behind the GDI
// text object), beside FreeType's own antialiased rendering of the same characters from the same face file.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <utility>
#include <vector>

#include "01-platform/CodePage.h"
#include "01-platform/FontSystem.h"
#include "03-image/core/PixelBuffer.h"
#include "06-text/glyph/GlyphRasterizer.h"
#include "06-text/style/FontStyle.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kSize = 24;
const char* const kTextUtf8 = "吾輩は猫である。名前はまだ無い。Moonquill 2024";
const char* const kFaceFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// The characters of the text, each as its Shift-JIS text.
std::vector<std::string> Characters() {
  // The Shift-JIS bytes are cut into characters before the timed loop starts, so only the drawing
  // is measured.
  const std::string sjis = platform::Utf8ToCp932(kTextUtf8);
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < sjis.size();) {
    const auto lead = static_cast<unsigned char>(sjis[i]);
    // A lead byte in 0x81-0x9F or from 0xE0 up takes the next byte with it; 0xA0-0xDF stays
    // single, as half-width katakana lie there. 吾 is 0x8C 0xE1: without the two-byte step its
    // trail byte 0xE1 would be read as another lead. A lead byte at the very end counts as one
    // byte, so the cut stays inside the string.
    const std::size_t length = ((lead >= 0x81 && lead <= 0x9F) || lead >= 0xE0) && i + 1 < sjis.size() ? 2 : 1;
    characters.push_back(sjis.substr(i, length));
    i += length;
  }
  return characters;
}

void BM_GlyphX4WithRim(benchmark::State& state) {
  platform::SetFontSystem(&platform::GetDesktopFontSystem());
  const std::vector<std::string> characters = Characters();
  CFontStyle style;
  style.face = "G";
  style.size = kSize;
  style.color = 0xFFFFFFFFu;
  style.rim = 0xFF000000u;
  CGlyphRasterizer rasterizer(300, false);
  CPixelBuffer target;
  // The picture is 27x27 and the cell 26x26, which leaves one spare column and row at the right
  // and bottom.
  target.CreateFilled(kSize + 3, kSize + 3, 0);
  const CRect cell{0, 0, kSize + 2, kSize + 2};
  for (auto _ : state) {
    for (const std::string& character : characters) {
      // The target isn't cleared between glyphs, so each one is drawn over those before it.
      rasterizer.DrawGlyphX4(target, character, cell, style, true);
    }
    benchmark::ClobberMemory();
  }
  // An item is one glyph: the text has 16 two-byte and 14 one-byte characters, so 30 per
  // iteration.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * characters.size()));
}
BENCHMARK(BM_GlyphX4WithRim);

void BM_FreeTypeGrey(benchmark::State& state) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // FT_New_Face runs only once the library has started; a nonzero result from either call skips
  // the benchmark, for example where the font file isn't installed.
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFaceFile, 0, &face) != 0) {
    state.SkipWithError("no IPA Gothic face");
    return;
  }
  // A width of 0 means the same as the height, so 24x24 pixels.
  FT_Set_Pixel_Sizes(face, 0, kSize);
  std::vector<FT_ULong> codes;
  // This literal repeats kTextUtf8 as one code point per element, the form FT_Load_Char takes.
  // Change both together, or the two benchmarks draw different glyphs.
  for (const char32_t c : std::u32string(U"吾輩は猫である。名前はまだ無い。Moonquill 2024")) {
    codes.push_back(c);
  }
  for (auto _ : state) {
    for (FT_ULong code : codes) {
      // The bitmap belongs to the face's one glyph slot, and the next load replaces it.
      FT_Load_Char(face, code, FT_LOAD_RENDER);
      benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * codes.size()));
  // The face goes first, because closing the library also destroys the faces still open in it.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeGrey);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, {{"BM_GlyphX4WithRim", "BM_FreeTypeGrey"}});
}
