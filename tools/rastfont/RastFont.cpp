// rastfont: makes the raster font files of "Custom" fonts from a font of the desktop, and looks into them.
//
//   rastfont build <out.fnt> [--face NAME] [--bpp 1|4] [--sizes 16,24,32] [--proportional] [--chars all|ascii|TEXT]
//                  [--box]
//   rastfont info <file.fnt>                 the header and the metrics of each size, as the game loads them
//
// The glyphs are drawn by the GDI text object at each size (4 bits per pixel: at four times the size, each 4 x 4
// block's ink counted into 16 levels). --chars all takes every character code page 932 maps, ascii the printable
// ASCII characters; any other value is the list of characters itself. --box draws the box font of headless runs
// instead of the desktop's (deterministic, for tests). Names are UTF-8 here. Pack raster fonts with packtool, which
// stores ".fnt" files plain: the game reads them as streams.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "01-platform/AtomicFileWriter.h"
#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/FontSystem.h"
#include "01-platform/MessageBox.h"
#include "01-platform/SjisUnicode.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/pack/PackWriter.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "03-image/core/PixelBuffer.h"
#include "06-text/gdi/GdiText.h"
#include "06-text/raster/RasterFont.h"
#include "06-text/raster/RasterFontWriter.h"

namespace {

// Builds a raster font from a face at chosen pixel sizes, or loads such a file and prints its
// metrics. Run hands the arguments to Build, which reads the options, selects the font system,
// picks the character codes once and has BuildSize measure and draw the whole set for each size.
// The font system is shared state, so it must be set before the first text object measures
// anything. Info instead wraps the given file in a temporary pack, points the base directory there
// and loads it through GetRasterFont. Failures reach main as exceptions and end the run with
// status 1.
struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Thrown as a ToolError message, so a wrong command line ends with status 1 like the other
// failures.
constexpr const char* kUsage =
    "usage: rastfont build <out.fnt> [--face NAME] [--bpp 1|4] [--sizes 16,24,32] [--proportional] "
    "[--chars all|ascii|TEXT] [--box] | info <file.fnt>";

// What a build uses where no option says otherwise. The face is held in CP932, as ToSjis returns
// the --face value, so both routes give the text object the same encoding.
struct BuildOptions {
  std::string face = platform::Utf8ToCp932("ＭＳ ゴシック");
  int bitsPerPixel = 1;
  std::vector<int> sizes = {16, 24, 32};
  bool proportional = false;
  std::string chars = "all";
  bool box = false;
};

// Refuses text that CP932 cannot hold instead of going on with an altered face name or character
// list.
std::string ToSjis(const std::string& utf8) {
  const std::optional<std::string> sjis = platform::Utf8ToCp932Checked(utf8);
  if (!sjis) {
    throw ToolError("text has no CP932 form: " + utf8);
  }
  return *sjis;
}

// Takes a comma-separated list and keeps its order and repeats. "16,24" gives the pieces at 0 and
// 3, then start becomes 6, past the length 5, and the loop ends.
std::vector<int> ParseSizes(const std::string& text) {
  std::vector<int> sizes;
  std::size_t start = 0;
  // The test is <= so that the empty piece after a trailing comma is still looked at and refused;
  // empty text fails the same way.
  while (start <= text.size()) {
    // Without a further comma find returns npos, which min turns into the end of the text, so the
    // last piece needs no special case.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string piece = text.substr(start, comma - start);
    std::size_t used = 0;
    int size = 0;
    try {
      size = std::stoi(piece, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // stoi stops at the first character that is no digit, so "16x" gives 16 with used 2; comparing
    // used with the piece's length refuses it. A piece that does not parse or overflows int
    // arrives here with used 0.
    if (used == 0 || used != piece.size() || size < 1 || size > 256) {
      throw ToolError("sizes must be numbers from 1 to 256: " + text);
    }
    sizes.push_back(size);
    start = comma + 1;
  }
  return sizes;
}

// The lead byte ranges of two-byte CP932 characters. The gap from 0xA0 to 0xDF holds the
// single-byte half-width katakana.
bool IsLead(unsigned byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// The bytes of a code in text order, lead byte first: 0x82A0 becomes 82 A0, while 0x41 stays the
// single byte 41.
std::string CodeText(std::uint16_t code) {
  return code > 0xFF ? std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}
                     : std::string(1, static_cast<char>(code));
}

// The character codes to store.
std::vector<std::uint16_t> ChooseCodes(const std::string& chars) {
  std::vector<std::uint16_t> codes;
  if (chars == "all" || chars == "ascii") {
    // Counting upwards leaves the codes sorted and free of repeats, as the sort and unique do for
    // a literal list below.
    for (unsigned code = 0x20; code <= 0xFCFC; ++code) {
      const bool ascii = code < 0x7F;
      const bool twoByte = code > 0xFF && IsLead(code >> 8);
      // 0xA1 to 0xDF are the half-width katakana. Codes from 0x100 up count only when their high
      // byte is a lead byte.
      if (chars == "ascii" ? ascii : (ascii || twoByte || (code >= 0xA1 && code <= 0xDF))) {
        // The trail byte is not tested above; a code without a Unicode mapping gives 0 here and is
        // left out.
        if (platform::SjisCodeToUnicode(static_cast<std::uint16_t>(code)) != 0) {
          codes.push_back(static_cast<std::uint16_t>(code));
        }
      }
    }
    return codes;
  }
  const std::string sjis = ToSjis(chars);
  for (std::size_t i = 0; i < sjis.size();) {
    const auto lead = static_cast<unsigned char>(sjis[i]);
    // A lead byte takes the next byte with it. One at the very end of the text has no partner and
    // is stored as a single-byte code.
    if (IsLead(lead) && i + 1 < sjis.size()) {
      codes.push_back(static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(sjis[i + 1])));
      i += 2;
    } else {
      codes.push_back(lead);
      ++i;
    }
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

// A GDI text object of the face at the height, white on nothing.
CGdiText MakeText(const std::string& face, int height) {
  CGdiText text(0);
  text.SetFace(face);
  text.height = height;
  text.lineHeight = height;
  // 400 is GDI's normal weight.
  text.weight = 400;
  return text;
}

// Measures with a fresh text object, at the final size and not at the enlarged one RenderGlyph may
// draw with, so the result is in pixels of the stored glyph.
int AdvanceOf(const std::string& face, int size, const std::string& character) {
  CGdiText text = MakeText(face, size);
  text.text = character;
  int width = 0;
  int height = 0;
  text.GetExtent(width, height);
  return width;
}

// The glyph's pixels at the file's depth: ink 0/1 at the size, or 16 coverage levels from four times the size.
RasterGlyphPixels RenderGlyph(const std::string& face, int size, int width, int bitsPerPixel, const std::string& text) {
  RasterGlyphPixels glyph;
  glyph.width = width;
  glyph.widthRatio = static_cast<float>(width) / static_cast<float>(size);
  glyph.values.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(size), 0);
  // A character without advance keeps an empty pixel list, and no canvas of zero width is asked
  // for.
  if (width <= 0) {
    return glyph;
  }
  // Samples per pixel along each axis: one for 1 bit, four for 4 bits, which gives 16 samples to
  // count per stored pixel.
  const int k = bitsPerPixel == 1 ? 1 : 4;
  CPixelBuffer canvas;
  if (canvas.CreateFilled(width * k, size * k, 0) != CPixelBuffer::kCreateOk) {
    throw ToolError("cannot make a picture for a glyph");
  }
  // The text height grows by the same factor as the canvas, so each k x k block matches one pixel
  // of the glyph.
  CGdiText gdi = MakeText(face, size * k);
  gdi.text = text;
  gdi.textColor = 0xFFFFFF;
  gdi.Draw(canvas, 0, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < width; ++x) {
      int ink = 0;
      for (int by = 0; by < k; ++by) {
        for (int bx = 0; bx < k; ++bx) {
          // White text on a canvas of zeros makes one colour byte enough to tell ink from
          // background.
          ink += (canvas.Row(y * k + by)[x * k + bx] & 0xFF) != 0 ? 1 : 0;
        }
      }
      const std::size_t at =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
      // Scales 0..16 samples to 0..15 with rounding: 0 gives 0, 1 gives 23 / 16 = 1, 8 gives 8 and
      // 16 gives 248 / 16 = 15. Even a single inked sample therefore stays visible.
      glyph.values[at] = static_cast<std::uint8_t>(k == 1 ? ink : (ink * 15 + 8) / 16);
    }
  }
  return glyph;
}

// Measures the face first, since the fixed advances found there decide the width of the glyphs
// drawn afterwards.
RasterSizeData BuildSize(const BuildOptions& options, int size, const std::vector<std::uint16_t>& codes) {
  RasterSizeData data;
  data.size = size;
  CGdiText text = MakeText(options.face, size);
  platform::FontMetrics metrics;
  if (text.GetMetrics(metrics) != 0) {
    throw ToolError("the face cannot be made");
  }
  CRasterMetrics m;
  m.ascent = static_cast<std::uint16_t>(metrics.ascent);
  m.descent = static_cast<std::uint16_t>(metrics.descent);
  // The ratios are fractions of the size: an ascent of 14 at size 16 is stored as 0.875.
  m.ascentRatio = static_cast<float>(metrics.ascent) / static_cast<float>(size);
  m.descentRatio = static_cast<float>(metrics.descent) / static_cast<float>(size);
  // In a fixed font the digit zero, half-width and full-width, sets the two advances for the whole
  // character set. A proportional font leaves these fields as they were constructed, and each
  // glyph carries its own width.
  if (!options.proportional) {
    m.halfAdvance = static_cast<std::uint16_t>(AdvanceOf(options.face, size, "0"));
    m.fullAdvance = static_cast<std::uint16_t>(AdvanceOf(options.face, size, platform::Utf8ToCp932("０")));
    m.advanceRatio = static_cast<float>(m.halfAdvance) / static_cast<float>(size);
  }
  // Every character class gets the same metrics, because one face supplies them all.
  data.metrics.fill(m);
  for (std::uint16_t code : codes) {
    const std::string character = CodeText(code);
    // In a fixed font the code's length picks the advance, so single-byte katakana are half-width
    // and two-byte characters full-width.
    const int width =
        options.proportional ? AdvanceOf(options.face, size, character) : (code > 0xFF ? m.fullAdvance : m.halfAdvance);
    data.glyphs[code] = RenderGlyph(options.face, size, width, options.bitsPerPixel, character);
  }
  return data;
}

// The path is made absolute before it is converted to the engine's form, which the atomic writer
// takes. A path without such a form is refused before anything is written.
void WriteOut(const std::string& hostPath, const std::vector<std::uint8_t>& bytes) {
  const std::string absolute = std::filesystem::absolute(hostPath).string();
  const std::optional<std::string> engine = platform::ToEnginePath(absolute);
  if (!engine) {
    throw ToolError("path has no engine form: " + hostPath);
  }
  const platform::AtomicWriteOutcome outcome =
      platform::WriteFileAtomically(*engine, std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
  if (outcome.result != platform::AtomicWriteResult::kOk) {
    throw ToolError("cannot write " + hostPath);
  }
}

// Here args[0] is the command and args[1] the output file, so options start at index 2. When an
// option is repeated, the last value counts.
int Build(const std::vector<std::string>& args) {
  if (args.size() < 2) {
    throw ToolError(kUsage);
  }
  BuildOptions options;
  for (std::size_t i = 2; i < args.size(); ++i) {
    // Moves i onto the value, and the loop's own step then goes past it. Call it once per option,
    // or the following argument is swallowed too.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) {
        throw ToolError(args[i] + " needs a value");
      }
      return args[++i];
    };
    if (args[i] == "--face") {
      options.face = ToSjis(value());
    } else if (args[i] == "--bpp") {
      const std::string& bpp = value();
      if (bpp != "1" && bpp != "4") {
        throw ToolError("--bpp is 1 or 4");
      }
      options.bitsPerPixel = bpp == "1" ? 1 : 4;
    } else if (args[i] == "--sizes") {
      options.sizes = ParseSizes(value());
    } else if (args[i] == "--chars") {
      options.chars = value();
    } else if (args[i] == "--proportional") {
      options.proportional = true;
    } else if (args[i] == "--box") {
      options.box = true;
    } else {
      throw ToolError(kUsage);
    }
  }
  // Must come before the first BuildSize, whose measuring and drawing go through the font system
  // chosen here.
  platform::SetFontSystem(options.box ? &platform::GetBoxFontSystem() : &platform::GetDesktopFontSystem());
  const std::vector<std::uint16_t> codes = ChooseCodes(options.chars);
  RasterFontData font;
  font.proportional = options.proportional;
  font.bitsPerPixel = static_cast<std::uint8_t>(options.bitsPerPixel);
  font.texts = {options.face, "rastfont", "", ""};
  for (int size : options.sizes) {
    font.sizes.push_back(BuildSize(options, size, codes));
  }
  // Reached only once all sizes are built, so a face or glyph that fails leaves an existing output
  // file as it was.
  WriteOut(args[1], WriteRasterFont(font));
  std::printf("%zu characters at %zu sizes\n", codes.size(), options.sizes.size());
  return 0;
}

// Loads the file the way the game does, from a pack (made in a temporary folder), and prints what it holds.
int Info(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    throw ToolError(kUsage);
  }
  // Only a regular file is read: a FIFO or a device in its place would hold the tool for good or never end.
  bool notRegular = false;
  const std::optional<std::string> read = platform::ReadRegularHostFile(args[1], &notRegular);
  if (!read) {
    throw ToolError((notRegular ? "not a regular file: " : "cannot read ") + args[1]);
  }
  const std::vector<std::uint8_t> bytes(read->begin(), read->end());
  // The clock's tick count in the name keeps separate runs from sharing a folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("rastfont-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(folder);
  // Declared right after the folder is made, so its destructor removes the folder on normal return
  // and when a later step throws. Errors while removing are ignored, since a destructor must not
  // throw.
  struct Cleanup {
    std::filesystem::path folder;
    ~Cleanup() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } cleanup{folder};
  {
    // This stream lives in its own block so that it is flushed and closed before the font is
    // loaded from the pack.
    std::ofstream pack(folder / "font.dat", std::ios::binary);
    CPackWriter writer(pack);
    // The name given to Begin matches the file's name, which the index reader compares, and the
    // count of 1 matches the single Add. The entry is stored plain because raster fonts are read
    // as streams.
    if (writer.Begin("font.dat", 1) != PackWriteResult::kOk ||
        writer.Add("f.fnt", bytes, true) != PackWriteResult::kOk || writer.Finish() != PackWriteResult::kOk) {
      throw ToolError("cannot pack the file");
    }
  }
  // The base directory is the folder holding font.dat, so the path font\f.fnt below leads to entry
  // f.fnt of that pack.
  SetBaseDirectory(platform::ToEnginePath(folder.string()).value_or("") + "\\");
  platform::HeadlessMessageBoxSink boxes;
  // Installed before the load, so that message boxes raised by the reader go to this sink and not
  // to a window.
  platform::SetMessageBoxSink(&boxes);
  try {
    const CRasterFont& font = GetRasterFont(CPath("font\\f.fnt"));
    std::printf("version %d, %s, %d bits per pixel\n", font.version, font.IsProportional() ? "proportional" : "fixed",
                font.bitsPerPixel);
    for (std::size_t i = 0; i < font.texts.size(); ++i) {
      std::printf("text %zu: %s\n", i, platform::Cp932ToUtf8(font.texts[i]).c_str());
    }
    for (const CRasterFontSize& size : font.sizes) {
      // One character class stands for the size. Build gives all classes equal metrics, but a file
      // made elsewhere may differ in those not printed.
      const CRasterMetrics& m = size.metrics[kRasterAlphanumeric];
      std::printf("size %d: advances %u/%u, ascent %u, descent %u\n", size.size, m.halfAdvance, m.fullAdvance, m.ascent,
                  m.descent);
    }
  } catch (const CException&) {
    // Turns the engine's exception into the tool's own, which main reports with the file's name.
    throw ToolError("the game refuses " + args[1]);
  }
  return 0;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) {
    throw ToolError(kUsage);
  }
  if (args[0] == "build") {
    return Build(args);
  }
  if (args[0] == "info") {
    return Info(args);
  }
  throw ToolError(kUsage);
}

}  // namespace

int main(int argc, char** argv) {
  // The argument vector is built inside the try block too. Success returns Run's 0 directly, and
  // control gets past the handler only after a failure.
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "rastfont: %s\n", error.what());
  }
  return 1;
}
