/*
 * Runs script labels in passes that spend a budget of milliseconds on waits and execute statements
 * in between. Start settles where labels are looked up, tells the owner and enters the start
 * label; each later Run goes on from position_. A label call adds a frame and a position, and
 * ReturnFromLabel takes one of each away. A pass goes on while active_ (the script may run) and
 * running_ (this pass is not ended) both hold. Modules, events and the scene are asked of owner_,
 * which must outlive the thread.
 */
#include "09-scene/threads/CScriptThread.h"

#include <algorithm>

#include "02-base/errors/CInfiniteLoopWatch.h"
#include "02-base/errors/ErrorReport.h"
#include "05-script/CExprEnvironment.h"
#include "05-script/CScriptClass.h"
#include "05-script/CScriptExpr.h"
#include "05-script/CScriptModule.h"
#include "05-script/CScriptModuleSet.h"
#include "05-script/CStatement.h"
#include "05-script/ScriptEngineServices.h"
#include "05-script/ScriptNesting.h"
#include "09-scene/node/CNodeBase.h"
#include "09-scene/tasks/CWaitingAction.h"
#include "09-scene/threads/StatementRouting.h"

namespace {
constexpr int kEvaluateFileId = 20645;
constexpr int kCallLabelInFileId = 20649;
constexpr int kThreadFileId = 20650;
constexpr int kThreadInfiniteLoopLine = 106;
constexpr int kThreadNestingLine = 98;
}  // namespace

CScriptThread::CScriptThread(CScriptContext& owner, CPath modulePath, const CScriptCommand& startCall)
    : owner_(owner), modulePath_(std::move(modulePath)), startCall_(startCall) {}

CScriptThread::~CScriptThread() {
  position_.Reset();
  callStack_.Reset();
  variables_.Clear();
  active_ = false;
  running_ = false;
  CancelWait();
}

void CScriptThread::Start() {
  active_ = false;
  running_ = false;
  // With a module of its own the thread finds labels by path and needs no scope; otherwise it
  // keeps the scope the owner has at this moment.
  if (!modulePath_.GetText().empty()) {
    LoadModule(modulePath_);
    labelScope_ = nullptr;
  } else {
    labelScope_ = owner_.GetLabelScope();
  }
  OnThreadStart(this);
  BeginRun(modulePath_, startCall_);
}

void CScriptThread::OnEnd() { OnThreadEnd(this); }

void CScriptThread::Stop() {
  labelScope_ = nullptr;
  ResetScript();
  CancelWait();
}

CScriptModule& CScriptThread::FindModule(const CPath& path, int fileId, int line) {
  CScriptModuleSet* modules = GetModuleSet();
  CScriptModule* module = modules != nullptr ? modules->Find(path) : nullptr;
  if (module == nullptr) {
    RaiseInternalError(fileId, line);
  }
  return *module;
}

// The frame only borrows: frames made here all point to variables_, so a called label shares its
// caller's variables, and the module must outlive the frame.
std::unique_ptr<CScriptFrame> CScriptThread::MakeModuleFrame(const CPath& path, CScriptModule& module) {
  auto frame = std::make_unique<CScriptFrame>();
  frame->modulePath = path;
  frame->locals = &variables_;
  frame->moduleVariables = &module.GetVariables();
  frame->moduleFunctions = &module.GetGlobalScope().GetFunctions();
  return frame;
}

void CScriptThread::BeginRun(CPath modulePath, const CScriptCommand& call) {
  ResetScript();
  CancelWait();
  // Only the local copy is filled in; modulePath_ stays empty, and the tests below use it to tell
  // a thread in the owner's module from one with its own.
  if (modulePath.GetText().empty()) {
    GetDefaultModulePath(modulePath);
  }
  std::unique_ptr<CScriptFrame> frame = MakeModuleFrame(modulePath, FindModule(modulePath, kThreadFileId, 37));
  if (modulePath_.GetText().empty()) {
    // A thread in the owner's module sees the owner object's members and methods.
    frame->ownerInstance = owner_.GetInstance();
    frame->ownerMethods = labelScope_ != nullptr ? &labelScope_->GetFunctions() : nullptr;
  }
  callStack_.Push(std::move(frame));
  // Must be set before the call below, whose Run would otherwise execute no statement.
  active_ = true;
  if (!call.GetName().empty()) {
    if (!modulePath_.GetText().empty()) {
      CallLabelIn(modulePath, call);
    } else {
      CallLabel(call);
    }
  }
}

