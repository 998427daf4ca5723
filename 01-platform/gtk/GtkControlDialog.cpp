/*
 * Shows a control dialog described by a model and runs it until the model gives a result. The
 * templates are built into GTK widgets, and a map for each page ties control ids to them. A signal
 * writes the new value into the model's state, tells the model, and then Refresh copies whatever
 * the model changed back into the widgets. System commands from the window menu take a detour
 * through an idle callback, and an exception from one is stored until the dialog is gone. All
 * callbacks point into a ViewState on the stack of RunGtkControlDialog, so its sources and widgets
 * must go before it returns.
 */
#include "01-platform/gtk/GtkControlDialog.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "01-platform/CodePage.h"
#include "01-platform/gtk/GtkIcon.h"
#include "01-platform/gtk/GtkPopupMenu.h"
#include "01-platform/gtk/GtkSession.h"

namespace platform {

namespace {

// How long the dialog shows before a screenshot test's hook runs.
constexpr guint kShownHookDelayMs = 500;

// The function-local static is built on first use, so the hook can be set during start-up whatever
// the order of other static objects.
std::function<int()>& ControlDialogShownHook() {
  static std::function<int()> hook;
  return hook;
}

// Lives on the stack of RunGtkControlDialog. A source other than 0 means the timer is still
// pending and has to be removed before that function returns.
struct HookTimer {
  GtkWidget* dialog = nullptr;
  guint source = 0;
};

gboolean OnHookTimer(gpointer data) {
  auto& timer = *static_cast<HookTimer*>(data);
  // Returning G_SOURCE_REMOVE ends this source, so its id is forgotten here and the clean-up does
  // not remove it a second time.
  timer.source = 0;
  if (ControlDialogShownHook()) {
    // An answer of 0 leaves the dialog open; another one ends gtk_dialog_run as if it were that
    // button's response.
    if (const int answer = ControlDialogShownHook()(); answer != 0) {
      gtk_dialog_response(GTK_DIALOG(timer.dialog), answer);
    }
  }
  return G_SOURCE_REMOVE;
}

struct ViewState;

// A widget that shows one control of a page, with the state it shows now.
struct ControlView {
  GtkWidget* widget = nullptr;
  GtkWidget* up = nullptr;  // spin bars: the two arrows
  GtkWidget* down = nullptr;
  // Empty until the first ApplyState, which then writes the whole state instead of the
  // differences.
  std::optional<ControlState> shown;
};

// What a signal handler needs to find its control.
struct Binding {
  ViewState* view = nullptr;
  int page = 0;
  int id = 0;
  // The scroll code an arrow button sends; other controls leave it at 0.
  int code = 0;
};

struct ViewState {
  IControlDialogModel* model = nullptr;
  std::vector<std::map<int, ControlView>> pages;
  std::deque<Binding> bindings;  // stable addresses for the signal data
  // Set while the view writes the stores' states into the widgets: the changes it makes are not the player's.
  bool refreshing = false;
  // The window menu: its button, the system command chosen and waiting to run, and what that command threw.
  GtkWidget* dialog = nullptr;
  // Stays null when the model has no window menu entries, and F10 then does nothing.
  GtkWidget* menuButton = nullptr;
  std::optional<int> systemCommand;
  guint systemCommandSource = 0;
  std::exception_ptr failure;
};

std::string Utf8(const std::string& sjis) { return Cp932ToUtf8(sjis); }

// The returned pointer is handed to GTK as signal data. Adding to the end of a deque leaves its
// existing elements where they are; a vector could move them and leave earlier handlers with
// dangling pointers.
Binding* Bind(ViewState& view, int page, int id, int code = 0) {
  view.bindings.push_back({&view, page, id, code});
  return &view.bindings.back();
}

// Asks the model afresh on each signal and gives null when the page has no control with this id,
// in which case the handlers do nothing.
ControlState* StateOf(const Binding& binding) {
  return binding.view->model->PageControls(binding.page).Find(binding.id);
}

// Meant for ids that BuildControl has stored: the map's operator[] would add an entry without a
// widget for another one.
ControlView& ViewOf(const Binding& binding) { return binding.view->pages[binding.page][binding.id]; }

// Writes to the widget what differs between the new state and the one shown last, so an unchanged
// list or label is not rebuilt on each refresh. The text of an entry and the position of a scale
// are compared with the widget itself instead.
void ApplyState(ControlView& control, const ControlState& state) {
  const ControlState previous = control.shown.value_or(ControlState{});
  const bool first = !control.shown;
  GtkWidget* widget = control.widget;
  if (first || state.enabled != previous.enabled) {
    gtk_widget_set_sensitive(widget, state.enabled);
    if (control.up != nullptr) {
      gtk_widget_set_sensitive(control.up, state.enabled);
      gtk_widget_set_sensitive(control.down, state.enabled);
    }
  }
  switch (state.kind) {
    case ControlKind::Label:
      if (first || state.text != previous.text) {
        gtk_label_set_text(GTK_LABEL(widget), Utf8(state.text).c_str());
      }
      break;
    case ControlKind::Group:
      if (first || state.text != previous.text) {
        gtk_frame_set_label(GTK_FRAME(widget), Utf8(state.text).c_str());
      }
      break;
    case ControlKind::Check:
      if (first || state.text != previous.text) {
        gtk_button_set_label(GTK_BUTTON(widget), Utf8(state.text).c_str());
      }
      if (first || state.checked != previous.checked) {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), state.checked);
      }
      break;
    case ControlKind::Combo:
      if (first || state.items != previous.items) {
        gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(widget));
        for (const ComboItem& item : state.items) {
          gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(widget), Utf8(item.text).c_str());
        }
      }
      // Emptying the list above also clears the active entry, so the selection is set again after
      // a change of items even if its number is the same.
      if (first || state.items != previous.items || state.selection != previous.selection) {
        gtk_combo_box_set_active(GTK_COMBO_BOX(widget), state.selection);
      }
      break;
    case ControlKind::Edit: {
      // The limit goes in before the text, because an entry cuts text that is longer than its
      // current limit.
      if (first || state.textLimit != previous.textLimit) {
        gtk_entry_set_max_length(GTK_ENTRY(widget), state.textLimit);
      }
      const std::string text = Utf8(state.text);
      // Setting the same text would move the caret; GTK skips it, and so does this.
      if (text != gtk_entry_get_text(GTK_ENTRY(widget))) {
        gtk_entry_set_text(GTK_ENTRY(widget), text.c_str());
      }
      break;
    }
    case ControlKind::Trackbar: {
      GtkRange* range = GTK_RANGE(widget);
      if (first || state.minimum != previous.minimum || state.maximum != previous.maximum) {
        // Keeps the range at least one step wide: a minimum and maximum of 5 become 5 to 6.
        gtk_range_set_range(range, state.minimum, std::max(state.maximum, state.minimum + 1));
      }
      if (first || state.lineSize != previous.lineSize || state.pageSize != previous.pageSize) {
        gtk_range_set_increments(range, state.lineSize, state.pageSize);
      }
      if (first || state.ticks != previous.ticks) {
        gtk_scale_clear_marks(GTK_SCALE(widget));
        for (int tick : state.ticks) {
          gtk_scale_add_mark(GTK_SCALE(widget), tick, GTK_POS_BOTTOM, nullptr);
        }
      }
      // The scale holds a double, so it is rounded before the comparison. This comes after the
      // range is set, since GTK clamps the value to the range in force.
      if (std::lround(gtk_range_get_value(range)) != state.position) {
        gtk_range_set_value(range, state.position);
      }
      break;
    }
    default:
      break;
  }
  control.shown = state;
}

