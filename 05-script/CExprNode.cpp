/*
 * Supplies the default two-step evaluation for nodes that name no place, and the helpers that turn
 * results into source text or owned values.
 */
#include "05-script/CExprNode.h"

std::string CExprNode::GetSourceText() const {
  std::string text;
  ToSource(text);
  return text;
}

void CExprNode::PreparePlace(CExprEnvironment& env, CPlaceKeys& keys) const {
  CScriptVariable result = Evaluate(env);
  // The referenced value is copied now, because later operands may change or remove its storage
  // before FindPlace runs.
  if (result.GetReference() != nullptr) {
    result = CScriptVariable(result.GetType(), CScriptValue(*result.GetReference()));
  }
  keys.SetStart(std::move(result));
}

CScriptVariable CExprNode::FindPlace(CExprEnvironment&, CPlaceKeys& keys) const { return keys.TakeStart(); }

void AppendSource(std::string& out, const CExprNode* node) {
  if (node != nullptr) {
    node->ToSource(out);
  }
}

CScriptVariable MakeTemporary(CScriptValue value) { return CScriptVariable(std::move(value)); }

CScriptValue TakeValue(CScriptVariable&& result) {
  if (result.GetReference() != nullptr) {
    // Copied, not moved, so the stored variable keeps its value.
    return *result.GetReference();
  }
  return std::move(result.GetOwnValue());
}
