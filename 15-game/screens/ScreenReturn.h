#pragma once

#include <cstdint>
#include <memory>

#include "01-platform/WindowMessages.h"

class CPixelBuffer;
class CScreen;

// What the screens pushed over another one share: the picture of the screen below as their backdrop, the state
// that leaves, Ctrl running them faster.

// The state that takes the screen off the scene manager (back-log, config, script and save/load screens).
inline constexpr std::int32_t kScreenLeaving = 102;
// Time passes this many times faster while Ctrl is held.
inline constexpr std::uint32_t kCtrlTimeFactor = 32;

// Pops the screen with an empty return argument; nothing when it has no scene manager.
void ReturnToPreviousScreen(CScreen& screen);
// Entering kScreenLeaving returns to the previous screen; every state is entered as it is.
std::int32_t EnterPushedScreenState(CScreen& screen, std::int32_t state);
// The backdrop "OldVision" at depth 1000: the snapshot when there is one, else an 800x600 colour (opaque white
// unless the screen asks for another).
void AddOldVision(CScreen& screen, std::unique_ptr<CPixelBuffer> snapshot, std::uint32_t colour = 0xFFFFFFFFu);
// The elapsed time, 32 times over (saturated) when the flag allows it and Ctrl is down.
std::uint32_t CtrlScaledTime(std::uint32_t ms, bool allowed);
// Backspace, Escape, End, Home, Insert, Delete, Applications and F1-F12: the keys that leave a pushed screen (or
// answer No in its dialogs).
bool IsWayOutKey(platform::WPARAM key);
