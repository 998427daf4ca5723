#pragma once

#include "01-platform/UserDataDialog.h"

namespace platform {

// The GTK 3 view of dialog 248.
int RunGtkUserDataDialog(WindowHandle owner, IUserDataDialogModel& model);

}  // namespace platform
