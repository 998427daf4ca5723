#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "01-platform/ControlDialog.h"

namespace platform {

// A control dialog without a desktop: plays a script of the player's actions against the model, as the GTK view
// would report them, and records what every page showed after each step. With the script used up the player
// closes the window (command 2).
class HeadlessControlDialog : public IControlDialogBackend {
 public:
  // What the dialog showed at one moment.
  struct View {
    int page = -1;
    std::vector<DialogControls> pages;
  };
  // The window as it opened: title, icons and the model's window-menu entries.
  struct Window {
    std::string title;
    std::uint16_t largeIcon = 0;
    std::uint16_t smallIcon = 0;
    std::vector<MenuItem> menu;
  };

  int Run(WindowHandle owner, IControlDialogModel& model) override;

  void QueueSelectPage(int page);
  // Drags a trackbar to the position.
  void QueueTrackbar(int page, int id, int position);
  // Clicks a check box: its check turns over and the page is told.
  void QueueCheck(int page, int id);
  // Picks the entry of a combo box by index.
  void QueueSelect(int page, int id, int index);
  // Replaces the text of an edit.
  void QueueType(int page, int id, const std::string& text);
  // Presses a push button of the dialog.
  void QueuePress(int id);
  // Chooses an entry of the window menu (a system command).
  void QueueSystemCommand(int command);
  // The next Run fails as a dialog that cannot be created.
  void FailNextRun() { failNext_ = true; }

  int RunCount() const { return runs_; }
  // The views of the last run: on opening and after every step.
  const std::vector<View>& Views() const { return views_; }
  const Window& LastWindow() const { return window_; }

 private:
  enum class Action { SelectPage, Trackbar, Check, Select, Type, Press, SystemCommand };
  struct Step {
    Action action;
    int page = 0;
    int id = 0;
    int value = 0;
    std::string text;
  };
  void Queue(Action action, int page, int id, int value, const std::string& text = {});
  void Record(IControlDialogModel& model, int page);
  // Applies a control step; false when the page or control does not exist.
  bool UseControl(IControlDialogModel& model, const Step& step);

  std::deque<Step> steps_;
  std::vector<View> views_;
  Window window_;
  bool failNext_ = false;
  int runs_ = 0;
};

// Installs a headless dialog for the lifetime of the object and restores the previous backend.
class ScopedHeadlessControlDialog : public HeadlessControlDialog {
 public:
  ScopedHeadlessControlDialog() : previous_(SetControlDialogBackend(this)) {}
  ~ScopedHeadlessControlDialog() override { SetControlDialogBackend(previous_); }
  ScopedHeadlessControlDialog(const ScopedHeadlessControlDialog&) = delete;
  ScopedHeadlessControlDialog& operator=(const ScopedHeadlessControlDialog&) = delete;

 private:
  IControlDialogBackend* previous_;
};

}  // namespace platform
