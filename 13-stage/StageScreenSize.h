#pragma once

#include "01-platform/WindowSystem.h"

// The screen a stage lays its root over and captures: the main window's logical size. A run without a main window
// (a tool, a test) sets the size it wants; 0 x 0 until then.
platform::ScreenSize GetStageScreenSize();
void SetWindowlessScreenSize(int width, int height);
