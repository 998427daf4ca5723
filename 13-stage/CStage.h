#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "02-base/path/CPath.h"
#include "05-script/CCallStackScope.h"
#include "05-script/CEngineFunction.h"
#include "05-script/CScriptCallStack.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptContext.h"
#include "05-script/CScriptVariableTable.h"
#include "05-script/IScriptModuleHost.h"
#include "08-media/CSoundManager.h"
#include "09-scene/control/CControlGroupStack.h"
#include "09-scene/control/CFocusManager.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/redraw/CSceneRedraw.h"
#include "09-scene/threads/CHandlerRef.h"
#include "09-scene/threads/CNodeUpdateList.h"
#include "09-scene/threads/CWaiterSlot.h"
#include "09-scene/threads/ScriptRunPass.h"
#include "13-stage/CCompiledModuleSet.h"
#include "13-stage/CModuleScriptHost.h"
#include "13-stage/CReadyBlock.h"
#include "13-stage/CScene.h"

class IScriptCompiler;

// The script-driven scene: a tree of nodes under one colour root, the compiled modules the stage loaded, the
// program counter over their labels with its call stack and variables, the script threads, the ready block and the
// partial redraw. The scene manager makes it current and the main loop drives it once per frame: input step, time
// step (script run and node time), prepare, draw, present. Statements, actions and nodes reach it as the top script
// context; the compiler and expressions resolve names through it (engine functions and the share variables end
// every chain). System screens derive from it through the state stage.
class CStage : public CScene,
               public CModuleScriptHost<CScriptContext>,
               public CCallStackScope,
               public IScriptModuleHost,
               public IEngineFunctionStage,
               public ISoundUseHook,
               private IScriptPassSteps {
 public:
  // An empty script path makes a stage that runs no script.
  CStage(CPath scriptPath, CScriptCommand startCommand);
  ~CStage() override;

  // ---- Scene interface. ----
  // The stage's own hook first, a key to the control the keyboard gave the focus, a navigation key that lights a
  // control of an open level (a menu or question: its arrows never reach the screen's keys), the listeners, the
  // late hook (a message nothing took), and last the focus moves of Tab and the arrows.
  int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override;
  void Attach(CSceneManager& manager) override { Activate(manager); }
  void End() override;
  void InputStep() override;
  void Update(std::uint32_t ms) override;
  void PrepareDraw(const CTransform2D& transform) override;
  void Draw(CPixelBuffer& target, const CTransform2D& transform, const CRect& clip) override;
  void Present(CDisplay& display) override;
  void InvalidateAll() override { redraw_.MarkAllDirty(); }
  std::unique_ptr<CScene> Clone() const override;
  // The focus rule while the stage is current (CFocusManager::Settle), at the frame's start (after the keys) and
  // before it is drawn (after the update): the focus leaves a control that cannot be lit, a waiting focus comes
  // back, an opened level lights its first control once no change of state is under way. Never inside a label the
  // update calls.
  void SettleFocus();
  // A level (a menu, question or mode: a pushed state or control group, a mode of the screen's) is open over the
  // screen's own controls.
  bool IsLevelOpen() const { return focus_.IsLevelOpen(); }
  // A change of state waits for its label: a level opening is not settled yet.
  virtual bool IsChangingState() const { return false; }
  void Suspend() override;
  void Resume() override;
  void RefreshTransform() override { root_.UpdateTransform(); }
  void OnEvent(const CScriptCommand&) override {}
  bool CanReturnTo(CScene&, const std::string&) override { return true; }
  // A stage returned to takes back the shared decor it lent.
  void BeforeReturn(CScene& leaving, const std::string& argument) override;
  void AfterReturn(CScene&, const std::string&) override {}
  void Detach() override;
  int GetSceneKind() const override { return kKindStage; }
  bool IsStage() const override { return true; }

  // ---- Stage operations. ----
  // Joins the manager, starts the root and runs the script from its start label.
  virtual void Activate(CSceneManager& manager);
  // A category the stage does not route; screens take theirs here.
  bool TryHandleAction(CAction& /*action*/) override { return false; }
  // Loads a script into the host's module set (this stage, or a script object with its own set).
  void LoadScript(CScriptContext& host, const CPath& path, bool passMarkers, bool shared);
  // Starts the script anew at the start command's label.
  virtual void RunScript(const CPath& path, const CScriptCommand& startCommand);
  // One step of stage time: the sound groups, then the node tree.
  virtual void AdvanceTime(std::uint32_t ms);
  virtual int PreDispatch(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                          platform::LPARAM lParam);
  // The default pre-dispatch hook: a mouse move stores the cursor and forgets the node picked under it. Screens
  // with hooks of their own call it first. It never takes a message.
  void RecordMouseMove(std::uint32_t message, platform::LPARAM lParam);
  // The late hook: a message that no control and no listener of the stage took.
  virtual int PostDispatch(platform::WindowHandle, std::uint32_t, platform::WPARAM, platform::LPARAM) { return 0; }
  // The language level the stage compiles its scripts at (700; system screens 600).
  virtual int GetLanguageLevel() const { return 700; }
  // The compiler of the stage's scripts and one-line commands: the one installed at start-up (the engine's); system
  // screens speak a dialect.
  virtual std::unique_ptr<IScriptCompiler> MakeScriptCompiler(CVariableScope* outerVariables,
                                                              CFunctionScope* outerFunctions, IScriptModuleHost* host,
                                                              int level);

  // Inserts the node under the root at the path, resets and starts it.
  void InsertNode(const std::string& path, std::unique_ptr<CNodeBase> node);
  // The whole tree drawn into a new picture of the screen size.
  std::unique_ptr<CPixelBuffer> CaptureScreen();
  // The path of the node under the mouse, picked at most once per frame.
  std::string GetHitPath();

  // ---- Scene changes that carry shared decor. ----
  // The node at the local path goes to the target path of the next scene this stage changes to; with the return
  // flag it comes back when this stage is returned to.
  void AddSharedDecor(const std::string& localPath, const std::string& targetPath, bool returnFlag);
  int PushScene(std::unique_ptr<CScene> scene);
  int ChangeScene(std::unique_ptr<CScene> scene);
  // -1 without a scene manager; else the manager's answer (0 done, 1 nothing to return to, 2 refused).
  int PopScene(const std::string& argument);
  // The shared decor this stage handed over and that is still waiting goes into the scene now.
  void CollectFinishedDecor(CScene& scene) { AttachSharedDecor(scene); }

  // ---- State. ----
  CColorNode& GetRoot() { return root_; }
  CSceneManager* GetOwner() const { return owner_; }
  bool IsRegistered() const { return registered_; }
  void SetFirstRunning(bool value) { firstRun_ = value; }
  // Statements executed since the stage was made (for traces and benchmarks).
  std::uint64_t GetExecutedCount() const { return executed_; }

  // ---- CScriptContext. ----
  CScriptVariable Evaluate(const CScriptExpr& expression) override;
  void BreakFrame() override;
  void LoadModule(const CPath& modulePath) override;
  bool IsRunning() override { return running_ && continue_; }
  // The module host's question too.
  CScriptModuleSet* GetModuleSet() override { return &modules_; }
  CMemberMap* GetInstance() override { return nullptr; }
  std::unique_ptr<CStatementBlock> CompileCommand(const CScriptCommand& command,
                                                  const CScriptSourceRef& source) override;
  void RaiseEvent(const CScriptValue&) override {}
  void ExecuteStatement(const CScriptValue& target, CAction& action) override;
  void Execute(CAction& action) override;
  void AddMessageListener(CMessageListener* listener, int priority) override { Add(priority, listener); }
  void RemoveMessageListener(CMessageListener* listener) override { Remove(listener); }
  CNodeBase* GetRootNode() override { return &root_; }
  CScriptContext* GetParentContext() override { return this; }
  CScriptContext* GetRootContext() override { return this; }
  CSceneManager* GetSceneManager() override { return owner_; }
  CScriptModuleSet* GetLocalModuleSet() override { return nullptr; }
  CFocusManager* GetFocusNavigator() override { return &focus_; }
  CControlGroupStack* GetControlGroupStack() override { return &groups_; }
  CSoundManager* GetSoundManager() override;
  double GetStageTempo() override { return 1.0; }
  bool CanProceed() override { return true; }
  void SetResumePoint(const CScriptPassPoint& point) override;
  void ClearResumePoint(const CScriptPassPoint&) override { jumpRequested_ = false; }
  void OnActionFinished(CNodeBase* node, std::int32_t channel) override { waiter_.OnActionFinished(node, channel); }

  // ---- Name resolution: the script's own names, then the engine functions and the share variables. ----
  CScriptCallStack& GetCallStack() override { return callStack_; }
  bool HasFunctionOuter(const CQualifiedName& name) override;
  CScriptType GetFunctionTypeOuter(const CQualifiedName& name, std::span<const CScriptType> argTypes) override;
  bool HasSideEffectsOuter(const CQualifiedName& name, bool& sideEffects) override;
  void CallFunctionOuter(CScriptValue& result, const CCallRecord& call, CNodeBase* contextNode) override;
  CScriptTypedValue* ResolveVariableOuter(const CQualifiedName& name) override;
  int GetCompileLevel() override { return GetLanguageLevel(); }

  // ---- IEngineFunctionStage, ISoundUseHook. ----
  bool IsFirstRunning() const override { return firstRun_; }
  void OnSoundUsed(const CPath&) override {}

 protected:
  CScriptContext& GetScopeContext() override { return *this; }
  void RunCalledLabel() override { Update(0); }
  // The stage's own listener chain: the stage offers messages to it after its own hook.
  int DispatchToListeners(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                          platform::LPARAM lParam) {
    return CListenerChain::Dispatch(window, message, wParam, lParam);
  }

 private:
  struct CSharedDecor {
    std::string localPath;
    std::string targetPath;
    bool returnFlag = false;
    std::unique_ptr<CNodeBase> node;
    bool taken = false;
    // The siblings drawn above the node when it left, lowest first: it goes back below them when it returns.
    std::vector<std::string> above;
  };

  // One step of time for everything timed in the stage.
  void Step(std::uint32_t ms);
  // The frame loop's steps.
  bool IsPassRunning() override { return IsRunning(); }
  void StepPassTime(std::uint32_t ms) override { Step(ms); }
  const CStatement* FetchPassStatement() override;
  void ExecutePassStatement(const CStatement& statement) override;
  bool IsReadySectionActive() override { return ready_.IsActive(); }
  std::uint32_t AdvanceReadySection(std::uint32_t offered) override { return ready_.Advance(offered); }
  void SampleCursor();
  void RegisterSoundHook();
  void ClearSoundHook();
  void DetachSharedDecor();
  void AttachSharedDecor(CScene& scene);
  void ReclaimSharedDecor(CScene& leaving);

  CSceneManager* owner_ = nullptr;
  bool registered_ = false;
  // Before the root: controls leave them while the tree goes.
  CFocusManager focus_;
  CControlGroupStack groups_;
  CColorNode root_;
  bool firstRun_ = false;
  CSceneRedraw redraw_;
  std::int32_t cursorX_ = 0;
  std::int32_t cursorY_ = 0;
  std::optional<std::string> hitPath_;
  CScriptPassPoint jumpRequest_;
  bool jumpRequested_ = false;
  std::vector<CSharedDecor> sharedDecor_;
  std::uint64_t executed_ = 0;
};
