#pragma once

#include <exception>
#include <functional>

#include "01-platform/WindowSystem.h"

typedef struct _GtkDialog GtkDialog;
typedef struct _GtkWindow GtkWindow;

namespace platform::gtk {

// Starts GTK once per process; false when no display can be opened. GTK is told to leave the locale alone, so
// numbers keep their "C" form ("1.00") in everything the program writes.
bool EnsureGtkStarted();

// True once GTK has started (nothing is started by asking).
bool IsGtkStarted();

// Lets GTK finish pending work (a destroyed dialog disappears from the screen).
void DrainGtkEvents();

// Reads the root window's pixels.
bool CaptureGtkDesktop(PresentedFrame& frame);

// While a modal GTK loop runs (a box, chooser, menu or dialog), the game's windows keep answering their expose and
// size events: a GLib source turns the window system's modal pump (PumpWindowsWhileModal) every frame's time. They
// take no input meanwhile (ScopedModalLoop). An exception a window raises meanwhile cannot cross GTK; it waits for
// RethrowPending, once the loop is over.
class ModalLoopPump {
 public:
  ModalLoopPump();
  ~ModalLoopPump();
  ModalLoopPump(const ModalLoopPump&) = delete;
  ModalLoopPump& operator=(const ModalLoopPump&) = delete;

  void RethrowPending();

 private:
  static int OnTick(void* self);

  ScopedModalLoop modal_;
  unsigned source_ = 0;
  std::exception_ptr pending_;
};

// While it lives, the keys stay with a modal window (a box or dialog) during its loop: a click on a window of the
// game's toolkit, which takes no input meanwhile, brings this window back to the front with the focus
// (ScopedModalFocusKeeper). It must end before the window is destroyed.
class KeysStayWith {
 public:
  explicit KeysStayWith(GtkWindow* window);

 private:
  ScopedModalFocusKeeper keeper_;
};

// While it lives, a request from outside to end the program (a signal, the session ending), which the modal pump
// takes from the window system's events, ends the modal loop once through `end` (a dialog answered as by its close
// box, a menu cancelled). The loop then ends without asking anything more (IsTerminationRequested). It must end
// before what `end` touches is destroyed.
class TerminationWatch {
 public:
  explicit TerminationWatch(std::function<void()> end);
  ~TerminationWatch();
  TerminationWatch(const TerminationWatch&) = delete;
  TerminationWatch& operator=(const TerminationWatch&) = delete;

 private:
  static int OnTick(void* self);

  std::function<void()> end_;
  unsigned source_ = 0;
};

// The watch of a dialog run by gtk_dialog_run: the request answers it with GTK_RESPONSE_DELETE_EVENT.
class DialogTerminationWatch : public TerminationWatch {
 public:
  explicit DialogTerminationWatch(GtkDialog* dialog);
};

}  // namespace platform::gtk
