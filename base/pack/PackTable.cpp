/*
 * Maps a file path to an entry in the pack named after its folder, and loads or opens that entry.
 * The public calls go through Find, which splits the path, fetches the pack's index from packs_ or
 * loads it on demand, and reports the stage reached. Each public call then turns that stage into
 * its own set of codes. The table keeps only indexes; the pack file is opened anew for each load
 * or stream.
 */
#include "base/pack/PackTable.h"

#include "base/pack/PackEntry.h"
#include "base/text/SjisString.h"

namespace {

constexpr int kFindLoadFailedBase = 256;
constexpr int kFindPackAbsent = 512;
constexpr int kFindNoEntry = 768;

constexpr int kLoadPackAbsent = 2;
constexpr int kLoadNoEntry = 3;
constexpr int kLoadCannotOpen = 4;
constexpr int kLoadDamaged = 5;
constexpr int kOpenCompressed = 6;
constexpr int kLoadFailedBase = 100;

std::string LowerCase(std::string_view text) { return MakePackEntryName(text); }

// Position just after the last '\' or '/', double-byte characters stepped over whole; 0 when there is none.
std::size_t NameStart(std::string_view path) {
  const std::string text(path);
  std::size_t start = 0;
  // In Shift-JIS the second byte of a character can equal '\', so stepping byte by byte would
  // split a name in the wrong place.
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) {
    if (text[i] == '\\' || text[i] == '/') {
      start = i + 1;
    }
  }
  return start;
}

}  // namespace

CPackLocation LocatePack(std::string_view fullPath) {
  const std::size_t nameStart = NameStart(fullPath);
  // Drops the separator as well: "C:\data\img\a.png" gives the pack "C:\data\img.dat" and the
  // entry "a.png". A path without a separator gives an empty folder and the pack ".dat".
  const std::string_view folder = fullPath.substr(0, nameStart == 0 ? 0 : nameStart - 1);
  CPackLocation location;
  location.packPath = std::string(folder) + ".dat";
  location.packFileName = location.packPath.substr(NameStart(location.packPath));
  location.entryName = MakePackEntryName(fullPath.substr(nameStart));
  return location;
}

int CPackTable::LoadPackIndex(const std::string& packPath) {
  // An empty opener is treated like a pack that cannot be opened.
  const std::unique_ptr<CPackFile> file = opener_ ? opener_(packPath) : nullptr;
  if (!file) {
    return kPackIndexCannotOpen;
  }
  CPackIndex index;
  const int code = ReadPackIndex(*file, std::string_view(packPath).substr(NameStart(packPath)), index);
  if (IsPackIndexKept(code)) {
    // Reloading a pack replaces its index, so record pointers taken from the old one must not be
    // used afterwards.
    packs_.insert_or_assign(LowerCase(packPath), std::move(index));
  }
  return code;
}

const CPackIndex* CPackTable::GetIndex(std::string_view packPath) const {
  const auto found = packs_.find(LowerCase(packPath));
  return found == packs_.end() ? nullptr : &found->second;
}

CPackTable::Lookup CPackTable::Find(std::string_view fullPath) {
  Lookup lookup;
  lookup.location = LocatePack(fullPath);
  const CPackIndex* index = GetIndex(lookup.location.packPath);
  if (index == nullptr) {
    lookup.loadCode = LoadPackIndex(lookup.location.packPath);
    // Any code but kPackIndexLoaded ends this lookup, even if LoadPackIndex kept the index under
    // that code.
    if (lookup.loadCode != kPackIndexLoaded) {
      lookup.stage = Stage::kLoadFailed;
      return lookup;
    }
    index = GetIndex(lookup.location.packPath);
    if (index == nullptr) {
      lookup.stage = Stage::kPackAbsent;
      return lookup;
    }
  }
  const auto entry = index->find(MakePackEntryKey(lookup.location.entryName));
  if (entry == index->end()) {
    lookup.stage = Stage::kNoEntry;
    return lookup;
  }
  lookup.stage = Stage::kFound;
  // Points into packs_, so it holds only until that pack is reloaded or the table is cleared or
  // replaced. The callers here use it at once.
  lookup.record = &entry->second;
  return lookup;
}

int CPackTable::FindPackedFile(std::string_view fullPath) {
  const Lookup lookup = Find(fullPath);
  switch (lookup.stage) {
    case Stage::kFound:
      return 0;
    case Stage::kLoadFailed:
      // The same load failure is numbered differently by each call: code 1 becomes 257 here but
      // 101 from MissCode.
      return kFindLoadFailedBase + lookup.loadCode;
    case Stage::kPackAbsent:
      return kFindPackAbsent;
    case Stage::kNoEntry:
      break;
  }
  return kFindNoEntry;
}

// Meant only for stages other than kFound, which would come out as kLoadNoEntry; both callers test
// for it first.
int CPackTable::MissCode(const Lookup& lookup) {
  if (lookup.stage == Stage::kLoadFailed) {
    return kLoadFailedBase + lookup.loadCode;
  }
  return lookup.stage == Stage::kPackAbsent ? kLoadPackAbsent : kLoadNoEntry;
}

int CPackTable::LoadPackedFile(std::string_view fullPath, std::vector<std::uint8_t>& content) {
  content.clear();
  const Lookup lookup = Find(fullPath);
  if (lookup.stage != Stage::kFound) {
    return MissCode(lookup);
  }
  // A found record implies a non-empty opener_, since packs_ is filled only after LoadPackIndex
  // has opened a file with it.
  const std::unique_ptr<CPackFile> file = opener_(lookup.location.packPath);
  if (!file) {
    return kLoadCannotOpen;
  }
  return ReadPackedEntry(*file, *lookup.record, lookup.location.entryName, content) == kPackEntryLoaded
             ? 0
             : kLoadDamaged;
}

int CPackTable::OpenPackedFile(std::string_view fullPath, CPackedStream& stream) {
  // Clears the caller's stream first, closing any file it held, so a failed open leaves no old
  // entry behind.
  stream = CPackedStream();
  const Lookup lookup = Find(fullPath);
  if (lookup.stage != Stage::kFound) {
    return MissCode(lookup);
  }
  if (!lookup.record->IsPlain()) {
    return kOpenCompressed;
  }
  std::unique_ptr<CPackFile> file = opener_(lookup.location.packPath);
  if (!file) {
    return kLoadCannotOpen;
  }
  // The range is checked now because the entry's bytes are not read here.
  if (!IsEntryInsideFile(*file, *lookup.record)) {
    return kLoadDamaged;
  }
  // The stream owns its file and copies the record's values, so it does not depend on the table
  // keeping the index.
  stream.file = std::move(file);
  stream.start = lookup.record->offset;
  stream.size = lookup.record->size;
  stream.scrambled = true;
  stream.entryName = lookup.location.entryName;
  return 0;
}

CPackTable& GetPackTable() {
  static CPackTable table{PackFileOpener()};
  return table;
}

// Assigning a whole new table drops the old indexes too, which invalidates pointers obtained from
// GetIndex.
void SetPackFileOpener(PackFileOpener opener) { GetPackTable() = CPackTable(std::move(opener)); }
