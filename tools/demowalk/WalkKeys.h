#pragma once

#include <optional>
#include <string_view>

// The keys a walk presses, by name, ignoring case: Enter (or Return), Space, Tab, BackSpace, Escape (or ESC),
// Ctrl, Shift, Insert, Delete, Home, End, PageUp, PageDown, Application, Up, Down, Left, Right, F1 to F12, the
// letters A to Z and the digits 0 to 9. The virtual-key code; nothing for any other name.
std::optional<int> WalkKeyCode(std::string_view name);
