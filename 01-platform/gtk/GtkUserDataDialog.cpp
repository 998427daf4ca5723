/*
 * Shows a modal GTK dialog in which the player picks an entry from a list, sees its folder and
 * time, and can open that folder. The model supplies the CP932 texts and keeps the selection; the
 * widgets only mirror it after conversion to UTF-8. RunGtkUserDataDialog builds the widgets, fills
 * in the first entry, connects the signals and loops until OK or an accepted cancel. Its handlers
 * share one DialogState on that function's stack, so the dialog must be destroyed before the
 * function returns.
 */
#include "01-platform/gtk/GtkUserDataDialog.h"

#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/gtk/GtkSession.h"

namespace platform {

namespace {

// Borrowed pointers only: the caller owns the model, and the widgets belong to the dialog's
// container tree and go when it is destroyed.
struct DialogState {
  IUserDataDialogModel* model = nullptr;
  GtkWidget* list = nullptr;
  GtkWidget* folder = nullptr;
  GtkWidget* time = nullptr;
};

// Folders are shown as the player knows them on this system ("/home/..."), other texts as they are.
std::string DisplayFolder(const std::string& sjis) {
  // Only drive Z: is mapped to a host path. When ToHostPath finds none, or for another drive such
  // as "C:\", the text is merely converted.
  if (sjis.starts_with("Z:\\")) {
    if (const std::optional<std::string> host = ToHostPath(sjis)) {
      return *host;
    }
  }
  return Cp932ToUtf8(sjis);
}

// Reads the details back from the model, so SelectItem has to come first or the previous entry's
// folder and time are shown.
void ShowDetails(DialogState& state) {
  gtk_entry_set_text(GTK_ENTRY(state.folder), DisplayFolder(state.model->FolderText()).c_str());
  gtk_label_set_text(GTK_LABEL(state.time), Cp932ToUtf8(state.model->TimeText()).c_str());
}

void OnListChanged(GtkComboBox* list, gpointer data) {
  auto& state = *static_cast<DialogState*>(data);
  const int index = gtk_combo_box_get_active(list);
  // GTK reports -1 when no row is active; the model then keeps the selection it had.
  if (index >= 0) {
    state.model->SelectItem(index);
  }
  ShowDetails(state);
}

void OnOpenClicked(GtkButton* /*button*/, gpointer data) { static_cast<DialogState*>(data)->model->OpenFolder(); }

// Enter on the closed list takes the location shown, as in any dialog whose default button is OK; a GTK list would
// drop down instead. The dropped-down list has a window of its own and keeps its Enter.
gboolean OnDialogKey(GtkWidget* dialog, GdkEventKey* event, gpointer data) {
  const auto& state = *static_cast<const DialogState*>(data);
  const bool enter =
      event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter || event->keyval == GDK_KEY_ISO_Enter;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
  // The combo box holds inner widgets that can take the focus themselves, hence the ancestor test.
  // FALSE hands the key on to GTK's usual handling.
  if (!enter || focus == nullptr || (focus != state.list && !gtk_widget_is_ancestor(focus, state.list))) {
    return FALSE;
  }
  // The response ends gtk_dialog_run, and TRUE stops the key here so that the list does not also
  // drop down.
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  return TRUE;
}

GtkWidget* Label(const std::string& sjis) {
  GtkWidget* label = gtk_label_new(Cp932ToUtf8(sjis).c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  return label;
}

}  // namespace

int RunGtkUserDataDialog(WindowHandle /*owner*/, IUserDataDialogModel& model) {
  // GTK has to be running before the first widget is made. Failing here leaves the model
  // untouched.
  if (!gtk::EnsureGtkStarted()) {
    return kUserDataDialogFailed;
  }
  const IUserDataDialogModel::Texts texts = model.DialogTexts();
  DialogState state;
  state.model = &model;

  // The game window belongs to another toolkit, so the dialog cannot be its child; it stays above instead.
  GtkWidget* dialog = gtk_dialog_new();
  gtk_window_set_title(GTK_WINDOW(dialog), Cp932ToUtf8(texts.title).c_str());
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_dialog_add_button(GTK_DIALOG(dialog), Cp932ToUtf8(texts.ok).c_str(), GTK_RESPONSE_OK);
  gtk_dialog_add_button(GTK_DIALOG(dialog), Cp932ToUtf8(texts.cancel).c_str(), GTK_RESPONSE_CANCEL);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);

  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_container_set_border_width(GTK_CONTAINER(content), 12);
  gtk_box_set_spacing(GTK_BOX(content), 10);
  gtk_box_pack_start(GTK_BOX(content), Label(texts.message), FALSE, FALSE, 0);

