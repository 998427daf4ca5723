#include "01-platform/gtk/GtkMessageBox.h"

#include <gtk/gtk.h>

#include "01-platform/CodePage.h"
#include "01-platform/WindowSystem.h"
#include "01-platform/gtk/GtkBoxIcon.h"
#include "01-platform/gtk/GtkIcon.h"
#include "01-platform/gtk/GtkOwnerTie.h"
#include "01-platform/gtk/GtkSession.h"

namespace platform {

namespace {

GtkMessageType MessageType(std::uint32_t style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONERROR:
      return GTK_MESSAGE_ERROR;
    case MB_ICONQUESTION:
      return GTK_MESSAGE_QUESTION;
    case MB_ICONWARNING:
      return GTK_MESSAGE_WARNING;
    case MB_ICONINFORMATION:
      return GTK_MESSAGE_INFO;
    default:
      return GTK_MESSAGE_OTHER;
  }
}

// The answer of closing the box without a button: its cancel, the OK of a box with one button, else none.
int CloseAnswer(std::uint32_t style) {
  switch (style & MB_TYPEMASK) {
    case MB_OK:
      return IDOK;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
      return IDCANCEL;
    default:
      return 0;
  }
}

// Escape on a Yes/No question whose default is いいえ (are you sure?) answers いいえ, as every question of the game
// does: the player who backs out of it does nothing. A box with a close answer takes that instead; a question whose
// default is はい waits for its answer.
void OnEscapeAnswersNo(GtkDialog* dialog, gpointer) {
  g_signal_stop_emission_by_name(dialog, "close");
  gtk_dialog_response(dialog, IDNO);
}

bool EscapeAnswersNo(std::uint32_t style) { return (style & MB_TYPEMASK) == MB_YESNO && DefaultAnswer(style) == IDNO; }

void AddButtons(GtkDialog* dialog, std::uint32_t style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
      gtk_dialog_add_button(dialog, "OK", IDOK);
      gtk_dialog_add_button(dialog, "キャンセル", IDCANCEL);
      break;
    case MB_YESNO:
      gtk_dialog_add_button(dialog, "はい(_Y)", IDYES);
      gtk_dialog_add_button(dialog, "いいえ(_N)", IDNO);
      break;
    case MB_YESNOCANCEL:
      gtk_dialog_add_button(dialog, "はい(_Y)", IDYES);
      gtk_dialog_add_button(dialog, "いいえ(_N)", IDNO);
      gtk_dialog_add_button(dialog, "キャンセル", IDCANCEL);
      break;
    default:
      gtk_dialog_add_button(dialog, "OK", IDOK);
      break;
  }
}

}  // namespace

int GtkMessageBoxSink::Show(const BoxRequest& request) {
  if (!gtk::EnsureGtkStarted()) {
    return DefaultAnswer(request.style);
  }
  const std::string text = Cp932ToUtf8(request.text);
  GtkWidget* widget = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, MessageType(request.style), GTK_BUTTONS_NONE,
                                             "%s", text.c_str());
  GtkDialog* dialog = GTK_DIALOG(widget);
  GtkWindow* window = GTK_WINDOW(widget);
  gtk_window_set_title(window, Cp932ToUtf8(request.title).c_str());
  gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  // The game window belongs to another toolkit, so a box cannot be its GTK child: it stays above, and a box with an
  // owner belongs to it on the desktop.
  gtk_window_set_keep_above(window, TRUE);
  const gtk::OwnerTie tie(window, request.owner);
  AddButtons(dialog, request.style);
  gtk_dialog_set_default_response(dialog, DefaultAnswer(request.style));
  const int closeAnswer = CloseAnswer(request.style);
  gtk_window_set_deletable(window, closeAnswer != 0 ? TRUE : FALSE);
  if (EscapeAnswersNo(request.style)) {
    // Escape is the dialog's "close" key.
    g_signal_connect(dialog, "close", G_CALLBACK(OnEscapeAnswersNo), nullptr);
  }
  if (closeAnswer == 0) {
    // A box without a close answer has no close button. GTK asks for that as "every function but closing", a form
    // some window managers (jwm) read as a list that includes closing: the box lists the one function it keeps,
    // being moved, which every window manager reads alike.
    gtk_widget_realize(widget);
    if (GdkWindow* gdkWindow = gtk_widget_get_window(widget)) {
      gdk_window_set_functions(gdkWindow, GDK_FUNC_MOVE);
    }
  }

  if ((request.style & MB_ICONMASK) == MB_USERICON) {
    if (const IconImage* icon = GetWindowSystem().FindIconResource(request.userIcon); icon != nullptr) {
      if (GdkPixbuf* pixbuf = gtk::PixbufFromIcon(*icon)) {
        GtkWidget* image = gtk_image_new_from_pixbuf(pixbuf);
        GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(widget));
        gtk_box_pack_start(GTK_BOX(area), image, FALSE, FALSE, 0);
        gtk_box_reorder_child(GTK_BOX(area), image, 0);
        gtk_widget_show(image);
        gtk_window_set_icon(window, pixbuf);
        g_object_unref(pixbuf);
      }
    }
  }
  // GTK leaves the place of the box's kind empty: the icon of its kind goes beside the text, as the box's
  // own image.
  if (GdkPixbuf* pixbuf = gtk::NewBoxIconPixbuf(request.style)) {
    GtkWidget* image = gtk_image_new_from_pixbuf(pixbuf);
    g_object_unref(pixbuf);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(widget), image);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gtk_widget_set_valign(image, GTK_ALIGN_START);
    gtk_widget_show(image);
  }
  if ((request.style & MB_SETFOREGROUND) != 0) {
    gtk_window_present(window);
  }

  gtk::ModalLoopPump pump;
  int answer = 0;
  {
    const gtk::DialogTerminationWatch terminationWatch(dialog);
    const gtk::KeysStayWith keys(window);
    while (answer == 0) {
      const int response = gtk_dialog_run(dialog);
      if (response == IDOK || response == IDCANCEL || response == IDYES || response == IDNO) {
        answer = response;
      } else if (IsTerminationRequested() && (request.terminationAnswer != 0 || closeAnswer == 0)) {
        // The program is told to end: nobody is there to answer, so the asker's answer for that case stands (a box
        // without one and without a close answer must not hold the end either).
        answer = TerminationAnswer(request);
      } else if (response == GTK_RESPONSE_NONE) {
        // The dialog went away without an answer: the default button stands.
        answer = DefaultAnswer(request.style);
      } else {
        answer = closeAnswer;
      }
    }
  }
  gtk_widget_destroy(widget);
  gtk::DrainGtkEvents();
  pump.RethrowPending();
  return answer;
}

}  // namespace platform
