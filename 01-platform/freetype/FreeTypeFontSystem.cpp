/*
 * Finds installed faces through fontconfig, opens them with FreeType and turns their glyphs into
 * ink maps of one byte per pixel. A requested name is converted from Shift-JIS, run through the
 * alias table and matched to a font file; fonts that reach the same file and index share one
 * opened face. Each font adds only its own scales and metrics, and renders through the shared size
 * and glyph caches. The shared state takes no lock itself: name lookup, enumeration and rendering
 * hold its mutex around their calls. Fonts refer back to that state, so the font system must
 * outlive them.
 */
#include "01-platform/freetype/FreeTypeFontSystem.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/MonoTextFont.h"
#include "01-platform/SjisUnicode.h"
#include "01-platform/freetype/FaceAliases.h"
#include "01-platform/freetype/GsubVerticalForms.h"

namespace platform {

namespace {

// Rendered glyphs kept before the glyph store starts over.
constexpr std::size_t kMaxStoredGlyphs = 16384;
// Sizes kept per face before they are dropped together.
constexpr std::size_t kMaxSizesPerFace = 16;

// Halves go up for either sign: 2.5 gives 3 and -2.5 gives -2.
int RoundToPixels(double value) { return static_cast<int>(std::floor(value + 0.5)); }

// A fontconfig pattern that prefers outline faces holding Japanese characters.
FcPattern* JapanesePattern() {
  // The caller owns the returned pattern and must destroy it; null means that fontconfig could not
  // build one.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
  if (pattern != nullptr) {
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  }
  return pattern;
}

// Dual spacing counts as fixed, because Japanese fixed-pitch faces have two widths, half and full.
bool IsFixedSpacing(int spacing) { return spacing == FC_MONO || spacing == FC_DUAL || spacing == FC_CHARCELL; }

// The face name (Shift-JIS) without "@" in UTF-8, and whether it asked for vertical forms.
std::string FamilyRequest(std::string_view face, bool& verticalForms) {
  // Testing the first byte is enough: in Shift-JIS the byte of "@" can be the second half of a
  // character but never its first.
  verticalForms = !face.empty() && face.front() == '@';
  if (verticalForms) {
    face.remove_prefix(1);
  }
  return ResolveFaceFamily(Cp932ToUtf8(face));
}

}  // namespace

// Owns the libraries' handles and the caches. An opened face is never dropped before destruction,
// so the plain Face pointers in the lookup maps, glyph keys and fonts stay valid until then.
class CFreeTypeFontSystem::Impl {
 public:
  struct Face {
    FT_Face face = nullptr;
    std::string family;
    bool fixedPitch = false;
    // Set at the first attempt to read the substitutions, whether or not the face has any.
    bool vertLoaded = false;
    CGsubVerticalForms vert;
    // Keyed by horizontal and vertical scale (16.16). The size handles belong to the FT_Face and
    // go with it.
    std::map<std::pair<FT_Fixed, FT_Fixed>, FT_Size> sizes;
  };

  // Faces must go before the library: FT_Done_FreeType frees the faces still open, and releasing
  // them afterwards would touch freed memory.
  ~Impl() {
    for (auto& [key, face] : faces_) {
      FT_Done_Face(face->face);  // also drops its sizes
    }
    if (library_ != nullptr) {
      FT_Done_FreeType(library_);
    }
    if (config_ != nullptr) {
      FcConfigDestroy(config_);
    }
  }

  // The fontconfig configuration of these fonts, loaded on first use (our own, so that it is freed with them).
  FcConfig* Config() {
    if (config_ == nullptr) {
      // A failed load leaves the pointer null, so the next call tries again.
      config_ = FcInitLoadConfigAndFonts();
    }
    return config_;
  }

  std::mutex& Mutex() { return mutex_; }

  // The face of a face name as the engine writes it (Shift-JIS, "@" for vertical forms), remembered by name.
  Face* ResolveName(const std::string& name, bool& verticalForms) {
    // The key is the raw name, so "@X" and "X" have separate entries with their own vertical flag,
    // yet reach the same face through the family cache.
    const auto known = names_.find(name);
    if (known != names_.end()) {
      verticalForms = known->second.second;
      return known->second.first;
    }
    const std::string family = FamilyRequest(name, verticalForms);
    Face* face = Resolve(family);
    names_.emplace(name, std::make_pair(face, verticalForms));
    return face;
  }

