// Linked only into the test programs whose desktop tests run the real window and dialogs under a display server:
// they get the back ends the game and the settings tool install. Runs stay headless unless a test turns that off.
#include "01-platform/gtk/GtkDesktopBackEnd.h"
#include "01-platform/sdl/SdlWindowBackEnd.h"

// GLib's (the programs link it through GTK; not every test program has its headers).
extern "C" void g_thread_pool_set_max_idle_time(unsigned interval);

namespace {

const bool kTestDesktopBackEndsInstalled = [] {
  platform::InstallSdlWindowBackEnd();
  platform::InstallGtkDesktopBackEnd();
  // GIO's worker threads end once idle for 15 s, at whatever moment that falls: in a sanitizer build that may be
  // while the leak check at the process's end holds the threads stopped, and its tracer then crashes. Kept alive
  // while idle, no thread comes or goes during that check.
  g_thread_pool_set_max_idle_time(0);
  return true;
}();

}  // namespace