// GTK's setters emit the same signals as a user's action, and they do so before they return. The
// flag therefore has to cover the whole loop; without it a handler would report the view's own
// changes to the model and start another refresh inside this one.
void Refresh(ViewState& view) {
  view.refreshing = true;
  for (std::size_t page = 0; page < view.pages.size(); ++page) {
    DialogControls& controls = view.model->PageControls(static_cast<int>(page));
    for (auto& [id, control] : view.pages[page]) {
      if (const ControlState* state = controls.Find(id)) {
        ApplyState(control, *state);
      }
    }
  }
  view.refreshing = false;
}

// Hands a control message to the model, then shows what the model made of it.
void Send(const Binding& binding, ControlMessage message, int code) {
  ViewState& view = *binding.view;
  view.model->ControlUsed(binding.page, ControlEvent{message, binding.id, code});
  // The model may have changed other controls in response, so the refresh covers all pages and not
  // just the sender.
  Refresh(view);
}

// The value handlers share this order: ignore the view's own changes, store the value in the
// model's state, record it as shown, and only then tell the model, which can read the new value
// while it handles the message.
void OnToggled(GtkToggleButton* button, gpointer data) {
  const Binding& binding = *static_cast<Binding*>(data);
  ControlState* state = StateOf(binding);
  if (binding.view->refreshing || state == nullptr) {
    return;
  }
  state->checked = gtk_toggle_button_get_active(button) != FALSE;
  // Recording the value first makes Refresh see what the model does with it. If the user ticks the
  // box and the model clears it again, the state differs from the one shown and the widget is
  // reset.
  ViewOf(binding).shown = *state;
  Send(binding, ControlMessage::Command, BN_CLICKED);
}

