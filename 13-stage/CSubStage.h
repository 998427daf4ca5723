#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "02-base/path/CPath.h"
#include "05-script/CScriptCallStack.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptVariableTable.h"
#include "05-script/IScriptModuleHost.h"
#include "07-app/ListenerChain.h"
#include "09-scene/node/CNode.h"
#include "09-scene/node/CNodeTweenSlots.h"
#include "09-scene/node/CNotifyingValue.h"
#include "09-scene/node/INodeTweenTarget.h"
#include "09-scene/threads/CHandlerRef.h"
#include "09-scene/threads/CNestedScriptContext.h"
#include "09-scene/threads/CNodeUpdateList.h"
#include "09-scene/threads/CWaiterSlot.h"
#include "09-scene/threads/ScriptRunPass.h"
#include "13-stage/CCompiledModuleSet.h"
#include "13-stage/CModuleScriptHost.h"

// A node that is a small stage of its own inside another stage's tree (type 3004, CreateSubStage): it runs its own
// script file with its own program counter, call stack, variables, ready block and update list; its children see
// it as their script host, so their statements run and their time counts there. Its controls listen through its
// own listener chain, which joins the owner's chain while the node is shown. The children are drawn through two
// layer placements: those of negative depth through the back one, the others through the front one, so that the
// two layers of the nested scene can be placed and faded apart.
class CSubStage : public CNode,
                  public CModuleScriptHost<CNestedScriptContext>,
                  public IScriptModuleHost,
                  public INodeTweenTarget,
                  private IScriptPassSteps {
 public:
  static constexpr std::int32_t kTypeCode = 3004;
  static constexpr const char* kDefaultLabel = "Main";
  static constexpr const char* kLockRequest = "ControlLock";
  static constexpr const char* kReleaseRequest = "ControlRelease";

  // An empty script path runs nothing; a start command without a name starts the label "Main".
  CSubStage(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height,
            CPath scriptPath, CScriptCommand startCommand);
  // The node base, the size, the script path and the start command; the flags take their defaults and no script
  // state is copied.
  CSubStage(const CSubStage& other);
  ~CSubStage() override;

  // ---- Node. ----
  // Joins the owner's input and starts the script at its start label.
  void Reset() override;
  void Finalize() override;
  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  // The plain node's purge, then the ready block's loads are polled.
  void PurgeRemoved() override;
  void Update(std::uint32_t ms) override;
  void Draw(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) override;
  // "ControlLock" and "ControlRelease" lock and release the input of the nested scene.
  void Request(const CScriptCommand& message) override;
  void AddAction(CAction* action) override;
  void Suspend() override;
  void Resume() override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void GetSize(std::int32_t* width, std::int32_t* height) override;
  bool IsActing(std::int32_t kind) override;
  std::uint32_t GetRestActionTime(std::int32_t kind) override;
  bool HitTest(double x, double y, const CTransform2D& parentMatrix, bool force) override;
  bool PickNode(double x, double y, const CTransform2D& parentMatrix, bool force, std::string& path) override;
  void CollectChildrenRedraw(CDirtyGrid& grid, const CTransform2D& parentMatrix, const CRect* clip,
                             bool opaquePass) override;
  void CollectDrawList(const CTransform2D& parentMatrix, CNodeLinkSet& set, const CRect* clip) override;
  bool HasOwnRedrawWalk() const override { return true; }
  void LocalToGlobal(double& x, double& y, CNodeBase* child) override;
  CTransform2D& GetGlobalMatrix(CTransform2D& out, CNodeBase* child) override;
  CTransform2D& GetTargetMatrix(CTransform2D& out, CNodeBase* child) override;
  void GetGlobalOpacity(double& inout, CNodeBase* child) override;
  CScriptContext* GetChildOwnerHost() override { return this; }
  CScriptContext* GetNearestHost() override { return this; }

  // ---- Sub-stage. ----
  // A hook before each start of a script.
  virtual void OnBeforeRun() {}
  // Loads the script and starts the command's label in it.
  virtual void RunScript(const CPath& path, const CScriptCommand& command);
  // Replaces the script and its state (and with clearChildren the children) and starts the new one at once.
  virtual void RestartScript(const CPath& path, const CScriptCommand& command, bool clearChildren);
  // A delayed start is held and has not fired yet.
  bool IsStartDelayPending() const;
  // A held delayed start fires now (unless it did) and is dropped.
  void FinishStartDelay();
  // A key wait the script is in ends.
  void SkipKeyWait();
  // A Wait statement the script is in stops waiting for the decor of that name (and may end now); false when the
  // script waits for no such decor.
  bool ReleaseDecorWait(const std::string& decorName);

  CListenerChain& GetListenerChain() { return listeners_; }
  // A script run is in progress (the run flag, whatever the frame's pass does).
  bool IsScriptRunning() const { return running_; }
  bool IsInputLocked() override { return inputLocked_; }
  CPlacement2D& GetFrontPlacement() { return front_; }
  CPlacement2D& GetBackPlacement() { return back_; }
  // Refreshes the children after a change of a layer placement.
  void LayersChanged() { UpdateTransform(); }
  CNotifyingValue& GetSharedValue() { return shared_; }
  CNodeTweenSlots& GetTweens() { return tweens_; }

  // Settings the game layer makes after construction.
  struct COptions {
    // Cleared to hold the script.
    bool enabled = true;
    // The owning stage compiles the scripts with pass markers, and resume points go to the owner.
    bool compileAndJump = false;
    // A discarded frame is discarded in the owner too.
    bool forwardDiscard = false;
    // A discarded frame makes the next frame count one step.
    bool resetClockOnDiscard = true;
    // The delayed start counts the node's tempo.
    bool tempoScaledStartDelay = false;
    // The message text and back log hooks go to the owner.
    bool forwardMessageHooks = false;
    // The priority of the node's chain in the owner's chain.
    std::int32_t listenerPriority = 0;
  };
  COptions options;

  // ---- Tween target: the front layer's opacity, the shared value, the script's start. ----
  double GetTweenValue() const override { return front_.GetOpacity(); }
  void SetTweenValue(double value) override;
  CNotifyingValue* GetLinkedValue() override { return &shared_; }
  CScriptContext* GetTweenContext() override { return this; }

  // ---- Script context. ----
  CScriptVariable Evaluate(const CScriptExpr& expression) override;
  void BreakFrame() override;
  // Compiled into this node's own module set by the owning stage.
  void LoadModule(const CPath& modulePath) override;
  bool IsRunning() override { return running_ && options.enabled && continue_; }
  // The module host's question too.
  CScriptModuleSet* GetModuleSet() override { return &modules_; }
  CMemberMap* GetInstance() override { return nullptr; }
  std::unique_ptr<CStatementBlock> CompileCommand(const CScriptCommand& command,
                                                  const CScriptSourceRef& source) override;
  void RaiseEvent(const CScriptValue&) override {}
  void ExecuteStatement(const CScriptValue& target, CAction& action) override;
  void Execute(CAction& action) override;
  // The controls of the nested scene listen in the node's own chain.
  void AddMessageListener(CMessageListener* listener, int priority) override { listeners_.Add(priority, listener); }
  void RemoveMessageListener(CMessageListener* listener) override { listeners_.Remove(listener); }
  CNodeBase* GetRootNode() override { return this; }
  CScriptContext* GetParentContext() override { return GetOwnerHost(); }
  void SetResumePoint(const CScriptPassPoint& point) override;
  void ClearResumePoint(const CScriptPassPoint& point) override;
  void AddBackLogEntry(const std::vector<std::string>& names, const std::string& markup,
                       const std::vector<std::string>& voices, bool bracket, bool sameName) override;
  void PlayTextVoice(const std::vector<std::string>& names, const std::vector<std::string>& voices) override;
  void RegisterMessageText(CNodeBase* node) override;
  void SetMessageEndPoint(CNodeBase* node, CScriptPoint point, std::int32_t characterCount) override;
  void UnregisterMessageText(CNodeBase* node) override;
  void NodeRenamed(CNodeBase* node, const std::string& oldPath) override;
  CScriptCallStack& GetCallStack() override { return callStack_; }

 protected:
  CScriptContext* GetForwardHost() override { return GetOwnerHost(); }
  void RunCalledLabel() override { Update(0); }
  void NotifyOwnWaiter(CNodeBase* node, std::int32_t channel) override { waiter_.OnActionFinished(node, channel); }

 private:
  // The node's listener chain: while the input is locked, mouse and key messages are refused.
  class CInputChain final : public CListenerChain {
   public:
    explicit CInputChain(const bool& locked) : locked_(locked) {}
    int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                      platform::LPARAM lParam) override;

   private:
    const bool& locked_;
  };

  // Run pass steps.
  bool IsPassRunning() override { return IsRunning(); }
  void StepPassTime(std::uint32_t ms) override;
  const CStatement* FetchPassStatement() override { return position_.FetchStatement(modules_); }
  void ExecutePassStatement(const CStatement& statement) override;
  bool IsReadySectionActive() override { return ready_.IsActive(); }
  std::uint32_t AdvanceReadySection(std::uint32_t offered) override { return ready_.Advance(offered); }

  void JoinOwnerInput();
  void LeaveOwnerInput();
  // The layer a child is placed through, and the matrix it receives under the parent matrix.
  CPlacement2D& LayerOf(const CNodeBase& child) { return child.GetDepth() < 0 ? back_ : front_; }
  CTransform2D ChildMatrix(const CNodeBase& child, const CTransform2D& childSpace) override {
    return ThenTransform(LayerOf(child).GetTransform(), childSpace);
  }
  CTransform2D ChildSpace(const CTransform2D& parentMatrix) {
    CTransform2D local;
    return ThenTransform(ComputeLocalMatrix(local), parentMatrix);
  }

  bool inputLocked_ = false;
  CInputChain listeners_{inputLocked_};
  std::int32_t width_;
  std::int32_t height_;
  CPlacement2D front_;
  CPlacement2D back_;
  CNotifyingValue shared_{1.0};
  CNodeTweenSlots tweens_;
};
