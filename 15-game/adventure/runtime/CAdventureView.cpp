/*
 * Runs a compiled adventure script together with the helper script that shares its stage. Starting
 * a script resets the host state, compiles or finds the module, and stacks calls in the play
 * position, where the call pushed last runs first. Statements then arrive at ExecuteStatement,
 * which routes them to the screen, to the current action or to the sub-stage. An adventure action
 * is cloned, executed once and then stepped by each Update until another replaces it. The effect
 * tables filled by a compile are kept per script, because a reset empties the working ones.
 */
#include "15-game/adventure/runtime/CAdventureView.h"

#include <utility>

#include "02-base/errors/ErrorReport.h"
#include "07-app/config/GameConfig.h"
#include "10-action/flow/LabelControlActions.h"
#include "13-stage/CCompiledBlock.h"
#include "13-stage/CCompiledModule.h"
#include "15-game/adventure/actions/CAdventureAction.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"
#include "15-game/adventure/runtime/AdventureFunctions.h"
#include "15-game/adventure/runtime/AdventureTrace.h"
#include "15-game/adventure/runtime/StepPosition.h"
#include "15-game/screens/CAdvElementAction.h"
#include "15-game/screens/CAdventureMode.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/GameScreenStates.h"

namespace {

constexpr int kModuleLine = 212;

// Made at each use: a path resolves against the base folder of the moment.
CPath HelperScript() { return CPath{std::string(kAdvHelperScript)}; }

// An empty string counts as no target, just like an empty value, so both forms reach the view's
// own actions.
bool IsEmptyTarget(const CScriptValue& target) {
  return target.IsEmpty() || (target.GetKind() == kKindString && target.GetString().empty());
}

// Definitions are held by unique pointer, so each one is cloned. Clearing either table later
// leaves the other intact. The target loses its old entries first, so the two arguments must be
// different tables.
void CopyTable(const CAdvCallDefTable& from, CAdvCallDefTable& to) {
  to.clear();
  for (const auto& [name, definition] : from) {
    to.emplace(name, std::make_unique<CAdvCallDef>(*definition));
  }
}

void CopyTables(CAdvEffectTables& from, CAdvEffectTables& to) {
  CopyTable(from.GetFlipEffects(), to.GetFlipEffects());
  CopyTable(from.GetActionEffects(), to.GetActionEffects());
  CopyTable(from.GetSkipEffects(), to.GetSkipEffects());
}

}  // namespace

CAdventureView::CAdventureView(std::int32_t x, std::int32_t y, std::int32_t depth, CPath scriptPath,
                               CGameScreen* screen)
    : CSubStage(x, y, depth, 800, 600, std::move(scriptPath), CScriptCommand(kDefaultLabel)), screen_(screen) {}

CAdventureView::~CAdventureView() {
  // A destructor cannot pass an error on.
  try {
    DropCurrentAction();
  } catch (...) {
  }
}

// ---- Node and sub-stage. ----

void CAdventureView::Reset() {
  // Registration comes before the scripts start, since compiling them looks the adventure
  // functions up by name.
  RegisterAdventureFunctions();
  CSubStage::Reset();
}

void CAdventureView::StopAllActions() {
  DropCurrentAction();
  tables_.Clear();
  CSubStage::StopAllActions();
}

void CAdventureView::Update(std::uint32_t ms) {
  if (currentAction_ != nullptr) {
    currentAction_->Step(*this, ms);
  }
  CSubStage::Update(ms);
}

void CAdventureView::RunScript(const CPath& path, const CScriptCommand& command) { StartScripts(path, command); }

void CAdventureView::RestartScript(const CPath& path, const CScriptCommand& command, bool /*clearChildren*/) {
  // The next script starts anew: the helper script's "Main" builds the whole tree again, and the resume label
  // belonged to the script the screen was resumed in.
  RemoveAllChildren();
  // A label left over here would make StartScripts jump inside the new script if its "Main" had a
  // place of the same name.
  startLabel_.clear();
  ResetScript();
  modules_.Clear();
  // Goes together with the module set: saved tables belong to compiled modules, and the next start
  // compiles afresh.
  compiledTables_.clear();
  threads_.DeleteNodeList();
  scriptPath_ = path;
  startCommand_ = CScriptCommand(kDefaultLabel);
  StartScripts(path, command);
}

