#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "02-base/path/CPath.h"
#include "02-base/startup/CGlobalInit.h"
#include "06-text/raster/RasterFontFormat.h"

// Metrics of one character class at a stored size. Proportional fonts leave the advances 0.
struct CRasterMetrics {
  std::uint16_t halfAdvance = 0;
  std::uint16_t fullAdvance = 0;
  std::uint16_t ascent = 0;
  std::uint16_t descent = 0;
  float advanceRatio = 0.0f;  // half advance / size
  float ascentRatio = 0.0f;
  float descentRatio = 0.0f;
};

// One stored size: its metrics per class and where its glyph table starts in the file.
struct CRasterFontSize {
  std::int32_t size = 0;
  std::int32_t offset = 0;
  std::array<CRasterMetrics, kRasterClassCount> metrics{};
  std::int64_t charTablePosition = 0;
};

// A raster font file as loaded: the header and the sizes; glyph bitmaps stay in the file and are read on demand.
struct CRasterFont {
  std::string key;  // the lower-cased full path
  CPath path;
  std::int32_t version = 0;
  std::uint8_t flags = 0;
  std::uint8_t bitsPerPixel = 0;
  std::array<std::uint16_t, 2> numbers{};
  std::array<std::string, 4> texts;
  std::vector<CRasterFontSize> sizes;

  bool IsProportional() const { return (flags & kRasterProportionalFlag) != 0; }
};

// The cached font of the path (key: the lower-cased full path), loaded from its folder's pack on the first request.
// A file that cannot be opened, a wrong tag, a version other than 101, a depth other than 1 or 4, a size table that
// does not fit the file, a size block without its tag, or no stored size at all is a fatal "Internal Error".
CRasterFont& GetRasterFont(const CPath& path);
// Deletes every cached font.
void ClearRasterFonts();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kRasterFontTablesGlobal;

// The stored size to use for a request: an exact size wins (the first in table order); otherwise the size s with the
// smallest |2 x request - s| below 10000, the smaller size on a tie. Null when none qualifies.
const CRasterFontSize* FindRasterSize(const CRasterFont& font, std::int32_t request);

// The metrics record of the code's class.
const CRasterMetrics& SelectMetricsClass(const CRasterFontSize& size, std::uint16_t code);

// A value of the file scaled to a request, taken to the nearest integer with halves going up (saturated; NaN 0).
std::int32_t RoundRasterValue(double value);
