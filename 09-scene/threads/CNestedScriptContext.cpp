/*
 * Passes what a nested script asks about its scene, input, sound, messages and outer names on to
 * the context that holds it. Nearly every method calls Host() first, which fetches the current
 * host and keeps two casts of it for looking up functions and variables. With no host, commands
 * are dropped and questions get a fixed answer or that of the base class. Two methods do more than
 * pass on: OnActionFinished() tells the context's own waiter first, and RouteNestedStatement()
 * decides whether an action is used up here or left to the caller.
 */
#include "09-scene/threads/CNestedScriptContext.h"

#include "05-script/CStatementBlock.h"
#include "09-scene/tasks/ActionCodes.h"
#include "09-scene/tasks/CAction.h"
#include "09-scene/threads/StatementRouting.h"

// GetForwardHost() is asked on each call because the host may change, but the two dynamic_casts
// are repeated only when the pointer differs from the cached one. Either cast gives null when the
// host is null or lacks that scope type, which the outer-name methods test for.
CScriptContext* CNestedScriptContext::Host() {
  CScriptContext* host = GetForwardHost();
  if (host != cachedHost_) {
    cachedHost_ = host;
    hostFunctions_ = dynamic_cast<CFunctionScope*>(host);
    hostVariables_ = dynamic_cast<CVariableScope*>(host);
  }
  return host;
}

void CNestedScriptContext::SystemCommand(const CScriptCommand& order) {
  if (CScriptContext* host = Host()) {
    host->SystemCommand(order);
  }
}

// The result is null without a host, so callers must test it before running the block.
std::unique_ptr<CStatementBlock> CNestedScriptContext::CompileCommand(const CScriptCommand& command,
                                                                      const CScriptSourceRef& source) {
  CScriptContext* host = Host();
  return host != nullptr ? host->CompileCommand(command, source) : nullptr;
}

void CNestedScriptContext::AddMessageListener(CMessageListener* listener, int priority) {
  if (CScriptContext* host = Host()) {
    host->AddMessageListener(listener, priority);
  }
}

void CNestedScriptContext::RemoveMessageListener(CMessageListener* listener) {
  if (CScriptContext* host = Host()) {
    host->RemoveMessageListener(listener);
  }
}

// The question climbs one level per call: with A inside B inside C, where C is not nested, A asks
// B, B asks C, and C's answer comes back unchanged.
CScriptContext* CNestedScriptContext::GetRootContext() {
  CScriptContext* host = Host();
  return host != nullptr ? host->GetRootContext() : nullptr;
}

CSceneManager* CNestedScriptContext::GetSceneManager() {
  CScriptContext* host = Host();
  return host != nullptr ? host->GetSceneManager() : nullptr;
}

CScriptModuleSet* CNestedScriptContext::GetLocalModuleSet() {
  CScriptContext* host = Host();
  return host != nullptr ? host->GetLocalModuleSet() : nullptr;
}

CFocusManager* CNestedScriptContext::GetFocusNavigator() {
  CScriptContext* host = Host();
  return host != nullptr ? host->GetFocusNavigator() : nullptr;
}

CControlGroupStack* CNestedScriptContext::GetControlGroupStack() {
  CScriptContext* host = Host();
  return host != nullptr ? host->GetControlGroupStack() : nullptr;
}

CSoundManager* CNestedScriptContext::GetSoundManager() {
  CScriptContext* host = Host();
  return host != nullptr ? host->GetSoundManager() : nullptr;
}

double CNestedScriptContext::GetStageTempo() {
  CScriptContext* host = Host();
  return host != nullptr ? host->GetStageTempo() : 1.0;
}

// The base method is named with its class because a plain CanProceed() would call this override
// again without end. The same holds for the other base calls below.
bool CNestedScriptContext::CanProceed() {
  CScriptContext* host = Host();
  return host != nullptr ? host->CanProceed() : CScriptContext::CanProceed();
}

void CNestedScriptContext::SetResumePoint(const CScriptPassPoint& point) {
  if (CScriptContext* host = Host()) {
    host->SetResumePoint(point);
  }
}

void CNestedScriptContext::ClearResumePoint(const CScriptPassPoint& point) {
  if (CScriptContext* host = Host()) {
    host->ClearResumePoint(point);
  }
}

