/*
 * Shows a CP932 text in a modal GTK dialog and returns once the user closes it. The text is cut,
 * converted to UTF-8 and given plain line ends before it goes into a read-only view. After the
 * nested loop the dialog is destroyed, the remaining events are drained, and only then is a
 * pending error passed on.
 */
#include "platform/gtk/GtkTextViewer.h"

#include <gtk/gtk.h>

#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/gtk/GtkSession.h"

namespace platform {

namespace {

// The shown text: up to the first NUL, CR LF as one line end.
std::string DisplayText(std::string_view sjis) {
  // Without a NUL, find gives npos and substr keeps the whole text.
  sjis = sjis.substr(0, sjis.find('\0'));
  const std::string utf8 = Cp932ToUtf8(sjis);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Drops only a CR directly before an LF: "a\r\nb" becomes "a\nb", while a lone CR stays.
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
      continue;
    }
    out += utf8[i];
  }
  return out;
}

}  // namespace

int GtkTextViewer::Show(const TextViewerRequest& request) {
  if (!gtk::EnsureGtkStarted()) {
    // Tells the caller that nothing was shown, as opposed to IDOK after a closed viewer.
    return -1;
  }
  GtkWidget* widget = gtk_dialog_new();
  GtkDialog* dialog = GTK_DIALOG(widget);
  gtk_window_set_title(GTK_WINDOW(widget), Cp932ToUtf8(request.title).c_str());
  gtk_window_set_modal(GTK_WINDOW(widget), TRUE);
  gtk_window_set_keep_above(GTK_WINDOW(widget), TRUE);
  gtk_window_set_position(GTK_WINDOW(widget), GTK_WIN_POS_CENTER);
  gtk_window_set_default_size(GTK_WINDOW(widget), 640, 480);
  gtk_dialog_add_button(dialog, "閉じる", IDOK);
  gtk_dialog_set_default_response(dialog, IDOK);

  GtkWidget* view = gtk_text_view_new();
  gtk_text_view_set_editable(GTK_TEXT_VIEW(view), FALSE);
  gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(view), FALSE);
  gtk_text_view_set_monospace(GTK_TEXT_VIEW(view), TRUE);
  const std::string text = DisplayText(request.text);
  // The length is in bytes, not characters, as GTK expects; the buffer keeps its own copy of the
  // text.
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), text.c_str(),
                           static_cast<gint>(text.size()));
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  // The horizontal bar appears only when a line is too wide; the vertical one is always there.
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_AUTOMATIC, GTK_POLICY_ALWAYS);
  gtk_container_add(GTK_CONTAINER(scroller), view);
  GtkWidget* content = gtk_dialog_get_content_area(dialog);
  gtk_box_pack_start(GTK_BOX(content), scroller, TRUE, TRUE, 0);
  gtk_widget_show_all(widget);

  // The button, Enter, Escape and the close box all end the viewer the same way.
  gtk::ModalLoopPump pump;
  gtk_dialog_run(dialog);
  gtk_widget_destroy(widget);
  // Destroying the dialog leaves window events waiting; running them here takes it off the screen
  // before the caller goes on.
  gtk::DrainGtkEvents();
  // Comes last, so that if it throws, the dialog is already gone and not leaked.
  pump.RethrowPending();
  return IDOK;
}

}  // namespace platform
