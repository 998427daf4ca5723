/*
 * Gathers the GTK functions and service accessors into one table and hands it to
 * InstallDesktopBackEnd. Filling the table only takes addresses: it neither starts GTK nor creates
 * a service. The sleep inhibitor is the one service here that comes from logind and not from GTK.
 */
#include "platform/gtk/GtkDesktopBackEnd.h"

#include "platform/DesktopBackEnd.h"
#include "platform/dbus/LogindSleepInhibitor.h"
#include "platform/gtk/GtkClipboard.h"
#include "platform/gtk/GtkControlDialog.h"
#include "platform/gtk/GtkFileDialog.h"
#include "platform/gtk/GtkMessageBox.h"
#include "platform/gtk/GtkPopupMenu.h"
#include "platform/gtk/GtkSession.h"
#include "platform/gtk/GtkTextViewer.h"
#include "platform/gtk/GtkUserDataDialog.h"

namespace platform {

namespace {

// Lets the free function RunGtkUserDataDialog serve as a backend object; it holds no state, so one
// instance can serve every dialog.
class GtkUserDataDialog : public IUserDataDialogBackend {
 public:
  int Run(WindowHandle owner, IUserDataDialogModel& model) override { return RunGtkUserDataDialog(owner, model); }
};

class GtkControlDialog : public IControlDialogBackend {
 public:
  int Run(WindowHandle owner, IControlDialogModel& model) override { return RunGtkControlDialog(owner, model); }
};

// Each service is made on its first use and kept for the process.
template <class Interface, class Service>
Interface& GtkDesktopService() {
  // Each pair of template arguments has a static of its own, so each accessor in the table returns
  // the same object every time.
  static Service service;
  return service;
}

}  // namespace

void InstallGtkDesktopBackEnd() {
  // The entries are matched to the fields of DesktopBackEnd by position, so both orders must
  // change together. The table is static because its address is handed on and has to outlive this
  // call.
  static constexpr DesktopBackEnd kGtk{
      &gtk::EnsureGtkStarted,
      &gtk::IsGtkStarted,
      &gtk::DrainGtkEvents,
      &gtk::CaptureGtkDesktop,
      &gtk::PutGtkClipboardDib,
      &GtkDesktopService<IMessageBoxSink, GtkMessageBoxSink>,
      &GtkDesktopService<IPopupMenuBackend, GtkPopupMenu>,
      &GtkDesktopService<IFileDialogSink, GtkFileDialogSink>,
      &GtkDesktopService<ITextViewerBackend, GtkTextViewer>,
      &GtkDesktopService<IUserDataDialogBackend, GtkUserDataDialog>,
      &GtkDesktopService<IControlDialogBackend, GtkControlDialog>,
      &GtkDesktopService<ISleepInhibitor, LogindSleepInhibitor>,
  };
  InstallDesktopBackEnd(&kGtk);
}

}  // namespace platform
