#pragma once

#include <span>
#include <string_view>

#include "05-script/CScriptStruct.h"
#include "05-script/CScriptType.h"

// What expressions ask of a script class or struct definition that the compiler made: its declared members and
// the result types of its methods. The compiled class record implements it.
class IScriptClass {
 public:
  virtual ~IScriptClass() = default;

  // The declared member of that name (its type is the member's declared type), or null.
  virtual const CScriptTypedValue* FindMemberDeclaration(std::string_view name) const = 0;
  // The result type of the named method called with these argument types. A method the class lacks, or arguments
  // that do not fit its parameters, throw CException_Operate with an empty message.
  virtual CScriptType GetMethodResultType(std::string_view name, std::span<const CScriptType> argTypes) const = 0;
  // A new instance: the declared members with their initial values.
  virtual CScriptStruct MakeInstance() const = 0;
};
