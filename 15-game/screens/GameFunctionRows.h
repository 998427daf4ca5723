#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "05-script/CScriptFunction.h"

class CGameCallEnvironment;

// One game function: a row of name, argument kinds, result type, side-effect flag and handler. The handler reads
// the payloads of the kinds the row fixes; Signature has checked them.
class CGameFunction final : public CScriptFunction {
 public:
  using Handler = void (*)(CScriptValue& result, CGameCallEnvironment& env, std::span<const CScriptValue> args);

  CGameFunction(std::string name, std::vector<std::int32_t> argKinds, CScriptType result, bool sideEffects,
                Handler handler)
      : name_(std::move(name)),
        argKinds_(std::move(argKinds)),
        result_(std::move(result)),
        sideEffects_(sideEffects),
        handler_(handler) {}

  const std::string& GetName() const { return name_; }

  CScriptType Signature(std::span<const CScriptType> argTypes) const override;
  bool HasSideEffects() const override { return sideEffects_; }
  // The environment must be a game call's; any other is an internal error.
  void Call(CScriptValue& result, CExprEnvironment& env, std::span<const CScriptValue> args) const override;

 private:
  std::string name_;
  std::vector<std::int32_t> argKinds_;
  CScriptType result_;
  bool sideEffects_;
  Handler handler_;
};

// The 67 rows in table order.
const std::vector<CGameFunction>& GetGameFunctionRows();

// Whole seconds of play: the stored milliseconds plus the time since the timing start on the wrapping millisecond
// clock, saturated to the int range.
std::int32_t PlaySeconds(std::int32_t storedMs, std::uint32_t startTick, std::uint32_t now);
