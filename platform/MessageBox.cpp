/*
 * Sends each message box to the installed sink, else to the GTK or the headless one, depending on
 * whether the desktop UI is available at that moment. It also works out which answer a box's
 * default button stands for.
 */
#include "platform/MessageBox.h"

#include "platform/DesktopUi.h"
#include "platform/gtk/GtkMessageBox.h"
#include "platform/headless/HeadlessMessageBoxSink.h"

namespace platform {

namespace {

IMessageBoxSink& DefaultSink() {
  // Without a desktop every box is reported the headless way: recorded and written to stderr.
  static HeadlessMessageBoxSink headless;
  static GtkMessageBoxSink desktop;
  if (IsDesktopUiAvailable()) {
    return desktop;
  }
  return headless;
}

IMessageBoxSink* gSink = nullptr;

}  // namespace

// Masks the button set and the default button out of the style: MB_YESNOCANCEL with MB_DEFBUTTON2
// gives IDNO. A default the box does not have falls back to the first button, so MB_YESNO with
// MB_DEFBUTTON3 gives IDYES; button sets not listed give IDOK.
int DefaultAnswer(std::uint32_t style) {
  const std::uint32_t buttons = style & MB_TYPEMASK;
  const std::uint32_t def = style & MB_DEFMASK;
  switch (buttons) {
    case MB_YESNO:
      return def == MB_DEFBUTTON2 ? IDNO : IDYES;
    case MB_YESNOCANCEL:
      return def == MB_DEFBUTTON3 ? IDCANCEL : def == MB_DEFBUTTON2 ? IDNO : IDYES;
    case MB_OKCANCEL:
      return def == MB_DEFBUTTON2 ? IDCANCEL : IDOK;
    default:
      return IDOK;
  }
}

int ShowMessageBox(const BoxRequest& request) {
  IMessageBoxSink& sink = gSink != nullptr ? *gSink : DefaultSink();
  return sink.Show(request);
}

// The sink stays the caller's and must outlive its installation.
IMessageBoxSink* SetMessageBoxSink(IMessageBoxSink* sink) {
  IMessageBoxSink* previous = gSink;
  gSink = sink;
  return previous;
}

}  // namespace platform
