#pragma once

#include <span>

#include "05-script/CScriptType.h"
#include "05-script/CScriptValue.h"

class CExprEnvironment;

// A function that script expressions call by name: a stateless object. Signature checks the argument types of a
// call (CException_Operate with an empty message on a wrong count or kind) and gives the result type, when the
// expression is compiled; Call runs on argument values whose types Signature accepted.
class CScriptFunction {
 public:
  virtual ~CScriptFunction() = default;

  virtual CScriptType Signature(std::span<const CScriptType> argTypes) const = 0;
  virtual bool HasSideEffects() const = 0;
  // The environment is the one evaluating the call.
  virtual void Call(CScriptValue& result, CExprEnvironment& env, std::span<const CScriptValue> args) const = 0;
};
