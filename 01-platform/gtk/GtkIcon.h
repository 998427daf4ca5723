#pragma once

#include <gtk/gtk.h>

#include "01-platform/WindowSystem.h"

namespace platform::gtk {

// A new pixbuf (the caller unrefs it) with the icon's pixels; null for an empty icon.
GdkPixbuf* PixbufFromIcon(const IconImage& icon);

}  // namespace platform::gtk
