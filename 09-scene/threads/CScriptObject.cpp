/*
 * Runs the script of a scene node, bound to a class that is found by name in a module. Reset()
 * finds a module set, binds the class and starts the label named like the creation command; later
 * messages start other labels through Request(). Starting a label pushes a frame, moves chain_ to
 * the label, binds the arguments and runs Update(0), in that order. Update() then steps the
 * script, and each fetched statement goes through ExecuteStatement(). The shared flag pass_ tells
 * RunScript() whether the time left after a pass may still be spent.
 */
#include "09-scene/threads/CScriptObject.h"

#include "02-base/errors/CInfiniteLoopWatch.h"
#include "02-base/errors/ErrorReport.h"
#include "05-script/CExprEnvironment.h"
#include "05-script/CScriptClass.h"
#include "05-script/CScriptExpr.h"
#include "05-script/CScriptModule.h"
#include "05-script/CScriptModuleSet.h"
#include "05-script/CStatement.h"
#include "05-script/CStatementBlock.h"
#include "05-script/ScriptEngineServices.h"
#include "05-script/ScriptNesting.h"
#include "09-scene/tasks/ActionCodes.h"
#include "09-scene/tasks/CAction.h"
#include "09-scene/threads/StatementRouting.h"

namespace {

// These pairs of file id and line tell the error and guard calls which check is reporting. They
// are fixed numbers and do not follow the lines of the code here.
constexpr int kObjectFileId = 20080;
constexpr int kNoModuleSetLine = 121;
constexpr int kEvaluateLine = 465;
constexpr int kCallFileId = 20082;
constexpr int kCallInFileLine = 72;
constexpr int kRunFileId = 20083;
constexpr int kHandlerModuleLine = 61;
constexpr int kInfiniteLoopLine = 127;
constexpr int kObjectNestingLine = 118;
constexpr int kStartModuleLine = 164;
constexpr int kStartClassLine = 172;
constexpr int kStartLabelLine = 180;
constexpr int kBindSetLine = 193;
constexpr int kBindModuleLine = 196;
constexpr int kBindClassLine = 199;
constexpr int kConstructModuleLine = 237;
constexpr int kConstructLoopLine = 274;

bool IsScriptKind(std::int32_t kind) { return kind == kChannelAll || kind == kChannelEffect; }

}  // namespace

CScriptObject::CScriptObject(std::int32_t x, std::int32_t y, std::int32_t depth, CPath scriptPath,
                             CScriptCommand creation)
    : CNode(x, y, depth), scriptPath_(std::move(scriptPath)), creation_(std::move(creation)) {
  chain_.Reset();
}

// Only the description is copied, not the running state: chain, call stack, variables and members
// start afresh, and no class is bound until Reset() or ConstructNow().
CScriptObject::CScriptObject(const CScriptObject& other)
    : CNode(other),
      CNestedScriptContext(other),
      scriptPath_(other.scriptPath_),
      creation_(other.creation_),
      modules_(other.GetFixedModuleSet()),
      fixedModules_(other.fixedModules_) {
  chain_.Reset();
}

CScriptObject::~CScriptObject() {
  // A destructor cannot pass an error on; whatever the script's end reports has been shown by then.
  try {
    // Named with its class because overrides in derived classes are already gone at this point.
    CScriptObject::StopAllActions();
  } catch (...) {
  }
}

std::unique_ptr<CNodeBase> CScriptObject::Clone() const { return std::make_unique<CScriptObject>(*this); }

// ---- Node. ----

void CScriptObject::Reset() {
  locked_ = false;
  pass_ = false;
  scriptStarted_ = false;
  ResetState();
  // A set may have come from SetCreatorHost() or from the copied object, and then it is kept.
  // Without one BindClass() could not resolve the script path.
  if (modules_ == nullptr) {
    AdoptModuleSet(GetCreatorHost());
    if (modules_ == nullptr) {
      RaiseInternalError(kObjectFileId, kNoModuleSetLine);
    }
  }
  // ConstructNow() has already bound the class; binding again would replace members_ with a new
  // instance.
  if (externalBinding_) {
    return;
  }
  BindClass();
  // The creation name serves twice: a command named Foo binds class Foo and then, if that class
  // has a label Foo, runs it with the command's arguments.
  if (HasLabel(creation_.GetName())) {
    CallHandler(creation_);
  }
}

void CScriptObject::SetCreatorHost(CScriptContext* host) {
  CNode::SetCreatorHost(host);
  if (modules_ == nullptr) {
    AdoptModuleSet(host);
  }
}

