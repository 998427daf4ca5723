#pragma once

#include <deque>
#include <vector>

#include "01-platform/PopupMenu.h"

namespace platform {

// The popup menu without a desktop: records the items as they stood each time the menu opened and answers from a
// queue of scripted choices (0, dismissed, when the queue is empty).
class HeadlessPopupMenu : public IPopupMenuBackend {
 public:
  int Track(WindowHandle /*owner*/, const std::vector<MenuItem>& items, int opened) override {
    shown_.push_back(items);
    opened_.push_back(opened);
    if (choices_.empty()) {
      return 0;
    }
    const int choice = choices_.front();
    choices_.pop_front();
    return choice;
  }

  void QueueChoice(int commandId) { choices_.push_back(commandId); }
  const std::vector<std::vector<MenuItem>>& Shown() const { return shown_; }
  // The item dropped down as each menu opened (-1: none).
  const std::vector<int>& Opened() const { return opened_; }

 private:
  std::vector<std::vector<MenuItem>> shown_;
  std::vector<int> opened_;
  std::deque<int> choices_;
};

// Installs a headless popup menu for the lifetime of the object and restores the previous backend.
class ScopedHeadlessPopupMenu : public HeadlessPopupMenu {
 public:
  ScopedHeadlessPopupMenu() : previous_(SetPopupMenuBackend(this)) {}
  ~ScopedHeadlessPopupMenu() override { SetPopupMenuBackend(previous_); }
  ScopedHeadlessPopupMenu(const ScopedHeadlessPopupMenu&) = delete;
  ScopedHeadlessPopupMenu& operator=(const ScopedHeadlessPopupMenu&) = delete;

 private:
  IPopupMenuBackend* previous_;
};

}  // namespace platform
