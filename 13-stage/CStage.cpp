/*
 * Runs a script against a tree of nodes and connects both to the window, the sound manager and the
 * keyboard focus. Activate wires up the root and starts the script; after that a frame goes
 * through InputStep, Update, PrepareDraw, Draw and Present. Update lets the script pass fetch and
 * execute statements through ExecuteStatement, then gives the leftover time to sound, nodes,
 * waiter and threads. Two flags steer this: registered_ tells whether the stage is on the
 * manager's chain, and continue_ whether the script may go on in this frame.
 */
#include "13-stage/CStage.h"

#include <algorithm>

#include "02-base/errors/ErrorReport.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/display/Display.h"
#include "05-script/CExprEnvironment.h"
#include "05-script/CScriptExpr.h"
#include "05-script/CStatement.h"
#include "05-script/EngineFunctionTable.h"
#include "05-script/IScriptCompilerMaker.h"
#include "05-script/ScriptEngineServices.h"
#include "05-script/ScriptNesting.h"
#include "07-app/game/GameClock.h"
#include "09-scene/threads/ScriptRunPass.h"
#include "09-scene/threads/StatementRouting.h"
#include "13-stage/CCompiledBlock.h"
#include "13-stage/CCompiledModule.h"
#include "13-stage/CSceneManager.h"
#include "13-stage/ShareVariables.h"
#include "13-stage/StageScreenSize.h"

namespace {

constexpr int kStageFileId = 20580;
constexpr int kCallLabelInFileLine = 970;
constexpr int kCompileCommandLine = 1361;
// No compiler installed: a fault of the program's start-up, told apart from a command whose module is missing.
constexpr int kMakeCompilerLine = 1365;
constexpr int kCaptureLine = 1452;
constexpr int kEvaluateLine = 1419;
constexpr int kRunScriptLine = 1529;
constexpr int kStageInfiniteLoopLine = 1609;
constexpr int kStageNestingLine = 1596;
constexpr int kBindModuleLine = 1820;
constexpr int kBindLabelLine = 1825;

// The root is a white rectangle in the normal blend mode, sized to the screen on activation.
constexpr std::uint32_t kRootColor = 0xFFFFFFFFu;
constexpr int kBlendNormal = 1;

}  // namespace

CStage::CStage(CPath scriptPath, CScriptCommand startCommand)
    : CModuleScriptHost(std::move(scriptPath), std::move(startCommand),
                        {kStageFileId, kCallLabelInFileLine, kStageFileId, kBindModuleLine, kBindLabelLine}),
      root_(0, 0, 0, 0, 0, kRootColor, kBlendNormal) {}

CStage::~CStage() {
  // What the nodes, threads and waiters still tell the stage while they go must find it whole. No script of it runs
  // any more: the parts of a derived stage are gone, and after End its modules too. A destructor cannot pass an
  // error on; a box raised here has been shown by then.
  const CNoScriptRuns noScripts;
  try {
    // Repeats part of End for a stage that is deleted without it.
    CancelWait();
    threads_.DeleteNodeList();
    sharedDecor_.clear();
    root_.StopAllActions();
    root_.RemoveAllChildren();
    root_.DeleteRemoved();
  } catch (...) {
  }
  if (registered_ && owner_ != nullptr) {
    owner_->Remove(this);
  }
}

// ---- Lifecycle. ----

void CStage::Activate(CSceneManager& manager) {
  owner_ = &manager;
  manager.Add(0, this);
  registered_ = true;
  RegisterEngineFunctions();
  RegisterSoundHook();
  ready_.SetOwner(this);
  // The controls join again as the root starts them.
  focus_.Clear();
  // Taken off first so that a second activation does not put the focus manager on the chain twice.
  Remove(&focus_);
  Add(0, &focus_);

  const platform::ScreenSize size = GetStageScreenSize();
  root_.SetLanguageLevel(GetLanguageLevel());
  // The root gets its owner, host and stage before Reset and SetStarted, because starting nodes
  // reach the stage through them.
  root_.SetOwner(this);
  root_.SetNearestHost(this);
  root_.SetStage(this);
  std::int32_t width = 0;
  std::int32_t height = 0;
  root_.GetSize(&width, &height);
  if (width != size.width || height != size.height) {
    root_.SetSize(size.width, size.height);
  }
  root_.Reset();
  root_.SetStarted(true, false);

  continue_ = false;
  running_ = false;
  firstRun_ = true;
  jumpRequested_ = false;
  RequestTimeReset();
  // A stage activated again ends the waiter it still holds rather than dropping it.
  CancelWait();
  hitPath_.reset();
  SampleCursor();

  redraw_.Init(size.width, size.height);
  redraw_.MarkAllDirty();
  // The script comes last: its statements need the root, the focus and the redraw set up above.
  if (!scriptPath_.GetText().empty()) {
    RunScript(scriptPath_, startCommand_);
  }
}

