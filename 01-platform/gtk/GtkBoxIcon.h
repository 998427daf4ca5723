#pragma once

#include <gtk/gtk.h>

#include <cstdint>

namespace platform::gtk {

// The picture of a message box's type (MB_ICONERROR, MB_ICONWARNING, MB_ICONQUESTION, MB_ICONINFORMATION in the
// style): the desktop theme's icon of that kind, or one drawn here when the theme has none. A new pixbuf the caller
// unrefs; null for a box without such an icon.
GdkPixbuf* NewBoxIconPixbuf(std::uint32_t style);

}  // namespace platform::gtk
