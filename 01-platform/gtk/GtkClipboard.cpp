/*
 * Checks a 24-bit bitmap in memory, converts it to a GdkPixbuf and gives that to the desktop
 * clipboard. All checks of the header and the length come before GTK is started or a pixel is
 * read.
 */
#include "01-platform/gtk/GtkClipboard.h"

#include <gtk/gtk.h>

#include "01-platform/gtk/GtkSession.h"

namespace platform::gtk {

namespace {

// Reads four bytes, lowest first. The shifts are done unsigned, so a set top bit does not overflow
// a signed value.
std::int32_t ReadInt32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int32_t>(std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) |
                                   (std::uint32_t{bytes[at + 2]} << 16) | (std::uint32_t{bytes[at + 3]} << 24));
}

}  // namespace

bool PutGtkClipboardDib(std::span<const std::uint8_t> dib) {
  constexpr std::size_t kHeader = 40;
  if (dib.size() < kHeader || ReadInt32(dib, 0) != 40 || (dib[14] | (dib[15] << 8)) != 24) {
    return false;
  }
  const std::int32_t width = ReadInt32(dib, 4);
  const std::int32_t height = ReadInt32(dib, 8);
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) {
    return false;
  }
  // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels, 15 + 3 = 18,
  // rounded down to 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  // The subtraction cannot wrap, because the size was found to be at least kHeader above.
  if (dib.size() - kHeader < stride * static_cast<std::size_t>(height) || !EnsureGtkStarted()) {
    return false;
  }
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  if (pixbuf == nullptr) {
    return false;
  }
  const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  for (std::int32_t y = 0; y < height; ++y) {
    // Bottom-up: the last row of the bitmap is the top of the picture.
    const std::uint8_t* source = dib.data() + kHeader + stride * static_cast<std::size_t>(height - 1 - y);
    guchar* target = pixels + static_cast<std::ptrdiff_t>(y) * rowstride;
    for (std::int32_t x = 0; x < width; ++x) {
      // The bitmap stores blue, green, red and the pixbuf red, green, blue, so the outer two bytes
      // change places.
      target[x * 3 + 0] = source[x * 3 + 2];
      target[x * 3 + 1] = source[x * 3 + 1];
      target[x * 3 + 2] = source[x * 3 + 0];
    }
  }
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  gtk_clipboard_set_image(clipboard, pixbuf);
  // Hands the picture to the desktop's clipboard keeper, when there is one, so it outlives the program.
  gtk_clipboard_store(clipboard);
  g_object_unref(pixbuf);
  return true;
}

}  // namespace platform::gtk
