#include "platform/UserDataDialog.h"

#include "platform/DesktopService.h"
#include "platform/headless/HeadlessUserDataDialog.h"

namespace platform {

namespace {

// Without a desktop nobody can answer: the dialog takes its default, as a player pressing OK would.
DesktopService<IUserDataDialogBackend, HeadlessUserDataDialog, &DesktopBackEnd::userDataDialogs> gUserDataDialogBackends;

}  // namespace

int RunUserDataDialog(WindowHandle owner, IUserDataDialogModel& model) { return gUserDataDialogBackends.Get().Run(owner, model); }

IUserDataDialogBackend* SetUserDataDialogBackend(IUserDataDialogBackend* backend) { return gUserDataDialogBackends.Install(backend); }

}  // namespace platform
