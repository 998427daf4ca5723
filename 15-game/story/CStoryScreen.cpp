/*
 * Drives a story method: entering gets the program, settles the position, then executes
 * instructions until the screen has left or is no longer the current one. The method name, index
 * and variables sit in the play data, which the run loop, the look-ahead and the instructions all
 * change through the same state. When a game screen above asks to return, CanReturnTo first looks
 * ahead and may let the next step go on inside it. If the screen does return, AfterReturn starts
 * the run loop again at the index the look-ahead left.
 */
#include "15-game/story/CStoryScreen.h"

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "05-script/CExprEnvironment.h"
#include "13-stage/CSceneManager.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/CTitleScreen.h"
#include "15-game/screens/GoToGameFlow.h"
#include "15-game/story/CStoryCompiler.h"
#include "15-game/story/CStoryProgram.h"
#include "15-game/story/CStoryProgramCache.h"
#include "15-game/story/CStoryStep.h"
#include "15-game/story/StoryErrors.h"

namespace {

CStoryPosition& StoryState() { return GetPlayData().GetStoryPosition(); }

[[noreturn]] void Internal(int line) { RaiseInternalError(kStoryScreenFileId, line); }

}  // namespace

CStoryScreen::CStoryScreen(CPath storyFile, CScriptCommand command)
    : CScreen(CPath(), CScriptCommand("Main")), command_(std::move(command)), storyFile_(std::move(storyFile)) {}

CStoryScreen::~CStoryScreen() { CScreen::End(); }

std::unique_ptr<CScene> CStoryScreen::Clone() const {
  // left_ and context_ are not copied: the clone starts as not having left, and its context refers
  // to the clone itself.
  auto clone = std::make_unique<CStoryScreen>(storyFile_, command_);
  clone->resuming_ = resuming_;
  clone->freshStart_ = freshStart_;
  return clone;
}

void CStoryScreen::Activate(CSceneManager& manager) {
  CScreen::Activate(manager);
  left_ = false;
  // Compiling comes before Prepare, so a compile that throws leaves the play's position and
  // history as they were.
  GetProgram();
  Prepare();
  RunSteps();
}

// ---- Program and position. ----

CStoryProgram* CStoryScreen::GetProgram() {
  const std::string& key = storyFile_.GetText();
  if (key.empty()) {
    return nullptr;
  }
  CStoryProgramCache& cache = GetStoryProgramCache();
  if (CStoryProgram* cached = cache.Find(key)) {
    return cached;
  }
  // Cached before compiling: a failed compile is not tried again.
  CStoryProgram& program = cache.Add(key);
  CStoryCompiler compiler(this, this, &GetGameDatabase());
  compiler.Compile(storyFile_, program);
  return &program;
}

const CStoryMethod& CStoryScreen::RunningMethod(int line) {
  const CStoryProgram* program = GetProgram();
  if (program == nullptr) {
    Internal(line);
  }
  const CStoryMethod* method = program->FindMethod(StoryState().name);
  // A method without instructions counts as missing. The line passed in is the caller's, so the
  // error report points to the place that asked.
  if (method == nullptr || method->Count() == 0) {
    Internal(line);
  }
  return *method;
}

void CStoryScreen::Prepare() {
  // Auto mode carries over from one in-game screen to the next only within one story event.
  CGameScreen::ResetCarriedOverAuto();
  CPlayData& play = GetPlayData();
  CStoryPosition& state = play.GetStoryPosition();
  // An empty script name marks a play with no step begun yet. Everything is cleared before
  // StartMethod, because clearing the variables after it would drop the parameters it has just
  // bound.
  if (play.GetPosition().scriptName.empty()) {
    play.GetPosition().ClearPosition();
    state.name.clear();
    state.index = 0;
    state.variables.Clear();
    play.GetHistory().steps.clear();
    play.PushHistoryStep(play.GetPosition(), state, -1);
    resuming_ = false;
    freshStart_ = true;
    StartMethod(command_);
    return;
  }
  // A loaded play: the saved method goes on at the step that was playing.
  if (CSoundManager* sound = GetOwner() != nullptr ? GetOwner()->GetSoundManager() : nullptr) {
    sound->ResetStandardGroups();
  }
  resuming_ = true;
  freshStart_ = true;
  // The step is found by name, as the run loop moves the index on before a step starts: a step at
  // 4 leaves 5 behind, and resuming from 5 would skip it.
  const std::int32_t index = FindStepIndex(play.GetPosition().scriptName);
  if (index < 0) {
    Internal(__LINE__);
  }
  state.index = index;
}

