#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "15-game/screens/GameRuleView.h"

class CGameRules;

// The screens' view of the game rules and of the current play's progress: favor definitions as the screens read
// them (cost as the required energy, the favors linked into a favor's node as its prerequisites), rebuilt whenever
// the rules change.
class CGameRuleView : public IGameRuleView {
 public:
  explicit CGameRuleView(const CGameRules& rules) : rules_(rules) {}

  const std::map<std::string, CFavorRule>& GetFavors() const override;
  std::int32_t HeroineIndexFromName(const std::string& name) const override;
  std::vector<std::int32_t> ParseHeroineList(const std::string& text) const override;
  const CGameRuleProgress& GetProgress() const override;

 private:
  const CGameRules& rules_;
  mutable std::map<std::string, CFavorRule> favors_;
  mutable std::uint64_t builtFor_ = ~std::uint64_t{0};
};

// Makes the program's rules and progress the game's: the game database reads the rules, every new play holds a
// CGameProgress (the current play is made anew), and the screens see both.
void InstallGameRules();
