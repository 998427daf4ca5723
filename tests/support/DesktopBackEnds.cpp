// Linked only into the test programs whose desktop tests run the real window and dialogs under a display server:
// they get the back ends the game and the settings tool install. Runs stay headless unless a test turns that off.
#include "01-platform/gtk/GtkDesktopBackEnd.h"
#include "01-platform/sdl/SdlWindowBackEnd.h"

namespace {

const bool kTestDesktopBackEndsInstalled = [] {
  platform::InstallSdlWindowBackEnd();
  platform::InstallGtkDesktopBackEnd();
  return true;
}();

}  // namespace
