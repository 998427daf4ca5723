/*
 * Builds the store of control states from a dialog template and passes modal runs to the current
 * backend. The view and the model then share those states by looking them up by id.
 */
#include "01-platform/ControlDialog.h"

#include "01-platform/DesktopService.h"
#include "01-platform/headless/HeadlessControlDialog.h"

namespace platform {

DialogControls::DialogControls(const DialogTemplate& resource) { AddItems(resource.items); }

void DialogControls::AddItems(const std::vector<DialogItem>& items) {
  for (const DialogItem& item : items) {
    if (item.id >= 0) {
      // Creates the state on first sight of an id; if the id repeats, the later item overwrites
      // these three fields. The others keep the defaults of ControlState.
      ControlState& state = controls_[item.id];
      state.kind = item.kind;
      state.text = item.text;
      state.sorted = item.sorted;
    }
    // Children are visited even when their container has no id, so nested controls all land in one
    // flat map.
    AddItems(item.children);
  }
}

ControlState* DialogControls::Find(int id) {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : &found->second;
}

const ControlState* DialogControls::Find(int id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : &found->second;
}

namespace {

DesktopService<IControlDialogBackend, HeadlessControlDialog, &DesktopBackEnd::controlDialogs> gBackends;

}  // namespace

int RunControlDialog(WindowHandle owner, IControlDialogModel& model) { return gBackends.Get().Run(owner, model); }

IControlDialogBackend* SetControlDialogBackend(IControlDialogBackend* backend) { return gBackends.Install(backend); }

}  // namespace platform
