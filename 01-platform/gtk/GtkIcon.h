#pragma once

#include <gtk/gtk.h>

#include <cstdint>

#include "01-platform/WindowSystem.h"

namespace platform::gtk {

// A new pixbuf (the caller unrefs it) with the icon's pixels; null for an empty icon.
GdkPixbuf* PixbufFromIcon(const IconImage& icon);

// Gives the window the icon resources of the window system (0: none) as its large and small icons; a window without
// either keeps the desktop's default.
void SetWindowIconResources(GtkWindow* window, std::uint16_t largeIcon, std::uint16_t smallIcon);

}  // namespace platform::gtk