  // The face a family request resolves to; null when fontconfig offers none that FreeType opens.
  Face* Resolve(const std::string& family) {
    const auto known = resolved_.find(family);
    if (known != resolved_.end()) {
      return known->second;
    }
    Face* face = Match(family);
    // A null result is remembered as well, so a family that failed once is not looked up again
    // during the run.
    resolved_.emplace(family, face);
    return face;
  }

  // Fontconfig returns the nearest face rather than an exact one, so an unknown family normally
  // yields a substitute. An empty family leaves the choice to the language and outline
  // preferences.
  Face* Match(const std::string& family) {
    if (library_ == nullptr && FT_Init_FreeType(&library_) != 0) {
      // Reset so that a later call retries the initialisation and the destructor does not release
      // a library that never started.
      library_ = nullptr;
      return nullptr;
    }
    FcConfig* config = Config();
    FcPattern* pattern = JapanesePattern();
    if (config == nullptr || pattern == nullptr) {
      if (pattern != nullptr) {
        FcPatternDestroy(pattern);
      }
      return nullptr;
    }
    if (!family.empty()) {
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    // Both substitutions must run before the match: the first applies the user's configuration
    // rules, the second fills in defaults for what is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
      return nullptr;
    }
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0;
    int spacing = FC_PROPORTIONAL;
    Face* face = nullptr;
    // The file and family strings point into the match, so they are used and copied before it is
    // destroyed. A missing index or spacing keeps the defaults above, 0 and proportional.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      FcPatternGetInteger(match, FC_SPACING, 0, &spacing);
      FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily);
      face = Open(reinterpret_cast<const char*>(file), index);
      if (face != nullptr) {
        face->family = matchedFamily != nullptr ? reinterpret_cast<const char*>(matchedFamily) : "";
        face->fixedPitch = IsFixedSpacing(spacing);
      }
    }
    FcPatternDestroy(match);
    return face;
  }

  Face* Open(const std::string& file, int index) {
    // The index is part of the key because one collection file can hold several faces.
    const auto key = std::make_pair(file, index);
    const auto known = faces_.find(key);
    if (known != faces_.end()) {
      return known->second.get();
    }
    // Opened as every file the program reads (a FIFO in a font's place would hold the program for good); FreeType
    // maps that same open file through its /proc name and keeps it.
    const FileHandle held = OpenRegularHostHandle(file);
    if (held == kInvalidFile) {
      return nullptr;
    }
    FT_Face ftFace = nullptr;
    const FT_Error opened = FT_New_Face(library_, ("/proc/self/fd/" + std::to_string(held)).c_str(), index, &ftFace);
    // The descriptor is needed only while its /proc name is being opened, so it is closed on
    // success and failure alike.
    CloseFile(held);
    if (opened != 0) {
      return nullptr;
    }
    // Bitmap-only faces are refused, since the cell metrics and scales are computed from font
    // units.
    if (!FT_IS_SCALABLE(ftFace)) {
      FT_Done_Face(ftFace);
      return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->face = ftFace;
    return faces_.emplace(key, std::move(face)).first->second.get();
  }

  const CGsubVerticalForms& VerticalForms(Face& face) {
    if (!face.vertLoaded) {
      // Set before reading, so that a face without a usable GSUB table is not read again for each
      // glyph.
      face.vertLoaded = true;
      FT_ULong length = 0;
      // With no buffer and a length of 0, FreeType only reports the table's size; the second call
      // fetches the bytes. The parsed object keeps its own maps, so the buffer may end with this
      // block.
      if (FT_Load_Sfnt_Table(face.face, TTAG_GSUB, 0, nullptr, &length) == 0 && length > 0) {
        std::vector<std::uint8_t> table(length);
        if (FT_Load_Sfnt_Table(face.face, TTAG_GSUB, 0, table.data(), &length) == 0) {
          face.vert = CGsubVerticalForms(table);
        }
      }
    }
    return face.vert;
  }

  // Makes the size of the scales the face's active one; false when FreeType refuses it.
  bool Activate(Face& face, FT_Fixed xScale, FT_Fixed yScale) {
    const auto key = std::make_pair(xScale, yScale);
    auto known = face.sizes.find(key);
    if (known == face.sizes.end()) {
      if (face.sizes.size() >= kMaxSizesPerFace) {
        // The active size may be among those released; that is fine here because another one is
        // activated before this method succeeds.
        for (auto& [scales, size] : face.sizes) {
          FT_Done_Size(size);
        }
        face.sizes.clear();
      }
      FT_Size size = nullptr;
      if (FT_New_Size(face.face, &size) != 0) {
        return false;
      }
      // FT_Request_Size changes the face's active size, so the new one must be activated first, or
      // the request would overwrite a cached size.
      FT_Activate_Size(size);
      FT_Size_RequestRec request{};
      // With this request type, width and height are taken as the 16.16 scales themselves, not as
      // dimensions in pixels or points.
      request.type = FT_SIZE_REQUEST_TYPE_SCALES;
      request.width = xScale;
      request.height = yScale;
      if (FT_Request_Size(face.face, &request) != 0) {
        FT_Done_Size(size);
        return false;
      }
      known = face.sizes.emplace(key, size).first;
    }
    return FT_Activate_Size(known->second) == 0;
  }

  // Everything that shapes the bitmap. The ascent is left out because it only shifts the finished
  // glyph.
  struct GlyphKey {
    const Face* face;
    FT_Fixed xScale;
    FT_Fixed yScale;
    FT_UInt glyph;
    bool operator==(const GlyphKey&) const = default;
  };
  struct GlyphKeyHash {
    // Multiplying between the steps makes the order count, so swapped x and y scales hash
    // differently.
    std::size_t operator()(const GlyphKey& key) const {
      std::size_t h = std::hash<const void*>()(key.face);
      h = h * 1000003u ^ std::hash<FT_Fixed>()(key.xScale);
      h = h * 1000003u ^ std::hash<FT_Fixed>()(key.yScale);
      return h * 1000003u ^ key.glyph;
    }
  };

  // The upright glyph at the scales, its box placed against the cell of the given ascent.
  void Render(Face& face, FT_Fixed xScale, FT_Fixed yScale, FT_UInt glyphIndex, int ascent, MonoGlyph& out) {
    const GlyphKey key{&face, xScale, yScale, glyphIndex};
    const auto stored = glyphs_.find(key);
    if (stored != glyphs_.end()) {
      out = stored->second;
      out.top += ascent;
      return;
    }
    // Stored with top counted from the baseline, so that one entry serves any ascent.
    MonoGlyph glyph;
    // If activation or loading fails, the glyph stays blank and is stored that way, so it is not
    // attempted again until the store is cleared.
    if (Activate(face, xScale, yScale) &&
        FT_Load_Glyph(face.face, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) == 0) {
      FT_GlyphSlot slot = face.face->glyph;
      // The advance is in 1/64 pixel, and adding 32 rounds it: 8.5 pixels is 544, and 576 >> 6
      // gives 9. It is set before rasterising, so a glyph without ink still moves the pen.
      glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
      // A face with embedded bitmaps can deliver one directly; only other formats need
      // rasterising.
      if (slot->format == FT_GLYPH_FORMAT_BITMAP || FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
        CopyBitmap(slot, glyph);
      }
    }
    // The whole store is emptied at once. Callers receive copies, so none of them loses a glyph it
    // holds.
    if (glyphs_.size() >= kMaxStoredGlyphs) {
      glyphs_.clear();
    }
    // The store takes its copy before the glyph is moved out, and the ascent is added only to the
    // caller's.
    glyphs_.emplace(key, glyph);
    out = std::move(glyph);
    out.top += ascent;
  }

  // Expands the bitmap to one byte per pixel, 1 for ink. An empty bitmap, such as a space, leaves
  // the box untouched.
  static void CopyBitmap(FT_GlyphSlot slot, MonoGlyph& glyph) {
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.buffer == nullptr || bitmap.width == 0 || bitmap.rows == 0 ||
        (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)) {
      return;
    }
    glyph.left = slot->bitmap_left;
    // FreeType counts this upwards from the baseline, while top counts downwards. A bitmap top of
    // 14 is stored as -14, and with an ascent of 17 it lands 3 rows below the cell's top.
    glyph.top = -slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.ink.assign(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows), 0);
    for (int row = 0; row < glyph.rows; ++row) {
      // Rows lie pitch bytes apart, which can exceed what the width needs; pitch is signed, so the
      // offset is computed in a signed type.
      const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
      for (int column = 0; column < glyph.width; ++column) {
        // One-bit rows hold the leftmost pixel in the highest bit: column 10 is byte 1, mask 0x20.
        // Gray pixels count as ink from half coverage.
        const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (line[column >> 3] & (0x80 >> (column & 7))) != 0
                                                                 : line[column] >= 128;
        glyph.ink[static_cast<std::size_t>(row) * static_cast<std::size_t>(glyph.width) +
                  static_cast<std::size_t>(column)] = ink ? 1 : 0;
      }
    }
  }

  FT_Library library_ = nullptr;

 private:
  FcConfig* config_ = nullptr;
  // Guards the maps below and the FreeType faces' active size and glyph slot.
  std::mutex mutex_;
  // Keyed by the UTF-8 family after alias lookup.
  std::map<std::string, Face*> resolved_;
  std::map<std::string, std::pair<Face*, bool>> names_;
  // The owner of the faces; the two maps above only point into it.
  std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces_;
  std::unordered_map<GlyphKey, MonoGlyph, GlyphKeyHash> glyphs_;
};

