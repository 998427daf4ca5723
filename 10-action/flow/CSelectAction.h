#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "07-app/MessageListener.h"
#include "09-scene/tasks/CWaitingAction.h"

// One entry of a choice: the node path (below the context's root node) of the node that stands for it, and the
// jump, in statements from the statement after the choice, to the code that follows its choosing.
struct CSelectEntry {
  std::string name;
  std::int32_t offset = 0;
};

// `select` and the adventure layer's choices: a wait during which the player moves a focus among the entries' nodes
// by mouse, Tab and the arrow keys and chooses one. The nodes learn of it through the requests "OnSelect_Begin",
// "OnSelect_Focus", "OnSelect_UnFocus", "OnSelect_Select" and "OnSelect_UnSelect".
class CSelectAction final : public CWaitingAction, public CMessageListener {
 public:
  enum State : std::int32_t { kBuilt = 0, kStarted = 1, kChoosing = 2, kChosen = 3 };

  CSelectAction() = default;
  CSelectAction(const CSelectAction& other);
  CSelectAction& operator=(const CSelectAction&) = delete;
  ~CSelectAction() override;

  std::unique_ptr<CAction> Clone() const override { return Copy(); }
  int GetTypeCode() const override { return kActionSelect; }
  std::string DescribeFields() const override;
  void Start(CScriptContext& context) override;
  void Cancel() override;
  void Step(std::uint32_t ms) override;
  void OnActionFinished(CNodeBase*, int) override {}
  std::uint32_t GetRestTime() const override { return kEndless; }
  std::unique_ptr<CWaitingAction> Copy() const override { return std::make_unique<CSelectAction>(*this); }

  int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override;

  void AddItem(std::string name, std::int32_t offset) { entries_.push_back({std::move(name), offset}); }
  // Chooses the entry without input (the game layer); whether an entry was chosen.
  bool SelectByName(const std::string& name);
  // Which arrow keys may move the focus, and whether the focus wraps to the far side when nothing lies ahead.
  void SetDirections(bool up, bool down, bool left, bool right);
  void SetWrap(bool wrap) { wrap_ = wrap; }

  const std::vector<CSelectEntry>& GetEntries() const { return entries_; }
  State GetState() const { return state_; }
  const std::string& GetFocus() const { return focus_; }

 private:
  void BeginChoice();
  void SetFocus(const std::string& name);
  // The entry whose node (or an ancestor of it) is the topmost node at the point; empty for none.
  std::string HitTest(std::int32_t x, std::int32_t y) const;
  void FocusUnderCursor();
  void FocusNext(bool backward);
  // Moves the focus toward the angle (degrees, counter-clockwise from the right).
  void MoveFocus(double angle);
  bool Choose();
  void Request(const std::string& path, const char* message) const;
  bool IsInputPaused() const;

  State state_ = kBuilt;
  std::string focus_;
  CNodeBase* root_ = nullptr;
  CScriptContext* context_ = nullptr;
  bool windowActive_ = true;
  std::vector<CSelectEntry> entries_;
  bool up_ = true;
  bool down_ = true;
  bool left_ = true;
  bool right_ = true;
  bool wrap_ = false;
  bool listening_ = false;
};
