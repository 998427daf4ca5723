/*
 * Keeps a control registered with the focus manager and its control groups while it is started and
 * attached to a stage. JoinGroups and LeaveGroups do this for the node's start, stop, attach and
 * detach, with joinedFocus_ telling whether the control is registered. Events are sent as requests
 * to the control itself, so a derived class sees them first. Arrow keys are turned into focus
 * moves through the neighbour lists.
 */
#include "09-scene/control/CControl.h"

#include "05-script/CScriptContext.h"
#include "09-scene/control/CControlGroupStack.h"
#include "09-scene/control/CFocusManager.h"

CControl::CControl(std::int32_t x, std::int32_t y, std::int32_t depth, CPath scriptPath, CScriptCommand creation,
                   bool tabStop, std::int32_t tabOrder)
    : CObjectNode(x, y, depth, std::move(scriptPath), std::move(creation)), tabStop_(tabStop), tabOrder_(tabOrder) {}

// The registration itself is not copied: neither the joined pointers and names nor the focus
// place. A copy has to join on its own.
CControl::CControl(const CControl& other)
    : CObjectNode(other),
      IControl(),
      IControlGroupMember(),
      inGroups_(other.inGroups_),
      groupNames_(other.groupNames_),
      tabStop_(other.tabStop_),
      tabOrder_(other.tabOrder_),
      keyLeft_(other.keyLeft_),
      keyRight_(other.keyRight_),
      keyUp_(other.keyUp_),
      keyDown_(other.keyDown_),
      relativeBase_(other.relativeBase_),
      deactivated_(other.deactivated_) {}

// The manager and the groups were given a plain pointer to this control, which must not outlive
// it.
CControl::~CControl() { LeaveGroups(); }

void CControl::JoinGroups() {
  // Start and attach may both call this; the joinedFocus_ test makes the second call do nothing.
  if (!inGroups_ || joinedFocus_ != nullptr || GetStage() == nullptr) {
    return;
  }
  CFocusManager* focus = GetFocusNavigator();
  CControlGroupStack* groups = GetControlGroupStack();
  if (focus == nullptr || groups == nullptr) {
    return;
  }
  joinedFocus_ = focus;
  joinedGroups_ = groups;
  // Leaving has to use the names the control joined under, so they are kept apart from
  // groupNames_.
  joinedNames_ = groupNames_;
  // Zero means no place yet. A place kept over a detach is used again, so the control returns to
  // its old position in the focus order.
  if (focusPlace_ == 0) {
    focusPlace_ = CFocusManager::NewPlace();
  }
  focus->RegisterControl(this, focusPlace_);
  if (joinedNames_.empty()) {
    groups->AddDefaultMember(this);
  } else {
    groups->AddMember(joinedNames_, this);
  }
}

void CControl::LeaveGroups(bool keepPlace) {
  // Done before the test below, so a control that is already detached forgets its kept place too.
  if (!keepPlace) {
    focusPlace_ = 0;
  }
  if (joinedFocus_ == nullptr) {
    return;
  }
  // The members are cleared before the calls out, so a nested LeaveGroups would return at once
  // instead of removing the control twice.
  CFocusManager* focus = joinedFocus_;
  CControlGroupStack* groups = joinedGroups_;
  joinedFocus_ = nullptr;
  joinedGroups_ = nullptr;
  focus->UnregisterControl(this);
  if (joinedNames_.empty()) {
    groups->RemoveDefaultMember(this);
  } else {
    groups->RemoveMember(joinedNames_, this);
  }
}

void CControl::Reset() {
  CObjectNode::Reset();
  JoinGroups();
}

void CControl::Finalize() {
  LeaveGroups();
  CObjectNode::Finalize();
}

void CControl::StopAllActions() {
  // Asked before the base call, which stops the node.
  if (IsStarted()) {
    LeaveGroups();
  }
  CObjectNode::StopAllActions();
}