void CScriptObject::AdoptModuleSet(CScriptContext* creator) {
  if (creator != nullptr && creator->GetModuleSet() != nullptr) {
    modules_ = creator->GetModuleSet();
    return;
  }
  // The host around the object, not the object itself.
  if (CScriptContext* enclosing = CNode::GetNearestHost(); enclosing != nullptr && enclosing != this) {
    modules_ = enclosing->GetModuleSet();
  }
}

void CScriptObject::Finalize() {
  ResetScript();
  CancelWait();
  updates_.DeleteNodeList();
  tweens_.Clear(*this);
  // CallHandler() starts nothing in this state, so the children cannot recurse through labels and
  // no nesting guard is taken.
  if (AreScriptRunsStopped()) {
    CNode::Finalize();
    return;
  }
  // The children are finalised in here, after this object's own labels have returned: a button that a destroy label
  // made under its dying button runs that label again one level down. Each level counts as a nested run, so that
  // such a recursion ends in the nesting box while the tree it built can still be torn down on the stack.
  const CScriptNestingGuard nesting(kRunFileId, kObjectNestingLine);
  CNode::Finalize();
}

// Besides stopping the work this unbinds the class, so HasLabel() is false and Request() starts
// nothing until the next binding.
void CScriptObject::StopAllActions() {
  externalBinding_ = false;
  module_ = nullptr;
  class_ = nullptr;
  CancelWait();
  updates_.DeleteNodeList();
  tweens_.Clear(*this);
  CNode::StopAllActions();
}

// Tweens and their trigger advance by the raw time, while the script, and through it the children
// and threads, get the scaled time.
void CScriptObject::Update(std::uint32_t ms) {
  StepSlot(kTempoSlot, ms);
  tweens_.StepTweens(ms, *this);
  tweens_.StepTrigger(ms, *this);
  RunScript(ScaleElapsed(ms));
}

void CScriptObject::RunScript(std::uint32_t ms) {
  pass_ = true;
  const std::uint32_t remaining =
      RunScriptPass(*this, chain_, updates_, ms, {kRunFileId, kInfiniteLoopLine, kObjectNestingLine});
  // Suspend(), BreakFrame() and ResetScript() clear pass_ during the pass; the remaining time is
  // then not handed on.
  if (pass_) {
    StepScriptTime(remaining);
  }
}

void CScriptObject::StepScriptTime(std::uint32_t ms) {
  // With 0 ms, as when a label has just been called, children and own actions are skipped, but the
  // waiter and the threads still get their turn.
  if (ms > 0) {
    GuardedWalk([ms](CNodeBase* child) { child->Update(ms); });
    UpdateActions(ms);
  }
  waiter_.Step(ms);
  updates_.Update(ms);
}

const CStatement* CScriptObject::FetchPassStatement() {
  // Labels of a file resolve through the module set, the class's own labels through the class.
  return modules_ != nullptr ? chain_.FetchStatement(*modules_, class_) : chain_.FetchClassStatement(class_);
}

void CScriptObject::ExecutePassStatement(const CStatement& statement) {
  ExecuteStatement(statement.GetTarget(), *statement.GetAction());
}

void CScriptObject::Request(const CScriptCommand& message) {
  const std::string& name = message.GetName();
  // The lock changes before the label test: a lock request normally finds its own label blocked,
  // while an unlock request can run its label at once. Messages that arrive while locked are
  // dropped, not queued.
  if (name == kLockRequest) {
    Lock();
  } else if (name == kUnlockRequest) {
    Unlock();
  }
  if (!locked_ && HasLabel(name)) {
    CallHandler(message);
  }
}

void CScriptObject::AddAction(CAction* action) {
  if (action != nullptr) {
    Execute(*action);
  }
}

void CScriptObject::Suspend() {
  pass_ = false;
  CNode::Suspend();
}

void CScriptObject::Lock() {
  locked_ = true;
  OnLocked();
}

void CScriptObject::Unlock() {
  locked_ = false;
  OnUnlocked();
}

bool CScriptObject::IsActing(std::int32_t kind) {
  return CNode::IsActing(kind) || (IsScriptKind(kind) && !chain_.IsDisabled());
}

std::uint32_t CScriptObject::GetRestActionTime(std::int32_t kind) {
  // How long a script will still run cannot be told beforehand, so an active chain counts as
  // endless.
  if (IsScriptKind(kind) && !chain_.IsDisabled()) {
    return kEndlessRestTime;
  }
  return CNode::GetRestActionTime(kind);
}

void CScriptObject::OnEnter(std::int32_t /*arg*/) { Request(CScriptCommand("OnEnter")); }

void CScriptObject::SetTweenValue(double value) {
  tweenValue_ = value;
  UpdateTransform();
}

// ---- Binding and events. ----

