/*
 * Holds the fixed table of shape names and size classes and answers lookups by name and by id. The
 * row index plus one is the id throughout: the name map, the name list and the size class lookup
 * all derive from the order of kShapes, so inserting or moving a row renumbers shapes. The name
 * map lives in a global slot and is filled on first use, while the name list is a function static
 * built once.
 */
#include "06-text/balloon/BalloonShapes.h"

#include <array>
#include <map>

#include "02-base/errors/ErrorReport.h"
#include "02-base/startup/CGlobalSlot.h"

namespace {

constexpr int kBalloonShapesFileId = 40119;
// The class of the shapes that a version-100 script sizes as Round and later scripts as Star.
constexpr int kRoundOrStar = 34;

// sizeClass is a BalloonSizeClass value or kRoundOrStar, which has to be resolved before the cast
// to the enum.
struct ShapeRow {
  std::string_view name;
  int sizeClass;
};

// In id order from 1.
constexpr std::array<ShapeRow, kBalloonShapeCount> kShapes = {{
    {"None", 1},
    {"Ellipse", 3},
    {"Dumpling", 3},
    {"Clay", 3},
    {"Potato", 3},
    {"Ball", 3},
    {"Cocoon", 2},
    {"Bale", 2},
    {"Rectangle", 2},
    {"Pentagon", 3},
    {"Octagon", 3},
    {"Polygon", 2},
    {"AngleRect", 2},
    {"Emerald", 2},
    {"Ice", 3},
    {"PolyRect", 2},
    {"RoundRect", 2},
    {"StrainRect", 2},
    {"FlickerEllipse", 3},
    {"FlickerRect", 2},
    {"TearEllipse", 3},
    {"TearRect", 2},
    {"RippleEllipse", 3},
    {"RippleRect", 2},
    {"Pool", 3},
    {"Cloud", 3},
    {"Rock", 3},
    {"Lump", 3},
    {"LackEllipse", 3},
    {"LackRect", 2},
    {"NumbEllipse", 3},
    {"NumbRect", 2},
    {"WormEllipse", 3},
    {"WormRect", 2},
    {"NoiseEllipse", 3},
    {"HNoiseEllipse", 3},
    {"VNoiseEllipse", 3},
    {"HNoiseRect", 2},
    {"VNoiseRect", 2},
    {"ShockEllipse", 3},
    {"HShockEllipse", 3},
    {"VShockEllipse", 3},
    {"HShockRect", 2},
    {"VShockRect", 2},
    {"ExactNoiseEllipse", 3},
    {"ExactNoiseRect", 2},
    {"ExactShockEllipse", 3},
    {"ExactShockRect", 2},
    {"Explode", 3},
    {"Strike", 3},
    {"Star", 4},
    {"FatStar", kRoundOrStar},
    {"Punch", 5},
    {"SplashEllipse", 3},
    {"DropEllipse", 3},
    {"DropDumpling", 3},
    {"DropPotato", 3},
    {"DropClay", 3},
    {"ThinkEllipse", 3},
    {"ThinkDumpling", 3},
    {"ThinkPotato", 3},
    {"ThinkClay", 3},
    {"ThinkCloud", 3},
    {"BlockEllipse", 3},
    {"BlockRect", 2},
    {"StepEllipse", 3},
    {"StepRect", 2},
    {"JaggedCircle", 3},
    {"JaggedRect", 2},
    {"Wart", 3},
    {"PrickleEllipse", 3},
    {"PlosiveEllipse", 3},
    {"PlosiveRect", 2},
    {"SpineEllipse", 3},
    {"SpineRect", 2},
    {"SawEllipse", 3},
    {"SawRect", 2},
    {"FlowerEllipse", 3},
    {"FlowerRect", 2},
    {"HollyEllipse", 3},
    {"HollyRect", 2},
    {"RimEllipse", 3},
    {"RimRect", 2},
    {"DoubleEllipse", 3},
    {"DoubleRect", 2},
    {"PopUrchin", 3},
    {"HuskyUrchin", kRoundOrStar},
    {"PeakedUrchin", kRoundOrStar},
    {"Gas", kRoundOrStar},
    {"Urchin", 3},
    {"Burst", 4},
    {"Mist", 3},
}};

// The transparent comparator std::less<> lets find take a string_view without building a
// std::string.
constinit CGlobalSlot<std::map<std::string, std::int32_t, std::less<>>> gShapeNames;

}  // namespace

constinit const CGlobalInit kBalloonShapeNamesGlobal = GlobalSlotInit<gShapeNames>("balloon shape name map");

namespace {

std::map<std::string, std::int32_t, std::less<>>& ShapeTable() { return gShapeNames.Get(); }

}  // namespace

// Fills the map only while it is empty, so repeated calls cost one check. None goes in as 1 and
// Mist, the last row, as 92.
void InitBalloonShapeTable() {
  auto& table = ShapeTable();
  if (!table.empty()) {
    return;
  }
  for (std::size_t i = 0; i < kShapes.size(); ++i) {
    table.emplace(std::string(kShapes[i].name), static_cast<std::int32_t>(i + 1));
  }
}

std::int32_t BalloonShapeFromName(std::string_view name) {
  InitBalloonShapeTable();
  const auto& table = ShapeTable();
  const auto found = table.find(name);
  return found != table.end() ? found->second : 0;
}

// An entry's index is its id minus one. The reference returned stays valid until the static is
// destroyed at exit.
const std::vector<std::string>& GetBalloonShapeNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const ShapeRow& row : kShapes) {
      list.emplace_back(row.name);
    }
    return list;
  }();
  return names;
}

BalloonSizeClass GetBalloonSizeClass(std::int32_t shape, std::int32_t scriptVersion) {
  // Checked before indexing: 0, which BalloonShapeFromName gives for an unknown name, would
  // otherwise become index -1.
  if (shape < 1 || shape > kBalloonShapeCount) {
    RaiseInternalError(kBalloonShapesFileId, __LINE__);
  }
  const int sizeClass = kShapes[static_cast<std::size_t>(shape - 1)].sizeClass;
  // Gas, id 89, is read from index 88 and holds 34: version 100 makes it Round, version 101 Star.
  if (sizeClass == kRoundOrStar) {
    return scriptVersion == 100 ? kBalloonSizeRound : kBalloonSizeStar;
  }
  return static_cast<BalloonSizeClass>(sizeClass);
}