void CNestedScriptContext::GetBackLogOptions(CBackLogOptions& options) {
  if (CScriptContext* host = Host()) {
    host->GetBackLogOptions(options);
  }
}

void CNestedScriptContext::AddBackLogEntry(const std::vector<std::string>& names, const std::string& markup,
                                           const std::vector<std::string>& voices, bool bracket, bool sameName) {
  if (CScriptContext* host = Host()) {
    host->AddBackLogEntry(names, markup, voices, bracket, sameName);
  }
}

void CNestedScriptContext::PlayTextVoice(const std::vector<std::string>& names,
                                         const std::vector<std::string>& voices) {
  if (CScriptContext* host = Host()) {
    host->PlayTextVoice(names, voices);
  }
}

void CNestedScriptContext::RegisterMessageText(CNodeBase* node) {
  if (CScriptContext* host = Host()) {
    host->RegisterMessageText(node);
  }
}

void CNestedScriptContext::SetMessageEndPoint(CNodeBase* node, CScriptPoint point, std::int32_t characterCount) {
  if (CScriptContext* host = Host()) {
    host->SetMessageEndPoint(node, point, characterCount);
  }
}

void CNestedScriptContext::UnregisterMessageText(CNodeBase* node) {
  if (CScriptContext* host = Host()) {
    host->UnregisterMessageText(node);
  }
}

void CNestedScriptContext::PassPosition(const CScriptPassPoint& point) {
  if (CScriptContext* host = Host()) {
    host->PassPosition(point);
  }
}

void CNestedScriptContext::OnKeyWaitBegin() {
  if (CScriptContext* host = Host()) {
    host->OnKeyWaitBegin();
  }
}

void CNestedScriptContext::OnKeyWaitEnd() {
  if (CScriptContext* host = Host()) {
    host->OnKeyWaitEnd();
  }
}

// With a host, its answer alone counts; it is not combined with the base test, which serves only a
// context that has no host.
bool CNestedScriptContext::IsDecideMessage(std::int32_t message) {
  CScriptContext* host = Host();
  return host != nullptr ? host->IsDecideMessage(message) : CScriptContext::IsDecideMessage(message);
}

bool CNestedScriptContext::IsDecideKey(std::int32_t virtualKey) {
  CScriptContext* host = Host();
  return host != nullptr ? host->IsDecideKey(virtualKey) : CScriptContext::IsDecideKey(virtualKey);
}

void CNestedScriptContext::BeginSelect(CSelectAction* choice) {
  if (CScriptContext* host = Host()) {
    host->BeginSelect(choice);
  }
}

void CNestedScriptContext::EndSelect(CSelectAction* choice, const std::string& chosenName) {
  if (CScriptContext* host = Host()) {
    host->EndSelect(choice, chosenName);
  }
}

void CNestedScriptContext::CancelSelect(CSelectAction* choice) {
  if (CScriptContext* host = Host()) {
    host->CancelSelect(choice);
  }
}

bool CNestedScriptContext::IsSelectMessage(std::int32_t message) {
  CScriptContext* host = Host();
  return host != nullptr ? host->IsSelectMessage(message) : CScriptContext::IsSelectMessage(message);
}

bool CNestedScriptContext::IsSelectKey(std::int32_t virtualKey) {
  CScriptContext* host = Host();
  return host != nullptr ? host->IsSelectKey(virtualKey) : CScriptContext::IsSelectKey(virtualKey);
}

// A context without a host counts as unlocked.
bool CNestedScriptContext::IsInputLocked() {
  CScriptContext* host = Host();
  return host != nullptr && host->IsInputLocked();
}

bool CNestedScriptContext::TestGameMessage(std::int32_t message) {
  CScriptContext* host = Host();
  return host != nullptr ? host->TestGameMessage(message) : CScriptContext::TestGameMessage(message);
}

bool CNestedScriptContext::TestGameKey(std::int32_t virtualKey) {
  CScriptContext* host = Host();
  return host != nullptr ? host->TestGameKey(virtualKey) : CScriptContext::TestGameKey(virtualKey);
}

void CNestedScriptContext::NotifyImagePath(const CPath& path) {
  if (CScriptContext* host = Host()) {
    host->NotifyImagePath(path);
  }
}

