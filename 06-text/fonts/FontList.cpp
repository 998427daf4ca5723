/*
 * Reads font definitions into one global map from font name to entry and answers lookups against
 * it. An entry names either a system face or a packed font file, and may carry a braced block of
 * pictures that stand for single characters. LoadFontList clears the map and passes ParseFontList
 * to the definition reader; that parser hands each block to ParseCharImages, which calls
 * ParseCharImage per picture. Faulty definitions end in FailFontList, which does not return.
 * Pictures are decoded on first use, not while parsing.
 */
#include "06-text/fonts/FontList.h"

#include "02-base/errors/ErrorReport.h"
#include "02-base/pack/PackTable.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/text/SjisString.h"
#include "02-base/text/Tokenizer.h"
#include "05-script/CValueReader.h"
#include "06-text/DefinitionFile.h"

namespace {

constexpr int kFontListFileId = 40103;

// Being noreturn lets the parsers carry on after a check without an else branch.
[[noreturn]] void FailFontList(int line) { RaiseSintaxError(kFontListFileId, line); }

bool IsInPack(const std::string& path) { return !path.empty() && IsPackedFile(CPath(path)); }

// The code of a text holding exactly one character, else false.
bool SingleCharCode(const std::string& text, std::uint16_t& code) {
  // A lead byte needs a second byte, so a lone one is refused before the code is read.
  if (text.empty() || (IsLeadByte(static_cast<unsigned char>(text[0])) && text.size() < 2)) {
    return false;
  }
  // The read must use up the whole text: "A" takes 1 byte of 1 and passes, "AB" takes 1 of 2 and
  // fails.
  return static_cast<std::size_t>(ReadCharCode(text, 0, code)) == text.size();
}

}  // namespace

const CPixelBuffer* CCharImage::GetImage() {
  if (!decoded_) {
    // Set before the load, so a picture that fails is not tried again on every call. The caller
    // then gets null, and otherwise a pointer into this object.
    decoded_ = true;
    if (CPixelBuffer::LoadFile(path, image_) != 0 || image_.GetPixels() == nullptr || image_.GetWidth() <= 0 ||
        image_.GetHeight() <= 0) {
      image_.Destroy();
    }
  }
  return image_.GetPixels() != nullptr ? &image_ : nullptr;
}

namespace {

constinit CGlobalSlot<CFontList> gFontList;

}  // namespace

constinit const CGlobalInit kFontListGlobal = GlobalSlotInit<gFontList>("font-list definitions");

CFontList& GetFontList() { return gFontList.Get(); }

void ClearFontList() { GetFontList().Clear(); }

void LoadFontList(const CPath& path) {
  CFontList& list = GetFontList();
  list.Clear();
  if (LoadDefinitionFile(path, kFontListFileId, __LINE__, [](CTokenizer& tokens) { ParseFontList(tokens); })) {
    // Set only after a successful load; until the list counts as loaded, IsKnownFont accepts every
    // name.
    list.SetLoaded();
  }
}

void ParseFontList(CTokenizer& tokens) {
  CFontList::Map& entries = GetFontList().GetEntries();
  while (!tokens.IsEnd()) {
    std::string name;
    std::string kind;
    std::string third;
    CValueReader reader(tokens);
    reader.ReadValue({CValueTarget::String(name), CValueTarget::String(kind), CValueTarget::String(third)});
    // A repeated name is an error, so the insertion below always adds a new entry.
    if (entries.count(name) != 0) {
      FailFontList(__LINE__);
    }
    auto entry = std::make_unique<CFontEntry>();
    if (kind == "System") {
      entry->face = third;
    } else if (kind == "Custom") {
      if (!IsInPack(third)) {
        FailFontList(__LINE__);
      }
      entry->custom = true;
      entry->path = CPath(third);
    } else {
      FailFontList(__LINE__);
    }
    // The unique_ptr has been moved into the map, so the entry is reached through the map from
    // here on.
    CFontEntry& filed = *entries.emplace(name, std::move(entry)).first->second;
    std::string next;
    // Only peeked at, because without a "{" this token is the start of the next definition and
    // must stay for the next read.
    const int peeked = tokens.PeekToken(next);
    if (peeked == kTokenOperator && next == "{") {
      tokens.SkipToken();
      ParseCharImages(tokens, filed);
    }
  }
}

// Expects the "{" to be consumed already and returns once it has taken the matching "}".
void ParseCharImages(CTokenizer& tokens, CFontEntry& entry) {
  for (;;) {
    std::string text;
    const int kind = tokens.NextToken(text);
    if (kind == kTokenIdentifier) {
      if (text != "char") {
        FailFontList(__LINE__);
      }
      ParseCharImage(tokens, entry);
    } else if (kind == kTokenOperator) {
      if (text != "}") {
        FailFontList(__LINE__);
      }
      return;
    } else if (kind < kTokenInteger) {
      // The end of the text before the "}", or a malformed token.
      FailFontList(__LINE__);
    }
  }
}

void ParseCharImage(CTokenizer& tokens, CFontEntry& entry) {
  std::string character;
  std::string picture;
  bool scale = false;
  bool tint = false;
  bool decorate = false;
  std::int32_t descent = 0;
  CValueReader reader(tokens);
  reader.ReadValue({CValueTarget::String(character), CValueTarget::String(picture), CValueTarget::Bool(scale),
                    CValueTarget::Bool(tint), CValueTarget::Bool(decorate), CValueTarget::Int(descent)});
  if (!IsInPack(picture)) {
    FailFontList(__LINE__);
  }
  std::uint16_t code = 0;
  if (!SingleCharCode(character, code)) {
    FailFontList(__LINE__);
  }
  // One picture per character code within a font; other fonts may use the same code.
  if (entry.charImages.count(code) != 0) {
    FailFontList(__LINE__);
  }
  auto image = std::make_unique<CCharImage>();
  image->code = code;
  image->path = CPath(picture);
  image->scale = scale;
  image->tint = tint;
  image->decorate = decorate;
  image->descent = descent;
  entry.charImages.emplace(code, std::move(image));
}

// The map keeps ownership, so the pointer must not be held across ClearFontList or a new load. An
// unknown name gives null.
CFontEntry* FindFont(const std::string& name) {
  CFontList::Map& entries = GetFontList().GetEntries();
  const auto found = entries.find(name);
  return found != entries.end() ? found->second.get() : nullptr;
}

// False for an unknown name as well as for a system font.
bool IsCustomFont(const std::string& name) {
  const CFontEntry* entry = FindFont(name);
  return entry != nullptr && entry->custom;
}

bool IsKnownFont(const std::string& name) { return !GetFontList().IsLoaded() || FindFont(name) != nullptr; }

// Null means the font has no picture for this code.
CCharImage* FindCharImage(CFontEntry& entry, std::uint16_t code) {
  const auto found = entry.charImages.find(code);
  return found != entry.charImages.end() ? found->second.get() : nullptr;
}