void OnComboChanged(GtkComboBox* combo, gpointer data) {
  const Binding& binding = *static_cast<Binding*>(data);
  ControlState* state = StateOf(binding);
  if (binding.view->refreshing || state == nullptr) {
    return;
  }
  // GTK gives -1 when no entry is active, and that value is stored as it is.
  state->selection = gtk_combo_box_get_active(combo);
  ViewOf(binding).shown = *state;
  Send(binding, ControlMessage::Command, CBN_SELCHANGE);
}

void OnEntryChanged(GtkEditable* editable, gpointer data) {
  const Binding& binding = *static_cast<Binding*>(data);
  ControlState* state = StateOf(binding);
  if (binding.view->refreshing || state == nullptr) {
    return;
  }
  // The model keeps the text in code page 932. Refresh converts it back and compares it with the
  // entry, so text that does not survive the round trip is replaced by what the model holds.
  state->text = Utf8ToCp932(gtk_entry_get_text(GTK_ENTRY(editable)));
  ViewOf(binding).shown = *state;
  Send(binding, ControlMessage::Command, EN_CHANGE);
}

void OnScaleChanged(GtkRange* range, gpointer data) {
  const Binding& binding = *static_cast<Binding*>(data);
  ControlState* state = StateOf(binding);
  if (binding.view->refreshing || state == nullptr) {
    return;
  }
  const int position = static_cast<int>(std::lround(gtk_range_get_value(range)));
  // Several movements can round to the same whole position: going from 41.6 to 42.3 stays at 42
  // and sends nothing.
  if (position == state->position) {
    return;
  }
  state->position = position;
  ViewOf(binding).shown = *state;
  Send(binding, ControlMessage::HScroll, TB_THUMBTRACK);
}

// The arrows hold no value of their own. The binding's code carries the direction, and the model
// decides what changes.
void OnArrowClicked(GtkButton* /*button*/, gpointer data) {
  const Binding& binding = *static_cast<Binding*>(data);
  if (binding.view->refreshing || StateOf(binding) == nullptr) {
    return;
  }
  Send(binding, ControlMessage::VScroll, binding.code);
}

void OnPageSwitched(GtkNotebook* /*notebook*/, GtkWidget* /*page*/, guint index, gpointer data) {
  ViewState& view = *static_cast<ViewState*>(data);
  if (!view.refreshing) {
    view.model->SelectPage(static_cast<int>(index));
  }
}

