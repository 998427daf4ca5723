/*
 * Holds a call as a name plus argument expressions and turns it into other forms. A finished
 * command comes in with its values wrapped as literals; Evaluate goes the other way and computes
 * each expression into a plain value. MakeNode and ToSource read the same argument list without
 * evaluating anything.
 */
#include "05-script/CScriptCall.h"

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptContext.h"
#include "05-script/ExprCallNodes.h"
#include "05-script/ExprValueNodes.h"

namespace {

constexpr int kScriptCallFileId = 20694;

}  // namespace

CScriptCall::CScriptCall(const CScriptCommand& command) : name_(command.GetName()) {
  for (int i = 0; i < command.GetArgCount(); ++i) {
    const CScriptArg* arg = command.GetArgAt(i);
    AddValueArg(arg->GetName(), arg->GetValue());
  }
}

const CScriptCallArg* CScriptCall::GetArgAt(int index) const {
  if (index < 0 || index >= GetArgCount()) {
    return nullptr;
  }
  // The pointer leads into the vector, so a later AddArg may invalidate it.
  return &args_[static_cast<std::size_t>(index)];
}

void CScriptCall::AddArg(std::string name, CScriptExpr expression) {
  // Names are not checked for duplicates; FindArg then finds the earlier one, while Evaluate
  // passes on both.
  args_.emplace_back(std::move(name), std::move(expression));
}

const CScriptCallArg* CScriptCall::FindArg(std::string_view name) const {
  for (const CScriptCallArg& arg : args_) {
    if (arg.GetName() == name) {
      return &arg;
    }
  }
  return nullptr;
}

void CScriptCall::AddValueArg(std::string name, const CScriptValue& value) {
  AddArg(std::move(name), MakeLiteralExpr(value));
}

void CScriptCall::Evaluate(CScriptContext& context, CScriptCommand& out) const {
  out.SetName(name_);
  // Old arguments go first so that a reused command holds only this call's. If evaluating the
  // third argument throws, out keeps the new name and the first two.
  out.DeleteArgs();
  for (const CScriptCallArg& arg : args_) {
    CScriptValue value = TakeValue(context.Evaluate(arg.GetExpression()));
    if (value.IsEmpty()) {
      RaiseInternalError(kScriptCallFileId, 188);
    }
    out.AddValue(arg.GetName(), value);
  }
}

CExprNodePtr CScriptCall::MakeNode() const {
  auto node = std::make_unique<CExprCommandNode>(name_);
  for (const CScriptCallArg& arg : args_) {
    node->AddArgument(arg.GetName(), std::make_unique<CExprHandleNode>(arg.GetExpression()));
  }
  return node;
}

std::string CScriptCall::ToSource() const {
  // Without arguments the text is the name with empty parentheses, such as "@ready()".
  std::string text = "@" + name_ + "(";
  for (std::size_t i = 0; i < args_.size(); ++i) {
    if (i > 0) {
      text += ", ";
    }
    text += args_[i].GetName();
    text += '=';
    text += args_[i].GetExpression().ToString();
  }
  return text + ")";
}
