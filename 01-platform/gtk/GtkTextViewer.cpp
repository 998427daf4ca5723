#include "01-platform/gtk/GtkTextViewer.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>

#include "01-platform/CodePage.h"
#include "01-platform/MessageBox.h"
#include "01-platform/gtk/GtkIcon.h"
#include "01-platform/gtk/GtkSession.h"

namespace platform {

namespace {

// The window's height when it opens, and its least width.
constexpr int kViewerHeight = 480;
constexpr int kViewerMinimumWidth = 640;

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
// unwrapped, a line longer than the window would be cut at its edge. The window opens wide enough for the text's
// widest line (ViewerWidth), so that only lines wider than the screen wrap.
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

// The width of the text's widest line in the view's font, with the view's margins and a cursor's width to spare.
int WidestLineWidth(GtkWidget* view) {
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
  GtkTextIter start;
  GtkTextIter end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  PangoLayout* layout = gtk_widget_create_pango_layout(view, text);
  g_free(text);
  int width = 0;
  pango_layout_get_pixel_size(layout, &width, nullptr);
  g_object_unref(layout);
  return width + gtk_text_view_get_left_margin(GTK_TEXT_VIEW(view)) +
         gtk_text_view_get_right_margin(GTK_TEXT_VIEW(view)) + 2;
}

// The window's width when it opens: its text's widest line shows whole (the report's rules of "=" among them), but
// the window stays on the screen (nine tenths of the work area's width at most) and no narrower than 640 pixels.
int ViewerWidth(GtkWidget* window, GtkWidget* scroller, GtkWidget* view) {
  GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(scroller);
  // The window's own width around a view of the line's width (a window that never scrolls sideways takes its width
  // from the view alone), measured before the window shows; the player may make it narrower again.
  gtk_scrolled_window_set_policy(scrolled, GTK_POLICY_AUTOMATIC, GTK_POLICY_ALWAYS);
  gtk_scrolled_window_set_min_content_width(scrolled, WidestLineWidth(view));
  int natural = 0;
  gtk_widget_get_preferred_width(window, nullptr, &natural);
  gtk_scrolled_window_set_min_content_width(scrolled, -1);
  gtk_scrolled_window_set_policy(scrolled, GTK_POLICY_NEVER, GTK_POLICY_ALWAYS);
  GdkDisplay* display = gtk_widget_get_display(window);
  GdkMonitor* monitor = display != nullptr ? gdk_display_get_primary_monitor(display) : nullptr;
  if (monitor == nullptr && display != nullptr) {
    monitor = gdk_display_get_monitor(display, 0);
  }
  int limit = natural;
  if (monitor != nullptr) {
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    limit = area.width * 9 / 10;
  }
  return std::max(std::min(natural, limit), kViewerMinimumWidth);
}

// The viewer's window as Show opens it, with its view; not shown yet.
struct ViewerWindow {
  GtkWidget* window = nullptr;
  GtkWidget* view = nullptr;
};

ViewerWindow NewViewerWindow(const TextViewerRequest& request) {
  GtkWidget* widget = gtk_dialog_new();
  GtkDialog* dialog = GTK_DIALOG(widget);
  gtk_window_set_title(GTK_WINDOW(widget), Cp932ToUtf8(request.title).c_str());
  gtk::SetWindowIconResources(GTK_WINDOW(widget), request.largeIcon, request.smallIcon);
  gtk_window_set_modal(GTK_WINDOW(widget), TRUE);
  gtk_window_set_keep_above(GTK_WINDOW(widget), TRUE);
  gtk_window_set_position(GTK_WINDOW(widget), GTK_WIN_POS_CENTER);
  gtk_dialog_add_button(dialog, "閉じる", IDOK);
  gtk_dialog_set_default_response(dialog, IDOK);

  GtkWidget* view = NewTextViewerView(request.text);
  GtkWidget* scroller = NewTextViewerScroller(view);
  GtkWidget* content = gtk_dialog_get_content_area(dialog);
  gtk_box_pack_start(GTK_BOX(content), scroller, TRUE, TRUE, 0);
  gtk_widget_show_all(content);
  gtk_window_set_default_size(GTK_WINDOW(widget), ViewerWidth(widget, scroller, view), kViewerHeight);
  return ViewerWindow{widget, view};
}

}  // namespace

TextViewerLook LookOfTextViewerForTest(const TextViewerRequest& request) {
  TextViewerLook look;
  if (!gtk::EnsureGtkStarted()) {
    return look;
  }
  const ViewerWindow viewer = NewViewerWindow(request);
  gtk_widget_show_all(viewer.window);
  for (int turn = 0; turn < 1000 && gtk_widget_get_allocated_width(viewer.view) <= 1; ++turn) {
    gtk_main_iteration_do(FALSE);
  }
  gtk::DrainGtkEvents();
  GtkTextIter at;
  gtk_text_buffer_get_start_iter(gtk_text_view_get_buffer(GTK_TEXT_VIEW(viewer.view)), &at);
  look.displayLines = 1;
  while (gtk_text_view_forward_display_line(GTK_TEXT_VIEW(viewer.view), &at)) {
    ++look.displayLines;
  }
  look.width = gtk_widget_get_allocated_width(viewer.window);
  GList* icons = gtk_window_get_icon_list(GTK_WINDOW(viewer.window));
  for (GList* icon = icons; icon != nullptr; icon = icon->next) {
    look.iconWidths.push_back(gdk_pixbuf_get_width(GDK_PIXBUF(icon->data)));
  }
  g_list_free(icons);
  gtk_widget_destroy(viewer.window);
  gtk::DrainGtkEvents();
  return look;
}

int GtkTextViewer::Show(const TextViewerRequest& request) {
  if (!gtk::EnsureGtkStarted()) {
    return -1;
  }
  const ViewerWindow viewer = NewViewerWindow(request);
  GtkDialog* dialog = GTK_DIALOG(viewer.window);
  gtk_widget_show_all(viewer.window);

  // The button, Enter, Escape and the close box all end the viewer the same way.
  gtk::ModalLoopPump pump;
  {
    const gtk::DialogTerminationWatch terminationWatch(dialog);
    const gtk::KeysStayWith keys(GTK_WINDOW(viewer.window));
    gtk_dialog_run(dialog);
  }
  gtk_widget_destroy(viewer.window);
  gtk::DrainGtkEvents();
  pump.RethrowPending();
  return IDOK;
}

}  // namespace platform
