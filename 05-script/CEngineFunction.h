#pragma once

#include <span>

#include "05-script/CScriptType.h"
#include "05-script/CScriptValue.h"

class IScriptNode;

// What an engine function asks of the stage that handles the call.
class IEngineFunctionStage {
 public:
  // Set when the stage is activated; the game layer clears it.
  virtual bool IsFirstRunning() const = 0;

 protected:
  ~IEngineFunctionStage() = default;
};

// A function of the engine table: a stateless object like the built-in functions, whose call also receives the
// stage that handles it and the node that decor paths in the arguments are resolved from (possibly null).
class CEngineFunction {
 public:
  virtual ~CEngineFunction() = default;

  // The result type for these argument types; a wrong count or kind throws CException_Operate with an empty
  // message.
  virtual CScriptType Signature(std::span<const CScriptType> argTypes) const = 0;
  virtual bool HasSideEffects() const = 0;
  // Runs on argument values whose types Signature accepted.
  virtual void Call(CScriptValue& result, IEngineFunctionStage& stage, IScriptNode* contextNode,
                    std::span<const CScriptValue> args) const = 0;
};
