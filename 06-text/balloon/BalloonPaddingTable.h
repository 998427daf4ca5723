#pragma once

#include <cstdint>
#include <map>

#include "02-base/startup/CGlobalInit.h"

class CPath;
class CTokenizer;

// Extra text padding of a balloon shape, in pixels.
struct BalloonPadding {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// Paddings per shape id from "System/BalloonPadding.def": entries of a string of comma-separated shape-name
// patterns ("*" for any run of characters) followed by ", left, right, top, bottom" as integer literals. Each
// matching shape takes the entry's padding; later entries override earlier ones. Every malformed entry is a fatal
// "Sintax Error".
class CBalloonPaddingTable {
 public:
  void Clear() { paddings_.clear(); }
  // The shape's padding, or null when it has none.
  const BalloonPadding* Find(std::int32_t shape) const;
  // Entries until the text is used up.
  void Parse(CTokenizer& tokens);
  const std::map<std::int32_t, BalloonPadding>& GetPaddings() const { return paddings_; }

 private:
  std::map<std::int32_t, BalloonPadding> paddings_;
};

CBalloonPaddingTable& GetBalloonPaddings();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kBalloonDefinitionsGlobal;
void ClearBalloonPaddings();
// Clears the table, reads the file whole from its folder's pack ("Load Error" report when it cannot: the table stays
// empty) and parses it with comments; any program error while parsing ends in a fatal "Script Error".
void LoadBalloonPaddings(const CPath& path);
