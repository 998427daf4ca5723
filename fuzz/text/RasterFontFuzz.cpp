// Raster font files read from a pack as the game reads them: loading refuses a damaged file with its fatal error,
// and measuring and drawing any character at stored and scaled sizes never reads or writes outside what it has.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <sstream>
#include <string>

#include "base/errors/CException.h"
#include "base/pack/PackTable.h"
#include "base/pack/PackWriter.h"
#include "base/path/CPath.h"
#include "base/path/ProgramFolder.h"
#include "image/core/PixelBuffer.h"
#include "platform/FileSystem.h"
#include "platform/headless/HeadlessMessageBoxSink.h"
#include "text/fonts/FontList.h"
#include "text/raster/RasterFont.h"
#include "text/raster/RasterGlyph.h"

namespace {

// A folder of this run that holds the pack "font.dat"; the font list names its file "F".
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::random_device random;
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("mq-rasterfont-" + std::to_string(random()));
    std::filesystem::create_directories(path);
    SetBaseDirectory(platform::ToEnginePath(path.string()).value_or("") + "\\");
    auto entry = std::make_unique<CFontEntry>();
    entry->custom = true;
    entry->path = CPath("font\\f.fnt");
    GetFontList().GetEntries()["F"] = std::move(entry);
    GetFontList().SetLoaded();
    return path;
  }();
  return folder;
}

struct RemoveFolder {
  ~RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
  }
} gRemoveFolder;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  std::stringstream pack(std::ios::in | std::ios::out | std::ios::binary);
  CPackWriter writer(pack);
  writer.Begin("font.dat", 1);
  writer.Add("f.fnt", std::span(data, size), true);
  writer.Finish();
  std::ofstream(Folder() / "font.dat", std::ios::binary | std::ios::trunc) << pack.str();
  GetPackTable().Clear();
  ClearRasterFonts();
  CPixelBuffer target;
  target.CreateFilled(40, 40, 0);
  try {
    const CRasterFont& font = GetRasterFont(CPath("font\\f.fnt"));
    for (const CRasterFontSize& stored : font.sizes) {
      for (std::int32_t request : {stored.size, stored.size / 2, stored.size + 3}) {
        for (std::uint16_t code : {0x41, 0x20, 0xB1, 0x82A0, 0x889F, 0xE040, 0xFCFC}) {
          RasterGlyphMetrics metrics;
          MeasureRasterGlyph("F", request, code, metrics);
          DrawRasterGlyph("F", target, 1, 1, 0x80FF8040u, request, code);
        }
      }
    }
  } catch (const CException&) {
  }
  return 0;
}
