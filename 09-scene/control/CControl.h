#pragma once

#include <cstdint>
#include <string>

#include "09-scene/control/IControl.h"
#include "09-scene/control/IControlGroupMember.h"
#include "09-scene/node/CObjectNode.h"

class CControlGroupStack;

// The base of the interactive controls (button, slider, edit): a script object node that, while it runs in a
// stage, is a member of the stage's focus list (by tab order) and of its control groups, and listens to the
// window's messages. Arrow keys follow the control's neighbour lists before the focus manager's own move. What a
// control does under the mouse and the keys is its class's.
class CControl : public CObjectNode, public IControl, public IControlGroupMember {
 public:
  static constexpr std::int32_t kTypeCode = 3010;

  CControl(std::int32_t x, std::int32_t y, std::int32_t depth, CPath scriptPath, CScriptCommand creation, bool tabStop,
           std::int32_t tabOrder);
  // Every field, the deactivated flag included; the copy is in no group.
  CControl(const CControl& other);
  ~CControl() override;

  // ---- Node. ----
  // The object node's start (script, listener), then the groups.
  void Reset() override;
  void Finalize() override;
  void StopAllActions() override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  IControl* GetControlInterface() override { return this; }
  // A control taken out of its stage's tree (shared decor travelling to another scene) leaves the stage's groups,
  // and joins those of the stage it is placed in.
  void OnDetach() override;
  void OnAttach() override;

  // ---- IControl. ----
  void SetTabStop(bool tabStop, std::int32_t tabOrder) override;
  void SetKeyNeighbours(const std::string& left, const std::string& right, const std::string& up,
                        const std::string& down) override;
  std::int32_t GetTabOrder() override { return tabOrder_; }
  std::string GetPath() override { return CNodeBase::GetPath(); }
  using CNodeBase::GetPath;
  // A tab stop, shown, unlocked and not deactivated.
  bool IsFocusable() override;
  void GetGlobalPosition(double* x, double* y) override;
  CRectF GetGlobalBounds() override;

  // ---- IControlGroupMember. ----
  std::string GetGroupNames() override { return groupNames_; }
  void Deactivate() override { deactivated_ = true; }
  void Activate() override { deactivated_ = false; }

  // Leaves the groups it is in, takes the names, and joins those while running.
  void SetGroupNames(const std::string& names);
  // The GetRelative code of the node that neighbour paths are resolved against (2; 4 for old scripts).
  void SetRelativeBase(std::int32_t code) { relativeBase_ = code; }
  std::int32_t GetRelativeBase() const { return relativeBase_; }
  bool IsTabStop() const { return tabStop_; }
  bool IsDeactivated() const { return deactivated_; }
  const std::string& GetKeyNeighbour(int index) const;

 protected:
  // An arrow key with a neighbour list moves the focus along the list and is consumed, whatever the move found.
  bool FollowNeighbours(CFocusManager& manager, std::int32_t key);
  // A key that presses the control: a decision key of the stage that does not move the focus (the game's Down reads
  // on, but on a lit control it moves the focus).
  bool IsPressKey(std::int32_t key);
  // Taking part in groups and not switched off by them: the control reacts to the mouse and keys.
  bool IsTakingInput() const { return inGroups_ && !deactivated_; }
  // The script version of the stage the control runs in.
  std::int32_t GetStageScriptVersion() { return GetCompileLevel(); }
  // The event command: to the node's own request (so its label runs only while the node lets events through).
  void SendEvent(const std::string& name);
  // A label called directly when the class has it.
  void CallLabelIfPresent(const std::string& name);

 private:
  void JoinGroups();
  // keepPlace: the control comes back (moved with its branch) and takes its place in the focus order again.
  void LeaveGroups(bool keepPlace = false);

  bool inGroups_ = true;
  std::string groupNames_;
  bool tabStop_;
  std::int32_t tabOrder_;
  std::string keyLeft_;
  std::string keyRight_;
  std::string keyUp_;
  std::string keyDown_;
  std::int32_t relativeBase_ = kRelativeNearestHost;
  bool deactivated_ = false;
  // The focus list and groups that hold the control, and the names it joined under.
  CFocusManager* joinedFocus_ = nullptr;
  CControlGroupStack* joinedGroups_ = nullptr;
  std::string joinedNames_;
  // The place among controls of equal order, from the first registration until the control leaves for good.
  std::uint64_t focusPlace_ = 0;
};
