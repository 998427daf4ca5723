#include "15-game/screens/GameRuleView.h"

#include <algorithm>

namespace {

IGameRuleView* gView = nullptr;

}  // namespace

void SetGameRuleView(IGameRuleView* view) { gView = view; }

IGameRuleView* GetGameRuleView() { return gView; }

bool ListsIntersect(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b) {
  return std::any_of(a.begin(), a.end(),
                     [&b](std::int32_t index) { return std::find(b.begin(), b.end(), index) != b.end(); });
}