// The chosen system command runs once the menu has closed, from the dialog's own loop. What it throws cannot cross
// GTK: the dialog ends and the exception goes on from there.
gboolean OnSystemCommandIdle(gpointer data) {
  ViewState& view = *static_cast<ViewState*>(data);
  view.systemCommandSource = 0;
  // The command is taken out of its slot before it runs, and the source id is already cleared. A
  // command chosen while this one runs can so be stored and scheduled anew.
  if (const std::optional<int> command = std::exchange(view.systemCommand, std::nullopt)) {
    try {
      view.model->SystemCommand(*command);
      Refresh(view);
    } catch (...) {
      view.failure = std::current_exception();
      // This only ends gtk_dialog_run. RunGtkControlDialog finds the stored exception and throws
      // it again after the clean-up.
      gtk_dialog_response(GTK_DIALOG(view.dialog), GTK_RESPONSE_NONE);
    }
  }
  return G_SOURCE_REMOVE;
}

// F10 opens the window menu, as it opens a Windows window's menu.
gboolean OnDialogKeyPress(GtkWidget* /*widget*/, GdkEventKey* event, gpointer data) {
  ViewState& view = *static_cast<ViewState*>(data);
  // The mask drops lock keys such as Caps Lock, so F10 still works while they are on, but
  // Shift+F10 or Ctrl+F10 is left to GTK.
  const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  if (event->keyval == GDK_KEY_F10 && modifiers == 0 && view.menuButton != nullptr) {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(view.menuButton), TRUE);
    return TRUE;
  }
  return FALSE;
}

// A header bar with the title and a menu button holding the model's window-menu entries. Its separators divided
// them from the system's own entries, which a GTK window does not have: the leading ones are left out.
void AddWindowMenu(ViewState& view, const std::string& title, std::vector<MenuItem> items,
                   const std::function<void(int)>& chosen) {
  while (!items.empty() && items.front().separator) {
    items.erase(items.begin());
  }
  // With no entries, or nothing but separators, the window keeps its ordinary title bar and no key
  // handler is connected.
  if (items.empty()) {
    return;
  }
  GtkWidget* bar = gtk_header_bar_new();
  gtk_header_bar_set_title(GTK_HEADER_BAR(bar), title.c_str());
  gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(bar), TRUE);
  view.menuButton = gtk_menu_button_new();
  gtk_button_set_image(GTK_BUTTON(view.menuButton),
                       gtk_image_new_from_icon_name("open-menu-symbolic", GTK_ICON_SIZE_BUTTON));
  GtkWidget* menu = BuildGtkMenu(items, chosen);
  // The menu is a popup and not part of the dialog's widget tree, so gtk_widget_show_all on the
  // dialog would not reach its entries.
  gtk_widget_show_all(menu);
  gtk_menu_button_set_popup(GTK_MENU_BUTTON(view.menuButton), menu);
  gtk_header_bar_pack_start(GTK_HEADER_BAR(bar), view.menuButton);
  gtk_window_set_titlebar(GTK_WINDOW(view.dialog), bar);
  g_signal_connect(view.dialog, "key-press-event", G_CALLBACK(OnDialogKeyPress), &view);
}

// Declared ahead because BuildControl and BuildGrid call each other for nested grids and groups.
GtkWidget* BuildGrid(ViewState& view, int page, const std::vector<DialogItem>& items);

