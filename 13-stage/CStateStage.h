#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "13-stage/CStage.h"

// A stage with a numbered state machine: the base of every system screen. A change of state may run a label of
// the screen's own script (a closing animation, say) first; the new state is entered only once that label, and
// whatever it resumed, has finished, while the stage keeps running frames in between. State 0 is the state after
// attachment and 1 the state while a change is being made; the screens number the rest.
class CStateStage : public CStage {
 public:
  static constexpr std::int32_t kStateAttached = 0;
  static constexpr std::int32_t kStateChanging = 1;

  CStateStage(CPath scriptPath, CScriptCommand startCommand) : CStage(std::move(scriptPath), std::move(startCommand)) {}

  // The state machine back to state 0 with an empty stack, then the stage's activation.
  void Attach(CSceneManager& manager) override;
  // The stage's update, then a waiting change completes once the script is idle.
  void Update(std::uint32_t ms) override;
  int GetSceneKind() const override { return kKindStateStage; }
  // A pushed state (a menu, a question, a sub-screen) is a level of the focus over the screen.
  bool IsChangingState() const override { return deferred_; }

  // Runs the label of the stage's own script at once, up to its first wait; false when the script has no such
  // label (or is not loaded).
  virtual bool RunStateLabel(const CScriptCommand& command);
  bool RunStateLabelByName(const std::string& label) { return RunStateLabel(CScriptCommand(label)); }
  // No label of the stage runs any more.
  virtual bool IsScriptIdle() { return GetHandlerRef().IsDisabled(); }
  virtual std::int32_t OnEnterState(std::int32_t state) = 0;
  virtual void OnLeaveState(std::int32_t state) = 0;

  // Ignored (the current state is returned) when the state is the current one or a change waits.
  std::int32_t SetState(std::int32_t state);
  std::int32_t ForceState(std::int32_t state);
  void ChangeStateWithScript(const CScriptCommand& label, std::int32_t state);
  void SetStateWithScript(std::int32_t state, const std::string& label);
  void ForceStateWithScriptObj(const CScriptCommand& label, std::int32_t state);
  void ForceStateWithScript(std::int32_t state, const std::string& label);
  void PushStateImmediate(std::int32_t state);
  void PushState(std::int32_t state, const CScriptCommand& label);
  void PushStateWithScript(std::int32_t state, const std::string& label);
  // 0 when the stack is empty, non-zero otherwise.
  int PopState();
  void PopStateWithScriptObj(const CScriptCommand& label);
  void PopStateWithScript(const std::string& label);
  // Sends "ButtonPush" to every node the path selects.
  void FireButtonPush(const std::string& path);

  std::int32_t GetState() const { return state_; }
  std::int32_t GetPreviousState() const { return previous_; }
  std::int32_t GetPendingState() const { return pending_; }
  bool IsDeferred() const { return deferred_; }
  const std::vector<std::int32_t>& GetStateStack() const { return stack_; }

 private:
  bool IsGuarded(std::int32_t state) const { return state == state_ || deferred_; }
  std::int32_t ChangeState(std::int32_t state);
  void ChangeWithScript(const CScriptCommand& label, std::int32_t state);
  void CompleteStateChange(std::int32_t state);

  std::int32_t state_ = kStateAttached;
  bool deferred_ = false;
  std::int32_t previous_ = kStateAttached;
  std::int32_t pending_ = 0;
  std::vector<std::int32_t> stack_;
};