void CStage::End() {
  CancelWait();
  // This pass still lets destroy labels run, so it has to come while the modules are loaded.
  root_.StopAllActions();
  {
    // What the destroy labels made while the tree went goes too, without its scripts: the modules go next.
    const CNoScriptRuns noScripts;
    root_.StopAllActions();
  }
  modules_.Clear();
  ResetScript();
  sharedDecor_.clear();
  focus_.Clear();
  Remove(&focus_);
  groups_.Clear();
  threads_.DeleteNodeList();
  if (registered_) {
    registered_ = false;
    if (owner_ != nullptr) {
      owner_->Remove(this);
    }
  }
  Clear();
}

void CStage::Suspend() {
  if (registered_ && owner_ != nullptr) {
    owner_->Remove(this);
    registered_ = false;
  }
  focus_.ForgetKeys();
  root_.Suspend();
  ClearSoundHook();
  // A script whose own statement pushed or changed the scene stops after it instead of running on
  // under the new scene, unless a movie or sound sync makes BreakFrame do nothing.
  BreakFrame();
}

void CStage::Resume() {
  if (!registered_ && owner_ != nullptr) {
    owner_->Add(0, this);
    registered_ = true;
  }
  RegisterSoundHook();
  root_.Resume();
  hitPath_.reset();
  SampleCursor();
}

// The hook is cleared here and not in End, because End runs later, when the next stage may already
// have registered its own hook with the same sound manager.
void CStage::Detach() { ClearSoundHook(); }

// Makes a plain CStage, so a derived class has to override this to get a copy of its own type.
std::unique_ptr<CScene> CStage::Clone() const { return std::make_unique<CStage>(scriptPath_, startCommand_); }

void CStage::RegisterSoundHook() {
  if (CSoundManager* sound = GetSoundManager()) {
    sound->SetUseHook(this);
  }
}

void CStage::ClearSoundHook() {
  if (CSoundManager* sound = GetSoundManager()) {
    sound->ClearUseHook();
  }
}

CSoundManager* CStage::GetSoundManager() { return owner_ != nullptr ? owner_->GetSoundManager() : nullptr; }

// ---- Scripts. ----

void CStage::LoadScript(CScriptContext& host, const CPath& path, bool passMarkers, bool shared) {
  auto* set = dynamic_cast<CCompiledModuleSet*>(host.GetModuleSet());
  if (set == nullptr) {
    RaiseInternalError(kStageFileId, kRunScriptLine);
  }
  CModuleLoadOptions options;
  options.shared = shared;
  options.passMarkers = passMarkers;
  options.level = GetLanguageLevel();
  // The host's own scopes become the outer ones, so names the module does not define can resolve
  // against the stage or script object that loads it.
  options.outerVariables = dynamic_cast<CVariableScope*>(&host);
  options.outerFunctions = dynamic_cast<CFunctionScope*>(&host);
  // Going through the virtual MakeScriptCompiler gives a module loaded for a script object the
  // same dialect as the stage's own scripts.
  options.makeCompiler = [this](CVariableScope* variables, CFunctionScope* functions, IScriptModuleHost* moduleHost,
                                int level) { return MakeScriptCompiler(variables, functions, moduleHost, level); };
  LoadScriptModule(*set, path, dynamic_cast<IScriptModuleHost*>(&host), options);
}

void CStage::LoadModule(const CPath& modulePath) { LoadScript(*this, modulePath, false, false); }

void CStage::RunScript(const CPath& path, const CScriptCommand& startCommand) {
  ResetScript();
  // A wait left over from the old script would otherwise hold back the new one.
  CancelWait();
  StartScript(path, startCommand, kStageFileId, kRunScriptLine);
}

void CStage::BreakFrame() {
  const IScriptEngineServices& services = GetScriptEngineServices();
  // While a movie or synchronised sound runs, the request is ignored: the pass goes on and the
  // frame's time is kept.
  if (services.IsMoviePlaying() || services.IsSoundSync()) {
    return;
  }
  continue_ = false;
  RequestTimeReset();
}