// Makes the widget for one template item and connects its signals. A kind not handled here gives
// null, and BuildGrid then leaves its cell empty. The texts and ranges set here are starting
// values; the first Refresh replaces them wherever the model has a state for the control.
GtkWidget* BuildControl(ViewState& view, int page, const DialogItem& item) {
  ControlView control;
  GtkWidget* widget = nullptr;
  switch (item.kind) {
    case ControlKind::Grid:
      // A plain grid only arranges its children, so it returns at once without an entry in the
      // page's map.
      return BuildGrid(view, page, item.children);
    case ControlKind::Group:
      widget = gtk_frame_new(Utf8(item.text).c_str());
      gtk_container_add(GTK_CONTAINER(widget), BuildGrid(view, page, item.children));
      break;
    case ControlKind::Label:
      widget = gtk_label_new(Utf8(item.text).c_str());
      gtk_label_set_xalign(GTK_LABEL(widget), 0.0f);
      break;
    case ControlKind::Check:
      widget = gtk_check_button_new_with_label(Utf8(item.text).c_str());
      g_signal_connect(widget, "toggled", G_CALLBACK(OnToggled), Bind(view, page, item.id));
      break;
    case ControlKind::Combo:
      widget = gtk_combo_box_text_new();
      g_signal_connect(widget, "changed", G_CALLBACK(OnComboChanged), Bind(view, page, item.id));
      break;
    case ControlKind::Edit:
      widget = gtk_entry_new();
      gtk_entry_set_width_chars(GTK_ENTRY(widget), 6);
      gtk_widget_set_valign(widget, GTK_ALIGN_CENTER);
      g_signal_connect(widget, "changed", G_CALLBACK(OnEntryChanged), Bind(view, page, item.id));
      break;
    case ControlKind::Trackbar:
      widget = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 100, 1);
      gtk_scale_set_draw_value(GTK_SCALE(widget), FALSE);
      // Makes the scale move in whole numbers, as the model's positions are integers.
      gtk_range_set_round_digits(GTK_RANGE(widget), 0);
      gtk_widget_set_hexpand(widget, TRUE);
      gtk_widget_set_size_request(widget, 160, -1);
      g_signal_connect(widget, "value-changed", G_CALLBACK(OnScaleChanged), Bind(view, page, item.id));
      break;
    case ControlKind::SpinBar:
      // The upper arrow sends SB_LINEUP and the lower one SB_LINEDOWN, as a vertical scroll bar's arrows do.
      widget = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
      gtk_widget_set_valign(widget, GTK_ALIGN_CENTER);
      control.up = gtk_button_new_with_label("\u25B2");
      control.down = gtk_button_new_with_label("\u25BC");
      gtk_box_pack_start(GTK_BOX(widget), control.up, FALSE, FALSE, 0);
      gtk_box_pack_start(GTK_BOX(widget), control.down, FALSE, FALSE, 0);
      g_signal_connect(control.up, "clicked", G_CALLBACK(OnArrowClicked), Bind(view, page, item.id, SB_LINEUP));
      g_signal_connect(control.down, "clicked", G_CALLBACK(OnArrowClicked), Bind(view, page, item.id, SB_LINEDOWN));
      break;
    default:
      return nullptr;
  }
  // An item with a negative id is placed in the grid but not recorded, so Refresh never touches
  // it. Of two items with the same id on a page, the later one is the one that gets refreshed.
  if (item.id >= 0) {
    control.widget = widget;
    view.pages[page][item.id] = control;
  }
  return widget;
}

GtkWidget* BuildGrid(ViewState& view, int page, const std::vector<DialogItem>& items) {
  GtkWidget* grid = gtk_grid_new();
  gtk_container_set_border_width(GTK_CONTAINER(grid), 6);
  gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 8);
  for (const DialogItem& item : items) {
    if (GtkWidget* widget = BuildControl(view, page, item)) {
      // A column span of 0 or less counts as 1, since a grid cell needs a positive width.
      gtk_grid_attach(GTK_GRID(grid), widget, item.column, item.row, std::max(item.columnSpan, 1), 1);
    }
  }
  return grid;
}

}  // namespace

