/*
 * Implements the list expression, whose operations all walk one vector of owned element nodes.
 * Typing and evaluation first gather the elements' types or values through shared helpers, then
 * fold them into a single vector type or value.
 */
#include "05-script/ExprValueNodes.h"

#include "05-script/CScriptVector.h"
#include "05-script/ExprNodeSupport.h"

void CExprListNode::AddElement(CExprNodePtr element) {
  // The raw pointer is read before the move on the next line, which leaves element null.
  Above(element.get());
  elements_.push_back(std::move(element));
}

void CExprListNode::ToSource(std::string& out) const {
  // One absent element suppresses the text of the whole list, so no half-written braces are
  // appended.
  if (!AllPresent(elements_)) {
    return;
  }
  out += '{';
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    if (i > 0) {
      out += ',';
    }
    elements_[i]->ToSource(out);
  }
  out += '}';
}

CScriptType CExprListNode::GetResultType(CExprEnvironment& env) const {
  const std::vector<CScriptType> types = ArgumentTypes(elements_, env);
  CScriptType element(kKindVariant);
  if (!types.empty()) {
    element = types.front();
    element.SetReference(false);
    // Types int, int, string differ at the third, so the element type falls back to variant.
    for (const CScriptType& type : types) {
      if (!CScriptType::IsSame(type, element)) {
        element = CScriptType(kKindVariant);
        break;
      }
    }
  }
  CScriptType vector(kKindVector);
  vector.AddElementType(element);
  return vector;
}

// An empty list counts as constant; an absent element makes the list not constant.
bool CExprListNode::IsConstant() const {
  for (const CExprNodePtr& element : elements_) {
    if (element == nullptr || !element->IsConstant()) {
      return false;
    }
  }
  return true;
}

bool CExprListNode::HasSideEffects(CExprEnvironment& env) const { return AnyHasSideEffects(elements_, env); }

CScriptVariable CExprListNode::Evaluate(CExprEnvironment& env) const {
  std::vector<CScriptValue> values;
  // If gathering fails, the result is a default value, not a shorter vector.
  if (!EvaluateArguments(elements_, env, values)) {
    return MakeTemporary(CScriptValue());
  }
  // The element type is left open: the vector takes it from its elements.
  CScriptVector vector;
  for (const CScriptValue& value : values) {
    vector.PushBack(value);
  }
  CScriptValue result;
  result.SetVector(CScriptType(), vector);
  return MakeTemporary(std::move(result));
}
