/*
 * Finds a method's result type by handing the lookup to the class for the receiver's kind and
 * returning its answer unchanged, so an exception from a signature check reaches the caller.
 */
#include "05-script/ScriptMethod.h"

#include "05-script/CDecorRef.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptList.h"
#include "05-script/CScriptMap.h"
#include "05-script/CScriptSet.h"
#include "05-script/CScriptVector.h"

CScriptType GetValueMethodType(const CScriptType& receiverType, std::string_view name,
                               std::span<const CScriptType> argTypes) {
  switch (receiverType.GetKind()) {
    case kKindCommand:
      return CScriptCommand::GetMethodType(name, argTypes);
    case kKindDecor:
      return CDecorRef::GetMethodType(name, argTypes);
    // Containers also get the receiver type, which carries their element types; command and decor
    // lookups use the name and argument types alone.
    case kKindVector:
      return CScriptVector::GetMethodType(name, argTypes, receiverType);
    case kKindList:
      return CScriptList::GetMethodType(name, argTypes, receiverType);
    case kKindSet:
      return CScriptSet::GetMethodType(name, argTypes, receiverType);
    case kKindMap:
      return CScriptMap::GetMethodType(name, argTypes, receiverType);
    default:
      return CScriptType();
  }
}
