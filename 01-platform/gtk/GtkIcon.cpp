/*
 * Turns icon resources, looked up by id in the window system, into GTK pixbufs and hands a window
 * those that exist as its icon list.
 */
#include "01-platform/gtk/GtkIcon.h"

namespace platform::gtk {

GdkPixbuf* PixbufFromIcon(const IconImage& icon) {
  // The pixel count must match the size exactly, since the loop below reads width * height entries
  // unchecked.
  if (icon.width <= 0 || icon.height <= 0 ||
      icon.pixels.size() != static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height)) {
    return nullptr;
  }
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height);
  if (pixbuf == nullptr) {
    return nullptr;
  }
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  guchar* bytes = gdk_pixbuf_get_pixels(pixbuf);
  for (int y = 0; y < icon.height; ++y) {
    // Rows start a stride apart, which may exceed width * 4 because of padding.
    guchar* row = bytes + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < icon.width; ++x) {
      const std::uint32_t p = icon.pixels[static_cast<std::size_t>(y) * icon.width + x];
      // Alpha moves from the top byte to last: 0x80FF4020 is stored as FF 40 20 80.
      row[x * 4 + 0] = static_cast<guchar>(p >> 16);
      row[x * 4 + 1] = static_cast<guchar>(p >> 8);
      row[x * 4 + 2] = static_cast<guchar>(p);
      row[x * 4 + 3] = static_cast<guchar>(p >> 24);
    }
  }
  return pixbuf;
}

void SetWindowIconResources(GtkWindow* window, std::uint16_t largeIcon, std::uint16_t smallIcon) {
  GList* icons = nullptr;
  for (const std::uint16_t id : {largeIcon, smallIcon}) {
    const IconImage* icon = id != 0 ? GetWindowSystem().FindIconResource(id) : nullptr;
    if (GdkPixbuf* pixbuf = icon != nullptr ? PixbufFromIcon(*icon) : nullptr) {
      icons = g_list_append(icons, pixbuf);
    }
  }
  if (icons != nullptr) {
    gtk_window_set_icon_list(window, icons);
    // The window holds its own references, so the list and ours go.
    g_list_free_full(icons, g_object_unref);
  }
}

}  // namespace platform::gtk
