#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "02-base/path/CPath.h"
#include "05-script/CScriptStruct.h"
#include "05-script/CScriptVariable.h"

class CAction;
class CControlGroupStack;
class CFocusManager;
class CHandlerRef;
class CNodeBase;
class CNodeUpdateList;
class CSceneManager;
class CScriptClass;
class CScriptCommand;
class CScriptExpr;
class CScriptModuleSet;
class CScriptThread;
class CSelectAction;
class CScriptVariableTable;
class CSoundManager;
class CStatementBlock;
class CMessageListener;

// The place of a pass-section marker: the script file, its language level, the label and the section index.
struct CScriptPassPoint {
  CPath sourcePath;
  std::int32_t version = 0;
  std::string labelName;
  std::int32_t sectionIndex = 0;
};

// Where a command was written: the script file and the compiler's base and base-path folders there, so that a
// command compiled again at run time resolves relative paths as in its file.
struct CScriptSourceRef {
  CPath sourcePath;
  std::string baseFolder;
  std::string basePathFolder;
};

// How message text is written into the back log: line breaks, spaces and brackets kept.
struct CBackLogOptions {
  bool lineBreaks = false;
  bool spaces = true;
  bool brackets = true;
};

struct CScriptPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// An object that runs compiled script code: the stage and every system screen, scene objects with their own
// script, sub-stages, 3D objects and script threads. Each owns a program counter over compiled labels, a call
// stack and a variable table, executes statements, evaluates expressions and binds names; what concerns the scene
// it may ask its owner context. The operations from BeginReady on have defaults that contexts may keep.
class CScriptContext {
 public:
  virtual ~CScriptContext() = default;

  // The expression's result, evaluated with this context's functions and variables.
  virtual CScriptVariable Evaluate(const CScriptExpr& expression) = 0;
  // Ends the current pass of the script for this frame.
  virtual void BreakFrame() = 0;
  // Abandons the running code: program counter, call stack and variables back to empty, not active.
  virtual void ResetScript() = 0;
  // Calls a label of the current module with the command's named arguments as its arguments.
  virtual void CallLabel(const CScriptCommand& call) = 0;
  virtual void CallLabelHere(const CScriptCommand& call) = 0;
  virtual void CallLabelIn(const CPath& modulePath, const CScriptCommand& call) = 0;
  // The statement that ends every label: back to the caller's position and frame.
  virtual void ReturnFromLabel() = 0;
  virtual void LoadModule(const CPath& modulePath) = 0;
  // Clears the wait counter and sets whether statements may run.
  virtual void SetActive(bool active) = 0;
  // No code left to run.
  virtual bool IsIdle() = 0;
  virtual bool IsRunning() = 0;
  // Ends and destroys the waiter, if any.
  virtual void CancelWait() = 0;
  virtual CHandlerRef& GetHandlerRef() = 0;
  // The labels the current position runs in; null when idle.
  virtual const CScriptClass* GetLabelScope() = 0;
  virtual CScriptModuleSet* GetFunctionModuleSet() = 0;
  virtual CScriptModuleSet* GetModuleSet() = 0;
  virtual CScriptVariableTable& GetVariableTable() = 0;
  virtual CNodeUpdateList* GetThreadList() = 0;
  virtual void GetDefaultModulePath(CPath& out) = 0;
  virtual void GetCurrentModulePath(CPath& out) = 0;
  // The members of the scene object whose script runs; null when none.
  virtual CMemberMap* GetInstance() = 0;
  // The statements of one command with argument values, compiled in the source context where it was written
  // (the motion command table); null when the context compiles nothing.
  virtual std::unique_ptr<CStatementBlock> CompileCommand(const CScriptCommand& command,
                                                          const CScriptSourceRef& source) = 0;
  virtual void RaiseEvent(const CScriptValue& value) = 0;
  // Routes a statement: to the nodes its target selects, or by its action's category.
  virtual void ExecuteStatement(const CScriptValue& target, CAction& action) = 0;
  // ExecuteStatement without a target.
  virtual void Execute(CAction& action) = 0;
  virtual void AddMessageListener(CMessageListener* listener, int priority) = 0;
  virtual void RemoveMessageListener(CMessageListener* listener) = 0;
  // The node that decor paths are relative to.
  virtual CNodeBase* GetRootNode() = 0;
  virtual CScriptContext* GetParentContext() = 0;
  virtual CScriptContext* GetRootContext() = 0;
  virtual CSceneManager* GetSceneManager() = 0;
  virtual CScriptModuleSet* GetLocalModuleSet() = 0;
  virtual CFocusManager* GetFocusNavigator() = 0;
  virtual CControlGroupStack* GetControlGroupStack() = 0;
  virtual CSoundManager* GetSoundManager() = 0;
  virtual double GetStageTempo() = 0;

