#pragma once

#include <gtk/gtk.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// A look at the process's GTK from another thread (a player's), taken on the thread that runs GTK's loop (a dialog's
// or a menu's) once that has handled every event the X server had sent it: input the player sent and synced before
// the call has then been handled, and what it did shows. Nothing when no loop ran the look in time (no dialog runs,
// or it is stuck); a loop that comes later skips it.
template <class Result>
std::optional<Result> LookAfterGtkInput(std::function<Result()> look, std::chrono::milliseconds timeout) {
  struct Request {
    std::function<Result()> look;
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Result> result;
    bool abandoned = false;
  };
  auto request = std::make_shared<Request>();
  request->look = std::move(look);
  // An idle source, never g_main_context_invoke: with no loop running, that would run GTK on the caller's thread.
  // The priority of GDK's events, so that the frames' pump (a timer of that priority) cannot hold it off.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        Request& request = **static_cast<std::shared_ptr<Request>*>(data);
        // The round trip to the X server brings every event it sent before into GDK's queue; those alone are
        // handled here (the loop's other sources, the frames' pump among them, may be ready at every turn).
        GdkDisplay* display = gdk_display_get_default();
        gdk_display_sync(display);
        while (GdkEvent* event = gdk_display_get_event(display)) {
          gtk_main_do_event(event);
          gdk_event_free(event);
        }
        // The look may read what the caller holds: it runs only while the caller still waits.
        const std::lock_guard lock(request.mutex);
        if (!request.abandoned) {
          request.result = request.look();
          request.done.notify_all();
        }
        return G_SOURCE_REMOVE;
      },
      new std::shared_ptr<Request>(request),
      [](gpointer data) { delete static_cast<std::shared_ptr<Request>*>(data); });
  std::unique_lock lock(request->mutex);
  if (!request->done.wait_for(lock, timeout, [&] { return request->result.has_value(); })) {
    request->abandoned = true;
  }
  return request->result;
}

// How long after a change GTK's entry completion looks for matches (its own timer, started anew at each change).
constexpr std::chrono::milliseconds kGtkEntryCompletionDelay{300};

// Starts a timer of that delay on GTK's thread once it has handled the input sent so far (as LookAfterGtkInput) and
// waits until it ran: a timer GTK started before with no longer delay, at the same priority, has run by then. False
// when that did not come within the timeout.
inline bool GtkTimerRan(std::chrono::milliseconds delay, std::chrono::milliseconds timeout) {
  struct Fired {
    std::mutex mutex;
    std::condition_variable done;
    bool fired = false;
  };
  auto fired = std::make_shared<Fired>();
  const bool started = LookAfterGtkInput<bool>(
                           [&] {
                             g_timeout_add_full(
                                 G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()),
                                 [](gpointer data) -> gboolean {
                                   Fired& fired = **static_cast<std::shared_ptr<Fired>*>(data);
                                   const std::lock_guard lock(fired.mutex);
                                   fired.fired = true;
                                   fired.done.notify_all();
                                   return G_SOURCE_REMOVE;
                                 },
                                 new std::shared_ptr<Fired>(fired),
                                 [](gpointer data) { delete static_cast<std::shared_ptr<Fired>*>(data); });
                             return true;
                           },
                           timeout)
                           .value_or(false);
  std::unique_lock lock(fired->mutex);
  return started && fired->done.wait_for(lock, timeout, [&] { return fired->fired; });
}

// What a window of that title (UTF-8) shows to the keyboard; read on GTK's thread.
struct GtkWindowLook {
  // A visible window of that title.
  bool shown = false;
  // It holds the keyboard focus (its focus-in was taken).
  bool active = false;
  // The widget that takes its keys (null when none), its type ("GtkButton", ...) and its label or, for an entry,
  // its text.
  const void* focus = nullptr;
  std::string focusType;
  std::string focusText;
  // That widget shows the focus look.
  bool focusShown = false;
  // When that widget is (a part of) a text combo box, the text of its item shown.
  std::string comboText;
  // For a file chooser, the folder it shows and the file it would take now (the name typed, in the folder the name
  // field has as its own once the chooser has set it up); empty while it has none.
  std::string folder;
  std::string file;
};

inline GtkWindowLook LookAtGtkWindow(const std::string& title) {
  GtkWindowLook look;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr && !look.shown; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    const char* shownTitle = gtk_window_get_title(window);
    if (!gtk_widget_get_visible(GTK_WIDGET(window)) || shownTitle == nullptr || title != shownTitle) {
      continue;
    }
    look.shown = true;
    look.active = gtk_window_is_active(window) != FALSE;
    if (GtkWidget* focus = gtk_window_get_focus(window)) {
      look.focus = focus;
      look.focusType = G_OBJECT_TYPE_NAME(focus);
      look.focusShown = gtk_widget_has_visible_focus(focus) != FALSE;
      if (GTK_IS_ENTRY(focus)) {
        look.focusText = gtk_entry_get_text(GTK_ENTRY(focus));
      } else if (GTK_IS_BUTTON(focus) && gtk_button_get_label(GTK_BUTTON(focus)) != nullptr) {
        look.focusText = gtk_button_get_label(GTK_BUTTON(focus));
      }
      GtkWidget* combo = GTK_IS_COMBO_BOX_TEXT(focus) ? focus : gtk_widget_get_ancestor(focus, GTK_TYPE_COMBO_BOX_TEXT);
      if (combo != nullptr) {
        if (gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(combo))) {
          look.comboText = text;
          g_free(text);
        }
      }
    }
    if (GTK_IS_FILE_CHOOSER(window)) {
      if (gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(window))) {
        look.folder = folder;
        g_free(folder);
      }
      if (gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(window))) {
        look.file = file;
        g_free(file);
      }
    }
  }
  g_list_free(windows);
  return look;
}