bool CScriptObject::HasLabel(const std::string& name) const {
  // An entry without a block counts as missing, as in StartLabel(), which raises an error for it.
  // Asking here first avoids that error.
  if (class_ == nullptr || name.empty()) {
    return false;
  }
  const CStatementBlockMap& labels = class_->GetMotions();
  auto found = labels.find(name);
  return found != labels.end() && found->second != nullptr;
}

void CScriptObject::BindClass() {
  const std::string& name = creation_.GetName();
  if (name.empty()) {
    class_ = nullptr;
    module_ = nullptr;
    ResetScript();
    return;
  }
  if (modules_ == nullptr) {
    RaiseInternalError(kRunFileId, kBindSetLine);
  }
  module_ = &RequireModule(scriptPath_, kRunFileId, kBindModuleLine);
  class_ = module_->FindClass(name);
  if (class_ == nullptr) {
    RaiseInternalError(kRunFileId, kBindClassLine);
  }
  // Each binding makes a new instance, so member values from an earlier binding are lost.
  members_ = class_->MakeInstance();
}

// The caller hands in its own file id and line, so that the error names the place that needed the
// module.
CScriptModule& CScriptObject::RequireModule(const CPath& path, int fileId, int line) {
  CScriptModule* module = modules_ != nullptr ? modules_->Find(path) : nullptr;
  if (module == nullptr) {
    RaiseInternalError(fileId, line);
  }
  return *module;
}

// The frame only points at variables_, members_ and the module's tables, so these must outlive it.
// Frames of one object share its locals; withClass false hides the members and methods of the
// class.
std::unique_ptr<CScriptFrame> CScriptObject::MakeFrame(const CPath& path, CScriptModule& module, bool withClass) {
  auto frame = std::make_unique<CScriptFrame>();
  frame->modulePath = path;
  frame->locals = &variables_;
  frame->moduleVariables = &module.GetVariables();
  frame->moduleFunctions = &module.GetGlobalScope().GetFunctions();
  if (withClass) {
    frame->ownerInstance = &members_.GetMembers();
    frame->ownerMethods = class_ != nullptr ? &class_->GetFunctions() : nullptr;
  }
  return frame;
}

void CScriptObject::CallHandler(const CScriptCommand& call) {
  // Not even bound: the teardown that asks may already have released the modules.
  if (AreScriptRunsStopped()) {
    return;
  }
  // The new handler replaces whatever script was running. The reset empties the call stack, so it
  // must come before the push; CallLabel() then adds a copy on top of this base frame.
  ResetScript();
  CancelWait();
  callStack_.Push(MakeFrame(scriptPath_, RequireModule(scriptPath_, kRunFileId, kHandlerModuleLine), true));
  scriptStarted_ = true;
  CallLabel(call);
}

// Needs chain_ already set to the label and its frame already pushed. An empty module path selects
// the labels of the class, any other path the global labels of that module.
void CScriptObject::StartLabel(const CScriptCommand& call) {
  const CScriptClass* scope = nullptr;
  const CPath path = chain_.GetModulePath();
  if (!path.GetText().empty()) {
    scope = &RequireModule(path, kRunFileId, kStartModuleLine).GetGlobalScope();
  } else if (class_ != nullptr) {
    scope = class_;
  } else {
    RaiseInternalError(kRunFileId, kStartClassLine);
  }
  const CStatementBlockMap& labels = scope->GetMotions();
  auto label = labels.find(chain_.GetLabelName());
  if (label == labels.end() || label->second == nullptr) {
    RaiseInternalError(kRunFileId, kStartLabelLine);
  }
  label->second->BindCallArguments(*this, call);
}

// Walks the creation label at once and hands each statement to prepare instead of executing it.
// CallLabel() is not used here because its Update(0) would run the statements.
void CScriptObject::ConstructNow(const std::function<void(const CStatement&)>& prepare) {
  externalBinding_ = true;
  BindClass();
  const std::string& name = creation_.GetName();
  if (!HasLabel(name)) {
    return;
  }
  CScriptModule* module = modules_ != nullptr ? modules_->Find(scriptPath_) : nullptr;
  if (module == nullptr) {
    RaiseInternalError(kRunFileId, kConstructModuleLine);
  }
  callStack_.Push(MakeFrame(scriptPath_, *module, true));
  chain_.CallFar(CPath(), name);
  StartLabel(creation_);
  scriptStarted_ = true;
  // A label that loops back on itself would never give a null statement, so the turns are watched.
  CInfiniteLoopWatch watch(kRunFileId, kConstructLoopLine);
  while (const CStatement* statement = FetchPassStatement()) {
    prepare(*statement);
    watch.Turn();
  }
}

// ---- Script context. ----

