#pragma once

#include <span>
#include <string>
#include <string_view>

#include "02-base/startup/CGlobalInit.h"
#include "05-script/CExprEnvironment.h"
#include "05-script/CScriptFunction.h"

class CAdventureView;

// What a call of an adventure function sees: the view whose scripts call it.
class CAdventureCallEnvironment : public CExprEnvironment {
 public:
  explicit CAdventureCallEnvironment(CAdventureView& view) : view_(view) {}
  CAdventureView& GetView() const { return view_; }

 private:
  CAdventureView& view_;
};

// One adventure function: no arguments, a result type, a side-effect flag and a handler on the view.
class CAdventureFunction final : public CScriptFunction {
 public:
  using Handler = void (*)(CScriptValue& result, CAdventureView& view);

  CAdventureFunction(std::string name, CScriptType result, bool sideEffects, Handler handler)
      : name_(std::move(name)), result_(std::move(result)), sideEffects_(sideEffects), handler_(handler) {}

  const std::string& GetName() const { return name_; }
  // No arguments: any given is CException_Operate.
  CScriptType Signature(std::span<const CScriptType> argTypes) const override;
  bool HasSideEffects() const override { return sideEffects_; }
  // The environment must be an adventure call's; any other is an internal error.
  void Call(CScriptValue& result, CExprEnvironment& env, std::span<const CScriptValue> args) const override;

 private:
  std::string name_;
  CScriptType result_;
  bool sideEffects_;
  Handler handler_;
};

// Fills the program's table of the nine adventure functions on the first call; later calls do nothing.
void RegisterAdventureFunctions();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kAdventureFunctionTableGlobal;
// The function of that name, or null (also before the table is filled).
const CAdventureFunction* FindAdventureFunction(std::string_view name);
