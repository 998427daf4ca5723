/*
 * Loads raster font files and keeps each one in a cache keyed by its lower-case path. Loading
 * reads the header, the texts, the size table and then the metrics of each size; any failed check
 * ends in Refuse, which does not return. Callers get a font from GetRasterFont, pick a size with
 * FindRasterSize and the metrics for a character with SelectMetricsClass. References and pointers
 * obtained this way last until ClearRasterFonts.
 */
#include "06-text/raster/RasterFont.h"

#include <cstring>

#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/CFile.h"
#include "02-base/math/NumberConversion.h"
#include "02-base/startup/CGlobalSlot.h"
#include "06-text/raster/RasterFileReader.h"

namespace {

constexpr int kRasterFontFileId = 40104;
// Starting limit of the search in FindRasterSize: a size at this distance or farther is not
// chosen.
constexpr std::int64_t kNoSizeDistance = 10000;

constinit CGlobalSlot<std::map<std::string, std::unique_ptr<CRasterFont>>> gRasterFonts;

}  // namespace

constinit const CGlobalInit kRasterFontTablesGlobal = GlobalSlotInit<gRasterFonts>("raster-font tables");

namespace {

std::map<std::string, std::unique_ptr<CRasterFont>>& Cache() { return gRasterFonts.Get(); }

// The line of the failed check goes into the report, which tells the refusals of this loader
// apart.
[[noreturn]] void Refuse(int line) { RaiseInternalError(kRasterFontFileId, line); }

void ReadMetricsLong(CRasterFileReader& in, CRasterMetrics& m) {
  if (!in.U16(m.halfAdvance) || !in.U16(m.fullAdvance) || !in.U16(m.ascent) || !in.U16(m.descent) ||
      !in.F32(m.advanceRatio) || !in.F32(m.ascentRatio) || !in.F32(m.descentRatio)) {
    Refuse(__LINE__);
  }
}

// The short form has no advance fields and leaves those of m as they were.
void ReadMetricsShort(CRasterFileReader& in, CRasterMetrics& m) {
  if (!in.U16(m.ascent) || !in.U16(m.descent) || !in.F32(m.ascentRatio) || !in.F32(m.descentRatio)) {
    Refuse(__LINE__);
  }
}

void ReadRasterText(CRasterFileReader& in, std::string& text) {
  std::uint16_t length = 0;
  // The length is compared with the rest of the file before the string is resized to it.
  if (!in.U16(length) || static_cast<std::int64_t>(length) > in.Remaining()) {
    Refuse(__LINE__);
  }
  text.resize(length);
  if (!in.Bytes(text.data(), length)) {
    Refuse(__LINE__);
  }
}

std::unique_ptr<CRasterFont> LoadRasterFont(const CPath& path, std::string key) {
  auto font = std::make_unique<CRasterFont>();
  font->key = std::move(key);
  font->path = path;
  CFile file;
  if (file.Open("rb", path, false) != 0) {
    Refuse(__LINE__);
  }
  CRasterFileReader in(file);
  // The conditions run from left to right and each read moves the file on, so their order is the
  // layout of the header.
  if (!in.Tag(kRasterFontTag) || !in.I32(font->version) || font->version != kRasterFontVersion ||
      !in.Tag(kFontInfoTag) || !in.U8(font->flags) || !in.U8(font->bitsPerPixel) ||
      (font->bitsPerPixel != 1 && font->bitsPerPixel != 4) || !in.U16(font->numbers[0]) || !in.U16(font->numbers[1])) {
    Refuse(__LINE__);
  }
  for (std::string& text : font->texts) {
    ReadRasterText(in, text);
  }
  std::uint32_t count = 0;
  // An entry takes 8 bytes, two 32-bit integers. The product is formed in 64 bits so that a huge
  // count cannot wrap and pass, and the check comes before the table is allocated.
  if (!in.Tag(kSizeTableTag) || !in.U32(count) || count == 0 || static_cast<std::int64_t>(count) * 8 > in.Remaining()) {
    Refuse(__LINE__);
  }
  font->sizes.resize(count);
  for (CRasterFontSize& size : font->sizes) {
    if (!in.I32(size.size) || !in.I32(size.offset) || size.offset < 0) {
      Refuse(__LINE__);
    }
  }
  // Offsets in the table count from here, the first byte after its last entry; an offset of 0 is
  // this position.
  const std::int64_t blocks = in.Position();
  for (CRasterFontSize& size : font->sizes) {
    if (!in.SeekTo(blocks + size.offset) || !in.Tag(kMetricsTag)) {
      Refuse(__LINE__);
    }
    for (CRasterMetrics& metrics : size.metrics) {
      // A class takes 12 bytes in the short form and 20 in the long one, so the wrong choice would
      // shift every class after it.
      font->IsProportional() ? ReadMetricsShort(in, metrics) : ReadMetricsLong(in, metrics);
    }
    size.charTablePosition = in.Position();
  }
  return font;
}

}  // namespace

CRasterFont& GetRasterFont(const CPath& path) {
  const std::string& key = path.GetLowerPath();
  auto& fonts = Cache();
  const auto found = fonts.find(key);
  if (found != fonts.end()) {
    return *found->second;
  }
  // Loading finishes before the insertion, so a refused file leaves no entry. The map holds
  // pointers, so later insertions do not move a font.
  return *fonts.emplace(key, LoadRasterFont(path, key)).first->second;
}

void ClearRasterFonts() { Cache().clear(); }

// An exact match wins at once; otherwise the size nearest to twice the request is taken. For
// request 16 with sizes 20 and 30 the distances from 32 are 12 and 2, so 30 is chosen. The result
// is null when no size is near enough.
const CRasterFontSize* FindRasterSize(const CRasterFont& font, std::int32_t request) {
  const CRasterFontSize* best = nullptr;
  std::int64_t bestDistance = kNoSizeDistance;
  for (const CRasterFontSize& size : font.sizes) {
    if (size.size == request) {
      return &size;
    }
    std::int64_t distance = 2 * static_cast<std::int64_t>(request) - size.size;
    distance = distance < 0 ? -distance : distance;
    // On equal distance the smaller size wins whatever the table order: for request 16, sizes 40
    // and 24 are both 8 away and 24 is kept.
    if (distance < bestDistance || (best != nullptr && distance == bestDistance && size.size < best->size)) {
      best = &size;
      bestDistance = distance;
    }
  }
  return best;
}

const CRasterMetrics& SelectMetricsClass(const CRasterFontSize& size, std::uint16_t code) {
  // The class number is the index, so metrics must hold its entries in the order of the classes.
  return size.metrics[static_cast<std::size_t>(ClassifyRasterChar(code))];
}

// The half is added before the conversion: 2.5 goes in as 3.0 and 2.25 as 2.75.
std::int32_t RoundRasterValue(double value) { return SaturateToInt32(value + 0.5); }
