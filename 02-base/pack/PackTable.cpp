/*
 * Turns a file's path into a lookup in the pack beside its folder, and answers with a code, the
 * whole content or a stream. The find, load and open calls go through Find, which splits the path,
 * loads the pack's index when packs_ has none and looks up the entry. The load and open calls then
 * open the pack file again for the data, so the table itself holds no file open. The free
 * functions at the end forward to the one table in gPackTable.
 */
#include "02-base/pack/PackTable.h"

#include <span>

#include "01-platform/MemoryStream.h"
#include "02-base/fs/FileCompat.h"
#include "02-base/pack/PackEntry.h"
#include "02-base/pack/PackScramble.h"
#include "02-base/path/CPath.h"
#include "02-base/path/PathText.h"
#include "02-base/startup/CGlobalSlot.h"

namespace {

// Added to the index load code: code 9 comes out as 265 from FindPackedFile, but as 109 from the
// load and open calls, whose base is 100.
constexpr int kFindLoadFailedBase = 256;
constexpr int kFindPackAbsent = 512;
constexpr int kFindNoEntry = 768;

constexpr int kLoadPackAbsent = 2;
constexpr int kLoadNoEntry = 3;
constexpr int kLoadCannotOpen = 4;
constexpr int kLoadDamaged = 5;
constexpr int kLoadFailedBase = 100;

// Pack files are opened by their full path, read-only.
CStdioPackFile OpenPackFile(const std::string& packPath) {
  return CStdioPackFile(CFileStream(OpenFileCompat("rb", CPath(packPath))));
}

// A compressed entry cannot be read piecewise from the pack: it is expanded (within the limits of a whole read) and
// served from memory as a stream of the plain entry it expands to, scrambled again as that entry would be stored,
// so that the stream reader's step applies to it unchanged.
int OpenExpandedEntry(CPackFile& file, const CPackRecord& record, std::string_view entryName, CFileStream& stream,
                      std::uint32_t& start, std::uint32_t& size) {
  CFileContent content;
  if (ReadPackedEntry(file, record, entryName, content) != kPackEntryLoaded) {
    return kLoadDamaged;
  }
  // Taken before the call that releases the content, so the length passed does not depend on the
  // order in which the arguments are evaluated.
  const std::uint32_t length = content.Size();
  ScrambleEntry(entryName, std::span(content.Data(), length));
  stream.reset(platform::OpenMemoryStream(content.Release(), length));
  if (stream == nullptr) {
    return kLoadDamaged;
  }
  start = 0;
  size = length;
  return 0;
}

}  // namespace

// For "C:\game\img\A.PNG" the pack is "C:\game\img.dat" and the entry "a.png". Nothing is looked
// up on disk here.
CPackLocation LocatePack(const CPath& path) {
  CPackLocation location;
  location.packPath = path.GetDirectory() + ".dat";
  location.entryName = MakePackEntryName(path.GetFileName());
  return location;
}

int CPackTable::LoadPackIndex(const CPath& packPath) {
  CStdioPackFile file = OpenPackFile(packPath.GetFullPath());
  if (!file.IsOpen()) {
    return kPackIndexCannotOpen;
  }
  CPackIndex index;
  const int code = ReadPackIndex(file, GetFileName(packPath.GetFullPath()), index);
  // A kept index replaces the one already held for this pack, which ends the life of record
  // pointers taken from the old one.
  if (IsPackIndexKept(code)) {
    packs_.insert_or_assign(packPath.GetLowerPath(), std::move(index));
  }
  return code;
}

const CPackIndex* CPackTable::GetIndex(const CPath& packPath) const {
  const auto found = packs_.find(packPath.GetLowerPath());
  return found == packs_.end() ? nullptr : &found->second;
}

