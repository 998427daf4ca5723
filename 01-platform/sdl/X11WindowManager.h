#pragma once

struct SDL_Window;

namespace platform {

// True when the window lives on an X11 desktop where no window manager runs (a bare X server, as in kiosks and
// virtual displays): nobody there honours a request for full screen, which SDL's full screen relies on. False on
// any other desktop and when it cannot be told.
bool LacksX11WindowManager(SDL_Window* window);

}  // namespace platform
