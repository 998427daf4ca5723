#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "05-script/CScriptExpr.h"
#include "15-game/data/GameRulesTables.h"
#include "15-game/story/HeroineTable.h"

// One row of a heroine's level table; row i describes level i + 1.
struct CLevelStep {
  // The gnosis at which a heroine of level i reaches level i + 1 when this is row i.
  std::int32_t gnosisNeeded = 0;
  // The energy ceiling of this row's level.
  std::int32_t maxEnergy = 0;
  // The energy regained in a favor turn the heroine takes no part in.
  std::int32_t recovery = 0;
};

struct CHeroineRule {
  std::int32_t initialLevel = 1;
  std::int32_t initialEnergy = 0;
  std::int32_t initialGnosis = 0;
  std::vector<CLevelStep> levelTable;

  // The row of a level, or null when the table has none (levels below 1 or past the last row).
  const CLevelStep* RowOfLevel(std::int32_t level) const;
};

// A favor: an event the player can choose between chapters.
struct CFavorDef {
  std::string name;
  std::vector<std::int32_t> heroines;
  // Energy each taking-part heroine spends, and gnosis each earns.
  std::int32_t cost = 0;
  std::int32_t gain = 0;
  // A bool expression; the favor becomes available only while it holds.
  CScriptExpr condition;
  std::string note;
};

struct CMapPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// A link from favor A to favor B: B becomes available only once A is cleared (links from start nodes ask nothing).
struct CMapLink {
  std::string from;
  std::string to;
  std::vector<CMapPoint> path;
};

// A place on the map: a favor's node, or a fixed start point. The links are the map's.
struct CMapNode {
  std::string name;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::vector<const CMapLink*> incoming;
  std::vector<const CMapLink*> outgoing;
};

struct CMapDefinition {
  std::map<std::string, std::unique_ptr<CMapNode>> nodes;
  std::vector<std::unique_ptr<CMapLink>> links;
};

// The fixed rules of the game layer between chapters: the three playable heroines' starting values and level
// tables, the favors, and the map on which the favors appear. The game database reads them after its own tables;
// afterwards they are only read.
class CGameRules : public IGameRulesTables {
 public:
  void SetCompileContext(CVariableScope* nameScope, CFunctionScope* functionCall) override;
  // Heroines back to (1, 0, 0) without rows; no favors, nodes or links.
  void Clear() override;
  // Each adds one file's contents; a fault ends the run with the reader's boxes. An empty path (the file-path list
  // names no such file) cannot be loaded: a "Load Error".
  void ReadCharacterFile(const CPath& path) override;
  void ReadFavorFile(const CPath& path) override;
  void ReadMapFile(const CPath& path) override;

  const CFavorDef* FindByName(const std::string& name) const;
  const CHeroineRule& GetHeroine(std::int32_t index) const { return heroines_.at(static_cast<std::size_t>(index)); }
  const std::map<std::string, std::unique_ptr<CFavorDef>>& GetFavors() const { return favors_; }
  const CMapDefinition& GetMap() const { return map_; }
  // The names of the favors whose nodes link into the favor's node.
  std::vector<std::string> LinkedFrom(const std::string& favor) const;
  // Counts every change of the tables, so that views built over them know when to rebuild.
  std::uint64_t GetGeneration() const { return generation_; }

 private:
  class CharacterReader;
  class MapReader;

  CVariableScope* nameScope_ = nullptr;
  CFunctionScope* functionCall_ = nullptr;
  std::array<CHeroineRule, kRuledHeroineCount> heroines_;
  std::map<std::string, std::unique_ptr<CFavorDef>> favors_;
  CMapDefinition map_;
  std::uint64_t generation_ = 0;
};

// The rules of the program's game database (installed by InstallGameRules).
CGameRules& GetGameRules();
