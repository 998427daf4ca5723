#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "02-base/path/CPath.h"
#include "02-base/startup/CGlobalInit.h"

class CBinaryStream;

// A message page: its script, the script's version number, the block (label or function) holding it and its number
// within the block.
struct CPageKey {
  CPath script;
  std::int32_t version = 100;
  std::string block;
  std::int32_t number = 0;
};

// Which message pages the player has read, across all plays, for skipping read text. Kept in "VPPass.dat":
// "PassData", version 101, payload length, check word, then the payload scrambled once from this file's fixed seed;
// the state after the last byte is the check word. Payload: script count; per script its lower-case relative path
// and version count; per version the number and block count; per block its name and page count; per page its
// number; all in ascending order.
class PassData {
 public:
  static constexpr std::int32_t kVersion = 101;

  enum Result : int {
    kOk = 0,
    kLoadFailed = 1,  // also a file larger than kLargestProgressFile
    kBadMagic = 2,
    kBadVersion = 3,
    kPayloadTooLong = 4,
    kDamaged = 5,
    kReadError = 100,
  };

  bool IsRead(const CPageKey& key) const;
  // Creates the missing levels; an empty level stays once made.
  void MarkRead(const CPageKey& key);
  void Clear() { index_.clear(); }

  // Write: the whole file, result 0. Read: the codes above; the index keeps what was read before a failure.
  int Serialize(CBinaryStream& stream);
  int Read(const CPath& path);
  // The serialisation's result, else SaveFile's code.
  int Write(const CPath& path);

  using Pages = std::set<std::int32_t>;
  using Blocks = std::map<std::string, Pages>;
  using Versions = std::map<std::int32_t, Blocks>;
  const std::map<std::string, Versions>& GetIndex() const { return index_; }

 private:
  void TransferPayload(CBinaryStream& stream);

  std::map<std::string, Versions> index_;
};

// The program's already-read data.
PassData& GetPassData();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kPassDataGlobal;