  GtkWidget* frame = gtk_frame_new(Cp932ToUtf8(texts.group).c_str());
  GtkWidget* grid = gtk_grid_new();
  gtk_container_set_border_width(GTK_CONTAINER(grid), 8);
  gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 8);
  gtk_container_add(GTK_CONTAINER(frame), grid);
  gtk_box_pack_start(GTK_BOX(content), frame, TRUE, TRUE, 0);

  state.list = gtk_combo_box_text_new();
  for (const std::string& item : model.Items()) {
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(state.list), Cp932ToUtf8(item).c_str());
  }
  gtk_grid_attach(GTK_GRID(grid), state.list, 0, 0, 3, 1);

  state.folder = gtk_entry_new();
  gtk_editable_set_editable(GTK_EDITABLE(state.folder), FALSE);
  // Enter in the read-only folder field also presses OK, the default button.
  gtk_entry_set_activates_default(GTK_ENTRY(state.folder), TRUE);
  gtk_widget_set_hexpand(state.folder, TRUE);
  gtk_entry_set_width_chars(GTK_ENTRY(state.folder), 48);
  GtkWidget* open = gtk_button_new_with_label(Cp932ToUtf8(texts.open).c_str());
  gtk_grid_attach(GTK_GRID(grid), Label(texts.location), 0, 1, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), state.folder, 1, 1, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), open, 2, 1, 1, 1);

  state.time = Label(std::string());
  gtk_grid_attach(GTK_GRID(grid), Label(texts.date), 0, 2, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), state.time, 1, 2, 2, 1);

  // The first row is set before "changed" is connected, so OnListChanged does not run and
  // SelectItem is called by hand. Connecting earlier would select the entry twice. A negative
  // default leaves the list without an active row.
  const int first = model.DefaultItem();
  if (first >= 0) {
    gtk_combo_box_set_active(GTK_COMBO_BOX(state.list), first);
    model.SelectItem(first);
  }
  ShowDetails(state);
  g_signal_connect(state.list, "changed", G_CALLBACK(OnListChanged), &state);
  g_signal_connect(open, "clicked", G_CALLBACK(OnOpenClicked), &state);
  g_signal_connect(dialog, "key-press-event", G_CALLBACK(OnDialogKey), &state);

  gtk_widget_show_all(dialog);
  gtk::ModalLoopPump pump;
  int result = kUserDataDialogOk;
  {
    // Both guards are given the dialog, so this scope ends them before gtk_widget_destroy.
    const gtk::DialogTerminationWatch terminationWatch(GTK_DIALOG(dialog));
    const gtk::KeysStayWith keys(GTK_WINDOW(dialog));
    for (;;) {
      // gtk_dialog_run returns without destroying the dialog, so a declined cancel comes back to
      // the same window with its selection intact.
      const int response = gtk_dialog_run(GTK_DIALOG(dialog));
      if (response == GTK_RESPONSE_OK) {
        result = kUserDataDialogOk;
        break;
      }
      // Cancel, Escape and closing the window all ask first; a logout cancels without asking.
      if (IsTerminationRequested() || model.ConfirmCancel()) {
        result = kUserDataDialogCancel;
        break;
      }
    }
  }
  gtk_widget_destroy(dialog);
  gtk::DrainGtkEvents();
  // Comes after the destroy, so the dialog is gone even if this throws.
  pump.RethrowPending();
  return result;
}

}  // namespace platform
