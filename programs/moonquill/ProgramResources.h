#pragma once

#include "01-platform/WindowSystem.h"

// The game program's resources: main menu 256 and the icons 186 (32x32) and 192 (16x16), registered with the
// window system before the window is made.
void RegisterProgramResources(platform::WindowSystem& system);

// The icons, drawn by the program: a crescent moon and a quill on a night-blue disc.
platform::IconImage MakeProgramIcon(int size);
