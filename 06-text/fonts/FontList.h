#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "02-base/path/CPath.h"
#include "02-base/startup/CGlobalInit.h"
#include "03-image/core/PixelBuffer.h"

class CTokenizer;

// A picture that replaces one character of a font.
struct CCharImage {
  std::int32_t code = 0;     // the Shift-JIS character code it replaces
  CPath path;                // any picture CPixelBuffer::LoadFile reads
  bool scale = false;        // scaled so that its height is the style's size; else drawn at its own size
  bool tint = false;         // the character's cell recoloured to the style's colour after drawing
  bool decorate = false;     // the style's shadow and rim apply, and room is measured for them
  std::int32_t descent = 0;  // pixels below the baseline at the picture's own size

  // The picture, decoded on first use and kept; null when it cannot be decoded (or has no pixels), and then the
  // character counts as having no image.
  const CPixelBuffer* GetImage();

 private:
  CPixelBuffer image_;
  bool decoded_ = false;
};

// One font of the list: a Windows face drawn through GDI ("System") or a raster font file ("Custom"), with the
// character images that replace single characters (consulted for Custom fonts only).
struct CFontEntry {
  bool custom = false;
  CPath path;        // the raster font file of a Custom font
  std::string face;  // the Windows face of a System font
  std::map<std::uint16_t, std::unique_ptr<CCharImage>> charImages;
};

// The font names that styles use, from "System/Font.def": entries of three strings separated by "," (name, "System"
// or "Custom", Windows face or raster font path), each optionally followed by braces with character images:
//   char "<character>", "<picture>", <scale>, <tint>, <decorate>, <descent>
// Loose tokens between the images are passed over. Raster fonts and pictures must lie in their folders' packs.
// Every malformed entry is a fatal "Sintax Error".
class CFontList {
 public:
  using Map = std::map<std::string, std::unique_ptr<CFontEntry>>;

  // Deletes every entry with its images; the list counts as not loaded.
  void Clear() {
    entries_.clear();
    loaded_ = false;
  }
  bool IsLoaded() const { return loaded_; }
  void SetLoaded() { loaded_ = true; }
  Map& GetEntries() { return entries_; }

 private:
  Map entries_;
  bool loaded_ = false;
};

CFontList& GetFontList();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kFontListGlobal;

// Clears the list, reads the file whole from its folder's pack ("Load Error" report when it cannot: the list stays
// empty and not loaded), parses it with comments and marks the list loaded. Any program error while parsing ends in
// a fatal "Script Error".
void LoadFontList(const CPath& path);
void ClearFontList();
// Entries until the text is used up.
void ParseFontList(CTokenizer& tokens);
// The body of an entry's braces after the "{".
void ParseCharImages(CTokenizer& tokens, CFontEntry& entry);
// One image definition after the word `char`.
void ParseCharImage(CTokenizer& tokens, CFontEntry& entry);

// The entry of that name, or null.
CFontEntry* FindFont(const std::string& name);
bool IsCustomFont(const std::string& name);
// True while no list is loaded; afterwards true exactly for the names the list holds.
bool IsKnownFont(const std::string& name);
// The entry's image for the character code, or null.
CCharImage* FindCharImage(CFontEntry& entry, std::uint16_t code);