std::unique_ptr<CStatementBlock> CStage::CompileCommand(const CScriptCommand& command, const CScriptSourceRef& source) {
  CCompiledModule* module = modules_.FindCompiled(source.sourcePath);
  // A command is compiled against the module of the file it came from, so that file must already
  // be in the stage's own set.
  if (module == nullptr) {
    RaiseInternalError(kStageFileId, kCompileCommandLine);
  }
  auto block = std::make_unique<CCompiledBlock>();
  MakeScriptCompiler(this, this, this, GetLanguageLevel())->CompileCommandInto(command, source, *module, *block);
  return block;
}

std::unique_ptr<IScriptCompiler> CStage::MakeScriptCompiler(CVariableScope* outerVariables,
                                                            CFunctionScope* outerFunctions, IScriptModuleHost* host,
                                                            int level) {
  return MakeInstalledScriptCompiler(outerVariables, outerFunctions, host, level, kStageFileId, kMakeCompilerLine);
}

void CStage::SetResumePoint(const CScriptPassPoint& point) {
  jumpRequest_ = point;
  jumpRequested_ = true;
}

CScriptVariable CStage::Evaluate(const CScriptExpr& expression) {
  CExprEnvironment env(this, this);
  CScriptVariable result = expression.Evaluate(env);
  // An expression has to yield a value; an empty one is stopped here and never reaches the caller.
  if (result.Value().IsEmpty()) {
    RaiseInternalError(kStageFileId, kEvaluateLine);
  }
  return result;
}

// ---- Frames. ----

void CStage::InputStep() {
  root_.PurgeRemoved();
  if (ready_.IsActive() && ready_.IsPreloadPending()) {
    ready_.PollPreloads();
  }
  hitPath_.reset();
  SampleCursor();
  // What the keys and the last frame's tail changed.
  SettleFocus();
}

void CStage::SampleCursor() { GetScriptEngineServices().GetCursorPosLogical(cursorX_, cursorY_); }

void CStage::AdvanceTime(std::uint32_t ms) {
  if (CSoundManager* sound = GetSoundManager()) {
    sound->AdvanceTime(ms);
  }
  root_.Update(ms);
}

// With 0 ms sound and nodes stand still, but the waiter and the threads still get their step.
// Nodes go first, so an action that finishes in this step has reported to the waiter through
// OnActionFinished before the waiter is stepped.
void CStage::Step(std::uint32_t ms) {
  if (ms > 0) {
    AdvanceTime(ms);
  }
  waiter_.Step(ms);
  threads_.Update(ms);
}

void CStage::SettleFocus() {
  // A suspended or ended stage is off the chain and must not move the focus. While a state change
  // is under way, Settle is told so and does not yet light the first control of an opened level.
  if (registered_) {
    focus_.Settle(!IsChangingState());
  }
}

void CStage::Update(std::uint32_t ms) {
  // BreakFrame clears this during the pass, and the leftover time is then dropped. If the pass
  // hands back 7 of 17 ms, Step gets 7, or is not called at all after a break. RunCalledLabel
  // enters with 0, so a called label's statements run without moving the stage's time on.
  continue_ = true;
  const std::uint32_t remaining =
      RunScriptPass(*this, position_, threads_, ms, {kStageFileId, kStageInfiniteLoopLine, kStageNestingLine});
  if (continue_) {
    Step(remaining);
  }
}

const CStatement* CStage::FetchPassStatement() { return position_.FetchStatement(modules_); }

void CStage::ExecutePassStatement(const CStatement& statement) {
  ++executed_;
  ExecuteStatement(statement.GetTarget(), *statement.GetAction());
}

// RouteStatement has the first choice. What it leaves goes by category: the four animation kinds
// run on the root itself, and the rest is offered to TryHandleAction, which derived screens
// override for actions of their own.
void CStage::ExecuteStatement(const CScriptValue& target, CAction& action) {
  if (RouteStatement(*this, waiter_, target, action)) {
    return;
  }
  switch (action.GetCategory()) {
    case kActionCategoryInstant:
    case kActionCategoryOpacity:
    case kActionCategoryZoom:
    case kActionCategoryMotion:
      root_.AddAction(&action);
      return;
    default:
      TryHandleAction(action);
      return;
  }
}

void CStage::Execute(CAction& action) { ExecuteStatement(MakeStringValue(std::string()), action); }

// ---- Drawing and input. ----

void CStage::PrepareDraw(const CTransform2D& transform) {
  // What the frame's update changed, before the frame shows it.
  SettleFocus();
  root_.Prepare(transform);
}

void CStage::Draw(CPixelBuffer& target, const CTransform2D& /*transform*/, const CRect& clip) {
  redraw_.Draw(root_, target, clip);
}

void CStage::Present(CDisplay& display) {
  // The display presents on its own beat; a wait for the vertical blank has no counterpart here.
  redraw_.ForEachDirtyRun([&display](const CRect& run) { display.PresentRect(&run); });
}

