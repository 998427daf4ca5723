/*
 * Measures and draws Shift-JIS text with fonts requested from the platform's font system. A caller
 * sets the public fields, directly or through ApplyStyle; GetExtent, GetMetrics and Draw then
 * build a fresh font from them, so a changed field takes effect at the next call. Measuring and
 * drawing split the text into lines in the same way. The fixed-pitch test looks faces up in one
 * map shared by all objects, which EnumerateFonts fills once.
 */
#include "06-text/gdi/GdiText.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

#include "01-platform/CodePage.h"
#include "02-base/math/NumberConversion.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/text/SjisString.h"
#include "03-image/core/PixelBuffer.h"
#include "06-text/fonts/FontList.h"
#include "06-text/style/FontStyle.h"

namespace {

constexpr std::int32_t kFirstVersion = 100;

struct EnumeratedFaces {
  // Kept apart from the map, so that a system which lists no faces is not asked again.
  bool gathered = false;
  std::map<std::string, bool> fixedPitch;
};

constinit CGlobalSlot<EnumeratedFaces> gFaces;

}  // namespace

constinit const CGlobalInit kFontFaceMapGlobal = GlobalSlotInit<gFaces>("font-face enumeration map");

namespace {

EnumeratedFaces& Faces() { return gFaces.Get(); }

// Converts on the first call only; an empty slot means "not converted yet". The slot must outlive
// the returned reference, which is why the callers pass function statics.
const std::string& Sjis(std::string_view utf8, std::string& slot) {
  if (slot.empty()) {
    slot = platform::Utf8ToCp932(utf8);
  }
  return slot;
}

const std::string& GothicFace() {
  static std::string face;
  return Sjis("ＭＳ ゴシック", face);
}

const std::string& MinchoFace() {
  static std::string face;
  return Sjis("ＭＳ 明朝", face);
}

const std::string& ComicFace() {
  static std::string face;
  return Sjis("ＭＳ コミック", face);
}

// The "@" form of a face, which asks for its vertical forms.
std::string VerticalFace(const std::string& face) {
  std::string vertical(1, '@');
  vertical.append(face);
  return vertical;
}

// A target without pixels gives the default surface. Otherwise the pitch equals the width, so rows
// follow each other without padding.
platform::DrawSurface SurfaceOf(CPixelBuffer& target) {
  platform::DrawSurface surface;
  if (target.GetPixels() != nullptr) {
    surface.pixels = target.GetPixels();
    surface.width = target.GetWidth();
    surface.height = target.GetHeight();
    surface.pitch = target.GetWidth();
  }
  return surface;
}

// Visits the pieces between line feeds. An empty text still gives one empty line, and "a\n" gives
// "a" and then an empty one. A byte search cannot split a double-byte character, because Shift-JIS
// trail bytes start at 0x40.
template <typename Visit>
void ForEachLine(const std::string& text, Visit visit) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    visit(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) {
      return;
    }
    start = end + 1;
  }
}

}  // namespace

void EnumerateFonts() {
  EnumeratedFaces& faces = Faces();
  if (faces.gathered) {
    return;
  }
  faces.gathered = true;
  for (const platform::FontFaceInfo& face : platform::GetFontSystem().EnumerateFaces()) {
    // A face reported more than once keeps the pitch of its last report.
    faces.fixedPitch[face.name] = face.fixedPitch;
  }
}

void ForgetEnumeratedFonts() { Faces() = EnumeratedFaces{}; }

CGdiText::CGdiText(std::int32_t version) : version_(version) { SetFace("G"); }

void CGdiText::SetFace(const std::string& name) {
  if (name == "G") {
    face_ = GothicFace();
  } else if (name == "M") {
    face_ = MinchoFace();
  } else if (name == "@G") {
    face_ = VerticalFace(GothicFace());
  } else if (name == "@M") {
    face_ = VerticalFace(MinchoFace());
  } else {
    face_ = name;
  }
}

// Writes the fields that the later calls read and returns what the caller needs for placing the
// text. The colours and the shadow offset stay as they were, so a caller sets those itself.
CGdiText::AppliedStyle CGdiText::ApplyStyle(const CFontStyle& style, const std::string& newText, int scale,
                                            bool horizontal) {
  AppliedStyle applied;
  const CFontEntry* entry = FindFont(style.face);
  std::string face = entry != nullptr ? entry->face : style.face;
  // Multiplied in 64 bits and then clamped: size 24 at scale 4 gives 96.
  height = ClampToInt32(static_cast<std::int64_t>(style.size) * scale);
  lineHeight = height;
  applied.bold = style.bold;
  if (face == "C" || face == ComicFace()) {
    // The first byte alone decides, so a longer text gets one face throughout.
    const bool kanji = !newText.empty() && IsKanjiLead(static_cast<unsigned char>(newText[0]));
    face = std::string(kanji ? "G" : "M");
    applied.bold = kanji ? style.bold : true;
  }
  weight = applied.bold ? 700 : 400;
  italic = style.italic;
  underline = style.under;
  strike = style.strike;
  text = newText;
  if (horizontal) {
    escapement = 0;
  } else {
    // Turned clockwise, the text runs downwards and its cell lies to the left of the origin. The
    // origin therefore moves right by the height: size 24 at scale 2 gives x = 48.
    applied.x = height;
    escapement = -900;
    // Added only after the "C" choice above, which compares names without "@". SetFace resolves
    // the resulting "@G" and "@M".
    face = VerticalFace(face);
  }
  SetFace(face);
  return applied;
}

