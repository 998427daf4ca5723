#include "platform/UserDataDialog.h"

#include "platform/DesktopService.h"
#include "platform/gtk/GtkUserDataDialog.h"
#include "platform/headless/HeadlessUserDataDialog.h"

namespace platform {

namespace {

class GtkBackend : public IUserDataDialogBackend {
 public:
  int Run(WindowHandle owner, IUserDataDialogModel& model) override { return RunGtkUserDataDialog(owner, model); }
};

// Without a desktop nobody can answer: the dialog takes its default, as a player pressing OK would.
DesktopService<IUserDataDialogBackend, HeadlessUserDataDialog, GtkBackend> gBackends;

}  // namespace

int RunUserDataDialog(WindowHandle owner, IUserDataDialogModel& model) { return gBackends.Get().Run(owner, model); }

IUserDataDialogBackend* SetUserDataDialogBackend(IUserDataDialogBackend* backend) { return gBackends.Install(backend); }

}  // namespace platform
