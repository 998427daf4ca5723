/*
 * Runs a node inside a stage that has a script, message listeners and layers of its own. Each
 * Update runs the script for the node's share of the frame; ExecuteStatement hands every statement
 * to the router, the layer tweens or the node, and StepPassTime gives the time left to children,
 * actions, waiter and threads. BreakFrame clears continue_ and so cancels that last step. Input
 * comes through the owner's listener list, joined on Reset and Resume and left on Suspend,
 * Finalize and StopAllActions. Matrix and opacity queries for a child fold in the layer it sits
 * on.
 */
#include "13-stage/CSubStage.h"

#include "02-base/errors/ErrorReport.h"
#include "05-script/CExprEnvironment.h"
#include "05-script/CScriptExpr.h"
#include "05-script/CStatement.h"
#include "05-script/IScriptCompiler.h"
#include "05-script/ScriptEngineServices.h"
#include "07-app/ProgramMessages.h"
#include "07-app/game/GameClock.h"
#include "09-scene/tasks/ActionCodes.h"
#include "09-scene/tasks/CWaitingAction.h"
#include "09-scene/threads/StatementRouting.h"
#include "10-action/flow/CWaitAction.h"
#include "13-stage/CCompiledBlock.h"
#include "13-stage/CCompiledModule.h"
#include "13-stage/CStage.h"

namespace {

constexpr int kEvaluateFileId = 20101;
constexpr int kSubStageEvaluateLine = 723;
constexpr int kCallFileId = 20103;
constexpr int kCallInFileLine = 81;
constexpr int kRunFileId = 20104;
constexpr int kRunModuleLine = 40;
constexpr int kSubStageInfiniteLoopLine = 174;
constexpr int kSubStageNestingLine = 161;
constexpr int kSubStageBindModuleLine = 206;
constexpr int kSubStageBindLabelLine = 211;
constexpr CModuleHostErrors kErrors{kCallFileId, kCallInFileLine, kRunFileId, kSubStageBindModuleLine,
                                    kSubStageBindLabelLine};

// The channel kinds for which a running script counts as activity; for other kinds the CNode
// answer stands alone.
bool IsScriptKind(std::int32_t kind) { return kind == kChannelAll || kind == kChannelEffect; }

// Mouse and key messages, the ones a locked chain holds back. Anything not listed here still
// reaches the listeners during a lock.
bool IsInputMessage(std::uint32_t message) {
  switch (message) {
    case platform::WM_MOUSEMOVE:
    case platform::WM_LBUTTONDOWN:
    case platform::WM_LBUTTONUP:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_RBUTTONUP:
    case platform::WM_MBUTTONDOWN:
    case platform::WM_MBUTTONUP:
    case platform::WM_MOUSEWHEEL:
    case kMsgKeyPressed:
    case kMsgKeyRepeated:
    case kMsgKeyReleased:
      return true;
    default:
      return false;
  }
}

// Replaces a command without a name by the default label, so that a script can be started without
// naming one.
CScriptCommand StartCommandOrMain(const CScriptCommand& command) {
  return command.GetName().empty() ? CScriptCommand(CSubStage::kDefaultLabel) : command;
}

}  // namespace

int CSubStage::CInputChain::HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                                          platform::LPARAM lParam) {
  if (locked_ && IsInputMessage(message)) {
    return 0;
  }
  return Dispatch(window, message, wParam, lParam);
}

CSubStage::CSubStage(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height,
                     CPath scriptPath, CScriptCommand startCommand)
    : CNode(x, y, depth),
      CModuleScriptHost(std::move(scriptPath), std::move(startCommand), kErrors),
      width_(width),
      height_(height) {}

// Takes the CNode and CModuleScriptHost parts and the size from the other node. Members of this
// class that are not listed start as they do in a newly built node, so a new member that must
// survive Clone has to be added here.
CSubStage::CSubStage(const CSubStage& other)
    : CNode(other),
      CModuleScriptHost(other),
      IScriptModuleHost(),
      INodeTweenTarget(),
      IScriptPassSteps(),
      width_(other.width_),
      height_(other.height_) {}

CSubStage::~CSubStage() {
  // A destructor cannot pass an error on; whatever the script's end reports has been shown by then.
  try {
    CSubStage::StopAllActions();
    CancelWait();
    // StopAllActions does not empty threads_, so it is done separately.
    threads_.DeleteNodeList();
  } catch (...) {
  }
}

