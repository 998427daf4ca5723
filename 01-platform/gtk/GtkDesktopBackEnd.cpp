/*
 * Collects the GTK functions and services in one table and registers it as the desktop back end.
 * The services are reached through function pointers, so installing the table creates none of
 * them.
 */
#include "01-platform/gtk/GtkDesktopBackEnd.h"

#include "01-platform/DesktopBackEnd.h"
#include "01-platform/dbus/LogindSleepInhibitor.h"
#include "01-platform/gtk/GtkClipboard.h"
#include "01-platform/gtk/GtkControlDialog.h"
#include "01-platform/gtk/GtkFileDialog.h"
#include "01-platform/gtk/GtkMessageBox.h"
#include "01-platform/gtk/GtkPopupMenu.h"
#include "01-platform/gtk/GtkSession.h"
#include "01-platform/gtk/GtkTextViewer.h"
#include "01-platform/gtk/GtkUserDataDialog.h"

namespace platform {

namespace {

// Adapts the free function to the interface the table needs. It keeps no state, so one object can
// serve all calls.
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
  // Each pair of interface and service has its own static object, so repeated calls return the
  // same one.
  static Service service;
  return service;
}

}  // namespace

void InstallGtkDesktopBackEnd() {
  // Static, because its address is handed over and must stay valid after this function returns.
  // The entries are matched by position, so their order has to follow the members of
  // DesktopBackEnd.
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
