/*
 * Finds the type of a method call on a value by handing the name and argument types to the class
 * for the receiver's kind; the four container kinds are also given the receiver's own type.
 */
#include "script/runtime/ScriptMethod.h"

#include "script/runtime/CDecorRef.h"
#include "script/runtime/CScriptCommand.h"
#include "script/runtime/CScriptList.h"
#include "script/runtime/CScriptMap.h"
#include "script/runtime/CScriptSet.h"
#include "script/runtime/CScriptVector.h"

CScriptType GetValueMethodType(const CScriptType& receiverType, std::string_view name,
                               std::span<const CScriptType> argTypes) {
  switch (receiverType.GetKind()) {
    case kKindCommand:
      return CScriptCommand::GetMethodType(name, argTypes);
    case kKindDecor:
      return CDecorRef::GetMethodType(name, argTypes);
    case kKindVector:
      return CScriptVector::GetMethodType(name, argTypes, receiverType);
    case kKindList:
      return CScriptList::GetMethodType(name, argTypes, receiverType);
    case kKindSet:
      return CScriptSet::GetMethodType(name, argTypes, receiverType);
    case kKindMap:
      return CScriptMap::GetMethodType(name, argTypes, receiverType);
    // Other kinds have no methods here; the caller gets a default-constructed type and no error is
    // raised.
    default:
      return CScriptType();
  }
}