int CStage::HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                          platform::LPARAM lParam) {
  // A non-zero answer at this or a later step ends the dispatch, so the steps below see only
  // messages that nothing above has taken.
  if (const int result = PreDispatch(window, message, wParam, lParam)) {
    return result;
  }
  // A control the keyboard gave the focus takes its keys before the nested scenes' key waits and choices.
  if (focus_.OfferKey(message, wParam)) {
    return 1;
  }
  if (IsLevelOpen() && focus_.TakeLevelKey(message, wParam)) {
    return 1;
  }
  if (const int result = DispatchToListeners(window, message, wParam, lParam)) {
    return result;
  }
  if (const int result = PostDispatch(window, message, wParam, lParam)) {
    return result;
  }
  // Tab and the arrows move the focus only with a key the screen has no use for: an arrow that reads on moves no
  // focus besides.
  focus_.MoveByKey(message, wParam);
  return 0;
}

int CStage::PreDispatch(platform::WindowHandle, std::uint32_t message, platform::WPARAM, platform::LPARAM lParam) {
  RecordMouseMove(message, lParam);
  return 0;
}

void CStage::RecordMouseMove(std::uint32_t message, platform::LPARAM lParam) {
  if (message == platform::WM_MOUSEMOVE) {
    hitPath_.reset();
    const auto bits = static_cast<std::uint32_t>(lParam);
    // The casts through int16_t keep the sign, since a position left of or above the window is
    // negative: an lParam of 0x0010FFFB gives x = -5 from the low word and y = 16 from the high
    // word.
    cursorX_ = static_cast<std::int16_t>(bits & 0xFFFFu);
    cursorY_ = static_cast<std::int16_t>(bits >> 16);
  }
}

std::string CStage::GetHitPath() {
  // The optional tells "not picked yet" from "picked, nothing found", so an empty path is kept as
  // well and the tree is not searched again. A mouse move, the input step, a resume and an
  // activation each drop the kept path.
  if (!hitPath_) {
    std::string path;
    const CTransform2D identity;
    root_.PickNode(cursorX_, cursorY_, identity, false, path);
    hitPath_ = std::move(path);
  }
  return *hitPath_;
}

void CStage::InsertNode(const std::string& path, std::unique_ptr<CNodeBase> node) {
  // Kept because the move below empties node; from then on the tree owns the object. Reset and
  // Start follow the insertion so that the node already has its place in the tree when it starts.
  CNodeBase* inserted = node.get();
  root_.AddChildByPath(path, std::move(node));
  inserted->Reset();
  inserted->Start();
}

std::unique_ptr<CPixelBuffer> CStage::CaptureScreen() {
  auto picture = std::make_unique<CPixelBuffer>();
  const platform::ScreenSize size = GetStageScreenSize();
  if (size.width <= 0 || size.height <= 0) {
    // Without a usable screen size the caller gets an empty picture, not null.
    return picture;
  }
  if (picture->Create(size.width, size.height) != 0) {
    RaiseGraphicError(kStageFileId, kCaptureLine);
  }
  const CTransform2D identity;
  // Draws from the root directly and not through redraw_, so the record of dirty areas for the
  // next frame stays as it is.
  root_.DrawRegion(*picture, identity, CRect{0, 0, size.width, size.height}, 1);
  return picture;
}

// ---- Names. ----

bool CStage::HasFunctionOuter(const CQualifiedName& name) { return name.IsPlain() && HasEngineFunction(name.name); }

// Only plain names can be engine functions; a qualified name gets a default CScriptType without a
// lookup.
CScriptType CStage::GetFunctionTypeOuter(const CQualifiedName& name, std::span<const CScriptType> argTypes) {
  return name.IsPlain() ? GetEngineFunctionType(name.name, argTypes) : CScriptType();
}

bool CStage::HasSideEffectsOuter(const CQualifiedName& name, bool& sideEffects) {
  return name.IsPlain() && GetEngineFunctionSideEffects(name.name, sideEffects);
}

void CStage::CallFunctionOuter(CScriptValue& result, const CCallRecord& call, CNodeBase* contextNode) {
  CallEngineFunction(result, *this, contextNode, call);
}

CScriptTypedValue* CStage::ResolveVariableOuter(const CQualifiedName& name) {
  IShareVariables* share = GetShareVariables();
  // Qualified names are looked up here too, unlike those of functions. Null means that the name is
  // unknown or that there are no share variables.
  return share != nullptr ? share->Find(name) : nullptr;
}