std::unique_ptr<CNodeBase> CSubStage::Clone() const { return std::make_unique<CSubStage>(*this); }

// ---- Node. ----

void CSubStage::JoinOwnerInput() {
  if (CScriptContext* owner = GetOwnerHost()) {
    // One entry however often the node joins.
    owner->RemoveMessageListener(&listeners_);
    // Removing and adding again also means that a changed listenerPriority takes effect at the
    // next Reset or Resume.
    owner->AddMessageListener(&listeners_, options.listenerPriority);
  }
}

void CSubStage::LeaveOwnerInput() {
  if (CScriptContext* owner = GetOwnerHost()) {
    owner->RemoveMessageListener(&listeners_);
  }
}

void CSubStage::Reset() {
  ResetState();
  ready_.SetOwner(this);
  JoinOwnerInput();
  // A node with an empty path runs no script but has joined the owner's input all the same.
  if (!scriptPath_.GetText().empty()) {
    RunScript(scriptPath_, StartCommandOrMain(startCommand_));
  }
}

void CSubStage::Finalize() {
  CancelWait();
  tweens_.Clear(*this);
  ResetScript();
  threads_.DeleteNodeList();
  // The owner holds a pointer to listeners_, so it must be taken out before this node goes away.
  LeaveOwnerInput();
  CNode::Finalize();
}

// Differs from Finalize in that it drops the loaded modules but neither resets the script nor
// empties threads_.
void CSubStage::StopAllActions() {
  CancelWait();
  tweens_.Clear(*this);
  modules_.Clear();
  LeaveOwnerInput();
  CNode::StopAllActions();
}

void CSubStage::PurgeRemoved() {
  CNode::PurgeRemoved();
  // Preloads are polled after the base has purged, and only while ready_ is active and still waits
  // for some.
  if (ready_.IsActive() && ready_.IsPreloadPending()) {
    ready_.PollPreloads();
  }
}

void CSubStage::Update(std::uint32_t ms) {
  // The tempo slot and the tweens step with the unscaled time, so a tempo of 0 does not freeze the
  // very change that would raise it again.
  StepSlot(kTempoSlot, ms);
  tweens_.StepTweens(ms, *this);
  // At tempo 0 the start delay stands still. Otherwise it runs in real time or, with
  // tempoScaledStartDelay, in scaled time: 16 ms at tempo 0.5 count as 8, with fractions cut off.
  if (GetTempo() != 0.0) {
    const std::uint32_t delay =
        options.tempoScaledStartDelay ? static_cast<std::uint32_t>(static_cast<double>(ms) * GetTempo()) : ms;
    tweens_.StepTrigger(delay, *this);
  }
  const std::uint32_t own = ScaleElapsed(ms);
  // Set anew for each frame, so a BreakFrame made earlier has no effect here; one made during the
  // pass keeps the remaining time from being stepped.
  continue_ = true;
  const std::uint32_t remaining =
      RunScriptPass(*this, position_, threads_, own, {kRunFileId, kSubStageInfiniteLoopLine, kSubStageNestingLine});
  if (continue_) {
    StepPassTime(remaining);
  }
}

void CSubStage::StepPassTime(std::uint32_t ms) {
  if (ms > 0) {
    GuardedWalk([ms](CNodeBase* child) { child->Update(ms); });
    UpdateActions(ms);
  }
  // Stepped even with 0 ms, unlike the children and actions, so a wait whose condition is already
  // met need not have time pass. Coming after the children, it sees the node as this step leaves
  // it.
  waiter_.Step(ms);
  threads_.Update(ms);
}

// The statement must hold an action, as the pointer is dereferenced without a test.
void CSubStage::ExecutePassStatement(const CStatement& statement) {
  ExecuteStatement(statement.GetTarget(), *statement.GetAction());
}

// Only the flag changes; the listeners stay registered with the owner. Messages with other names
// are ignored.
void CSubStage::Request(const CScriptCommand& message) {
  if (message.GetName() == kLockRequest) {
    inputLocked_ = true;
  } else if (message.GetName() == kReleaseRequest) {
    inputLocked_ = false;
  }
}

// An action added from outside takes the same route as a script statement, so it may end up with
// the waiter or the tweens instead of the node's action list. Null is ignored.
void CSubStage::AddAction(CAction* action) {
  if (action != nullptr) {
    Execute(*action);
  }
}

void CSubStage::Suspend() {
  // Suspending from within the script pass also ends the node's frame, unless a movie or sound
  // sync prevents it.
  BreakFrame();
  LeaveOwnerInput();
  CNode::Suspend();
}

