/*
 * Owns a method's instructions as a list addressed by index, and sets up the variables a call
 * needs before its first instruction runs.
 */
#include "15-game/story/CStoryMethod.h"

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptVariableTable.h"
#include "15-game/story/IStoryContext.h"
#include "15-game/story/StoryErrors.h"

void CStoryMethod::AppendAll(CStoryInstructionList& list) {
  for (std::unique_ptr<CStoryInstruction>& instruction : list) {
    instructions_.push_back(std::move(instruction));
  }
  // The moved-from entries are null pointers by now; clearing leaves the caller an empty list to
  // fill again.
  list.clear();
}

void CStoryMethod::Replace(std::int32_t index, std::unique_ptr<CStoryInstruction> instruction) {
  if (index < 0 || index >= Count()) {
    RaiseInternalError(kStoryMethodFileId, 20);
  }
  instructions_[static_cast<std::size_t>(index)] = std::move(instruction);
}

const CStoryInstruction* CStoryMethod::At(std::int32_t index) const {
  return index >= 0 && index < Count() ? instructions_[static_cast<std::size_t>(index)].get() : nullptr;
}

void BindMethodCall(IStoryContext& context, const CStoryMethod& method, const CScriptCommand& call) {
  CScriptVariableTable& variables = context.GetVariables();
  variables.PushLevel();
  variables.ReserveLevel();
  for (const CVariableDecl& parameter : method.GetParameters()) {
    variables.Declare(parameter.name, parameter.value);
  }
  // The parameters already hold their defaults, so one that gets no argument keeps its own. If two
  // arguments carry the same name, the later one is stored last.
  for (int i = 0; i < call.GetArgCount(); ++i) {
    const CScriptArg& argument = *call.GetArgAt(i);
    CScriptTypedValue* target = variables.Find(argument.GetName());
    if (target == nullptr) {
      RaiseInternalError(kStoryMethodFileId, 44);
    }
    // Unlike CStoryDeclare, nothing is converted here: the types must be the same unless the
    // parameter is variant.
    if (target->GetType().GetKind() != kKindVariant && !CScriptType::IsSame(target->GetType(), argument.GetType())) {
      RaiseInternalError(kStoryMethodFileId, 47);
    }
    target->TrySet(argument.GetValue());
  }
}
