#include "01-platform/UserDataDialog.h"

#include "01-platform/DesktopService.h"
#include "01-platform/headless/HeadlessUserDataDialog.h"

namespace platform {

namespace {

// Without a desktop nobody can answer: the dialog takes its default, as a player pressing OK would.
DesktopService<IUserDataDialogBackend, HeadlessUserDataDialog, &DesktopBackEnd::userDataDialogs>
    gUserDataDialogBackends;

}  // namespace

int RunUserDataDialog(WindowHandle owner, IUserDataDialogModel& model) {
  return gUserDataDialogBackends.Get().Run(owner, model);
}

IUserDataDialogBackend* SetUserDataDialogBackend(IUserDataDialogBackend* backend) {
  return gUserDataDialogBackends.Install(backend);
}

}  // namespace platform
