#pragma once

#include "01-platform/ControlDialog.h"

namespace platform {

// The GTK 3 view of a control dialog: a notebook for the tab control, scales with marks for trackbars, combo boxes,
// entries with a pair of arrow buttons for the spin bars, check buttons, labels and frames.
int RunGtkControlDialog(WindowHandle owner, IControlDialogModel& model);

}  // namespace platform
