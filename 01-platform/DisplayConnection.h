#pragma once

namespace platform {

// The program's connections to the X server: the game window's (SDL's) and the dialogs' (GTK's). When one breaks
// (the server ended first, as at a logout), Xlib would end the process inside the call that met the break, and GTK's
// handler does so without a word: nothing of the session would be saved. The libraries cannot go on either: they use
// the failed answers unchecked, or stop mid-way in a request they were writing. So at the break, from inside that
// call, the error output says why the program ends, the display loss action saves what the program's end saves (none
// of it needs the display), and the program ends with status 1.
//
// Installs that handling for every connection of the process; call after a library opened its connection and put its
// own handler in (GTK does), again after each. Does nothing when the program has no Xlib loaded.
void EndProgramOnDisplayLoss();

// Whether the break came: the action runs. Boxes asked for meanwhile are answered as in a run without a desktop
// (IsDesktopUiAvailable).
bool IsDisplayConnectionLost();

// What the program saves before it ends at the break; it must not need the display.
void SetDisplayLossAction(void (*action)());

}  // namespace platform
