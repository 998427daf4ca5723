#include "15-game/adventure/runtime/AdventureFunctions.h"

#include <map>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "02-base/startup/CGlobalSlot.h"
#include "03-image/core/Transform2D.h"
#include "05-script/ArgumentCheck.h"
#include "11-textnodes/CDynamicText.h"
#include "11-textnodes/CText.h"
#include "15-game/adventure/runtime/AdventureSystemLayer.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/GameScreenStates.h"

namespace {

constexpr int kEnvironmentLine = 60;
constexpr int kTextTailLine = 79;
constexpr int kMessageTailLine = 103;

// The end point of the text's content in screen coordinates, each truncated.
template <class Text>
void EndPointOnScreen(Text& text, std::int32_t& x, std::int32_t& y) {
  double px = 0.0;
  double py = 0.0;
  text.GetEndPoint(&px, &py);
  CTransform2D global;
  text.GetGlobalMatrix(global, nullptr);
  global.TransformPoint(px, py);
  x = static_cast<std::int32_t>(px);
  y = static_cast<std::int32_t>(py);
}

CText* TextTail(CAdventureView& view) {
  CNodeBase* node = view.GetTextTailNode();
  return node != nullptr && node->GetTypeCode() == CText::kTypeCode ? dynamic_cast<CText*>(node) : nullptr;
}

void TextTailPoint(CAdventureView& view, std::int32_t& x, std::int32_t& y) {
  CText* text = TextTail(view);
  if (text == nullptr) {
    RaiseInternalError(CAdventureView::kFileId, kTextTailLine);
  }
  EndPointOnScreen(*text, x, y);
}

void MessageTailPoint(CAdventureView& view, std::int32_t& x, std::int32_t& y) {
  CNodeBase* node = view.FindByPath(kMessageTextPath);
  auto* text =
      node != nullptr && node->GetTypeCode() == CDynamicText::kTypeCode ? dynamic_cast<CDynamicText*>(node) : nullptr;
  if (text == nullptr) {
    RaiseInternalError(CAdventureView::kFileId, kMessageTailLine);
  }
  EndPointOnScreen(*text, x, y);
}

void IsSkip(CScriptValue& result, CAdventureView& view) {
  const CGameScreen* screen = view.GetScreen();
  result = MakeBoolValue((screen != nullptr && screen->GetState() == kGameSkipping) || view.IsLoadSkip());
}

void IsAuto(CScriptValue& result, CAdventureView& view) {
  const CGameScreen* screen = view.GetScreen();
  result = MakeBoolValue(screen != nullptr && screen->GetAutoMode() == 2);
}

void IsLoadSkip(CScriptValue& result, CAdventureView& view) { result = MakeBoolValue(view.IsLoadSkip()); }

void IsExistText(CScriptValue& result, CAdventureView& view) { result = MakeBoolValue(TextTail(view) != nullptr); }

void ClearText(CScriptValue& result, CAdventureView& view) {
  view.ClearTextTail();
  result = MakeVoidValue();
}

template <void (*Point)(CAdventureView&, std::int32_t&, std::int32_t&), bool Horizontal>
void Tail(CScriptValue& result, CAdventureView& view) {
  std::int32_t x = 0;
  std::int32_t y = 0;
  Point(view, x, y);
  result = MakeIntValue(Horizontal ? x : y);
}

constinit CGlobalSlot<std::map<std::string, CAdventureFunction, std::less<>>> gAdventureFunctions;

}  // namespace

constinit const CGlobalInit kAdventureFunctionTableGlobal =
    GlobalSlotInit<gAdventureFunctions>("adventure hook function map");

namespace {

std::map<std::string, CAdventureFunction, std::less<>>& Table() { return gAdventureFunctions.Get(); }

}  // namespace

CScriptType CAdventureFunction::Signature(std::span<const CScriptType> argTypes) const {
  CheckArgumentTypes(argTypes, std::span<const std::int32_t>());
  return result_;
}

void CAdventureFunction::Call(CScriptValue& result, CExprEnvironment& env, std::span<const CScriptValue>) const {
  auto* adventure = dynamic_cast<CAdventureCallEnvironment*>(&env);
  if (adventure == nullptr) {
    RaiseInternalError(CAdventureView::kFileId, kEnvironmentLine);
  }
  handler_(result, adventure->GetView());
}

void RegisterAdventureFunctions() {
  static bool registered = false;
  if (registered) {
    return;
  }
  registered = true;
  const CScriptType boolean(kKindBool);
  const CScriptType integer(kKindInt);
  const std::vector<CAdventureFunction> rows = {
      {"IsSkip", boolean, false, IsSkip},
      {"IsAuto", boolean, false, IsAuto},
      {"IsLoadSkip", boolean, false, IsLoadSkip},
      {"IsExistText", boolean, false, IsExistText},
      {"ClearText", CScriptType(kKindVoid), true, ClearText},
      {"GetTextTailX", integer, false, Tail<TextTailPoint, true>},
      {"GetTextTailY", integer, false, Tail<TextTailPoint, false>},
      {"GetMessageTailX", integer, false, Tail<MessageTailPoint, true>},
      {"GetMessageTailY", integer, false, Tail<MessageTailPoint, false>},
  };
  for (const CAdventureFunction& row : rows) {
    Table().emplace(row.GetName(), row);
  }
}

const CAdventureFunction* FindAdventureFunction(std::string_view name) {
  const auto found = Table().find(name);
  return found != Table().end() ? &found->second : nullptr;
}
