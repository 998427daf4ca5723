#pragma once

#include <string_view>

#include "05-script/CCallRecord.h"

class CScriptTypedValue;
class IScriptClass;

// The variables and script classes that a script context (or the compiler) makes visible to expressions.
class CVariableScope {
 public:
  virtual ~CVariableScope() = default;

  // The variable's storage (declared type and current value), or null.
  virtual CScriptTypedValue* ResolveVariable(const CQualifiedName& name) = 0;
  // The script class or struct definition of that name, or null.
  virtual const IScriptClass* FindClass(std::string_view name) = 0;

  // The variable as the enclosing scopes know it (the stage ends the chain with the program-wide share
  // variables); null without enclosing scopes.
  virtual CScriptTypedValue* ResolveVariableOuter(const CQualifiedName& name);
  // The language level a command line compiled for this scope gets: 700 unless the scope says otherwise.
  virtual int GetCompileLevel();
};
