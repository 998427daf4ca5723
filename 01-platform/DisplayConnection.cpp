#include "01-platform/DisplayConnection.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace platform {

namespace {

std::atomic<bool> gLost{false};
void (*gLossAction)() = nullptr;

// Xlib's calls as the program's desktop libraries loaded them; nothing is loaded here.
struct LoadedXlib {
  LoadedXlib() : library(dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
    if (library != nullptr) {
      setIOErrorHandler = reinterpret_cast<decltype(setIOErrorHandler)>(dlsym(library, "XSetIOErrorHandler"));
      displayString = reinterpret_cast<decltype(displayString)>(dlsym(library, "XDisplayString"));
    }
  }
  ~LoadedXlib() {
    if (library != nullptr) {
      dlclose(library);
    }
  }
  LoadedXlib(const LoadedXlib&) = delete;
  LoadedXlib& operator=(const LoadedXlib&) = delete;

  void* library;
  decltype(&XSetIOErrorHandler) setIOErrorHandler = nullptr;
  decltype(&XDisplayString) displayString = nullptr;
};

void ReportLoss(Display* display) {
  LoadedXlib xlib;
  const char* name = xlib.displayString != nullptr && display != nullptr ? xlib.displayString(display) : nullptr;
  std::fprintf(stderr,
               "%s: the connection to the X display %s was lost (its X server ended or closed it): the program saves "
               "what it saves at its end and ends\n",
               program_invocation_short_name, name != nullptr ? name : "");
  std::fflush(stderr);
}

// Xlib calls it for a connection of the process that broke, and ends the process itself if it returns.
int OnConnectionBroken(Display* display) {
  // A second break met while the action saves (a box it shows, a request of its own) ends the program at once.
  if (!gLost.exchange(true)) {
    ReportLoss(display);
    if (gLossAction != nullptr) {
      gLossAction();
    }
  }
  std::fflush(nullptr);
  _exit(1);
}

}  // namespace

void EndProgramOnDisplayLoss() {
  LoadedXlib xlib;
  if (xlib.setIOErrorHandler != nullptr) {
    xlib.setIOErrorHandler(OnConnectionBroken);
  }
}

bool IsDisplayConnectionLost() { return gLost.load(); }

void SetDisplayLossAction(void (*action)()) { gLossAction = action; }

}  // namespace platform
