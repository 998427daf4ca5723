#pragma once

#include "01-platform/WindowSystem.h"

// The settings tool's icons 5 (32x32) and 195 (16x16), registered with the window system before the dialog opens.
void RegisterToolIcons(platform::WindowSystem& system);

// The icon, drawn by the program: a gold cog wheel holding a crescent moon on a night-blue disc.
platform::IconImage MakeToolIcon(int size);
