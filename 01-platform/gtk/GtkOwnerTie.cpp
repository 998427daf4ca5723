// Compiled on its own (outside the unity batches): the X headers define macros such as None and Bool.
#include "01-platform/gtk/GtkOwnerTie.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "01-platform/WindowSystem.h"

namespace platform::gtk {

OwnerTie::OwnerTie(GtkWindow* window, WindowHandle owner) {
  const std::uint64_t id = owner != nullptr ? GetWindowSystem().GetNativeWindowId(owner) : 0;
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  if (id == 0 || !GDK_IS_X11_DISPLAY(display)) {
    return;
  }
  owner_ = gdk_x11_window_foreign_new_for_display(display, static_cast<Window>(id));
  if (owner_ == nullptr) {
    return;
  }
  gtk_widget_realize(GTK_WIDGET(window));
  if (GdkWindow* own = gtk_widget_get_window(GTK_WIDGET(window))) {
    gdk_window_set_transient_for(own, owner_);
  }
}

OwnerTie::~OwnerTie() {
  if (owner_ != nullptr) {
    g_object_unref(owner_);
  }
}

}  // namespace platform::gtk
