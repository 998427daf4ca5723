/*
 * Starts GTK at most once per process and works off its waiting events.
 */
#include "platform/gtk/GtkSession.h"

#include <gtk/gtk.h>

namespace platform::gtk {

bool EnsureGtkStarted() {
  static const bool started = [] {
    // Has to come before gtk_init_check, which would otherwise set the locale.
    gtk_disable_setlocale();
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  // A failed start is remembered too: later calls return false without trying again.
  return started;
}

void DrainGtkEvents() {
  while (gtk_events_pending()) {
    gtk_main_iteration();
  }
}

}  // namespace platform::gtk