// Looks the label up where the position now stands, so callers move position_ into the label
// first. A path selects that module's global scope, an empty one labelScope_.
void CScriptThread::BindArguments(const CScriptCommand& call) {
  const CScriptClass* scope = nullptr;
  const CPath path = position_.GetModulePath();
  if (!path.GetText().empty()) {
    scope = &FindModule(path, kThreadFileId, 132).GetGlobalScope();
  } else if (labelScope_ != nullptr) {
    scope = labelScope_;
  } else {
    RaiseInternalError(kThreadFileId, 140);
  }
  const CStatementBlockMap& labels = scope->GetMotions();
  auto label = labels.find(call.GetName());
  if (label == labels.end() || label->second == nullptr) {
    RaiseInternalError(kThreadFileId, 148);
  }
  label->second->BindCallArguments(*this, call);
}

void CScriptThread::CallLabel(const CScriptCommand& call) {
  callStack_.PushCopy();
  if (position_.IsDisabled() || position_.GetCurrent() == nullptr) {
    position_.CallFar(CPath(), call.GetName());
  } else {
    position_.CallLocal(call.GetName());
  }
  BindArguments(call);
  RunCalledLabel();
}

void CScriptThread::CallLabelHere(const CScriptCommand& call) {
  CPath path;
  GetCurrentModulePath(path);
  CallLabelIn(path, call);
}

// Loading comes first because FindModule raises an error for a module that is not in the set. The
// new frame carries no owner members or methods.
void CScriptThread::CallLabelIn(const CPath& modulePath, const CScriptCommand& call) {
  LoadModule(modulePath);
  callStack_.Push(MakeModuleFrame(modulePath, FindModule(modulePath, kCallLabelInFileId, 71)));
  position_.CallFar(modulePath, call.GetName());
  BindArguments(call);
  RunCalledLabel();
}

void CScriptThread::RunCalledLabel() {
  // A call made by a statement of a running pass needs no pass of its own: the running one fetches the called
  // label's statements next. Beyond a few nested passes that is how a label calling itself stays off the stack.
  if (runDepth_ < kMaxNestedRuns) {
    // No time passes in this run, so it stops at the first wait. At runDepth_ 63 the 64th nested
    // pass still starts; at 64 the label is only entered.
    Run(0);
  }
}

void CScriptThread::ReturnFromLabel() {
  position_.Return();
  callStack_.Pop();
}

const CStatement* CScriptThread::FetchStatement() {
  // Labels called by module path (the thread's own module, far calls) resolve through the module set, the others
  // through the label scope the thread started in.
  CScriptModuleSet* modules = GetModuleSet();
  return modules != nullptr ? position_.FetchStatement(*modules, labelScope_)
                            : position_.FetchClassStatement(labelScope_);
}

// With ms 16 and a wait of 10, the first turn spends 10, leaves 6 and executes a statement. If
// that sets a wait of 20, the next turn spends 6, fetches nothing and ends with 14 still to wait.
void CScriptThread::Run(std::uint32_t ms) {
  if (AreScriptRunsStopped()) {
    return;
  }
  const CScriptNestingGuard nesting(kThreadFileId, kThreadNestingLine);
  ++runDepth_;
  struct CDepth {
    int& depth;
    ~CDepth() { --depth; }
  } depth{runDepth_};
  // Nested passes share this flag: a Yield in an inner one also ends those around it.
  running_ = true;
  CInfiniteLoopWatch watch(kThreadFileId, kThreadInfiniteLoopLine);
  std::uint32_t budget = ms;
  while (IsRunning()) {
    // A negative counter would become a huge number in the unsigned cast.
    const std::int32_t wait = std::max<std::int32_t>(position_.GetWaitCounter(), 0);
    const std::uint32_t consumed = std::min(static_cast<std::uint32_t>(wait), budget);
    position_.ConsumeWait(static_cast<std::int32_t>(consumed));
    budget -= consumed;
    waiter_.Step(consumed);
    // The waiter's step may have stopped or deactivated the script.
    if (!IsRunning()) {
      break;
    }
    if (const CStatement* statement = FetchStatement()) {
      ExecuteStatement(statement->GetTarget(), *statement->GetAction());
    } else if (position_.IsDisabled() || budget == 0) {
      break;
    }
    watch.Turn();
  }
  // The waiter gets the unspent time too, so a full pass gives it exactly ms, even while active_
  // is false and no statement runs. After Yield or BreakFrame the rest is dropped.
  if (running_) {
    waiter_.Step(budget);
  }
}

