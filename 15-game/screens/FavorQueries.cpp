/*
 * Answers questions about favors by comparing the rules' definitions with the sets and heroine
 * records of the current play, both reached through the installed view. The view is fetched anew
 * for each query and nothing is cached, so answers follow the play as it changes. The list and
 * count forms are built on the single-name tests, which they receive as function pointers.
 */
#include "15-game/screens/FavorQueries.h"

#include <set>

#include "02-base/errors/ErrorReport.h"
#include "02-base/text/SjisString.h"
#include "05-script/CScriptContext.h"
#include "05-script/CScriptVariable.h"
#include "15-game/screens/GameRuleView.h"
#include "15-game/screens/ScreenErrors.h"

namespace {

using FavorTest = bool (*)(const std::string&);

// The definition of a favor the rules must know.
const CFavorRule& RequireFavor(const IGameRuleView& view, const std::string& name, int line) {
  // The caller passes its own line number, so the error box tells which query met the unknown
  // name.
  const auto& favors = view.GetFavors();
  const auto found = favors.find(name);
  if (found == favors.end()) {
    RaiseInternalError(kScreenFileId, line);
  }
  return found->second;
}

bool AnyOf(const std::string& list, FavorTest test) {
  // The set sorts the names and drops repeats: "b,a,b" tests a, then b. Since the loop stops at
  // the first pass, an undefined name sorted after a passing one is never looked up and does not
  // end the run.
  std::set<std::string> names;
  SplitStringTo(list, ',', names);
  for (const std::string& name : names) {
    if (test(name)) {
      return true;
    }
  }
  return false;
}

std::int32_t CountOf(const std::string& filter, FavorTest test) {
  const IGameRuleView* view = GetGameRuleView();
  if (view == nullptr) {
    return 0;
  }
  const std::vector<std::int32_t> heroines = view->ParseHeroineList(filter);
  std::int32_t count = 0;
  // The names come from the rules themselves, so the test cannot meet an undefined one. A favor
  // counts once even when several of its heroines are in the filter.
  for (const auto& [name, favor] : view->GetFavors()) {
    if (ListsIntersect(favor.heroines, heroines) && test(name)) {
      ++count;
    }
  }
  return count;
}

// The size of one of the play's favor sets.
std::int32_t SetSizeOf(std::set<std::string> CGameRuleProgress::*set) {
  const IGameRuleView* view = GetGameRuleView();
  return view != nullptr ? static_cast<std::int32_t>((view->GetProgress().*set).size()) : 0;
}

// Whether a defined favor stands in one of the play's favor sets.
bool InProgressSet(const std::string& name, int line, std::set<std::string> CGameRuleProgress::*set) {
  const IGameRuleView* view = GetGameRuleView();
  if (view == nullptr) {
    return false;
  }
  // Called only for its check: an undefined name must end the run rather than read as "not in the
  // set".
  RequireFavor(*view, name, line);
  return (view->GetProgress().*set).contains(name);
}

}  // namespace

bool IsFavorEntered(const std::string& name) { return InProgressSet(name, 1372, &CGameRuleProgress::entered); }

bool IsFavorValid(const std::string& name) {
  const IGameRuleView* view = GetGameRuleView();
  if (view == nullptr) {
    return false;
  }
  const CFavorRule& favor = RequireFavor(*view, name, 1383);
  const CGameRuleProgress& progress = view->GetProgress();
  if (!progress.entered.contains(name) || progress.cleared.contains(name)) {
    return false;
  }
  // With a required energy of 30, records of 40 and 20 fail on the second heroine. A favor without
  // heroines passes on the two sets alone.
  for (const std::int32_t heroine : favor.heroines) {
    // Heroines without a record of the play are not asked.
    if (heroine >= 0 && heroine < static_cast<std::int32_t>(CGameRuleProgress::kHeroineRecords) &&
        progress.heroines[static_cast<std::size_t>(heroine)].energy < favor.requiredEnergy) {
      return false;
    }
  }
  return true;
}

bool IsFavorCleared(const std::string& name) { return InProgressSet(name, 1412, &CGameRuleProgress::cleared); }

bool IsFavorAvailable(CScriptContext& screen, const std::string& name) {
  const IGameRuleView* view = GetGameRuleView();
  if (view == nullptr) {
    return false;
  }
  const CFavorRule& favor = RequireFavor(*view, name, 1575);
  const auto& favors = view->GetFavors();
  const std::set<std::string>& cleared = view->GetProgress().cleared;
  // Prerequisites come first, so the script condition is evaluated only once they are all met.
  for (const std::string& prerequisite : favor.prerequisites) {
    // A prerequisite the rules do not define asks nothing.
    if (favors.contains(prerequisite) && !cleared.contains(prerequisite)) {
      return false;
    }
  }
  // A favor without a compiled condition has no bool to give.
  if (favor.condition.IsEmpty()) {
    RaiseInternalError(kScreenFileId, 1598);
  }
  const CScriptVariable result = screen.Evaluate(favor.condition);
  // The kind is checked before GetBool, so a condition yielding an int ends the run instead of
  // being read as a bool.
  if (result.GetType().GetKind() != kKindBool) {
    RaiseInternalError(kScreenFileId, 1598);
  }
  return result.GetValue().GetBool();
}

bool IsAnyFavorEntered(const std::string& list) { return AnyOf(list, IsFavorEntered); }
bool IsAnyFavorValid(const std::string& list) { return AnyOf(list, IsFavorValid); }
bool IsAnyFavorCleared(const std::string& list) { return AnyOf(list, IsFavorCleared); }

std::int32_t CountFavorsEntered(const std::string& filter) {
  // Only the exact filter "*" takes the set's size; any other text goes to the heroine parser.
  return filter == "*" ? SetSizeOf(&CGameRuleProgress::entered) : CountOf(filter, IsFavorEntered);
}

std::int32_t CountFavorsValid(const std::string& filter) {
  if (filter == "*") {
    const IGameRuleView* view = GetGameRuleView();
    std::int32_t count = 0;
    if (view != nullptr) {
      // Validity is worked out from two sets and the energies and is not kept as a set, so "*" has
      // to test every defined favor.
      for (const auto& [name, favor] : view->GetFavors()) {
        count += IsFavorValid(name) ? 1 : 0;
      }
    }
    return count;
  }
  return CountOf(filter, IsFavorValid);
}

std::int32_t CountFavorsCleared(const std::string& filter) {
  return filter == "*" ? SetSizeOf(&CGameRuleProgress::cleared) : CountOf(filter, IsFavorCleared);
}

std::string GetSelectedFavor() {
  const IGameRuleView* view = GetGameRuleView();
  // Without a view the name is empty.
  return view != nullptr ? view->GetProgress().selectedFavor : std::string();
}