namespace {

// One size of a shared face. Scales and metrics are fixed at construction; only rendering touches
// the shared caches.
class FreeTypeGlyphFace : public IGlyphFace {
 public:
  FreeTypeGlyphFace(CFreeTypeFontSystem::Impl& system, CFreeTypeFontSystem::Impl::Face& face, int height, int width)
      : system_(system), face_(face) {
    const FT_Face ft = face.face;
    const long emUnits = ft->units_per_EM > 0 ? ft->units_per_EM : 2048;
    // FreeType's descender is normally negative, so subtracting adds it: 880 and -120 give 1000
    // units.
    long cellUnits = static_cast<long>(ft->ascender) - ft->descender;
    if (cellUnits <= 0) {
      cellUnits = emUnits;
    }
    // The cell rule: a positive height is ascent + descent, a negative one the em.
    const long cell = height > 0   ? height
                      : height < 0 ? RoundToPixels(-static_cast<double>(height) * cellUnits / emUnits)
                                   : kDefaultFontHeight;
    // The factor 64 makes pixels 26.6, and FT_DivFix returns a 16.16 scale. With an em of 2048 and
    // a cell of 2400 units, height 24 scales by 1536 / 2400 = 0.64. Height -24 scales by 1536 /
    // 2048 = 0.75, and its cell is 28.125, rounded to 28.
    yScale_ = height < 0 ? FT_DivFix(static_cast<FT_Long>(-height) * 64, emUnits) : FT_DivFix(cell * 64, cellUnits);
    const double pixelsPerUnit = static_cast<double>(cell) / static_cast<double>(cellUnits);
    metrics_.ascent = RoundToPixels(static_cast<double>(ft->ascender) * pixelsPerUnit);
    // Taken as the remainder so that both always add up to the cell. In a 24 pixel cell, 2050 and
    // 350 units would round to 21 and 4, one too many; the remainder gives 3.
    metrics_.descent = static_cast<int>(cell) - metrics_.ascent;

    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    // Without a usable OS/2 average, half the widest advance stands in for it.
    const long averageUnits = os2 != nullptr && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : ft->max_advance_width / 2;
    const int naturalAverage = RoundToPixels(static_cast<double>(averageUnits) * pixelsPerUnit);
    // A requested width stretches the glyphs so that the average character gets it: width 10 over
    // 1024 units scales by 640 / 1024 = 0.625. Width 0 keeps the natural proportions.
    xScale_ = width > 0 && averageUnits > 0 ? FT_DivFix(static_cast<FT_Long>(width) * 64, averageUnits) : yScale_;
    // Undoes the 16.16 and the 26.6 factors, so the widest advance includes any horizontal
    // stretch.
    const double xPixelsPerUnit = static_cast<double>(xScale_) / 65536.0 / 64.0;
    metrics_.averageCharWidth = width > 0 ? width : naturalAverage;
    metrics_.maxCharWidth = RoundToPixels(static_cast<double>(ft->max_advance_width) * xPixelsPerUnit);
    metrics_.fixedPitch = face.fixedPitch;
    // FreeType gives a negative position for a line below the baseline; the sign is turned to
    // count downwards, and the line stays at least one pixel below.
    metrics_.underlinePosition =
        std::max(1, RoundToPixels(-static_cast<double>(ft->underline_position) * pixelsPerUnit));
    metrics_.underlineThickness =
        std::max(1, RoundToPixels(static_cast<double>(ft->underline_thickness) * pixelsPerUnit));
    if (os2 != nullptr && os2->yStrikeoutSize > 0) {
      // Unlike the underline, this counts upwards from the baseline, so the sign is kept.
      metrics_.strikePosition = RoundToPixels(static_cast<double>(os2->yStrikeoutPosition) * pixelsPerUnit);
      metrics_.strikeThickness = std::max(1, RoundToPixels(static_cast<double>(os2->yStrikeoutSize) * pixelsPerUnit));
    } else {
      metrics_.strikePosition = metrics_.ascent / 3;
      metrics_.strikeThickness = metrics_.underlineThickness;
    }
  }

