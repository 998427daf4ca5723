#pragma once

#include <span>
#include <string_view>

class CScriptValue;

// The receiver of a script method call ($x.name(args)): the payload of a command, decor or container value.
class IScriptMethodTarget {
 public:
  // Runs the named method with the argument values; a name that the receiver's kind lacks gives the empty value.
  virtual void CallMethod(CScriptValue& result, std::string_view name, std::span<const CScriptValue> args) = 0;

 protected:
  ~IScriptMethodTarget() = default;
};