// Opens the model, builds and fills the widgets, loops over gtk_dialog_run until there is a
// result, and then takes everything down again. Exceptions caught on the way are thrown only after
// the model is closed and the dialog destroyed.
int RunGtkControlDialog(WindowHandle owner, IControlDialogModel& model) {
  if (!gtk::EnsureGtkStarted()) {
    return kControlDialogFailed;
  }
  const DialogTemplate& resource = model.Template();
  ViewState view;
  view.model = &model;
  const int firstPage = model.Open();
  // Must precede the building of the pages, which index this vector by page number. A negative
  // page count is treated as none.
  view.pages.resize(static_cast<std::size_t>(std::max(model.PageCount(), 0)));

  GtkWidget* dialog = gtk_dialog_new();
  view.dialog = dialog;
  const std::string title = Utf8(model.WindowTitle());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  if (owner != nullptr) {
    // The owner belongs to another toolkit, so the dialog cannot be its child; it stays above instead.
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  } else {
    // Without an owner the dialog is the program's main window.
    gtk_window_set_type_hint(GTK_WINDOW(dialog), GDK_WINDOW_TYPE_HINT_NORMAL);
  }
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
  gtk::SetWindowIconResources(GTK_WINDOW(dialog), model.WindowIcon(true), model.WindowIcon(false));
  // Choosing an entry only stores the command. A second choice before the idle callback has run
  // replaces the first and uses the source already waiting.
  const std::function<void(int)> chooseSystemCommand = [&view](int command) {
    view.systemCommand = command;
    if (view.systemCommandSource == 0) {
      view.systemCommandSource = g_idle_add(&OnSystemCommandIdle, &view);
    }
  };
  AddWindowMenu(view, title, model.WindowMenu(), chooseSystemCommand);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_container_set_border_width(GTK_CONTAINER(content), 8);

  GtkWidget* notebook = nullptr;
  for (const DialogItem& item : resource.items) {
    // Only the first tab item makes a notebook, which receives all pages of the model.
    if (item.kind == ControlKind::Tab && notebook == nullptr) {
      notebook = gtk_notebook_new();
      for (int page = 0; page < model.PageCount(); ++page) {
        GtkWidget* body = BuildGrid(view, page, model.PageTemplate(page).items);
        gtk_notebook_append_page(GTK_NOTEBOOK(notebook), body, gtk_label_new(Utf8(model.PageTitle(page)).c_str()));
      }
      gtk_box_pack_start(GTK_BOX(content), notebook, TRUE, TRUE, 0);
    } else if (item.kind == ControlKind::PushButton) {
      // The item's id becomes the button's response number, which is how a click reaches
      // model.Command below.
      gtk_dialog_add_button(GTK_DIALOG(dialog), Utf8(item.text).c_str(), item.id);
    }
  }
  Refresh(view);
  gtk_widget_show_all(dialog);
  if (notebook != nullptr) {
    // A notebook selects only pages already shown.
    gtk_notebook_set_current_page(GTK_NOTEBOOK(notebook), firstPage);
    // Connected after the first page is selected, so the model is not told of the page it asked
    // for itself.
    g_signal_connect(notebook, "switch-page", G_CALLBACK(OnPageSwitched), &view);
  }
  if (GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 1)) {
    gtk_widget_grab_focus(ok);
  }

  gtk::ModalLoopPump pump;
  HookTimer hookTimer{dialog, 0};
  if (ControlDialogShownHook()) {
    hookTimer.source = g_timeout_add(kShownHookDelayMs, &OnHookTimer, &hookTimer);
  }
  std::optional<int> result;
  {
    // The inner block makes both guards end before the dialog they were given is destroyed.
    const gtk::DialogTerminationWatch terminationWatch(GTK_DIALOG(dialog));
    const gtk::KeysStayWith keys(GTK_WINDOW(dialog));
    while (!result) {
      const int response = gtk_dialog_run(GTK_DIALOG(dialog));
      // Checked before the model is asked again. The 2 only ends the loop, as the stored exception
      // is thrown instead of returning it.
      if (view.failure) {
        result = 2;
        break;
      }
      // Closing the window or pressing Escape counts as the cancel button.
      result = model.Command(response > 0 ? response : 2);
      // Closing the window ends the dialog even if the model gives no result for it.
      if (!result && response <= 0) {
        result = 2;
      }
      Refresh(view);
    }
  }
  // Both sources hold pointers to locals of this function, so those still pending have to go
  // before it returns.
  if (hookTimer.source != 0) {
    g_source_remove(hookTimer.source);
  }
  if (view.systemCommandSource != 0) {
    g_source_remove(view.systemCommandSource);
  }
  model.Close();
  gtk_widget_destroy(dialog);
  gtk::DrainGtkEvents();
  pump.RethrowPending();
  if (view.failure) {
    std::rethrow_exception(view.failure);
  }
  return *result;
}

// An empty function turns the hook off, since it is tested before the timer is started and again
// when it fires.
void SetControlDialogShownHook(std::function<int()> hook) { ControlDialogShownHook() = std::move(hook); }

}  // namespace platform
