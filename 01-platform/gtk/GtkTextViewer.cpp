#include "01-platform/gtk/GtkTextViewer.h"

#include <gtk/gtk.h>

#include <string>

#include "01-platform/CodePage.h"
#include "01-platform/MessageBox.h"
#include "01-platform/gtk/GtkSession.h"

namespace platform {

namespace {

// The shown text: up to the first NUL, CR LF as one line end.
std::string DisplayText(std::string_view sjis) {
  sjis = sjis.substr(0, sjis.find('\0'));
  const std::string utf8 = Cp932ToUtf8(sjis);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
      continue;
    }
    out += utf8[i];
  }
  return out;
}

// The read-only view of the text. Its lines wrap at the window's width (the viewer scrolls up and down only):
// unwrapped, a line longer than the window would be cut at its edge.
GtkWidget* NewTextViewerView(const std::string& sjisText) {
  GtkWidget* view = gtk_text_view_new();
  gtk_text_view_set_editable(GTK_TEXT_VIEW(view), FALSE);
  gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(view), FALSE);
  gtk_text_view_set_monospace(GTK_TEXT_VIEW(view), TRUE);
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD_CHAR);
  const std::string text = DisplayText(sjisText);
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), text.c_str(), static_cast<gint>(text.size()));
  return view;
}

// The view in a window that scrolls it up and down only.
GtkWidget* NewTextViewerScroller(GtkWidget* view) {
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_ALWAYS);
  gtk_container_add(GTK_CONTAINER(scroller), view);
  return scroller;
}

}  // namespace

int TextViewerDisplayLinesForTest(const std::string& sjisText) {
  if (!gtk::EnsureGtkStarted()) {
    return -1;
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 640, 480);
  GtkWidget* view = NewTextViewerView(sjisText);
  GtkWidget* scroller = NewTextViewerScroller(view);
  gtk_container_add(GTK_CONTAINER(window), scroller);
  gtk_widget_show_all(window);
  for (int turn = 0; turn < 1000 && gtk_widget_get_allocated_width(view) <= 1; ++turn) {
    gtk_main_iteration_do(FALSE);
  }
  gtk::DrainGtkEvents();
  GtkTextIter at;
  gtk_text_buffer_get_start_iter(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), &at);
  int lines = 1;
  while (gtk_text_view_forward_display_line(GTK_TEXT_VIEW(view), &at)) {
    ++lines;
  }
  gtk_widget_destroy(window);
  gtk::DrainGtkEvents();
  return lines;
}

int GtkTextViewer::Show(const TextViewerRequest& request) {
  if (!gtk::EnsureGtkStarted()) {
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

  GtkWidget* scroller = NewTextViewerScroller(NewTextViewerView(request.text));
  GtkWidget* content = gtk_dialog_get_content_area(dialog);
  gtk_box_pack_start(GTK_BOX(content), scroller, TRUE, TRUE, 0);
  gtk_widget_show_all(widget);

  // The button, Enter, Escape and the close box all end the viewer the same way.
  gtk::ModalLoopPump pump;
  {
    const gtk::DialogTerminationWatch terminationWatch(dialog);
    const gtk::KeysStayWith keys(GTK_WINDOW(widget));
    gtk_dialog_run(dialog);
  }
  gtk_widget_destroy(widget);
  gtk::DrainGtkEvents();
  pump.RethrowPending();
  return IDOK;
}

}  // namespace platform
