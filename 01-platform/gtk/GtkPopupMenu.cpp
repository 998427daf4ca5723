#include "01-platform/gtk/GtkPopupMenu.h"

#include <gtk/gtk.h>

#include "01-platform/CodePage.h"
#include "01-platform/WindowSystem.h"
#include "01-platform/gtk/GtkSession.h"

namespace platform {

namespace {

std::function<int()>& PopupShownHook() {
  static std::function<int()> hook;
  return hook;
}

struct TrackState {
  GMainLoop* loop = nullptr;
  GtkWidget* menu = nullptr;
  int chosen = 0;
  guint hookTimer = 0;
};

// Each command item keeps its id in its object data; one handler serves them all.
constexpr const char* kIdKey = "moonquill-command";

void OnItemActivated(GtkMenuItem* item, gpointer data) {
  const auto& chosen = *static_cast<const std::function<void(int)>*>(data);
  chosen(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), kIdKey)));
}

void OnMenuDeactivated(GtkMenuShell* /*menu*/, gpointer data) {
  auto& state = *static_cast<TrackState*>(data);
  if (state.loop != nullptr && g_main_loop_is_running(state.loop)) {
    g_main_loop_quit(state.loop);
  }
}

gboolean OnPopupHookTimer(gpointer data) {
  auto& state = *static_cast<TrackState*>(data);
  state.hookTimer = 0;
  if (PopupShownHook()) {
    state.chosen = PopupShownHook()();
    gtk_menu_shell_cancel(GTK_MENU_SHELL(state.menu));
  }
  return G_SOURCE_REMOVE;
}

}  // namespace

GtkWidget* BuildGtkMenu(const std::vector<MenuItem>& items, const std::function<void(int)>& chosen) {
  GtkWidget* menu = gtk_menu_new();
  for (const MenuItem& item : items) {
    GtkWidget* widget = nullptr;
    if (item.separator) {
      widget = gtk_separator_menu_item_new();
    } else {
      const std::string label = GtkMnemonicCaption(Cp932ToUtf8(item.caption));
      if (item.checked) {
        widget = gtk_check_menu_item_new_with_mnemonic(label.c_str());
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), TRUE);
      } else {
        widget = gtk_menu_item_new_with_mnemonic(label.c_str());
      }
      if (!item.items.empty()) {
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), BuildGtkMenu(item.items, chosen));
      } else {
        g_object_set_data(G_OBJECT(widget), kIdKey, GINT_TO_POINTER(item.id));
        g_signal_connect(widget, "activate", G_CALLBACK(OnItemActivated),
                         const_cast<std::function<void(int)>*>(&chosen));
      }
      gtk_widget_set_sensitive(widget, item.grayed ? FALSE : TRUE);
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
  }
  return menu;
}

namespace {

struct Anchor {
  int x = 0;
  int y = 0;
};

void PlaceAtAnchor(GtkMenu* /*menu*/, gint* x, gint* y, gboolean* pushIn, gpointer data) {
  const auto& anchor = *static_cast<const Anchor*>(data);
  *x = anchor.x;
  *y = anchor.y;
  *pushIn = TRUE;
}

// The item's sub-menu drops down with its first item selected, as the item's own letter typed in the menu does: the
// letter's key event goes to the menu, which the sub-menu takes as the event that opened it (GTK warns of a menu
// opened without one). An item without a letter, or a menu that did not take it, is opened as by its letter.
void OpenByItsLetter(GtkMenuShell* menu, GtkWidget* item) {
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
  const guint keyval = GTK_IS_LABEL(label) ? gtk_label_get_mnemonic_keyval(GTK_LABEL(label)) : GDK_KEY_VoidSymbol;
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(menu));
  GdkWindow* window = gtk_widget_get_window(toplevel);
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(toplevel));
  GdkDevice* keyboard = seat != nullptr ? gdk_seat_get_keyboard(seat) : nullptr;
  if (keyval != GDK_KEY_VoidSymbol && window != nullptr && keyboard != nullptr) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gtk_widget_get_display(toplevel)), keyval, &keys,
                                          &count) &&
        count > 0) {
      event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
      event->key.group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    gdk_event_set_device(event, keyboard);
    gdk_event_set_source_device(event, keyboard);
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  if (gtk_menu_shell_get_selected_item(menu) != item) {
    gtk_widget_mnemonic_activate(item, FALSE);
  }
}

}  // namespace

std::string GtkMnemonicCaption(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size() + 2);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '&') {
      if (i + 1 < utf8.size() && utf8[i + 1] == '&') {
        out += '&';
        ++i;
      } else {
        out += '_';
      }
    } else if (c == '_') {
      out += "__";
    } else {
      out += c;
    }
  }
  return out;
}

int GtkPopupMenu::Track(WindowHandle owner, const std::vector<MenuItem>& items, int opened) {
  if (!gtk::EnsureGtkStarted() || items.empty()) {
    return 0;
  }
  TrackState state;
  const std::function<void(int)> chosen = [&state](int id) { state.chosen = id; };
  state.menu = BuildGtkMenu(items, chosen);
  g_object_ref_sink(state.menu);
  g_signal_connect(state.menu, "deactivate", G_CALLBACK(OnMenuDeactivated), &state);
  gtk_widget_show_all(state.menu);

  Anchor anchor;
  if (owner != nullptr) {
    const ScreenPoint origin = GetWindowSystem().ClientToScreen(owner, ScreenPoint{0, 0});
    anchor = Anchor{origin.x, origin.y};
  }
  // The menu has no GTK parent to hang from (the game window belongs to another toolkit), so it is placed at a
  // screen position, which only the older popup call offers.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_menu_popup(GTK_MENU(state.menu), nullptr, nullptr, &PlaceAtAnchor, &anchor, 0, GDK_CURRENT_TIME);
  G_GNUC_END_IGNORE_DEPRECATIONS

  gtk::ModalLoopPump pump;
  // A menu that could not take the pointer and keyboard is not shown and would never close.
  if (gtk_widget_get_visible(state.menu)) {
    if (opened >= 0) {
      GList* children = gtk_container_get_children(GTK_CONTAINER(state.menu));
      if (GList* item = g_list_nth(children, static_cast<guint>(opened))) {
        OpenByItsLetter(GTK_MENU_SHELL(state.menu), GTK_WIDGET(item->data));
      }
      g_list_free(children);
    }
    if (PopupShownHook()) {
      state.hookTimer = g_timeout_add(300, &OnPopupHookTimer, &state);
    }
    state.loop = g_main_loop_new(nullptr, FALSE);
    // A logout closes the menu with no choice, so that the program can end.
    const gtk::TerminationWatch terminationWatch([&state] {
      state.chosen = 0;
      gtk_menu_shell_cancel(GTK_MENU_SHELL(state.menu));
    });
    g_main_loop_run(state.loop);
    g_main_loop_unref(state.loop);
    state.loop = nullptr;
  }
  if (state.hookTimer != 0) {
    g_source_remove(state.hookTimer);
  }
  gtk_widget_destroy(state.menu);
  g_object_unref(state.menu);
  gtk::DrainGtkEvents();
  pump.RethrowPending();
  return state.chosen;
}

void SetPopupMenuShownHook(std::function<int()> hook) { PopupShownHook() = std::move(hook); }

}  // namespace platform
