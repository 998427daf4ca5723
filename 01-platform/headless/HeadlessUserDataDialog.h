#pragma once

#include <deque>
#include <string>
#include <vector>

#include "01-platform/UserDataDialog.h"

namespace platform {

// Dialog 248 without a desktop: plays a script of the player's actions against the model and records what the
// dialog showed. With the script used up the player presses OK (the default button).
class HeadlessUserDataDialog : public IUserDataDialogBackend {
 public:
  enum class Action { Select, Open, Ok, Cancel };

  // What the dialog showed at one moment: the items, the selected index and its details.
  struct View {
    std::vector<std::string> items;
    int selected = -1;
    std::string folder;
    std::string time;
  };

  int Run(WindowHandle owner, IUserDataDialogModel& model) override;

  void QueueSelect(int index) { actions_.push_back({Action::Select, index}); }
  void QueueAction(Action action) { actions_.push_back({action, 0}); }
  // The next Run fails as a dialog that cannot be created.
  void FailNextRun() { failNext_ = true; }

  int RunCount() const { return runs_; }
  // The view on opening, and after every action.
  const std::vector<View>& Views() const { return views_; }
  const IUserDataDialogModel::Texts& LastTexts() const { return texts_; }

 private:
  struct Step {
    Action action;
    int index;
  };
  std::deque<Step> actions_;
  std::vector<View> views_;
  IUserDataDialogModel::Texts texts_;
  bool failNext_ = false;
  int runs_ = 0;
};

// Installs a headless dialog for the lifetime of the object and restores the previous backend.
class ScopedHeadlessUserDataDialog : public HeadlessUserDataDialog {
 public:
  ScopedHeadlessUserDataDialog() : previous_(SetUserDataDialogBackend(this)) {}
  ~ScopedHeadlessUserDataDialog() override { SetUserDataDialogBackend(previous_); }
  ScopedHeadlessUserDataDialog(const ScopedHeadlessUserDataDialog&) = delete;
  ScopedHeadlessUserDataDialog& operator=(const ScopedHeadlessUserDataDialog&) = delete;

 private:
  IUserDataDialogBackend* previous_;
};

}  // namespace platform