CScriptVariable CScriptObject::Evaluate(const CScriptExpr& expression) {
  CExprEnvironment env(this, this);
  CScriptVariable result = expression.Evaluate(env);
  if (result.Value().IsEmpty()) {
    RaiseInternalError(kObjectFileId, kEvaluateLine);
  }
  return result;
}

void CScriptObject::BreakFrame() {
  const IScriptEngineServices& services = GetScriptEngineServices();
  // A playing movie or sound synchronisation makes the request void; otherwise it stops this
  // object's step and climbs to the owner.
  if (services.IsMoviePlaying() || services.IsSoundSync()) {
    return;
  }
  pass_ = false;
  if (CScriptContext* owner = GetOwnerHost()) {
    owner->BreakFrame();
  }
}

// The class binding and members_ stay, so members live on from handler to handler while locals do
// not. The waiter is untouched too, which is why callers also use CancelWait().
void CScriptObject::ResetScript() {
  chain_.Reset();
  callStack_.Reset();
  variables_.Clear();
  scriptStarted_ = false;
  pass_ = false;
}

// The copied frame gives the label the caller's scope. A running chain stays in its current
// module; a disabled one has none, so it starts at the class's labels with an empty path.
void CScriptObject::CallLabel(const CScriptCommand& call) {
  callStack_.PushCopy();
  if (chain_.IsDisabled()) {
    chain_.CallFar(CPath(), call.GetName());
  } else {
    chain_.CallLocal(call.GetName());
  }
  StartLabel(call);
  Update(0);
}

void CScriptObject::CallLabelHere(const CScriptCommand& call) {
  CPath path;
  GetCurrentModulePath(path);
  CallLabelIn(path, call);
}

void CScriptObject::CallLabelIn(const CPath& modulePath, const CScriptCommand& call) {
  // Loading must come first, since RequireModule() only finds modules that are already in the set.
  LoadModule(modulePath);
  callStack_.Push(MakeFrame(modulePath, RequireModule(modulePath, kCallFileId, kCallInFileLine), false));
  chain_.CallFar(modulePath, call.GetName());
  StartLabel(call);
  Update(0);
}

void CScriptObject::ReturnFromLabel() {
  // Chain and call stack move together; returning in only one would leave statements running with
  // another label's frame.
  chain_.Return();
  callStack_.Pop();
}

void CScriptObject::LoadModule(const CPath& modulePath) {
  if (CScriptContext* owner = GetOwnerHost()) {
    owner->LoadModule(modulePath);
  }
}

void CScriptObject::SetActive(bool active) {
  chain_.ClearWait();
  scriptStarted_ = active;
}

// Picks the scope as StartLabel() does, but answers null instead of raising an error when no
// script runs or the module is not found.
const CScriptClass* CScriptObject::GetLabelScope() {
  if (chain_.IsDisabled()) {
    return nullptr;
  }
  const CPath path = chain_.GetModulePath();
  if (path.GetText().empty()) {
    return class_;
  }
  CScriptModule* module = modules_ != nullptr ? modules_->Find(path) : nullptr;
  return module != nullptr ? &module->GetGlobalScope() : nullptr;
}

void CScriptObject::GetCurrentModulePath(CPath& out) {
  out = chain_.GetModulePath();
  // Class labels carry an empty path, so the object's own script path stands in. CallLabelHere()
  // therefore searches that module's global labels, not those of the class.
  if (out.GetText().empty()) {
    out = scriptPath_;
  }
}

void CScriptObject::RaiseEvent(const CScriptValue& value) {
  if (value.GetKind() == kKindCommand) {
    if (const CScriptCommand* command = value.GetCommand()) {
      Request(*command);
    }
  }
}

void CScriptObject::ExecuteStatement(const CScriptValue& target, CAction& action) {
  // The order decides who gets the action: common routing, then the stage, then the tweens. Only
  // what all three refuse becomes an action of the node itself.
  if (RouteNestedStatement(waiter_, target, action)) {
    return;
  }
  if (CScriptContext* stage = GetStage(); stage != nullptr && stage->TryHandleAction(action)) {
    return;
  }
  if (tweens_.Take(action, *this)) {
    return;
  }
  AddOwnAction(action);
}

void CScriptObject::Execute(CAction& action) { ExecuteStatement(MakeStringValue(std::string()), action); }

void CScriptObject::NodeRenamed(CNodeBase* node, const std::string& oldPath) {
  if (CScriptContext* owner = GetOwnerHost()) {
    // Each object puts its own path in front: for an object at "a", a child's old path "b" reaches
    // the owner as "a/b".
    owner->NodeRenamed(node, GetPath() + "/" + oldPath);
  }
}