void CScriptThread::Yield() { running_ = false; }

bool CScriptThread::IsBusy() { return !position_.IsDisabled(); }

bool CScriptThread::IsWaitBlocking() const {
  return waiter_.Get() != nullptr && waiter_.Get()->GetRestTime() == CWaitingAction::kEndless;
}

// The nearer moment wins: a wait of 40 and a waiter with 25 left give 25. An endless waiter or one
// with 0 left does not count, and 0 means no moment is known.
std::uint32_t CScriptThread::GetNextEventTime() const {
  if (position_.IsDisabled()) {
    return 0;
  }
  std::uint32_t next = 0;
  if (position_.GetWaitCounter() > 0) {
    next = static_cast<std::uint32_t>(position_.GetWaitCounter());
  }
  if (const CWaitingAction* waiter = waiter_.Get()) {
    const std::uint32_t rest = waiter->GetRestTime();
    if (rest != 0 && rest != CWaitingAction::kEndless && (next == 0 || rest < next)) {
      next = rest;
    }
  }
  return next;
}

CScriptVariable CScriptThread::Evaluate(const CScriptExpr& expression) {
  CExprEnvironment env(this, this);
  CScriptVariable result = expression.Evaluate(env);
  if (result.Value().IsEmpty()) {
    RaiseInternalError(kEvaluateFileId, 400);
  }
  return result;
}

// While a movie plays or sound is in sync the request has no effect at all; otherwise the owner's
// pass ends with this one.
void CScriptThread::BreakFrame() {
  const IScriptEngineServices& services = GetScriptEngineServices();
  if (services.IsMoviePlaying() || services.IsSoundSync()) {
    return;
  }
  running_ = false;
  owner_.BreakFrame();
}

// The waiter and labelScope_ are left alone, so BeginRun and Stop call CancelWait themselves.
void CScriptThread::ResetScript() {
  position_.Reset();
  callStack_.Reset();
  variables_.Clear();
  active_ = false;
  running_ = false;
}

void CScriptThread::LoadModule(const CPath& modulePath) { owner_.LoadModule(modulePath); }

// The rest of a running wait is lost either way, so a thread switched on again does not finish its
// old wait first.
void CScriptThread::SetActive(bool active) {
  position_.ClearWait();
  active_ = active;
}

bool CScriptThread::IsIdle() { return position_.IsDisabled(); }

bool CScriptThread::IsRunning() { return active_ && running_; }

void CScriptThread::CancelWait() { waiter_.End(); }

const CScriptClass* CScriptThread::GetLabelScope() {
  if (IsIdle()) {
    return nullptr;
  }
  const CPath path = position_.GetModulePath();
  if (path.GetText().empty()) {
    return labelScope_;
  }
  CScriptModuleSet* modules = GetModuleSet();
  CScriptModule* module = modules != nullptr ? modules->Find(path) : nullptr;
  return module != nullptr ? &module->GetGlobalScope() : nullptr;
}

CScriptModuleSet* CScriptThread::GetFunctionModuleSet() { return GetModuleSet(); }
CScriptModuleSet* CScriptThread::GetModuleSet() { return owner_.GetModuleSet(); }
CNodeUpdateList* CScriptThread::GetThreadList() { return owner_.GetThreadList(); }
void CScriptThread::GetDefaultModulePath(CPath& out) { owner_.GetDefaultModulePath(out); }

void CScriptThread::GetCurrentModulePath(CPath& out) {
  out = position_.GetModulePath();
  if (out.GetText().empty()) {
    GetDefaultModulePath(out);
  }
}

CMemberMap* CScriptThread::GetInstance() { return owner_.GetInstance(); }

void CScriptThread::RaiseEvent(const CScriptValue& value) { owner_.RaiseEvent(value); }

void CScriptThread::ExecuteStatement(const CScriptValue& target, CAction& action) {
  // True means nothing is left to do; any other action goes to the owner without its target.
  if (RouteNestedStatement(waiter_, target, action)) {
    return;
  }
  // Decor, sound and stage actions, and any action whose class does not run its category here.
  owner_.Execute(action);
}

void CScriptThread::Execute(CAction& action) { ExecuteStatement(MakeStringValue(std::string()), action); }

CNodeBase* CScriptThread::GetRootNode() { return owner_.GetRootNode(); }
void CScriptThread::NotifyOwnWaiter(CNodeBase* node, std::int32_t channel) { waiter_.OnActionFinished(node, channel); }