  FaceMetrics Metrics() const override { return metrics_; }

  void Render(std::uint16_t code, bool verticalForm, MonoGlyph& glyph) override {
    // Held for the whole call, because fonts of the same face share its active size and glyph
    // slot.
    const std::lock_guard<std::mutex> lock(system_.Mutex());
    const char32_t unicode = SjisCodeToUnicode(code);
    // A code without a Unicode value uses glyph 0, the face's missing-glyph shape, which is drawn
    // but never substituted.
    FT_UInt index = unicode != 0 ? FT_Get_Char_Index(face_.face, unicode) : 0;
    if (verticalForm && index != 0) {
      index = system_.VerticalForms(face_).Substitute(static_cast<std::uint16_t>(index));
    }
    system_.Render(face_, xScale_, yScale_, index, metrics_.ascent, glyph);
  }

 private:
  CFreeTypeFontSystem::Impl& system_;
  CFreeTypeFontSystem::Impl::Face& face_;
  FT_Fixed xScale_ = 0;
  FT_Fixed yScale_ = 0;
  FaceMetrics metrics_;
};

}  // namespace

CFreeTypeFontSystem::CFreeTypeFontSystem() : impl_(std::make_unique<Impl>()) {}

// Defined here because destroying the unique_ptr needs the complete Impl type.
CFreeTypeFontSystem::~CFreeTypeFontSystem() = default;

