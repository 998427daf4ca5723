#pragma once

#include <functional>

// The last handlers of the game program. Each runs the body and turns an exception that escapes it into one box
// (error icon, foreground, no owner) and returns normally; CException_Abort ends quietly, its box was shown
// already. Each returns true when the body ran to its end, false when an error ended it.

// Around the program entry's run of the application: CException, out of memory, the unexpected-exception error,
// and anything else as the unexpected-exception error.
bool RunWithEntryHandlers(const std::function<void()>& body);

// Around the game window's run: script and input-output errors, CException, out of memory, the unexpected-
// exception error and each kind of the standard logic and run-time errors; anything else goes on to the entry's
// handlers. The main window is invalidated before the boxes of the standard errors.
bool RunWithGameHandlers(const std::function<void()>& body);
