#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "02-base/path/CPath.h"
#include "05-script/CScriptCommand.h"
#include "15-game/screens/CScreen.h"
#include "15-game/story/IStoryContext.h"

class CStoryDeferredStep;
class CStoryInstruction;
class CStoryMethod;
class CStoryProgram;

// The screen that runs one method of the story-flow program. It runs no script of its own: entering, it fetches
// (or compiles once per run) the program of its story file, starts the method of its command (or, after a load,
// finds the saved step) and executes instructions until one leaves the screen; when a pushed adventure screen is
// about to return, it lets the next adventure step run inside that screen. After the last instruction it returns
// to the screen below with an empty event. Its position and variables live in the play data.
class CStoryScreen : public CScreen {
 public:
  // Instructions one run or look-ahead may execute before the story is taken for an endless loop.
  static constexpr std::int64_t kInstructionLimit = 1000000;

  CStoryScreen(CPath storyFile, CScriptCommand command);
  ~CStoryScreen() override;

  std::unique_ptr<CScene> Clone() const override;
  void Activate(CSceneManager& manager) override;
  bool CanReturnTo(CScene& leaving, const std::string& argument) override;
  void AfterReturn(CScene& scene, const std::string& argument) override;

  // Names: the story's variables, the play's copy of the file variables, then the screen's standard lookup.
  CScriptTypedValue* ResolveVariable(const CQualifiedName& name) override;
  // A result without a value is an internal error of the story screen.
  CScriptVariable Evaluate(const CScriptExpr& expression) override;

  // Makes the command the running method: position at its start, the file-variable record made on first use, the
  // arguments bound to its parameters.
  void StartMethod(const CScriptCommand& command);
  // The step becomes the play's current script (an adventure step starting afresh).
  void BeginStoryScript(const std::string& name, std::int32_t positionFlag);
  // The index of the first instruction of the saved method with that name; -1 when none.
  std::int32_t FindStepIndex(const std::string& name);

  // ---- What the steps read and clear. ----
  bool IsResuming() const { return resuming_; }
  void ClearResuming() { resuming_ = false; }
  bool IsFreshStart() const { return freshStart_; }
  void ClearFreshStart() { freshStart_ = false; }
  const CScriptCommand& GetCommand() const { return command_; }

 private:
  // The instructions' view of the screen.
  class CContext final : public IStoryContext {
   public:
    explicit CContext(CStoryScreen& screen) : screen_(screen) {}
    CStoryPosition& GetPosition() override;
    void Evaluate(CScriptVariable& out, const CScriptExpr& expression) override;
    CScriptVariableTable& GetVariables() override;
    void Finish() override;
    void Trace(const std::string&) override {}

   private:
    CStoryScreen& screen_;
  };

  CStoryProgram* GetProgram();
  // The program and the method the story position names; either missing is an internal error.
  const CStoryMethod& RunningMethod(int line);
  void Prepare();
  void RunSteps();
  bool ContinueAfterReturn(CScene& screen);
  void ExecuteInstruction(const CStoryInstruction& instruction);
  std::int32_t ContinueInstruction(const CStoryInstruction& instruction, CScene& screen);
  // The step a deferred statement stands for, built with the variables' values of now.
  std::unique_ptr<CStoryInstruction> BuildDeferred(const CStoryDeferredStep& step);
  bool IsCurrentScene() const;
  // Returns to the screen below with the event; the run stops.
  void Leave(const std::string& event);

  CContext context_{*this};
  bool resuming_ = false;
  CScriptCommand command_;
  CPath storyFile_;
  bool freshStart_ = true;
  // Set once the screen has asked to leave: nothing more runs, even when no screen below takes it back.
  bool left_ = false;
};
