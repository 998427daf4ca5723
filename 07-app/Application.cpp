/*
 * Runs the program's life around one main window and publishes the application and window through
 * two file-wide pointers. Execute creates the window, initialises, publishes, runs the derived
 * class's loop and then takes the publication back. Messages come in through the window's listener
 * chain, where a permitted close only clears the running flag that the loop is expected to watch.
 * Setting changes travel as window messages through the sink installed for the same period.
 */
#include "07-app/Application.h"

#include "01-platform/DisplayConnection.h"
#include "02-base/system/ShellServices.h"
#include "07-app/DisplayLossSaver.h"

using namespace platform;

namespace {

CApplication* gCurrentApplication = nullptr;
CWindow* gCurrentWindow = nullptr;

// Null until Execute publishes the application, so also during OnInit, and null again after
// Unpublish.
WindowHandle MainWindowHandle() {
  return gCurrentApplication != nullptr ? gCurrentApplication->GetWindow().GetHWND() : nullptr;
}

void InvalidateWindow(WindowHandle window) { GetWindowSystem().InvalidateRect(window, false); }

}  // namespace

CApplication::CApplication() {
  // The foundation reaches the main window through these.
  ShellServices services = GetShellServices();
  // Only these two entries are replaced in the copy fetched above; the other services stay as they
  // were installed.
  services.getMainWindowHandle = &MainWindowHandle;
  services.invalidateWindow = &InvalidateWindow;
  InstallShellServices(services);
  // A session whose display went away ends by the platform, after the parts that hold its data saved it.
  platform::SetDisplayLossAction(&CDisplayLossSaver::SaveAll);
}

CApplication::~CApplication() {
  // Execute normally undoes its publication; a Run that ended by an exception leaves it to the destructor.
  Unpublish();
  if (gCurrentWindow == &window_) {
    gCurrentWindow = nullptr;
  }
}

// May run twice, from Execute and from the destructor. The comparison keeps it from clearing the
// pointer and sink of another application that has become current since.
void CApplication::Unpublish() {
  window_.GetListenerChain().Remove(this);
  if (gCurrentApplication == this) {
    gCurrentApplication = nullptr;
    SetConfigChangeSink(nullptr);
  }
}

void CApplication::ConfigChangeSink::Send(int code, int value) {
  GetWindowSystem().SendMessage(window_.GetHWND(), kMsgConfigChanged, static_cast<WPARAM>(code),
                                static_cast<LPARAM>(value));
}

void CApplication::ConfigChangeSink::Post(int code, int value) {
  GetWindowSystem().PostMessage(window_.GetHWND(), kMsgConfigChanged, static_cast<WPARAM>(code),
                                static_cast<LPARAM>(value));
}

// Returning 0 passes the message on to later listeners in the chain; 1 ends the dispatch.
int CApplication::HandleMessage(WindowHandle, std::uint32_t message, WPARAM, LPARAM) {
  switch (message) {
    case WM_DESTROY:
      GetWindowSystem().PostQuitMessage(0);
      return 0;
    case WM_CLOSE:
      if (QueryClose() == 0) {
        running_ = false;
      }
      // Never let the default procedure destroy the window.
      return 1;
    default:
      return 0;
  }
}

int CApplication::SetupWindow(CWindowParams& params) {
  params.title = "Application";
  params.className = "APPLICATION";
  params.clientWidth = 800;
  params.clientHeight = 600;
  params.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  return 0;
}

int CApplication::Execute() {
  // Set before setup, so that a SetRunning(false) made during OnInit is not overwritten.
  running_ = true;
  CWindowParams params;
  if (SetupWindow(params) != 0) {
    return 1;
  }
  if (window_.Create(params) != 0) {
    return 2;
  }
  if (OnInit() != 0) {
    return 3;
  }
  WindowSystem& system = GetWindowSystem();
  const WindowHandle hwnd = window_.GetHWND();
  // A window created with a zero client width or height is left unshown.
  if (window_.GetParams().clientWidth != 0 && window_.GetParams().clientHeight != 0) {
    system.ShowWindow(hwnd, SW_SHOW);
  }
  system.SetFocus(hwnd);
  window_.Attach();
  // Publication follows the last step that can refuse, so the returns 1, 2 and 3 above leave
  // nothing to undo.
  gCurrentApplication = this;
  gCurrentWindow = &window_;
  window_.GetListenerChain().Add(0, this);
  SetConfigChangeSink(&configSink_);

  Run();
  OnExit();

  // Must come before Unpublish: this application has to be on the chain still to answer WM_DESTROY
  // with the quit message.
  system.SendMessage(hwnd, WM_DESTROY, 0, 0);
  Unpublish();
  return 0;
}

// The queue is emptied before the flag is read, so a close accepted in this call already makes it
// return false.
bool CApplication::PumpMessages() {
  WindowSystem& system = GetWindowSystem();
  WindowMessage message;
  while (system.PeekMessage(message)) {
    system.DispatchMessage(message);
  }
  return running_;
}

CApplication* GetCurrentApplication() { return gCurrentApplication; }

CWindow* GetCurrentWindow() { return gCurrentWindow; }

// Does nothing while there is no current window, so a listener offered that early is not kept for
// later.
void AddMainWindowListener(CMessageListener* listener, int priority) {
  if (gCurrentWindow != nullptr) {
    gCurrentWindow->GetListenerChain().Add(priority, listener);
  }
}

// With right and bottom excluded, rectangles that share an edge do not both claim a point on it: 0
// to 800 holds 799.5 but not 800.
bool RectContainsPoint(const CRectF& rect, double x, double y) {
  return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}
