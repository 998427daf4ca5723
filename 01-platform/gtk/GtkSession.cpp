#include "01-platform/gtk/GtkSession.h"

#include <gtk/gtk.h>

#include <utility>

#include "01-platform/DisplayConnection.h"

namespace platform::gtk {

namespace {

bool gStarted = false;

// A frame at 60 frames per second.
constexpr guint kModalPumpIntervalMs = 16;
// How often a dialog looks for a request to end the program.
constexpr guint kTerminationWatchMs = 50;

// GTK hides the focus look of a new window until a key is pressed in it, so a box or dialog opened before the player
// touched the keyboard shows no button that Enter would take. Every window shows its focus from the start (a window
// is mapped anew when shown again, which hides it once more).
gboolean ShowFocusOnMap(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
  if (count > 0) {
    GObject* object = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (GTK_IS_WINDOW(object) && gtk_window_get_window_type(GTK_WINDOW(object)) == GTK_WINDOW_TOPLEVEL) {
      gtk_window_set_focus_visible(GTK_WINDOW(object), TRUE);
    }
  }
  return TRUE;  // the hook stays for the next window
}

}  // namespace

bool EnsureGtkStarted() {
  static const bool started = [] {
    gtk_disable_setlocale();
    // The game window is an X11 window (SDL's choice, also under Wayland through XWayland); menus and dialogs
    // placed by screen position and kept above it need the same server.
    gdk_set_allowed_backends("x11,*");
    gStarted = gtk_init_check(nullptr, nullptr) != FALSE;
    if (gStarted) {
      // Runs after the window's own handling of the map, which hides the focus.
      g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, &ShowFocusOnMap, nullptr, nullptr);
      // GTK's own handler of a broken connection to the X server ends the process at once, without a word.
      EndProgramOnDisplayLoss();
    }
    return gStarted;
  }();
  return started;
}

bool IsGtkStarted() { return gStarted; }

void DrainGtkEvents() {
  while (gtk_events_pending()) {
    gtk_main_iteration();
  }
}

bool CaptureGtkDesktop(PresentedFrame& frame) {
  GdkWindow* root = gdk_get_default_root_window();
  if (root == nullptr) {
    return false;
  }
  const int width = gdk_window_get_width(root);
  const int height = gdk_window_get_height(root);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(root, 0, 0, width, height);
  if (pixbuf == nullptr) {
    return false;
  }
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* bytes = gdk_pixbuf_read_pixels(pixbuf);
  frame.width = gdk_pixbuf_get_width(pixbuf);
  frame.height = gdk_pixbuf_get_height(pixbuf);
  frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height, 0);
  for (int y = 0; y < frame.height; ++y) {
    const guchar* row = bytes + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < frame.width; ++x) {
      const guchar* p = row + static_cast<std::ptrdiff_t>(x) * channels;
      frame.pixels[static_cast<std::size_t>(y) * frame.width + x] =
          0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
  }
  g_object_unref(pixbuf);
  return true;
}

ModalLoopPump::ModalLoopPump() { source_ = g_timeout_add(kModalPumpIntervalMs, &ModalLoopPump::OnTick, this); }

ModalLoopPump::~ModalLoopPump() {
  if (source_ != 0) {
    g_source_remove(source_);
  }
}

int ModalLoopPump::OnTick(void* data) {
  auto& self = *static_cast<ModalLoopPump*>(data);
  try {
    PumpWindowsWhileModal();
    return G_SOURCE_CONTINUE;
  } catch (...) {
    self.pending_ = std::current_exception();
    self.source_ = 0;
    return G_SOURCE_REMOVE;
  }
}

void ModalLoopPump::RethrowPending() {
  if (pending_) {
    std::rethrow_exception(std::exchange(pending_, nullptr));
  }
}

KeysStayWith::KeysStayWith(GtkWindow* window) : keeper_([window] { gtk_window_present(window); }) {}

TerminationWatch::TerminationWatch(std::function<void()> end)
    : end_(std::move(end)), source_(g_timeout_add(kTerminationWatchMs, &TerminationWatch::OnTick, this)) {}

TerminationWatch::~TerminationWatch() {
  if (source_ != 0) {
    g_source_remove(source_);
  }
}

int TerminationWatch::OnTick(void* self) {
  auto& watch = *static_cast<TerminationWatch*>(self);
  if (!IsTerminationRequested()) {
    return G_SOURCE_CONTINUE;
  }
  watch.source_ = 0;
  watch.end_();
  return G_SOURCE_REMOVE;
}

DialogTerminationWatch::DialogTerminationWatch(GtkDialog* dialog)
    : TerminationWatch([dialog] { gtk_dialog_response(dialog, GTK_RESPONSE_DELETE_EVENT); }) {}

}  // namespace platform::gtk