  // A `System` order for the screen that runs the script; a plain stage ignores it.
  virtual void SystemCommand(const CScriptCommand& /*order*/) {}
  // An action of a category the context does not route itself, offered to the scene that runs the script (the
  // screens take theirs); false when nobody took it.
  virtual bool TryHandleAction(CAction& /*action*/) { return false; }
  // A `ready` interval of that many milliseconds opens; its end makes the script wait out what is left of it.
  virtual void BeginReady(std::int32_t ms);
  virtual void EndReady();
  virtual bool CanProceed();
  virtual void SetResumePoint(const CScriptPassPoint& point);
  virtual void ClearResumePoint(const CScriptPassPoint& point);
  // Message text and back log, answered by the game's in-game screen.
  // The factor of every text interval, wait and effect time (the player's message speed); 1.0 in a plain stage.
  virtual double GetTextSpeed() { return 1.0; }
  virtual void GetBackLogOptions(CBackLogOptions& options);
  virtual void AddBackLogEntry(const std::vector<std::string>& names, const std::string& markup,
                               const std::vector<std::string>& voices, bool bracket, bool sameName);
  virtual void PlayTextVoice(const std::vector<std::string>& names, const std::vector<std::string>& voices);
  virtual void RegisterMessageText(CNodeBase* node);
  virtual void SetMessageEndPoint(CNodeBase* node, CScriptPoint point, std::int32_t characterCount);
  virtual void UnregisterMessageText(CNodeBase* node);
  virtual void PassPosition(const CScriptPassPoint& point);
  virtual void OnKeyWaitBegin();
  virtual void OnKeyWaitEnd();
  // Whether a mouse message (or -1 / 1 for a wheel turn up / down) or a virtual key ends a wait for input.
  virtual bool IsDecideMessage(std::int32_t message);
  virtual bool IsDecideKey(std::int32_t virtualKey);
  virtual void BeginSelect(CSelectAction* choice);
  virtual void EndSelect(CSelectAction* choice, const std::string& chosenName);
  virtual void CancelSelect(CSelectAction* choice);
  // Whether an input makes a choice.
  virtual bool IsSelectMessage(std::int32_t message);
  virtual bool IsSelectKey(std::int32_t virtualKey);
  // Whether the input owner's lock keeps pointer input from choices.
  virtual bool IsInputLocked();
  // A further pair of input tests that the game layer answers.
  virtual bool TestGameMessage(std::int32_t message);
  virtual bool TestGameKey(std::int32_t virtualKey);
  virtual void NotifyImagePath(const CPath& path);
  virtual void RegisterNode(CNodeBase* node);
  // The time a node is to run this frame in place of its own; -1 for none.
  virtual std::int32_t OverrideElapsed(CNodeBase* node, std::uint32_t ms);
  virtual void UnregisterNode(CNodeBase* node);
  // A timed action of that channel ended on the node.
  virtual void OnActionFinished(CNodeBase* node, std::int32_t channel);
  virtual void NodeRenamed(CNodeBase* node, const std::string& oldPath);
  virtual void OnThreadStart(CScriptThread* thread);
  virtual void OnThreadEnd(CScriptThread* thread);

 protected:
  CScriptContext() = default;
};
