#pragma once

#include <unistd.h>

// Mesa's software GL driver, which the desktop libraries load with a window (SDL's renderer, GTK's choice of
// visual) and unload again. It leaves a few blocks behind when it is unloaded, which a leak check then reports from a
// library it cannot name; a process that keeps it loaded keeps them as its own. Empty when the system has none where
// Debian and others put it.
inline const char* SoftwareGlDriver() {
  for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib64/dri/swrast_dri.so"}) {
    if (access(driver, R_OK) == 0) {
      return driver;
    }
  }
  return "";
}
