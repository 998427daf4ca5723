#pragma once

#include <string>

#include "01-platform/WindowSystem.h"

struct SDL_Window;
struct SDL_SysWMmsg;

namespace platform {

// From now on an X error on a window that is gone fails only the request that met it, where Xlib's default (behind
// SDL's handler) ends the program: a window manager takes a frame away while SDL still asks about it (a window going
// off the screen), a program's window goes while a request names it. Other errors end the program as before. Does
// nothing unless SDL's video runs on X11.
void SurviveGoneX11Windows();

// True when the window lives on an X11 desktop where no window manager runs (a bare X server, as in kiosks and
// virtual displays): nobody there honours a request for full screen, which SDL's full screen relies on. False on
// any other desktop and when it cannot be told.
bool LacksX11WindowManager(SDL_Window* window);

// Sets the window's legacy title (WM_NAME) to the title, in an encoding the X conventions give it, for window
// managers and tools that read only that one: SDL stores the title's UTF-8 bytes there as Latin-1 text (STRING),
// which they show as garbage; its UTF-8 title (_NET_WM_NAME) is right. Does nothing unless the window lives on X11.
void SetX11LegacyTitle(SDL_Window* window, const std::string& titleUtf8);

// The window's X11 id; 0 when it does not live on X11.
std::uint64_t X11WindowId(SDL_Window* window);

// The frame the window manager will draw around the window, asked of it (_NET_REQUEST_FRAME_EXTENTS) for a window
// it has not framed yet; zeros when it does not offer that or did not answer.
FrameMargins RequestX11FrameExtents(SDL_Window* window);

// Tells the window manager to keep the window's inside between two aspects (width to height, the narrower first)
// while it resizes the window, through the window's size hints; zeros let it take any. The other hints stay as they
// are. Does nothing off X11.
void SetX11SizingAspect(SDL_Window* window, int minWidth, int minHeight, int maxWidth, int maxHeight);

// What an X event tells of input that went to another client (a window manager's key or button binding, which the
// X server hands it on a grab). SDL passes over these parts of the events.
struct X11InputNotice {
  // The keyboard or the pointer was grabbed from the window or given back (focus and crossing events in the grab
  // modes): what the player typed or clicked meanwhile went elsewhere.
  bool grab = false;
  // A mouse button went down anywhere on the screen (the input extension's raw event, which comes whoever takes
  // the press), and one went down on the window (the press it sees).
  bool pressedAnywhere = false;
  bool pressedHere = false;
  // A key went up (the window has the keyboard), with the mouse buttons the server holds down as it does.
  bool keyReleased = false;
  bool left = false;
  bool middle = false;
  bool right = false;
};
X11InputNotice ReadX11InputNotice(const SDL_SysWMmsg& message);

}  // namespace platform
