#pragma once

#include <span>
#include <string>

#include "05-script/CCallRecord.h"
#include "05-script/CScriptType.h"
#include "05-script/CScriptValue.h"

class CNodeBase;
class CScriptStruct;

// The functions that a script context (or the compiler) makes visible to expressions: its own script functions
// and whatever its enclosing contexts add. Expressions reach it through their environment (CExprEnvironment).
class CFunctionScope {
 public:
  virtual ~CFunctionScope() = default;

  virtual bool HasFunction(const CQualifiedName& name) = 0;
  // The result type of a call, or the empty type for a name the scope does not hold. Arguments that do not fit
  // throw CException_Operate with an empty message.
  virtual CScriptType GetFunctionType(const CQualifiedName& name, std::span<const CScriptType> argTypes) = 0;
  // Whether the scope knows the name; when it does, sideEffects tells whether a call may change anything.
  virtual bool HasSideEffects(const CQualifiedName& name, bool& sideEffects) = 0;
  virtual void CallFunction(CScriptValue& result, const CCallRecord& call) = 0;
  // Runs the method of the named script class on the instance (a struct value's members).
  virtual void CallByName(CScriptValue& result, CScriptStruct& instance, const std::string& className,
                          const CCallRecord& call) = 0;

  // The same questions asked of the enclosing scopes only: a script context passes them to its owner, and the
  // stage ends the chain with its engine functions. Without enclosing scopes nothing is known: false, the empty
  // type, false and the empty value.
  virtual bool HasFunctionOuter(const CQualifiedName& name);
  virtual CScriptType GetFunctionTypeOuter(const CQualifiedName& name, std::span<const CScriptType> argTypes);
  virtual bool HasSideEffectsOuter(const CQualifiedName& name, bool& sideEffects);
  // The context node is the node decor paths in the arguments are resolved from.
  virtual void CallFunctionOuter(CScriptValue& result, const CCallRecord& call, CNodeBase* contextNode);
};
