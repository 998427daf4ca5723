// Raster font files read from a pack as the game reads them: loading refuses a damaged file with its fatal error,
// and measuring and drawing any character at stored and scaled sizes never reads or writes outside what it has.
#include <cstdint>
#include <memory>
#include <span>
#include <sstream>
#include <string>

#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/pack/PackTable.h"
#include "02-base/pack/PackWriter.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "03-image/core/PixelBuffer.h"
#include "06-text/fonts/FontList.h"
#include "06-text/raster/RasterFont.h"
#include "06-text/raster/RasterGlyph.h"
#include "fuzz/support/FuzzFolder.h"

namespace {

// A folder of this run that holds the pack "font.dat"; the font list names its file "F".
const CFuzzFolder& RasterFontFolder() {
  static const CFuzzFolder folder("rasterfont");
  static const bool registered = [] {
    SetBaseDirectory(folder.Engine() + "\\");
    auto entry = std::make_unique<CFontEntry>();
    entry->custom = true;
    entry->path = CPath("font\\f.fnt");
    GetFontList().GetEntries()["F"] = std::move(entry);
    GetFontList().SetLoaded();
    return true;
  }();
  static_cast<void>(registered);
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  std::stringstream pack(std::ios::in | std::ios::out | std::ios::binary);
  CPackWriter writer(pack);
  writer.Begin("font.dat", 1);
  writer.Add("f.fnt", std::span(data, size), true);
  writer.Finish();
  const std::string bytes = pack.str();
  RasterFontFolder().Write("font.dat", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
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