CPackTable::Lookup CPackTable::Find(const CPath& path) {
  Lookup lookup;
  lookup.location = LocatePack(path);
  const CPath packPath(lookup.location.packPath);
  const CPackIndex* index = GetIndex(packPath);
  if (index == nullptr) {
    lookup.loadCode = LoadPackIndex(packPath);
    // Any code but success ends this lookup, even when the records read so far were kept; the next
    // lookup in the folder then finds that kept index and does not load again.
    if (lookup.loadCode != kPackIndexLoaded) {
      lookup.stage = Stage::kLoadFailed;
      return lookup;
    }
    index = GetIndex(packPath);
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
  // Points into the index held by packs_, so it is good until the pack is loaded again or the
  // table is cleared.
  lookup.record = &entry->second;
  return lookup;
}

// Expects a stage other than kFound, which would come out as 3 like a missing entry.
int CPackTable::MissCode(const Lookup& lookup) {
  if (lookup.stage == Stage::kLoadFailed) {
    return kLoadFailedBase + lookup.loadCode;
  }
  return lookup.stage == Stage::kPackAbsent ? kLoadPackAbsent : kLoadNoEntry;
}

int CPackTable::FindPackedFile(const CPath& path) {
  const Lookup lookup = Find(path);
  switch (lookup.stage) {
    case Stage::kFound:
      return 0;
    case Stage::kLoadFailed:
      return kFindLoadFailedBase + lookup.loadCode;
    case Stage::kPackAbsent:
      return kFindPackAbsent;
    case Stage::kNoEntry:
      break;
  }
  return kFindNoEntry;
}

int CPackTable::LoadPackedFile(const CPath& path, CFileContent& content) {
  // Emptied before the lookup, so a miss does not leave the caller with the content of an earlier
  // load.
  content.Reset();
  const Lookup lookup = Find(path);
  if (lookup.stage != Stage::kFound) {
    return MissCode(lookup);
  }
  CStdioPackFile file = OpenPackFile(lookup.location.packPath);
  if (!file.IsOpen()) {
    return kLoadCannotOpen;
  }
  return ReadPackedEntry(file, *lookup.record, lookup.location.entryName, content) == kPackEntryLoaded ? 0
                                                                                                       : kLoadDamaged;
}

int CPackTable::OpenPackedFile(const CPath& path, CFileStream& stream, std::uint32_t& start, std::uint32_t& size) {
  stream.reset();
  start = 0;
  size = 0;
  const Lookup lookup = Find(path);
  if (lookup.stage != Stage::kFound) {
    return MissCode(lookup);
  }
  CStdioPackFile file = OpenPackFile(lookup.location.packPath);
  if (!file.IsOpen()) {
    return kLoadCannotOpen;
  }
  // Decided before the bounds check below, because an expanded entry gets its own stream and its
  // own start and size.
  if (!lookup.record->IsPlain()) {
    return OpenExpandedEntry(file, *lookup.record, lookup.location.entryName, stream, start, size);
  }
  if (!IsEntryInsideFile(file, *lookup.record)) {
    return kLoadDamaged;
  }
  stream = file.TakeStreamAt(lookup.record->offset);
  if (stream == nullptr) {
    return kLoadDamaged;
  }
  // The stream runs over the whole pack file, so the caller needs both values to stay within the
  // entry.
  start = lookup.record->offset;
  size = lookup.record->size;
  return 0;
}

namespace {

constinit CGlobalSlot<CPackTable> gPackTable;

}  // namespace

constinit const CGlobalInit kPackTableGlobal = GlobalSlotInit<gPackTable>("pack table");

CPackTable& GetPackTable() { return gPackTable.Get(); }

int FindPackedFile(const CPath& path) { return GetPackTable().FindPackedFile(path); }
// A pack that failed to load also counts as "not packed" here; callers that must tell the two
// apart need FindPackedFile's code.
bool IsPackedFile(const CPath& path) { return FindPackedFile(path) == 0; }
int LoadPackedFile(const CPath& path, CFileContent& content) { return GetPackTable().LoadPackedFile(path, content); }
int OpenPackedFile(const CPath& path, CFileStream& stream, std::uint32_t& start, std::uint32_t& size) {
  return GetPackTable().OpenPackedFile(path, stream, start, size);
}
