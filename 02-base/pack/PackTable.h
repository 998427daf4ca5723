#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "02-base/fs/FileContent.h"
#include "02-base/pack/PackIndex.h"
#include "02-base/startup/CGlobalInit.h"

class CPath;

// Where a file would lie in a pack: the pack file next to its folder, and the entry name.
struct CPackLocation {
  std::string packPath;   // full path: the file's folder followed by ".dat"
  std::string entryName;  // the file's name, lower-cased
};

CPackLocation LocatePack(const CPath& path);

// The packs of the run: the lower-cased full path of each pack file to its index. A pack is loaded at the first
// lookup in its folder and kept for the run, even if the file changes; a pack that failed to load is tried again
// at every lookup. Pack files are read from disk. Main thread only.
class CPackTable {
 public:
  // 0 loaded, or a PackIndexResult code; codes 9 and 10 keep the records read so far.
  int LoadPackIndex(const CPath& packPath);
  // 0 found; 256 + n when loading the pack failed with code n; 512 pack absent after loading; 768 no entry.
  int FindPackedFile(const CPath& path);
  // 0 ok; 2 pack absent after loading; 3 no entry; 4 pack file cannot be opened; 5 the entry lies outside the
  // file, its data ends early or there is no memory for it; 100 + n when loading the pack failed with code n.
  int LoadPackedFile(const CPath& path, CFileContent& content);
  // The pack file opened "rb" and positioned at the entry; a compressed entry, which cannot be read piecewise,
  // comes expanded as a stream in memory (start 0) holding the plain entry it stands for, scrambled as stored. 0 ok;
  // 2, 3, 4 and 100 + n as LoadPackedFile; 5 the entry lies outside the file, the seek failed, or the expansion
  // failed as LoadPackedFile's would.
  int OpenPackedFile(const CPath& path, CFileStream& stream, std::uint32_t& start, std::uint32_t& size);

  // The loaded index of a pack, or null.
  const CPackIndex* GetIndex(const CPath& packPath) const;
  void Clear() { packs_.clear(); }

 private:
  enum class Stage { kFound, kLoadFailed, kPackAbsent, kNoEntry };
  struct Lookup {
    Stage stage = Stage::kNoEntry;
    int loadCode = 0;
    const CPackRecord* record = nullptr;
    CPackLocation location;
  };
  Lookup Find(const CPath& path);
  // LoadPackedFile's and OpenPackedFile's code for a lookup that found nothing.
  static int MissCode(const Lookup& lookup);

  std::map<std::string, CPackIndex, std::less<>> packs_;
};

// The program's pack table and the pack operations on it.
CPackTable& GetPackTable();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kPackTableGlobal;
int FindPackedFile(const CPath& path);
bool IsPackedFile(const CPath& path);
int LoadPackedFile(const CPath& path, CFileContent& content);
int OpenPackedFile(const CPath& path, CFileStream& stream, std::uint32_t& start, std::uint32_t& size);
