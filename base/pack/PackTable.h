#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/pack/PackFile.h"
#include "base/pack/PackIndex.h"

// Where a file would lie in a pack: the pack file next to its folder, and the entry name.
struct CPackLocation {
  std::string packPath;      // the file's folder followed by ".dat"
  std::string packFileName;  // the pack file's own name with extension
  std::string entryName;     // the file's name, lower-cased
};

// fullPath is an absolute path in the engine's form.
CPackLocation LocatePack(std::string_view fullPath);

// An entry opened for reading piecewise.
struct CPackedStream {
  std::unique_ptr<CPackFile> file;
  std::uint32_t start = 0;  // offset of the entry in the pack file
  std::uint32_t size = 0;   // bytes of the entry
  bool scrambled = false;   // reads pass through the stream step
  std::string entryName;
};

// Opens a pack file by its path for reading; null when it cannot be opened.
using PackFileOpener = std::function<std::unique_ptr<CPackFile>(const std::string& packPath)>;

// The packs of the run: the lower-cased path of each pack file to its index. A pack is loaded at the first lookup
// in its folder and kept; a pack that failed to load is tried again at every lookup.
class CPackTable {
 public:
  explicit CPackTable(PackFileOpener opener) : opener_(std::move(opener)) {}

  // 0 loaded, or a PackIndexResult code.
  int LoadPackIndex(const std::string& packPath);
  // 0 found; 256 + n when loading the pack failed with code n; 512 pack absent after loading; 768 no entry.
  int FindPackedFile(std::string_view fullPath);
  bool IsPackedFile(std::string_view fullPath) { return FindPackedFile(fullPath) == 0; }
  // 0 ok (content: the entry's bytes followed by one 0 byte); 2 pack absent after loading; 3 no entry; 4 pack
  // file cannot be opened; 5 the entry is damaged; 100 + n when loading the pack failed with code n.
  int LoadPackedFile(std::string_view fullPath, std::vector<std::uint8_t>& content);
  // 0 ok; 2, 3, 4 and 100 + n as LoadPackedFile; 5 the entry lies outside the file; 6 the entry is compressed
  // (only entries stored plain can be read piecewise).
  int OpenPackedFile(std::string_view fullPath, CPackedStream& stream);

  // The loaded index of a pack, or null.
  const CPackIndex* GetIndex(std::string_view packPath) const;
  void Clear() { packs_.clear(); }

 private:
  enum class Stage { kFound, kLoadFailed, kPackAbsent, kNoEntry };
  struct Lookup {
    Stage stage = Stage::kNoEntry;
    int loadCode = 0;
    const CPackRecord* record = nullptr;
    CPackLocation location;
  };
  Lookup Find(std::string_view fullPath);
  // LoadPackedFile's and OpenPackedFile's code for a lookup that found nothing.
  static int MissCode(const Lookup& lookup);

  PackFileOpener opener_;
  std::map<std::string, CPackIndex, std::less<>> packs_;
};

// The program's pack table. Its opener reads pack files from disk.
CPackTable& GetPackTable();
// Replaces the opener of the program's table and forgets the loaded packs (tests read packs from memory).
void SetPackFileOpener(PackFileOpener opener);