std::unique_ptr<platform::IFont> CGdiText::MakeFont(int fontHeight, int width) const {
  platform::FontRequest wanted;
  wanted.height = fontHeight;
  wanted.width = width;
  wanted.escapement = escapement;
  wanted.weight = weight;
  wanted.italic = italic;
  wanted.underline = underline;
  wanted.strikeOut = strike;
  wanted.face = face_;
  return platform::GetFontSystem().CreateFont(wanted);
}

// The doubled height belongs with the halving in GetExtent, the one caller that passes true;
// GetMetrics and Draw use the plain height.
std::unique_ptr<platform::IFont> CGdiText::CreateFont(bool firstVersionRule) {
  if (firstVersionRule) {
    return MakeFont(ClampToInt32(static_cast<std::int64_t>(height) * 2), 0);
  }
  return MakeFont(height, GetFixedPitchWidth());
}

// Looks for the exact face name, so a face that was not enumerated counts as proportional and
// gives 0, which leaves the width to the face.
int CGdiText::GetFixedPitchWidth() {
  EnumerateFonts();
  const auto& faces = Faces().fixedPitch;
  const auto found = faces.find(face_);
  if (found == faces.end() || !found->second) {
    return 0;
  }
  // Made with MakeFont, since CreateFont would call this method again without end.
  const std::unique_ptr<platform::IFont> font = MakeFont(height, 0);
  return font != nullptr ? font->GetMetrics().averageCharWidth : 1;
}

int CGdiText::GetMetrics(platform::FontMetrics& metrics) {
  const std::unique_ptr<platform::IFont> font = CreateFont(false);
  if (font == nullptr) {
    return 1;
  }
  // Written on success only; after a failure the caller's metrics are unchanged.
  metrics = font->GetMetrics();
  return 0;
}

int CGdiText::GetExtent(int& width, int& measuredHeight) {
  width = 0;
  measuredHeight = 0;
  if (text.empty()) {
    return 1;
  }
  const bool firstVersion = version_ == kFirstVersion;
  const std::unique_ptr<platform::IFont> font = CreateFont(firstVersion);
  if (font == nullptr) {
    return 1;
  }
  std::int64_t total = 0;
  std::int64_t widest = 0;
  ForEachLine(text, [&](std::string_view line) {
    const platform::TextExtent extent = font->GetTextExtent(line);
    std::int64_t cx = extent.cx;
    std::int64_t cy = extent.cy;
    if (italic) {
      // Added before the halving below: at height 24 an italic line grows by 6, or by 3 under the
      // first-version rule.
      cx += height / 4;
    }
    if (firstVersion) {
      cx /= 2;
      cy /= 2;
    }
    total += cy;
    widest = std::max(widest, cx);
  });
  // The shadow shifts the whole block, so its offset counts once and not per line.
  if (shadowColor != kNoColor) {
    widest += shadowDx;
    total += shadowDy;
  }
  width = static_cast<int>(std::clamp<std::int64_t>(widest, INT32_MIN, INT32_MAX));
  measuredHeight = static_cast<int>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
  return 0;
}

void CGdiText::Draw(CPixelBuffer& target, int x, int y) {
  if (text.empty()) {
    return;
  }
  const std::unique_ptr<platform::IFont> font = CreateFont(false);
  if (font == nullptr) {
    return;
  }
  std::uint32_t background = backColor;
  if (shadowColor != kNoColor) {
    DrawLines(*font, target, x + shadowDx, y + shadowDy, shadowColor, background);
    background = kNoColor;  // painted once, under the shadow
  }
  if (textColor != kNoColor) {
    DrawLines(*font, target, x, y, textColor, background);
  }
}

void CGdiText::DrawLines(platform::IFont& font, CPixelBuffer& target, int x, int y, std::uint32_t colour,
                         std::uint32_t background) {
  const platform::DrawSurface surface = SurfaceOf(target);
  const std::optional<std::uint32_t> fill =
      background != kNoColor ? std::optional<std::uint32_t>(background) : std::nullopt;
  std::int64_t lineY = y;
  ForEachLine(text, [&](std::string_view line) {
    // A line whose position no longer fits an int is skipped, while the sum goes on in 64 bits.
    if (lineY >= INT32_MIN && lineY <= INT32_MAX) {
      font.DrawText(surface, x, static_cast<int>(lineY), line, colour, fill);
    }
    lineY += lineHeight;
  });
}