void CSubStage::Resume() {
  JoinOwnerInput();
  CNode::Resume();
}

void CSubStage::GetSize(std::int32_t* width, std::int32_t* height) {
  *width = width_;
  *height = height_;
}

// A script that is not disabled keeps the node acting even when no action runs, for instance
// between two statements.
bool CSubStage::IsActing(std::int32_t kind) {
  return CNode::IsActing(kind) || (IsScriptKind(kind) && !position_.IsDisabled());
}

std::uint32_t CSubStage::GetRestActionTime(std::int32_t kind) {
  // How long a script will still run cannot be told in advance, so it counts as endless, whatever
  // the actions would answer.
  if (IsScriptKind(kind) && !position_.IsDisabled()) {
    return kEndlessRestTime;
  }
  return CNode::GetRestActionTime(kind);
}

void CSubStage::SetTweenValue(double value) {
  // Only the front layer fades; children on the other layer keep their opacity.
  front_.SetOpacity(value);
  LayersChanged();
}

// ---- The two layers. ----

void CSubStage::Draw(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) {
  if (!IsActive()) {
    return;
  }
  // The node paints itself first, so its children lie on top of it.
  DrawSelf(target, parentMatrix, clip, flags);
  const std::vector<CNodeBase*>& children = GetDrawOrder();
  if (children.empty()) {
    return;
  }
  const CTransform2D space = ChildSpace(parentMatrix);
  // By index: a class's painting must not invalidate the walk.
  for (std::size_t i = 0; i < children.size(); ++i) {
    children[i]->Draw(target, ChildMatrix(*children[i], space), clip, flags);
  }
}

bool CSubStage::HitTest(double x, double y, const CTransform2D& parentMatrix, bool force) {
  std::string path;
  return PickNode(x, y, parentMatrix, force, path);
}

bool CSubStage::PickNode(double x, double y, const CTransform2D& parentMatrix, bool force, std::string& path) {
  // With force the hit mode is passed over, but an inactive node is not picked even then.
  if ((!force && GetHitMode() == kHitNone) || !IsActive()) {
    return false;
  }
  const std::vector<CNodeBase*>& children = GetDrawOrder();
  if (!children.empty()) {
    const CTransform2D space = ChildSpace(parentMatrix);
    // Runs against the draw order, so the child painted last, which is the topmost, is asked
    // first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if ((*it)->PickNode(x, y, ChildMatrix(**it, space), force, path)) {
        // The path grows from the inside out. If the hit is on "ok" inside the child "menu", the
        // inner call leaves "ok" and this makes it "menu/ok"; if "menu" itself is hit, the path is
        // still empty and becomes "menu". A hit on this node adds nothing.
        path = path.empty() ? (*it)->GetName() : (*it)->GetName() + "/" + path;
        return true;
      }
    }
  }
  return HitTestSelf(x, y, parentMatrix, force);
}

void CSubStage::CollectChildrenRedraw(CDirtyGrid& grid, const CTransform2D& parentMatrix, const CRect* clip,
                                      bool opaquePass) {
  const std::vector<CNodeBase*>& children = GetDrawOrder();
  if (children.empty()) {
    return;
  }
  const CTransform2D space = ChildSpace(parentMatrix);
  // Front to back, the reverse of Draw.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    (*it)->CollectRedraw(grid, ChildMatrix(**it, space), clip, opaquePass);
  }
}

void CSubStage::CollectDrawList(const CTransform2D& parentMatrix, CNodeLinkSet& set, const CRect* clip) {
  if (!IsActive()) {
    return;
  }
  const std::vector<CNodeBase*>& children = GetDrawOrder();
  if (!children.empty()) {
    const CTransform2D space = ChildSpace(parentMatrix);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      (*it)->CollectDrawList(ChildMatrix(**it, space), set, clip);
    }
  }
  // The node's own entry follows those of its children, because it lies behind them.
  CollectOwnDrawList(parentMatrix, set, clip);
}

// With a child given, the point is in the space of that child's layer, so the layer's transform
// comes first and the node's own chain second. The base gets null because the child has been dealt
// with by then.
void CSubStage::LocalToGlobal(double& x, double& y, CNodeBase* child) {
  if (child != nullptr) {
    LayerOf(*child).GetTransform().TransformPoint(x, y);
  }
  CNode::LocalToGlobal(x, y, nullptr);
}

