#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "09-scene/threads/CScriptObject.h"
#include "15-game/adventure/actions/ChoiceActions.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/data/save/CShareData.h"
#include "15-game/screens/CAdventureMode.h"

namespace {

constexpr int kChoiceFileId = 38126;
constexpr int kNothingOfferedLine = 71;
constexpr std::int32_t kItemDepth = 200;

// An item without a condition is offered; one with a condition only when it gives the bool true.
bool IsOffered(CAdventureView& view, const CSelectItemEntry& item) {
  if (item.condition.IsEmpty()) {
    return true;
  }
  const CScriptValue value = view.Evaluate(item.condition).GetValue();
  return value.GetKind() == kKindBool && value.GetBool();
}

}  // namespace

void CSelectStartAction::Execute(CAdventureView& view) {
  std::vector<const CSelectItemEntry*> offered;
  for (const CSelectItemEntry& item : GetItems()) {
    if (IsOffered(view, item)) {
      offered.push_back(&item);
    }
  }
  if (offered.empty()) {
    RaiseInternalError(kChoiceFileId, kNothingOfferedLine);
  }
  CShareData& share = GetShareData();
  const CPath& script = view.GetScriptPath();
  const auto count = static_cast<std::int32_t>(offered.size());
  if (count == 1) {
    // Nothing to ask: the page goes straight into the item's branch, past the choice statement. The distance is
    // added in the index's full width (a page may hold more than 65,535 statements).
    const CSelectItemEntry& only = *offered.front();
    share.RecordSelect(script, GetNumber(), only.index);
    view.GetHandlerRef().Jump(only.distance, true);
    if (CAdventureMode* mode = view.GetMode()) {
      mode->RecordChoiceText(only.nodeName);
    }
    return;
  }
  // The shared record's chosen set holds the items offered in earlier plays, its decided set the items taken.
  const CSelectRecord* record = share.FindSelectRecord(script, GetNumber());
  const bool answered = record != nullptr && !record->decided.empty();
  for (std::int32_t n = 0; n < count; ++n) {
    const CSelectItemEntry& item = *offered[static_cast<std::size_t>(n)];
    const bool shown = record != nullptr && record->chosen.contains(item.index);
    const bool chosen = record != nullptr && record->decided.contains(item.index);
    CScriptCommand creation("CSelectItem");
    creation.AddInt("number", n);
    creation.AddInt("total", count);
    creation.AddString("text", item.text);
    creation.AddBool("selected", chosen);
    creation.AddBool("new", answered && !shown);
    auto object = std::make_unique<CScriptObject>(0, 0, kItemDepth, CPath{std::string(kAdvHelperScript)}, creation);
    CScriptObject* added = object.get();
    view.AddChildByPath(item.nodeName, std::move(object));
    added->Reset();
    added->Start();
    share.RecordSelect(script, GetNumber(), item.index);
  }
  CScriptCommand start("SelectStart");
  start.AddInt("item_num", count);
  view.CallHelperNow(start);
}

void CSelectRecordAction::Execute(CAdventureView&) {
  GetShareData().RecordSelectDecided(GetScript(), GetNumber(), GetIndex());
}