void CControl::OnDetach() {
  // The place is kept, so a node moved elsewhere in the tree can join again under it.
  LeaveGroups(true);
  CObjectNode::OnDetach();
}

void CControl::OnAttach() {
  CObjectNode::OnAttach();
  if (IsStarted()) {
    JoinGroups();
  }
}

void CControl::SetTabStop(bool tabStop, std::int32_t tabOrder) {
  // Read before leaving, which clears it. A control that was not joined only stores the new
  // values, and its next join uses them.
  const bool joined = joinedFocus_ != nullptr;
  LeaveGroups();
  tabStop_ = tabStop;
  tabOrder_ = tabOrder;
  if (joined) {
    JoinGroups();
  }
}

void CControl::SetKeyNeighbours(const std::string& left, const std::string& right, const std::string& up,
                                const std::string& down) {
  keyLeft_ = left;
  keyRight_ = right;
  keyUp_ = up;
  keyDown_ = down;
}

const std::string& CControl::GetKeyNeighbour(int index) const {
  // Indexes 0 to 2 are left, right and up; any other value gives down.
  switch (index) {
    case 0:
      return keyLeft_;
    case 1:
      return keyRight_;
    case 2:
      return keyUp_;
    default:
      return keyDown_;
  }
}

void CControl::SetGroupNames(const std::string& names) {
  const bool joined = joinedFocus_ != nullptr;
  LeaveGroups();
  groupNames_ = names;
  if (joined) {
    JoinGroups();
  }
}

bool CControl::IsFocusable() { return tabStop_ && IsGloballyVisible() && !IsLocked() && !deactivated_; }

void CControl::GetGlobalPosition(double* x, double* y) {
  *x = 0.0;
  *y = 0.0;
  ToGlobal(*x, *y);
}

CRectF CControl::GetGlobalBounds() {
  CTransform2D above;
  // The matrix covers only what lies above this control; without a parent it stays as constructed.
  // Empty hit bounds give a default rectangle.
  if (CNodeBase* parent = GetParent()) {
    parent->GetGlobalMatrix(above, this);
  }
  CRect bounds;
  GetHitBounds(above, &bounds);
  if (bounds.IsEmpty()) {
    return {};
  }
  return CRectF{static_cast<double>(bounds.left), static_cast<double>(bounds.top), static_cast<double>(bounds.right),
                static_cast<double>(bounds.bottom)};
}

bool CControl::FollowNeighbours(CFocusManager& manager, std::int32_t key) {
  const std::string* list = nullptr;
  double angle = 0.0;
  // Angles run counterclockwise from the right, so up is 90 and down is 270.
  switch (key) {
    case platform::VK_LEFT:
      list = &keyLeft_;
      angle = 180.0;
      break;
    case platform::VK_UP:
      list = &keyUp_;
      angle = 90.0;
      break;
    case platform::VK_RIGHT:
      list = &keyRight_;
      angle = 0.0;
      break;
    case platform::VK_DOWN:
      list = &keyDown_;
      angle = 270.0;
      break;
    default:
      return false;
  }
  if (list->empty()) {
    return false;
  }
  // The key counts as used once a list is set, whatever MoveFocus achieves. With an empty list the
  // caller gets false and can treat the key otherwise.
  manager.MoveFocus(*list, GetRelative(relativeBase_), angle);
  return true;
}

// Navigation keys are excluded first, so a key that moves the focus can never press the control as
// well.
bool CControl::IsPressKey(std::int32_t key) { return !CFocusManager::IsNavigationKey(key) && IsDecideKey(key); }

void CControl::SendEvent(const std::string& name) { Request(CScriptCommand(name)); }

void CControl::CallLabelIfPresent(const std::string& name) {
  // This goes past Request, so a label can run even in a state where a derived class drops its
  // events, as a disabled button does.
  if (HasLabel(name)) {
    CallHandler(CScriptCommand(name));
  }
}