std::int32_t CStoryScreen::FindStepIndex(const std::string& name) {
  const CStoryProgram* program = GetProgram();
  if (program == nullptr) {
    Internal(__LINE__);
  }
  // A save whose method the program no longer has cannot be resumed.
  const CStoryMethod* method = program->FindMethod(StoryState().name);
  if (method == nullptr) {
    Internal(__LINE__);
  }
  for (std::int32_t i = 0; i < method->Count(); ++i) {
    const std::string stepName = method->At(i)->GetName();
    // Instructions that are not steps have an empty name, so an empty search name must match
    // nothing.
    if (!stepName.empty() && stepName == name) {
      return i;
    }
  }
  return -1;
}

void CStoryScreen::StartMethod(const CScriptCommand& command) {
  CStoryPosition& state = StoryState();
  state.name = command.GetName();
  state.index = 0;
  const CStoryProgram* program = GetProgram();
  if (program == nullptr) {
    Internal(__LINE__);
  }
  // An existing record is kept, so file variables changed earlier in the play do not fall back to
  // their initial values when another method starts.
  if (!state.fileVariables.contains(storyFile_.GetText())) {
    state.fileVariables.emplace(storyFile_.GetText(), program->GetFileVariables());
  }
  const CStoryMethod* method = program->FindMethod(command.GetName());
  if (method == nullptr || method->Count() == 0) {
    Internal(__LINE__);
  }
  BindMethodCall(context_, *method, command);
}

void CStoryScreen::BeginStoryScript(const std::string& name, std::int32_t positionFlag) {
  // FindStepIndex never matches an empty name, so a step begun without one could not be found
  // again after a load.
  if (name.empty()) {
    Internal(__LINE__);
  }
  CPlayData& play = GetPlayData();
  play.GetPosition().storyValue = positionFlag;
  play.StartScript(name);
  play.BeginScene();
}

// ---- Running. ----

bool CStoryScreen::IsCurrentScene() const { return GetOwner() != nullptr && GetOwner()->GetCurrent() == this; }

void CStoryScreen::Leave(const std::string& event) {
  left_ = true;
  PopScene(event);
}

void CStoryScreen::RunSteps() {
  const CStoryMethod& method = RunningMethod(__LINE__);
  CStoryPosition& state = StoryState();
  std::int64_t executed = 0;
  // Two ways to stop: a step has put another screen on top, or this screen has asked to leave.
  while (IsCurrentScene() && !left_) {
    if (state.index >= method.Count()) {
      Leave("");
      return;
    }
    const CStoryInstruction* instruction = method.At(state.index);
    if (instruction == nullptr) {
      Internal(__LINE__);
    }
    // A loop without a step that leaves the screen would never give the frame back.
    if (++executed > kInstructionLimit) {
      Internal(__LINE__);
    }
    // Advanced before executing, so relative offsets count from the next instruction, and a step
    // that pushes a screen is already behind the index when that screen returns.
    ++state.index;
    ExecuteInstruction(*instruction);
  }
}

void CStoryScreen::ExecuteInstruction(const CStoryInstruction& instruction) {
  switch (instruction.GetKind()) {
    case CStoryInstruction::kDeferredStep:
      // The built step is a temporary that is destroyed when this call ends, so nothing it starts
      // may keep a reference to it.
      ExecuteInstruction(*BuildDeferred(static_cast<const CStoryDeferredStep&>(instruction)));
      break;
    case CStoryInstruction::kStep:
      static_cast<const CStoryStep&>(instruction).Start(*this);
      break;
    default:
      instruction.Execute(context_);
      break;
  }
}

// True lets the leaving screen return; false keeps it, because the next step now goes on inside
// it.
bool CStoryScreen::ContinueAfterReturn(CScene& screen) {
  const CStoryMethod& method = RunningMethod(__LINE__);
  CStoryPosition& state = StoryState();
  for (std::int64_t executed = 1;; ++executed) {
    if (state.index >= method.Count()) {
      return true;
    }
    const CStoryInstruction* instruction = method.At(state.index);
    if (instruction == nullptr) {
      Internal(__LINE__);
    }
    // The count starts at 1 here and at 0 before the increment in RunSteps, so both allow exactly
    // 1000000 instructions and fail on the next one.
    if (executed > kInstructionLimit) {
      Internal(__LINE__);
    }
    switch (ContinueInstruction(*instruction, screen)) {
      case CStoryInstruction::kResultStop:
        // The index stays on this instruction, so the run loop executes it after the return.
        return true;
      case CStoryInstruction::kResultStay:
        ++state.index;
        return false;
      default:
        // Advancing after the instruction gives a relative jump the same target as in RunSteps: at
        // 4 with offset 3, 4 + 3 + 1 is 8, as is 5 + 3.
        ++state.index;
        break;
    }
  }
}

