/*
 * Works out what a finished favor or rest turn changes in the current progress while a script
 * displays it. The state machine walks from 101 to 106: entering a state first does that state's
 * work on the shared progress, then starts the script label that leads to the next state. The
 * order matters, since level-ups are judged on the gnosis the calculation has just written, and
 * new favors are entered only after the played one was recorded as cleared.
 */
#include "15-game/story/CGameReportScreen.h"

#include <algorithm>
#include <limits>

#include "02-base/errors/ErrorReport.h"
#include "15-game/screens/ScreenReturn.h"
#include "15-game/story/CGameProgress.h"
#include "15-game/story/CGameRules.h"
#include "15-game/story/EnterAvailableFavors.h"
#include "15-game/story/GameRuleErrors.h"
#include "15-game/story/GameScreenEntry.h"

namespace {

// The states after the report's labels: the label run on entering each, and the state after it.
struct ReportStep {
  std::int32_t state;
  const char* label;
};
constexpr ReportStep kSteps[] = {
    {101, "Action_MapCheck"}, {102, "Action_Calculate"}, {103, "Action_LevelUp"},
    {104, "Action_MapGrow"},  {105, "Action_Exit"},
};
// The work of a state comes after the label of the state before it: 102 is entered once
// Action_MapCheck of 101 is through, and so on up to 106, which follows Action_Exit.
constexpr std::int32_t kClearState = 102;
constexpr std::int32_t kCalculateState = 103;
constexpr std::int32_t kLevelUpState = 104;
constexpr std::int32_t kMapGrowState = 105;
constexpr std::int32_t kLeaveState = 106;

// Rule values come from data: sums saturate rather than overflow.
std::int32_t Saturate(std::int64_t sum) {
  // The sum arrives in 64 bits, so it is still exact here: 2147483647 + 10 comes in as 2147483657
  // and goes out as 2147483647.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

CGameReportScreen::CGameReportScreen() : CScreen(CPath("ZAZazadoz/Script/GameReport.txt"), CScriptCommand("Main")) {}

CGameReportScreen::~CGameReportScreen() { CScreen::End(); }

std::unique_ptr<CScene> CGameReportScreen::Clone() const { return std::make_unique<CGameReportScreen>(); }

void CGameReportScreen::Activate(CSceneManager& manager) {
  CScreen::Activate(manager);
  EnterGameScreen(*this);
}

void CGameReportScreen::Update(std::uint32_t ms) { CScreen::Update(CtrlScaledTime(ms, true)); }

std::int32_t CGameReportScreen::OnEnterState(std::int32_t state) {
  CGameProgress& progress = GetCurrentProgress();
  const CGameRules& rules = GetGameRules();
  switch (state) {
    case kClearState:
      if (progress.GetChoice() == CGameProgress::kChoiceFavor) {
        progress.ClearedFavors().insert(progress.SelectedFavor());
      }
      break;
    case kCalculateState:
      Calculate(rules, progress);
      break;
    case kLevelUpState:
      // Each round gives one heroine one level, so every level gained gets its own event: from
      // level 1 with gnosis enough for level 3, she is queued for 2 and then for 3. The loop ends
      // because a table has no row past its last level.
      while (const std::optional<CLevelUp> up = NextLevelUp(rules, progress)) {
        progress.PushEvent(up->heroine, up->level);
      }
      break;
    case kMapGrowState:
      EnterAvailableFavors(rules, progress, *this);
      break;
    case kLeaveState:
      ReturnToPreviousScreen(*this);
      return state;
    default:
      break;
  }
  for (const ReportStep& step : kSteps) {
    if (step.state == state) {
      ChangeStateWithScript(CScriptCommand(step.label), state + 1);
      break;
    }
  }
  return state;
}

void CGameReportScreen::Calculate(const CGameRules& rules, CGameProgress& progress) {
  const CFavorDef* favor = nullptr;
  if (progress.GetChoice() == CGameProgress::kChoiceFavor) {
    // The select screen takes the name from its script: a name the rules do not define is the data's fault.
    favor = rules.FindByName(progress.SelectedFavor());
    if (favor == nullptr) {
      RaiseInternalError(kGameRulesFileId, 1118);
    }
  }
  for (std::int32_t index = 0; index < kRuledHeroineCount; ++index) {
    CHeroineRecord& heroine = progress.Heroine(index);
    // Those taking part skip the recovery below. With energy 50, cost 30 and gain 10, a heroine
    // ends at energy 20 and 10 more gnosis, and this needs no row for her level.
    if (favor != nullptr && std::find(favor->heroines.begin(), favor->heroines.end(), index) != favor->heroines.end()) {
      heroine.energy = Saturate(std::int64_t{heroine.energy} - favor->cost);
      heroine.gnosis = Saturate(std::int64_t{heroine.gnosis} + favor->gain);
      continue;
    }
    const CLevelStep* row = rules.GetHeroine(index).RowOfLevel(heroine.level);
    if (row == nullptr) {
      continue;
    }
    // A rest sets the maximum outright. In a favor turn, energy 90 with recovery 20 and maximum
    // 100 gives 110, cut to 100. The inner max keeps the upper bound from falling below 0, which
    // std::clamp does not allow.
    heroine.energy = favor == nullptr ? row->maxEnergy
                                      : std::clamp(Saturate(std::int64_t{heroine.energy} + row->recovery), 0,
                                                   std::max(row->maxEnergy, 0));
  }
}

std::optional<CLevelUp> CGameReportScreen::NextLevelUp(const CGameRules& rules, CGameProgress& progress) {
  for (std::int32_t index = 0; index < kRuledHeroineCount; ++index) {
    CHeroineRecord& heroine = progress.Heroine(index);
    const CHeroineRule& rule = rules.GetHeroine(index);
    // A level without a row of its own (left by damaged or odd data) never climbs.
    if (rule.RowOfLevel(heroine.level) == nullptr) {
      continue;
    }
    // The level is known to lie within the table here, so adding 1 cannot overflow; at the last
    // level there is no next row and she stays.
    const CLevelStep* next = rule.RowOfLevel(heroine.level + 1);
    if (next != nullptr && heroine.gnosis >= next->gnosisNeeded) {
      ++heroine.level;
      return CLevelUp{index, heroine.level};
    }
  }
  return std::nullopt;
}
