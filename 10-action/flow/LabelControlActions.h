#pragma once

#include <memory>

#include "09-scene/tasks/CFlowAction.h"
#include "09-scene/tasks/CScriptStatementAction.h"

// The statements that end or interrupt what a script context runs. None holds anything.

// The end of every label and `return` there: back to the caller's position and frame.
class CReturnAction final : public CScriptStatementAction {
 public:
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CReturnAction>(); }
  int GetTypeCode() const override { return kActionReturn; }
  void Execute(CScriptContext& context) const override;
};

// The end of every function and `return` without a value there; the function runner stops at it. On a program
// counter it returns to the saved position.
class CReturnFromLabelAction final : public CFlowAction {
 public:
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CReturnFromLabelAction>(); }
  int GetTypeCode() const override { return kActionFunctionReturn; }
  void Execute(CHandlerRef& position) const override;
};

// `Draw` and the sound-synchronised play: the rest of this frame's statements wait for the next frame.
class CYieldAction final : public CScriptStatementAction {
 public:
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CYieldAction>(); }
  int GetTypeCode() const override { return kActionDraw; }
  void Execute(CScriptContext& context) const override;
};

// `finish`: the script of this context ends.
class CFinishAction final : public CScriptStatementAction {
 public:
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CFinishAction>(); }
  int GetTypeCode() const override { return kActionFinish; }
  void Execute(CScriptContext& context) const override;
};

// `quit`: the program ends at the main loop's next message pump, as when the window is closed.
class CQuitAction final : public CScriptStatementAction {
 public:
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CQuitAction>(); }
  int GetTypeCode() const override { return kActionQuit; }
  void Execute(CScriptContext& context) const override;
};
