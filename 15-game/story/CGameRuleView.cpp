/*
 * Translates the game rules into the form the screens read, and connects the program's rules and
 * progress to the game. The favor map is a cache tied to the rules' generation number, while the
 * progress is looked up anew on each call.
 */
#include "15-game/story/CGameRuleView.h"

#include "15-game/data/CGameDatabase.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/story/CGameProgress.h"
#include "15-game/story/CGameRules.h"
#include "15-game/story/HeroineTable.h"

const std::map<std::string, CFavorRule>& CGameRuleView::GetFavors() const {
  // builtFor_ starts with all bits set, so the first call builds the map. A rebuild ends
  // references into the earlier entries.
  if (builtFor_ != rules_.GetGeneration()) {
    favors_.clear();
    for (const auto& [name, favor] : rules_.GetFavors()) {
      favors_.emplace(name, CFavorRule{favor->heroines, favor->cost, rules_.LinkedFrom(name), favor->condition});
    }
    builtFor_ = rules_.GetGeneration();
  }
  return favors_;
}

std::int32_t CGameRuleView::HeroineIndexFromName(const std::string& name) const { return ::HeroineIndexFromName(name); }

std::vector<std::int32_t> CGameRuleView::ParseHeroineList(const std::string& text) const {
  return ::ParseHeroineList(text);
}

const CGameRuleProgress& CGameRuleView::GetProgress() const { return GetCurrentProgress().GetState(); }

void InstallGameRules() {
  static CGameRuleView view(GetGameRules());
  GetGameDatabase().SetGameRules(&GetGameRules());
  SetGameProgressFactory([]() -> std::unique_ptr<IGameProgress> { return std::make_unique<CGameProgress>(); });
  // The factory has to be set before this, so that the play made anew already holds a
  // CGameProgress.
  GetPlayData().Reset(nullptr, nullptr);
  SetGameRuleView(&view);
}