void CAdventureView::StartScripts(const CPath& path, const CScriptCommand& /*command*/) {
  ResetHostState();
  position_.Reset();
  callStack_.Reset();
  LoadAdventureScript(path);
  PushModuleFrame(path, RequireModule(path, kFileId, kModuleLine));
  PushCall(path, CScriptCommand(kDefaultLabel));
  if (!startLabel_.empty()) {
    const CCompiledBlock* main = modules_.FindCompiled(path)->GetScope().FindMotion(kDefaultLabel);
    if (main != nullptr) {
      const auto& places = main->GetLocals();
      const auto found = places.find(startLabel_);
      // Place 0 is where the call begins anyway. A label at place 12 gives Jump(12, false), which
      // moves the call on top of the stack. The jump therefore has to happen before the helper
      // script's call is pushed below.
      if (found != places.end() && found->second > 0) {
        position_.Jump(found->second, false);
      }
    }
  }
  running_ = true;
  // Pushed last, so the helper's "Main" runs first and the adventure script's "Main" continues
  // when it returns.
  PushCall(HelperScript(), CScriptCommand(kDefaultLabel));
}

void CAdventureView::LoadAdventureScript(const CPath& path) {
  const std::string& key = path.GetLowerPath();
  if (modules_.FindCompiled(path) == nullptr) {
    CCompiledModule* module = modules_.Add(path, std::make_unique<CCompiledModule>(path), false);
    CAdvCompiler compiler;
    compiler.Compile(path, *module, static_cast<CVariableScope*>(this), this);
    // The compiler fills tables_ through the host interface. This copy survives ResetHostState,
    // which empties tables_ at the next start while the module stays compiled.
    CopyTables(tables_, compiledTables_[key]);
  } else if (const auto found = compiledTables_.find(key); found != compiledTables_.end()) {
    // The host state was reset since the compile: its definitions come back with the module.
    CopyTables(found->second, tables_);
  }
  LoadModule(HelperScript());
}

// startLabel_ is left alone, so a label set before the start still holds when StartScripts reads
// it.
void CAdventureView::ResetHostState() {
  currentStep_ = -1;
  textTailNode_ = nullptr;
  textTailCount_ = 0;
  voicePlayed_ = false;
  voiceLonger_ = false;
  skippingThreads_ = false;
  DropCurrentAction();
  tables_.Clear();
}

// ---- What the actions use. ----

void CAdventureView::PushCall(const CPath& path, const CScriptCommand& command) {
  PushModuleFrame(path, RequireModule(path, kFileId, kModuleLine));
  position_.CallFar(path, command.GetName());
  BindArguments(command);
}

// There is one page, reused for each request: asking again clears what was put in before. The
// module is added to the set on first use, because PushCall requires it there. The call is pushed
// while the page is still empty, so the caller has to fill it within the current statement.
CCompiledBlock& CAdventureView::GetWorkPage() {
  const CPath path{std::string(kWorkScript)};
  CCompiledModule* module = modules_.FindCompiled(path);
  if (module == nullptr) {
    module = modules_.Add(path, std::make_unique<CCompiledModule>(path), false);
  }
  std::unique_ptr<CStatementBlock>& slot = module->GetScope().GetMotions()[kWorkPage];
  auto* page = dynamic_cast<CCompiledBlock*>(slot.get());
  if (page != nullptr) {
    page->Clear();
  } else {
    auto fresh = std::make_unique<CCompiledBlock>();
    page = fresh.get();
    slot = std::move(fresh);
  }
  PushCall(path, CScriptCommand(kWorkPage));
  return *page;
}

void CAdventureView::AppendReturn(CCompiledBlock& block) {
  block.AppendStatement(std::make_unique<CReturnAction>());
  AdventureTrace().OnWorkPage(block);
}

void CAdventureView::CallHelperNow(const CScriptCommand& command) {
  AdventureTrace().OnHelperLabel(IAdventureTrace::HelperRun::kAtOnce, command);
  CallLabelIn(HelperScript(), command);
}

void CAdventureView::SetStepPosition(std::int32_t step) {
  currentStep_ = step;
  RecordStepPosition(screen_, step);
}

void CAdventureView::SetTextTail(CNodeBase* node, std::int32_t count, bool voicePlayed, bool voiceLonger) {
  textTailNode_ = node;
  textTailCount_ = count;
  voicePlayed_ = voicePlayed;
  voiceLonger_ = voiceLonger;
}

CAdventureMode* CAdventureView::GetMode() const { return screen_ != nullptr ? screen_->GetAdventure() : nullptr; }

bool CAdventureView::IsLoadSkip() const {
  CAdventureMode* mode = GetMode();
  return mode != nullptr && mode->IsLoadSkip();
}

bool CAdventureView::IsSkipping() const { return screen_ != nullptr ? screen_->IsSkipping() : IsLoadSkip(); }

// ---- Actions. ----

void CAdventureView::DropCurrentAction() {
  if (currentAction_ == nullptr) {
    return;
  }
  // Moved out before Detach, so currentAction_ is already null if detaching leads back here.
  std::unique_ptr<CAdventureAction> previous = std::move(currentAction_);
  previous->Detach(*this);
  // An Execute further up the call stack may belong to this very action, so deleting it now would
  // destroy the object under its own running method.
  if (executing_ > 0) {
    retired_.push_back(std::move(previous));
  }
}

