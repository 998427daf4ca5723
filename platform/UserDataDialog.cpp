#include "platform/UserDataDialog.h"

#include "platform/HeadlessRun.h"
#include "platform/gtk/GtkUserDataDialog.h"
#include "platform/headless/HeadlessUserDataDialog.h"

namespace platform {

namespace {

IUserDataDialogBackend* gBackend = nullptr;

class GtkBackend : public IUserDataDialogBackend {
 public:
  int Run(WindowHandle owner, IUserDataDialogModel& model) override { return RunGtkUserDataDialog(owner, model); }
};

IUserDataDialogBackend& PlatformBackend() {
  // Without a desktop nobody can answer: the dialog takes its default, as a player pressing OK would.
  static HeadlessUserDataDialog headless;
  static GtkBackend gtk;
  if (IsHeadlessRun()) {
    return headless;
  }
  return gtk;
}

}  // namespace

int RunUserDataDialog(WindowHandle owner, IUserDataDialogModel& model) {
  IUserDataDialogBackend& backend = gBackend != nullptr ? *gBackend : PlatformBackend();
  return backend.Run(owner, model);
}

IUserDataDialogBackend* SetUserDataDialogBackend(IUserDataDialogBackend* backend) {
  IUserDataDialogBackend* previous = gBackend;
  gBackend = backend;
  return previous;
}

}  // namespace platform
