/*
 * Plays queued actions against the model and records a view on opening and after each selection.
 * Ok or a confirmed cancel returns at once, leaving later actions queued for the next run; views
 * also accumulate across runs.
 */
#include "01-platform/headless/HeadlessUserDataDialog.h"

namespace platform {

int HeadlessUserDataDialog::Run(WindowHandle /*owner*/, IUserDataDialogModel& model) {
  ++runs_;
  if (failNext_) {
    failNext_ = false;
    return kUserDataDialogFailed;
  }
  texts_ = model.DialogTexts();
  View view;
  view.items = model.Items();
  // An index outside the items is recorded as selected, but the model is not told, so the details
  // stay those of its current entry.
  auto show = [&](int index) {
    view.selected = index;
    if (index >= 0 && index < static_cast<int>(view.items.size())) {
      model.SelectItem(index);
    }
    view.folder = model.FolderText();
    view.time = model.TimeText();
    views_.push_back(view);
  };
  show(model.DefaultItem());
  while (!actions_.empty()) {
    const Step step = actions_.front();
    actions_.pop_front();
    switch (step.action) {
      case Action::Select:
        show(step.index);
        break;
      case Action::Open:
        model.OpenFolder();
        break;
      case Action::Ok:
        return kUserDataDialogOk;
      case Action::Cancel:
        if (model.ConfirmCancel()) {
          return kUserDataDialogCancel;
        }
        break;
    }
  }
  return kUserDataDialogOk;
}

}  // namespace platform
