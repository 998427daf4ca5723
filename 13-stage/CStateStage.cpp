/*
 * Moves a screen from one numbered state to the next by calling OnLeaveState for the old one and
 * OnEnterState for the new one, with a script label run in between if one is given. When the label
 * is still running after its first stretch, the target waits in pending_ and Update enters it once
 * the script is idle. The plain calls drop a request for the current state or one made while a
 * change waits; the Force calls skip that test. A push keeps the state it leaves on a stack and
 * opens a focus level, which the matching pop closes.
 */
#include "13-stage/CStateStage.h"

#include "13-stage/CCompiledModule.h"

void CStateStage::Attach(CSceneManager& manager) {
  state_ = kStateAttached;
  previous_ = kStateAttached;
  pending_ = 0;
  deferred_ = false;
  stack_.clear();
  Activate(manager);
}

void CStateStage::Update(std::uint32_t ms) {
  CStage::Update(ms);
  if (deferred_ && IsScriptIdle()) {
    previous_ = state_;
    // Cleared before OnEnterState, so the new state may ask for a further change without being
    // refused by IsGuarded.
    deferred_ = false;
    state_ = pending_;
    pending_ = 0;
    OnEnterState(state_);
  }
}

bool CStateStage::RunStateLabel(const CScriptCommand& command) {
  const CCompiledModule* module = GetModules().FindCompiled(GetScriptPath());
  if (module == nullptr || !module->GetGlobalScope().GetMotions().contains(command.GetName())) {
    return false;
  }
  CallLabelIn(GetScriptPath(), command);
  return true;
}

std::int32_t CStateStage::SetState(std::int32_t state) {
  if (IsGuarded(state)) {
    return state_;
  }
  return ChangeState(state);
}

std::int32_t CStateStage::ForceState(std::int32_t state) { return ChangeState(state); }

// Going from 2 to 5, state_ is 1 while OnLeaveState(2) runs; then previous_ becomes 1, state_ 5,
// and the caller gets what OnEnterState(5) returns. A waiting change is dropped.
std::int32_t CStateStage::ChangeState(std::int32_t state) {
  previous_ = state_;
  state_ = kStateChanging;
  deferred_ = false;
  OnLeaveState(previous_);
  // The transitional state, unless leaving changed the state itself.
  previous_ = state_;
  state_ = state;
  pending_ = 0;
  return OnEnterState(state);
}

void CStateStage::ChangeStateWithScript(const CScriptCommand& label, std::int32_t state) {
  if (IsGuarded(state)) {
    return;
  }
  ChangeWithScript(label, state);
}

void CStateStage::SetStateWithScript(std::int32_t state, const std::string& label) {
  ChangeStateWithScript(CScriptCommand(label), state);
}

void CStateStage::ForceStateWithScriptObj(const CScriptCommand& label, std::int32_t state) {
  ChangeWithScript(label, state);
}

void CStateStage::ForceStateWithScript(std::int32_t state, const std::string& label) {
  ForceStateWithScriptObj(CScriptCommand(label), state);
}

void CStateStage::ChangeWithScript(const CScriptCommand& label, std::int32_t state) {
  previous_ = state_;
  state_ = kStateChanging;
  OnLeaveState(previous_);
  if (!label.GetName().empty() && RunStateLabel(label)) {
    // A label without a wait has already finished here, so the change completes in the same call
    // instead of a frame later.
    if (IsScriptIdle()) {
      deferred_ = false;
      CompleteStateChange(state);
    } else {
      pending_ = state;
      deferred_ = true;
    }
    return;
  }
  deferred_ = false;
  CompleteStateChange(state);
}

void CStateStage::CompleteStateChange(std::int32_t state) {
  previous_ = state_;
  state_ = state;
  pending_ = 0;
  OnEnterState(state);
}

void CStateStage::PushStateImmediate(std::int32_t state) {
  // Tested before anything is touched, so a refused push leaves neither a stack entry nor an open
  // focus level behind.
  if (IsGuarded(state)) {
    return;
  }
  stack_.push_back(state_);
  GetFocusNavigator()->OpenLevel();
  SetState(state);
}

void CStateStage::PushState(std::int32_t state, const CScriptCommand& label) {
  if (IsGuarded(state)) {
    return;
  }
  stack_.push_back(state_);
  GetFocusNavigator()->OpenLevel();
  ChangeStateWithScript(label, state);
}

void CStateStage::PushStateWithScript(std::int32_t state, const std::string& label) {
  PushState(state, CScriptCommand(label));
}

int CStateStage::PopState() {
  if (stack_.empty()) {
    return 0;
  }
  // The entry stays on the stack while a change waits, so the pop can be asked for again later;
  // the result is still 1 because the stack is not empty.
  if (deferred_) {
    return 1;
  }
  const std::int32_t state = stack_.back();
  stack_.pop_back();
  GetFocusNavigator()->CloseLevel();
  SetState(state);
  return 1;
}

void CStateStage::PopStateWithScriptObj(const CScriptCommand& label) {
  if (stack_.empty() || deferred_) {
    return;
  }
  const std::int32_t state = stack_.back();
  stack_.pop_back();
  GetFocusNavigator()->CloseLevel();
  ChangeStateWithScript(label, state);
}

void CStateStage::PopStateWithScript(const std::string& label) { PopStateWithScriptObj(CScriptCommand(label)); }

void CStateStage::FireButtonPush(const std::string& path) {
  GetRoot().RequestByPath(path, CScriptCommand("ButtonPush"));
}