void CNestedScriptContext::RegisterNode(CNodeBase* node) {
  if (CScriptContext* host = Host()) {
    host->RegisterNode(node);
  }
}

// Without a host the answer is -1 and not the ms passed in, so the result must be checked before
// it is used as an elapsed time.
std::int32_t CNestedScriptContext::OverrideElapsed(CNodeBase* node, std::uint32_t ms) {
  CScriptContext* host = Host();
  return host != nullptr ? host->OverrideElapsed(node, ms) : -1;
}

void CNestedScriptContext::UnregisterNode(CNodeBase* node) {
  if (CScriptContext* host = Host()) {
    host->UnregisterNode(node);
  }
}

// Waiters hear of the end from the innermost context outwards. The host is looked up only after
// the own waiter has been told, so a change of host made there already counts.
void CNestedScriptContext::OnActionFinished(CNodeBase* node, std::int32_t channel) {
  NotifyOwnWaiter(node, channel);
  if (CScriptContext* host = Host()) {
    host->OnActionFinished(node, channel);
  }
}

void CNestedScriptContext::NodeRenamed(CNodeBase* node, const std::string& oldPath) {
  if (CScriptContext* host = Host()) {
    host->NodeRenamed(node, oldPath);
  }
}

void CNestedScriptContext::OnThreadStart(CScriptThread* thread) {
  if (CScriptContext* host = Host()) {
    host->OnThreadStart(thread);
  }
}

void CNestedScriptContext::OnThreadEnd(CScriptThread* thread) {
  if (CScriptContext* host = Host()) {
    host->OnThreadEnd(thread);
  }
}

bool CNestedScriptContext::HasFunctionOuter(const CQualifiedName& name) {
  // Called for its effect on hostFunctions_, not for its result. Without it the pointer would
  // still be null on first use, or belong to a former host.
  Host();
  return hostFunctions_ != nullptr && hostFunctions_->HasFunctionOuter(name);
}

CScriptType CNestedScriptContext::GetFunctionTypeOuter(const CQualifiedName& name,
                                                       std::span<const CScriptType> argTypes) {
  Host();
  return hostFunctions_ != nullptr ? hostFunctions_->GetFunctionTypeOuter(name, argTypes) : CScriptType();
}

// Without a function scope around it this returns false and leaves sideEffects untouched, so the
// caller must look at the return value first.
bool CNestedScriptContext::HasSideEffectsOuter(const CQualifiedName& name, bool& sideEffects) {
  Host();
  return hostFunctions_ != nullptr && hostFunctions_->HasSideEffectsOuter(name, sideEffects);
}

// When no outer function scope exists, nothing is called and result keeps the value it came with.
void CNestedScriptContext::CallFunctionOuter(CScriptValue& result, const CCallRecord& call, CNodeBase* contextNode) {
  Host();
  if (hostFunctions_ != nullptr) {
    hostFunctions_->CallFunctionOuter(result, call, contextNode);
  }
}

// Null means that no scope further out knows the name, or that there is no such scope.
CScriptTypedValue* CNestedScriptContext::ResolveVariableOuter(const CQualifiedName& name) {
  Host();
  return hostVariables_ != nullptr ? hostVariables_->ResolveVariableOuter(name) : nullptr;
}

int CNestedScriptContext::GetCompileLevel() {
  Host();
  return hostVariables_ != nullptr ? hostVariables_->GetCompileLevel() : CVariableScope::GetCompileLevel();
}

// RouteStatement() gets the first chance. What it leaves is judged by category alone: the root
// context's range is executed there, anything else is returned to the caller with false.
bool CNestedScriptContext::RouteNestedStatement(CWaiterSlot& waiter, const CScriptValue& target, CAction& action) {
  if (RouteStatement(*this, waiter, target, action)) {
    return true;
  }
  const int category = action.GetCategory();
  // Both ends belong to the range: First and Last themselves go to the root, while First - 1 and
  // Last + 1 give false.
  if (category < kActionCategoryRootContextFirst || category > kActionCategoryRootContextLast) {
    return false;
  }
  if (CScriptContext* root = GetRootContext()) {
    root->Execute(action);
  }
  // True says the action is used up, even when no root was found to execute it, so the caller must
  // not try it again.
  return true;
}
