#pragma once

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "01-platform/headless/HeadlessWindowSystem.h"

// The program is told to end (a signal, a logout) while the next box is up: the box's loop takes the request at
// its next turn, as a box on the desktop takes it from the window system, and the box ends without an answer.
inline void EndTheProgramWhileTheNextBoxIsUp(platform::HeadlessWindowSystem& system,
                                             platform::HeadlessMessageBoxSink& boxes) {
  boxes.WhileOpen([&system, told = false](const platform::BoxRequest&) mutable {
    if (told) {
      return false;
    }
    system.InjectQuitRequest();
    told = true;
    // One more turn of the box's loop takes it.
    return true;
  });
}
