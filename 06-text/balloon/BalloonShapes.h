#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "02-base/startup/CGlobalInit.h"

// The 92 balloon shapes, ids 1 to 92, and the size class that decides how much larger than its text a balloon
// grows: None 1 (no growth), Box 2, Round 3, Star 4, Punch 5.
enum BalloonSizeClass : int {
  kBalloonSizeNone = 1,
  kBalloonSizeBox = 2,
  kBalloonSizeRound = 3,
  kBalloonSizeStar = 4,
  kBalloonSizePunch = 5,
};

inline constexpr int kBalloonShapeCount = 92;
// The line-art shapes, PopUrchin (86) to Mist (92): a glow with strokes over the whole balloon.
inline constexpr int kFirstLineArtBalloonShape = 86;
inline bool IsLineArtBalloonShape(std::int32_t shape) {
  return shape >= kFirstLineArtBalloonShape && shape <= kBalloonShapeCount;
}

// The shape id of a name (exact comparison), 0 for an unknown name. The table is filled on the first lookup.
std::int32_t BalloonShapeFromName(std::string_view name);
void InitBalloonShapeTable();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kBalloonShapeNamesGlobal;
// Every shape name in id order.
const std::vector<std::string>& GetBalloonShapeNames();
// The size class of a shape; the shapes FatStar, HuskyUrchin, PeakedUrchin and Gas are Round in scripts of version
// 100 and Star otherwise. An id outside 1..92 is a fatal "Internal Error".
BalloonSizeClass GetBalloonSizeClass(std::int32_t shape, std::int32_t scriptVersion);
