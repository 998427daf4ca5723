#pragma once

namespace platform {

// SIGHUP (the terminal the program was started from closed, a hang-up at logout) as a request to end the program,
// as SIGTERM is: its default would end the process at once, and nothing of the session would be saved. Catching
// starts with the desktop window system, which takes the request from TakeHangUpSignal as it takes SIGTERM's, and
// ends with it. A program started with SIGHUP ignored (nohup) or handled keeps it so.
void CatchHangUpSignal();
// Puts the default back, when the handler is still ours.
void ReleaseHangUpSignal();
// True when a hang-up came since the last call.
bool TakeHangUpSignal();

}  // namespace platform
