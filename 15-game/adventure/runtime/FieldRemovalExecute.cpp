#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "10-action/decor/AppearanceActions.h"
#include "10-action/lifecycle/NodeTreeActions.h"
#include "11-textnodes/CBalloon.h"
#include "11-textnodes/CText.h"
#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/actions/FieldRemovalActions.h"
#include "15-game/adventure/compiler/AdvSceneArgs.h"
#include "15-game/adventure/runtime/AdvSceneStatements.h"
#include "15-game/adventure/runtime/CAdventureView.h"

namespace {

// Source-file id of the text clearing's faults.
constexpr int kClearTextsFileId = 38092;
constexpr int kNoFieldLine = 64;

}  // namespace

void CClearAction::Execute(CAdventureView& view) { view.CallHelperNow(CScriptCommand("Clear")); }

// Without a defined effect and without time the object simply goes when the page runs; an effect takes it away
// itself (a missing object is the effect's business, as it is the delete's).
void CRemoveObjectAction::Execute(CAdventureView& view) {
  const std::string path = FieldObjectPath(name_);
  CCompiledBlock& page = view.GetWorkPage();
  const CAdvCallDefTable& defined = view.GetActionEffects();
  if (transition_.time < 1 && defined.find(transition_.effect.GetName()) == defined.end()) {
    page.AppendStatement(std::make_unique<CDeleteAction>(MakeStringValue(path)));
  } else {
    AppendActionEffect(view, page, path, path, std::string(), transition_);
  }
  CAdventureView::AppendReturn(page);
}

void CClearTextsAction::Execute(CAdventureView& view) {
  CNodeBase* field = view.FindByPath("Space/Field");
  if (field == nullptr) {
    RaiseInternalError(kClearTextsFileId, kNoFieldLine);
  }
  // Removing children while walking them: walk a copy of the list.
  std::vector<CNodeBase*> texts;
  for (const auto& [name, child] : field->GetChildren()) {
    const std::int32_t type = child->GetTypeCode();
    if (type == CText::kTypeCode || type == CBalloon::kTypeCode) {
      texts.push_back(child.get());
    }
  }
  for (CNodeBase* text : texts) {
    if (time_ > 0) {
      CNamedEnterAction fade(std::string(), static_cast<std::uint32_t>(time_), easing_);
      text->AddAction(&fade);
    } else {
      field->DeleteByPath(text->GetName());
    }
  }
}