CTransform2D& CSubStage::GetGlobalMatrix(CTransform2D& out, CNodeBase* child) {
  CNode::GetGlobalMatrix(out, nullptr);
  if (child != nullptr) {
    // Same order as in LocalToGlobal: the layer first, then the node's matrix.
    out = ThenTransform(LayerOf(*child).GetTransform(), out);
  }
  return out;
}

CTransform2D& CSubStage::GetTargetMatrix(CTransform2D& out, CNodeBase* child) {
  CNode::GetTargetMatrix(out, nullptr);
  if (child != nullptr) {
    out = ThenTransform(LayerOf(*child).GetTransform(), out);
  }
  return out;
}

// Opacities multiply: an incoming 0.5 on a layer of 0.5 goes on to the base as 0.25.
void CSubStage::GetGlobalOpacity(double& inout, CNodeBase* child) {
  if (child != nullptr) {
    inout *= LayerOf(*child).GetOpacity();
  }
  CNode::GetGlobalOpacity(inout, nullptr);
}

// ---- Scripts. ----

void CSubStage::LoadModule(const CPath& modulePath) {
  // Loading is the stage's work; a node that is not on a CStage loads nothing and reports nothing.
  if (auto* stage = dynamic_cast<CStage*>(GetStage())) {
    stage->LoadScript(*this, modulePath, options.compileAndJump, false);
  }
}

// Starts with an empty call stack, so returns left over from an earlier script cannot be taken.
// Unlike RestartScript it leaves scriptPath_, the children and the loaded modules alone.
void CSubStage::RunScript(const CPath& path, const CScriptCommand& command) {
  OnBeforeRun();
  callStack_.Reset();
  StartScript(path, command, kRunFileId, kRunModuleLine);
}

// Replaces the node's script for good: path and command are stored, so a later Reset starts the
// new script as well. The old script is reset before its modules are cleared, and the new module
// is loaded before its label is called. Children survive unless clearChildren is set.
void CSubStage::RestartScript(const CPath& path, const CScriptCommand& command, bool clearChildren) {
  if (clearChildren) {
    RemoveAllChildren();
  }
  ResetScript();
  modules_.Clear();
  threads_.DeleteNodeList();
  scriptPath_ = path;
  startCommand_ = StartCommandOrMain(command);
  OnBeforeRun();
  LoadModule(scriptPath_);
  running_ = true;
  CallLabelIn(scriptPath_, startCommand_);
}

void CSubStage::BreakFrame() {
  const IScriptEngineServices& services = GetScriptEngineServices();
  // While a movie plays or sound sync is on, the request is ignored altogether: the frame's time
  // is kept, the owner is not told and the clock is not reset.
  if (services.IsMoviePlaying() || services.IsSoundSync()) {
    return;
  }
  continue_ = false;
  if (options.forwardDiscard) {
    if (CScriptContext* owner = GetOwnerHost()) {
      owner->BreakFrame();
    }
  }
  if (options.resetClockOnDiscard) {
    RequestTimeReset();
  }
}

CScriptVariable CSubStage::Evaluate(const CScriptExpr& expression) {
  CExprEnvironment env(this, this);
  CScriptVariable result = expression.Evaluate(env);
  // An expression that yields no value is raised as an internal error.
  if (result.Value().IsEmpty()) {
    RaiseInternalError(kEvaluateFileId, kSubStageEvaluateLine);
  }
  return result;
}

std::unique_ptr<CStatementBlock> CSubStage::CompileCommand(const CScriptCommand& command,
                                                           const CScriptSourceRef& source) {
  // A command written in one of this node's own scripts compiles against that module, as the stage does with
  // its own; commands of other files are the owner's.
  CCompiledModule* module = modules_.FindCompiled(source.sourcePath);
  auto* stage = dynamic_cast<CStage*>(GetStage());
  // Both are needed: the module to compile against and the stage that makes the compiler. If
  // either is absent the base handles the command.
  if (module == nullptr || stage == nullptr) {
    return CNestedScriptContext::CompileCommand(command, source);
  }
  auto block = std::make_unique<CCompiledBlock>();
  stage->MakeScriptCompiler(this, this, this, stage->GetLanguageLevel())
      ->CompileCommandInto(command, source, *module, *block);
  return block;
}

