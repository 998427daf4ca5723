/*
 * Runs a control dialog from a queue of steps in place of a player. Run opens the model, records a
 * view, then applies and records one step at a time until a command yields a result. Control
 * states live in the model: UseControl changes them in place and then reports the event, so the
 * model's handler already sees the new value.
 */
#include "01-platform/headless/HeadlessControlDialog.h"

#include <algorithm>
#include <optional>

namespace platform {

// Fields a step does not use are 0; a system command travels in the id.
void HeadlessControlDialog::Queue(Action action, int page, int id, int value, const std::string& text) {
  steps_.push_back(Step{action, page, id, value, text});
}

void HeadlessControlDialog::QueueSelectPage(int page) { Queue(Action::SelectPage, page, 0, 0); }

void HeadlessControlDialog::QueueTrackbar(int page, int id, int position) {
  Queue(Action::Trackbar, page, id, position);
}

void HeadlessControlDialog::QueueCheck(int page, int id) { Queue(Action::Check, page, id, 0); }

void HeadlessControlDialog::QueueSelect(int page, int id, int index) { Queue(Action::Select, page, id, index); }

void HeadlessControlDialog::QueueType(int page, int id, const std::string& text) {
  Queue(Action::Type, page, id, 0, text);
}

void HeadlessControlDialog::QueuePress(int id) { Queue(Action::Press, 0, id, 0); }

void HeadlessControlDialog::QueueSystemCommand(int command) { Queue(Action::SystemCommand, 0, command, 0); }

// Keeps copies of all pages, so later steps do not alter earlier views.
void HeadlessControlDialog::Record(IControlDialogModel& model, int page) {
  View view;
  view.page = page;
  for (int i = 0; i < model.PageCount(); ++i) {
    view.pages.push_back(model.PageControls(i));
  }
  views_.push_back(std::move(view));
}

bool HeadlessControlDialog::UseControl(IControlDialogModel& model, const Step& step) {
  if (step.page < 0 || step.page >= model.PageCount()) {
    return false;
  }
  ControlState* control = model.PageControls(step.page).Find(step.id);
  // A missing or disabled control swallows the step: the model hears nothing, though Run still
  // records a view.
  if (control == nullptr || !control->enabled) {
    return false;
  }
  // Starts as a button click; the cases below replace what differs.
  ControlEvent event{ControlMessage::Command, step.id, BN_CLICKED};
  switch (step.action) {
    case Action::Trackbar:
      // With a range of 0 to 100, a drag to 150 ends at 100.
      control->position = std::clamp(step.value, control->minimum, control->maximum);
      event = {ControlMessage::HScroll, step.id, TB_THUMBTRACK};
      break;
    case Action::Check:
      if (control->kind != ControlKind::Check) {
        return false;
      }
      control->checked = !control->checked;
      break;
    case Action::Select:
      if (step.value < 0 || step.value >= static_cast<int>(control->items.size())) {
        return false;
      }
      control->selection = step.value;
      event.code = CBN_SELCHANGE;
      break;
    case Action::Type:
      // A limit of 0 or less means unlimited. The limit counts bytes: with 4, "abcdef" becomes
      // "abcd".
      control->text = control->textLimit > 0 && static_cast<int>(step.text.size()) > control->textLimit
                          ? step.text.substr(0, static_cast<std::size_t>(control->textLimit))
                          : step.text;
      event.code = EN_CHANGE;
      break;
    default:
      return false;
  }
  model.ControlUsed(step.page, event);
  return true;
}

int HeadlessControlDialog::Run(WindowHandle /*owner*/, IControlDialogModel& model) {
  ++runs_;
  views_.clear();
  window_ = Window{};
  // A failed run still counts, but the model is never opened or closed, and the script is dropped
  // so that it cannot leak into the next run.
  if (failNext_) {
    failNext_ = false;
    steps_.clear();
    return kControlDialogFailed;
  }
  int page = model.Open();
  window_ = Window{model.WindowTitle(), model.WindowIcon(true), model.WindowIcon(false), model.WindowMenu()};
  Record(model, page);
  std::optional<int> result;
  while (!result && !steps_.empty()) {
    const Step step = steps_.front();
    steps_.pop_front();
    if (step.action == Action::SelectPage) {
      if (step.page >= 0 && step.page < model.PageCount()) {
        page = step.page;
        model.SelectPage(page);
      }
    } else if (step.action == Action::Press) {
      // Without a value the dialog stays open and the script goes on.
      result = model.Command(step.id);
    } else if (step.action == Action::SystemCommand) {
      model.SystemCommand(step.id);
    } else {
      UseControl(model, step);
    }
    Record(model, page);
  }
  // Nobody left to answer: the window is closed.
  if (!result) {
    result = model.Command(2);
  }
  // The model may decline even this; 2 is then returned anyway, so the run ends once the script is
  // used up.
  if (!result) {
    result = 2;
  }
  steps_.clear();
  model.Close();
  return *result;
}

}  // namespace platform
