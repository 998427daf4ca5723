/*
 * Sends message boxes to the sink that gSinks currently gives, and works out the answers for boxes
 * nobody answers.
 */
#include "01-platform/MessageBox.h"

#include "01-platform/DesktopService.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"

namespace platform {

namespace {

// Without a desktop every box is reported the headless way: recorded and written to stderr.
DesktopService<IMessageBoxSink, HeadlessMessageBoxSink, &DesktopBackEnd::messageBoxes> gSinks;

}  // namespace

// Masks out the button set and the default button separately: MB_OKCANCEL with MB_DEFBUTTON2 is
// 0x101, which splits into 0x1 and 0x100 and gives IDCANCEL. A default the set lacks falls back to
// its first button.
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

int TerminationAnswer(const BoxRequest& request) {
  // 0 is free to mean no choice, since the answer constants start at 1.
  return request.terminationAnswer != 0 ? request.terminationAnswer : DefaultAnswer(request.style);
}

int ShowMessageBox(const BoxRequest& request) { return gSinks.Get().Show(request); }

IMessageBoxSink* SetMessageBoxSink(IMessageBoxSink* sink) { return gSinks.Install(sink); }

}  // namespace platform