void CSubStage::ExecuteStatement(const CScriptValue& target, CAction& action) {
  // The router comes first and may take the statement, with the waiter at its disposal; only what
  // it declines is sorted by category below.
  if (RouteNestedStatement(waiter_, target, action)) {
    return;
  }
  if (action.GetCategory() == kActionCategoryScreenLayer) {
    // The layer tweens and the delayed start; other screen-layer actions are not the node's.
    tweens_.Take(action, *this);
    return;
  }
  // Called on the base by name, since this class's own AddAction leads back to ExecuteStatement
  // and would recurse without end.
  CNode::AddAction(&action);
}

void CSubStage::Execute(CAction& action) { ExecuteStatement(MakeStringValue(std::string()), action); }

// Resume points are passed on only under compileAndJump, the option LoadModule also gives the
// stage. ClearResumePoint tests the same option, so it should not change between setting a point
// and clearing it.
void CSubStage::SetResumePoint(const CScriptPassPoint& point) {
  if (options.compileAndJump) {
    CNestedScriptContext::SetResumePoint(point);
  }
}

void CSubStage::ClearResumePoint(const CScriptPassPoint& point) {
  if (options.compileAndJump) {
    CNestedScriptContext::ClearResumePoint(point);
  }
}

// Without forwardMessageHooks this call and the four text hooks after it do nothing, so the node's
// texts stay out of the base's handling of back log, voices and message ends.
void CSubStage::AddBackLogEntry(const std::vector<std::string>& names, const std::string& markup,
                                const std::vector<std::string>& voices, bool bracket, bool sameName) {
  if (options.forwardMessageHooks) {
    CNestedScriptContext::AddBackLogEntry(names, markup, voices, bracket, sameName);
  }
}

void CSubStage::PlayTextVoice(const std::vector<std::string>& names, const std::vector<std::string>& voices) {
  if (options.forwardMessageHooks) {
    CNestedScriptContext::PlayTextVoice(names, voices);
  }
}

void CSubStage::RegisterMessageText(CNodeBase* node) {
  if (options.forwardMessageHooks) {
    CNestedScriptContext::RegisterMessageText(node);
  }
}

void CSubStage::SetMessageEndPoint(CNodeBase* node, CScriptPoint point, std::int32_t characterCount) {
  if (options.forwardMessageHooks) {
    CNestedScriptContext::SetMessageEndPoint(node, point, characterCount);
  }
}

void CSubStage::UnregisterMessageText(CNodeBase* node) {
  if (options.forwardMessageHooks) {
    CNestedScriptContext::UnregisterMessageText(node);
  }
}

void CSubStage::NodeRenamed(CNodeBase* node, const std::string& oldPath) {
  // The old path arrives relative to this node and is extended by the node's own: "a/b" under a
  // node at "sub" is passed on as "sub/a/b".
  CNestedScriptContext::NodeRenamed(node, GetPath() + "/" + oldPath);
}

// ---- Game layer. ----

bool CSubStage::IsStartDelayPending() const {
  const CTimedAction* trigger = tweens_.GetTrigger();
  return trigger != nullptr && trigger->IsRunning();
}

// Ends the start delay early. If it is still running, the node becomes active now; if it has
// already run out, the active state is left as it is and just the trigger is dropped.
void CSubStage::FinishStartDelay() {
  const CTimedAction* trigger = tweens_.GetTrigger();
  if (trigger == nullptr) {
    return;
  }
  if (trigger->IsRunning()) {
    SetActive(true);
  }
  tweens_.DropTrigger();
}

void CSubStage::SkipKeyWait() {
  // Waits of any other type stay in place.
  if (const CWaitingAction* waiter = waiter_.Get(); waiter != nullptr && waiter->GetTypeCode() == kActionWaitKey) {
    CancelWait();
  }
}

bool CSubStage::ReleaseDecorWait(const std::string& decorName) {
  auto* wait = dynamic_cast<CWaitAction*>(waiter_.Get());
  const CScriptValue* decor = wait != nullptr ? wait->GetDecorTarget() : nullptr;
  // The kind is tested before the string is read, as a wait's decor target need not be a string. A
  // wait without a decor, or on another one, is left untouched and the result is false.
  if (decor == nullptr || decor->GetKind() != kKindString || decor->GetString() != decorName) {
    return false;
  }
  // Without the condition the wait checks the others again at once; the time the decor still needed is dropped.
  wait->SetTarget(CScriptValue(), kChannelAll);
  // Looked up again, so the step is made only if this wait is still the current one after its
  // target has changed.
  if (waiter_.Get() == wait) {
    SetActive(true);
    // A step of 0 ms lets the wait test its remaining conditions without using up any time.
    wait->Step(0);
  }
  return true;
}