std::int32_t CStoryScreen::ContinueInstruction(const CStoryInstruction& instruction, CScene& screen) {
  switch (instruction.GetKind()) {
    case CStoryInstruction::kDeferredStep:
      return ContinueInstruction(*BuildDeferred(static_cast<const CStoryDeferredStep&>(instruction)), screen);
    case CStoryInstruction::kStep:
      return static_cast<const CStoryStep&>(instruction).ContinueInScreen(*this, screen);
    default:
      return instruction.ExecuteAhead(context_);
  }
}

std::unique_ptr<CStoryInstruction> CStoryScreen::BuildDeferred(const CStoryDeferredStep& step) {
  CStoryCompiler compiler(this, this, &GetGameDatabase());
  compiler.SetBasePath(step.GetBasePath());
  std::unique_ptr<CStoryInstruction> built;
  try {
    built = compiler.BuildStep(step.GetName(), step.GetCall());
  } catch (const CException&) {
    // A CException from the build becomes a script error; other exception types pass through
    // unchanged.
    RaiseScriptError(kStoryCompilerFileId, __LINE__);
  }
  // A step word that names no step builds nothing: the same failure as a build that threw.
  if (built == nullptr) {
    RaiseScriptError(kStoryCompilerFileId, __LINE__);
  }
  return built;
}

// ---- Returns. ----

bool CStoryScreen::CanReturnTo(CScene& leaving, const std::string& argument) {
  // Both events abandon the running story, so no instruction is run ahead for them.
  if (argument == "GoTitle" || argument == "Load") {
    return true;
  }
  if (leaving.GetSceneKind() == CGameScreen::kKindGameScreen) {
    CPlayData& play = GetPlayData();
    // Pushed before the look-ahead, which may move the index and change variables.
    play.PushHistoryStep(play.GetPosition(), play.GetStoryPosition(), -1);
    return ContinueAfterReturn(leaving);
  }
  return true;
}

void CStoryScreen::AfterReturn(CScene& scene, const std::string& argument) {
  CScreen::AfterReturn(scene, argument);
  if (argument == "GoTitle") {
    // With no screen below to return to, the title replaces this one; otherwise the event is
    // handed down to the screen below.
    if (GetOwner() != nullptr && GetOwner()->GetSuspendedCount() == 0) {
      left_ = true;
      ChangeScene(std::make_unique<CTitleScreen>(true));
    } else {
      Leave("GoTitle");
    }
    return;
  }
  if (argument == "Load") {
    left_ = true;
    GoToGameFlow(*this);
    return;
  }
  RunSteps();
}

// ---- Names and evaluation. ----

CScriptTypedValue* CStoryScreen::ResolveVariable(const CQualifiedName& name) {
  // Story variables hide file variables of the same name, and both hide the screen's own names. A
  // qualified name skips the first two. The pointer leads into the play's state, so a write
  // through it changes the play itself.
  if (name.IsPlain()) {
    CStoryPosition& state = StoryState();
    if (CScriptTypedValue* variable = state.variables.Find(name.name)) {
      return variable;
    }
    const auto record = state.fileVariables.find(storyFile_.GetText());
    if (record != state.fileVariables.end()) {
      if (CScriptTypedValue* member = record->second.FindMember(name.name)) {
        return member;
      }
    }
  }
  return CScreen::ResolveVariable(name);
}

CScriptVariable CStoryScreen::Evaluate(const CScriptExpr& expression) {
  CExprEnvironment env(this, this);
  CScriptVariable result = expression.Evaluate(env);
  if (result.Value().IsEmpty()) {
    Internal(__LINE__);
  }
  return result;
}

CStoryPosition& CStoryScreen::CContext::GetPosition() { return StoryState(); }

void CStoryScreen::CContext::Evaluate(CScriptVariable& out, const CScriptExpr& expression) {
  // Going through the screen gives instructions the lookup order of ResolveVariable and its error
  // on an empty result.
  out = screen_.Evaluate(expression);
}

CScriptVariableTable& CStoryScreen::CContext::GetVariables() { return StoryState().variables; }

// The same exit as running past the last instruction: an empty event, and left_ stops the run
// loop.
void CStoryScreen::CContext::Finish() { screen_.Leave(""); }
