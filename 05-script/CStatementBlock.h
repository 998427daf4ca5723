#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "05-script/CScriptType.h"
#include "05-script/CScriptValue.h"

class CScriptCommand;
class CScriptContext;
class CStatement;

// The compiled body of a label (motion), method or function: what the script run time reads of it and the two
// calls it makes on it.
class CStatementBlock {
 public:
  virtual ~CStatementBlock() = default;

  virtual const CScriptType& GetReturnType() const = 0;
  // The statement at the index, or null at or past the end.
  virtual const CStatement* GetEntryAt(int index) const = 0;
  // The statement index filed under the name (the places the adventure layer jumps to), or -1.
  virtual int FindLocal(std::string_view name) const = 0;

  // Runs the function to its end in the context: checks the arguments against the parameters (CException_Operate
  // with an empty message on a mismatch), opens a call level on the context's variable table for the parameters,
  // runs the statements and checks the result against the return type.
  virtual CScriptValue RunFunction(CScriptContext& context, std::span<const CScriptValue> args) const = 0;
  // Opens a call level on the context's variable table, declares the label's parameters with their defaults and
  // stores each named argument of the call into the parameter of its name.
  virtual void BindCallArguments(CScriptContext& context, const CScriptCommand& call) const = 0;

 protected:
  CStatementBlock() = default;
};

// Bodies by name (byte-wise, case-sensitive); an entry may hold no body.
using CStatementBlockMap = std::map<std::string, std::unique_ptr<CStatementBlock>, std::less<>>;
