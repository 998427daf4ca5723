#pragma once

#include <cstdint>
#include <span>

namespace platform {

struct PresentedFrame;
class IMessageBoxSink;
class IPopupMenuBackend;
class IFileDialogSink;
class ITextViewerBackend;
class IUserDataDialogBackend;
class IControlDialogBackend;
class ISleepInhibitor;

// The desktop toolkit's side of boxes, dialogs, menus, the clipboard and the sleep inhibitor, as one table. The
// toolkit and everything it loads live in a library of their own that only the programs showing desktop dialogs
// link; they install its table at start-up. Without one every service answers the headless way, so a tool or a
// test never loads the toolkit.
struct DesktopBackEnd {
  // Starts the toolkit once per process; false when no display can be opened.
  bool (*start)();
  // True once the toolkit has started (nothing is started by asking).
  bool (*started)();
  // Lets the toolkit finish its pending work.
  void (*drainEvents)();
  bool (*captureDesktop)(PresentedFrame& frame);
  bool (*putClipboardDib)(std::span<const std::uint8_t> dib);
  // The services, each made on first use and kept for the process.
  IMessageBoxSink& (*messageBoxes)();
  IPopupMenuBackend& (*popupMenus)();
  IFileDialogSink& (*fileDialogs)();
  ITextViewerBackend& (*textViewers)();
  IUserDataDialogBackend& (*userDataDialogs)();
  IControlDialogBackend& (*controlDialogs)();
  ISleepInhibitor& (*sleepInhibitor)();
};

// Installs the desktop back end (nullptr: none) and returns the previous one.
const DesktopBackEnd* InstallDesktopBackEnd(const DesktopBackEnd* backEnd);

// The installed desktop back end, or nullptr.
const DesktopBackEnd* GetDesktopBackEnd();

}  // namespace platform