// Calls can nest. Say action A, executing with the count at 1, runs a helper label that reaches
// action B: A moves to retired_, the count rises to 2 and falls back to 1 after B, and A is freed
// only when its own Execute ends and the count reaches 0. The guard's destructor also counts down
// when Execute throws.
void CAdventureView::ReceiveAction(const CAdventureAction& action) {
  DropCurrentAction();
  currentAction_ = action.CloneSelf();
  // Execute may replace currentAction_, so the call goes through this separate pointer.
  CAdventureAction* running = currentAction_.get();
  struct CExecuting {
    CAdventureView& view;
    explicit CExecuting(CAdventureView& v) : view(v) { ++view.executing_; }
    ~CExecuting() {
      if (--view.executing_ == 0) {
        view.retired_.clear();
      }
    }
  } executing(*this);
  AdventureTrace().OnAction(*running);
  running->Execute(*this);
}

void CAdventureView::ExecuteStatement(const CScriptValue& target, CAction& action) {
  // Tested before the target is looked at, so a scene element takes this way with or without one.
  // Without a screen it falls through to the sub-stage.
  if (action.GetCategory() == kActionCategoryAdvElement && screen_ != nullptr) {
    // The screens' scene-element and sound statements, with the game screen and the view as the parent.
    if (auto* statement = dynamic_cast<CAdvElementAction*>(&action)) {
      AdventureTrace().OnAction(action);
      statement->Execute(*screen_, *this);
      return;
    }
  }
  if (action.GetCategory() == kActionCategoryAdventure && IsEmptyTarget(target)) {
    if (const auto* adventure = dynamic_cast<const CAdventureAction*>(&action)) {
      ReceiveAction(*adventure);
      return;
    }
  }
  CSubStage::ExecuteStatement(target, action);
}

// ---- Script host. ----

double CAdventureView::TextSpeedFactor(const CGameScreen* screen) {
  if (screen != nullptr && screen->GetState() == kGameControlDisabled) {
    return 1.0;
  }
  const CGameConfig& config = GetGameConfig();
  if (config.MessageSpeed == 10.0f) {
    return 0.0;
  }
  // A higher message speed gives a smaller factor: action speed 6 gives 3.0 at message speed 2 and
  // 1.0 at message speed 6.
  return static_cast<double>(config.ActionSpeed) / static_cast<double>(config.MessageSpeed);
}

double CAdventureView::GetTextSpeed() { return TextSpeedFactor(screen_); }

void CAdventureView::UnregisterNode(CNodeBase* node) {
  // The view does not own the text tail node, so the pointer must go before the node does. The
  // count and voice flags stay.
  if (node != nullptr && node == textTailNode_) {
    textTailNode_ = nullptr;
  }
  CSubStage::UnregisterNode(node);
}

std::int32_t CAdventureView::OverrideElapsed(CNodeBase* node, std::uint32_t ms) {
  if (skippingThreads_ && node != nullptr && !node->IsFollowTempo()) {
    return 0;
  }
  return CSubStage::OverrideElapsed(node, ms);
}

// ---- Names. ----

bool CAdventureView::HasFunctionOuter(const CQualifiedName& name) {
  // Only plain names can mean an adventure function; qualified ones go straight to the sub-stage.
  // The four name methods share this test, so the compiler and the running script settle on the
  // same function.
  return (name.IsPlain() && FindAdventureFunction(name.name) != nullptr) || CSubStage::HasFunctionOuter(name);
}

CScriptType CAdventureView::GetFunctionTypeOuter(const CQualifiedName& name, std::span<const CScriptType> argTypes) {
  if (const CAdventureFunction* function = name.IsPlain() ? FindAdventureFunction(name.name) : nullptr) {
    return function->Signature(argTypes);
  }
  return CSubStage::GetFunctionTypeOuter(name, argTypes);
}

bool CAdventureView::HasSideEffectsOuter(const CQualifiedName& name, bool& sideEffects) {
  if (const CAdventureFunction* function = name.IsPlain() ? FindAdventureFunction(name.name) : nullptr) {
    sideEffects = function->HasSideEffects();
    // True means the name is known; the answer itself is in sideEffects.
    return true;
  }
  return CSubStage::HasSideEffectsOuter(name, sideEffects);
}

void CAdventureView::CallFunctionOuter(CScriptValue& result, const CCallRecord& call, CNodeBase* contextNode) {
  if (const CAdventureFunction* function = call.IsPlain() ? FindAdventureFunction(call.name) : nullptr) {
    CAdventureCallEnvironment env(*this);
    function->Call(result, env, call.args);
    return;
  }
  CSubStage::CallFunctionOuter(result, call, contextNode);
}