std::unique_ptr<IFont> CFreeTypeFontSystem::CreateFont(const FontRequest& wanted) {
  // Height may have either sign, so its magnitude is limited; width must not be negative, and 0
  // asks for the natural width.
  if (std::abs(static_cast<long>(wanted.height)) > kMaxFontHeight || wanted.width < 0 ||
      wanted.width > kMaxFontHeight) {
    return nullptr;
  }
  bool verticalForms = false;
  Impl::Face* face = nullptr;
  {
    // Only the lookup needs the lock here; it must be released before any rendering, which takes
    // the same non-recursive mutex.
    const std::lock_guard<std::mutex> lock(impl_->Mutex());
    face = impl_->ResolveName(wanted.face, verticalForms);
  }
  if (face == nullptr) {
    return nullptr;
  }
  return std::make_unique<CMonoTextFont>(
      std::make_unique<FreeTypeGlyphFace>(*impl_, *face, wanted.height, wanted.width), wanted, verticalForms);
}

std::string CFreeTypeFontSystem::ResolveFamily(std::string_view faceName) {
  bool verticalForms = false;
  const std::string family = FamilyRequest(faceName, verticalForms);
  const std::lock_guard<std::mutex> lock(impl_->Mutex());
  // Skips the name cache but fills the family cache, so a later CreateFont for this family finds
  // the face already opened.
  const Impl::Face* face = impl_->Resolve(family);
  return face != nullptr ? face->family : std::string();
}

std::vector<FontFaceInfo> CFreeTypeFontSystem::EnumerateFaces() {
  std::map<std::string, bool> faces;
  for (const FaceAlias& alias : GetFaceAliases()) {
    faces[std::string(alias.windowsName)] = alias.fixedPitch;
  }
  const std::lock_guard<std::mutex> lock(impl_->Mutex());
  FcConfig* config = impl_->Config();
  FcPattern* pattern = JapanesePattern();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
  FcFontSet* set =
      config != nullptr && pattern != nullptr && objects != nullptr ? FcFontList(config, pattern, objects) : nullptr;
  if (set != nullptr) {
    for (int i = 0; i < set->nfont; ++i) {
      int spacing = FC_PROPORTIONAL;
      FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
      FcChar8* family = nullptr;
      // A face can carry several family names, for example in English and Japanese, and each gets
      // its own entry.
      for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
        faces[reinterpret_cast<const char*>(family)] = IsFixedSpacing(spacing);
      }
    }
    FcFontSetDestroy(set);
  }
  // Each object is released on its own, since any of them may have failed to be created.
  if (objects != nullptr) {
    FcObjectSetDestroy(objects);
  }
  if (pattern != nullptr) {
    FcPatternDestroy(pattern);
  }
  std::vector<FontFaceInfo> list;
  for (const auto& [utf8, fixedPitch] : faces) {
    // Names without a code page 932 form are left out, because callers ask for faces in that
    // encoding.
    const std::optional<std::string> name = Utf8ToCp932Checked(utf8);
    if (name.has_value() && !name->empty()) {
      list.push_back({*name, fixedPitch});
      // The "@" variant is listed for each name without checking that the face has vertical forms.
      list.push_back({"@" + *name, fixedPitch});
    }
  }
  return list;
}

}  // namespace platform
