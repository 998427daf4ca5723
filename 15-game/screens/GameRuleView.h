#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "05-script/CScriptExpr.h"

// A favor (an event of the game rules): the heroines it concerns (indices 0 to 4) and the energy each of them
// must have for it to be valid; the favors that must be cleared first and the condition (a bool expression over the
// asking screen's variables) under which it is available.
struct CFavorRule {
  std::vector<std::int32_t> heroines;
  std::int32_t requiredEnergy = 0;
  std::vector<std::string> prerequisites;
  CScriptExpr condition;
};

// The values the play keeps per heroine; the play has records for heroine indices 0 to 2 only.
struct CHeroineRecord {
  std::int32_t level = 0;
  std::int32_t energy = 0;
  std::int32_t gnosis = 0;
};

// The game-rule state of the current play.
struct CGameRuleProgress {
  static constexpr std::size_t kHeroineRecords = 3;

  std::int32_t turn = 0;
  std::array<CHeroineRecord, kHeroineRecords> heroines{};
  // 0 none; 1 and 2 set by the favor-select screen.
  std::int32_t selectState = 0;
  std::string selectedFavor;
  std::set<std::string> entered;
  std::set<std::string> cleared;
};

// What the screens read of the game rules, which the story-flow layer above them owns: the favor definitions, the
// heroine names, and the rule state of the current play.
class IGameRuleView {
 public:
  virtual ~IGameRuleView() = default;

  // By name, in byte order.
  virtual const std::map<std::string, CFavorRule>& GetFavors() const = 0;
  // The heroine index (0 to 4) of a name; an unknown name ends the run with an internal-error box.
  virtual std::int32_t HeroineIndexFromName(const std::string& name) const = 0;
  // The indices of a comma-separated list of heroine names.
  virtual std::vector<std::int32_t> ParseHeroineList(const std::string& text) const = 0;
  virtual const CGameRuleProgress& GetProgress() const = 0;
};

// The installed view (not owned), or null while the game has no rules: then the screens read no turn, no heroine
// values and no favors.
void SetGameRuleView(IGameRuleView* view);
IGameRuleView* GetGameRuleView();

// Whether the two heroine lists share an index.
bool ListsIntersect(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b);
