/*
 * Turns the icon bits of a message box style into a 48-pixel pixbuf. The bits pick a kind and the
 * kind gives a theme icon name, which the current GTK icon theme is asked for first. When that
 * gives nothing, cairo paints a substitute on an off-screen surface, which is then copied into a
 * pixbuf. A style without an icon ends the work before anything is loaded or painted.
 */
#include "01-platform/gtk/GtkBoxIcon.h"

#include <numbers>

#include "01-platform/MessageBox.h"

namespace platform::gtk {

namespace {

// The size GTK gives a dialog's icon.
constexpr int kIconSize = 48;

enum class BoxIcon { kNone, kError, kWarning, kQuestion, kInformation };

BoxIcon IconOf(std::uint32_t style) {
  // The icon kinds are values of one masked field, not separate flags, so the field is compared as
  // a whole. In the Windows numbering a warning (0x30) contains the bits of both an error (0x10)
  // and a question (0x20).
  switch (style & MB_ICONMASK) {
    case MB_ICONERROR:
      return BoxIcon::kError;
    case MB_ICONWARNING:
      return BoxIcon::kWarning;
    case MB_ICONQUESTION:
      return BoxIcon::kQuestion;
    case MB_ICONINFORMATION:
      return BoxIcon::kInformation;
    default:
      return BoxIcon::kNone;
  }
}

const char* ThemeName(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::kError:
      return "dialog-error";
    case BoxIcon::kWarning:
      return "dialog-warning";
    case BoxIcon::kQuestion:
      return "dialog-question";
    case BoxIcon::kInformation:
      return "dialog-information";
    case BoxIcon::kNone:
      break;
  }
  return nullptr;
}

void Circle(cairo_t* cr, double red, double green, double blue) {
  // Centre (24, 24) and radius 22, which leaves a 2-pixel margin. The fill colour stays set on the
  // context, so callers choose their own before drawing the sign on top.
  cairo_arc(cr, kIconSize / 2.0, kIconSize / 2.0, kIconSize / 2.0 - 2, 0, 2 * std::numbers::pi);
  cairo_set_source_rgb(cr, red, green, blue);
  cairo_fill(cr);
}

// A round-ended stroke from (x0, y0) to (x1, y1).
void Stroke(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

void Dot(cairo_t* cr, double x, double y, double radius) {
  cairo_arc(cr, x, y, radius, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
}

// Ours, in the colours every desktop gives these kinds: a red circle with a cross, a yellow triangle with "!", a
// blue circle with "?" or "i".
void DrawIcon(cairo_t* cr, BoxIcon icon) {
  constexpr double s = kIconSize;
  switch (icon) {
    case BoxIcon::kError:
      Circle(cr, 0.80, 0.10, 0.13);
      cairo_set_source_rgb(cr, 1, 1, 1);
      Stroke(cr, s * 0.32, s * 0.32, s * 0.68, s * 0.68, s * 0.11);
      Stroke(cr, s * 0.68, s * 0.32, s * 0.32, s * 0.68, s * 0.11);
      break;
    case BoxIcon::kWarning:
      cairo_move_to(cr, s / 2, 3);
      cairo_line_to(cr, s - 2, s - 4);
      cairo_line_to(cr, 2, s - 4);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 0.96, 0.76, 0.07);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0.15, 0.12, 0.05);
      Stroke(cr, s / 2, s * 0.36, s / 2, s * 0.66, s * 0.10);
      Dot(cr, s / 2, s * 0.80, s * 0.06);
      break;
    case BoxIcon::kQuestion:
      Circle(cr, 0.21, 0.52, 0.89);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_set_line_width(cr, s * 0.10);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      // Angles grow clockwise on the screen: the hook starts at the left, goes over the top and
      // ends 72 degrees past the right-hand side. The line then joins it to the stem. The path
      // must be empty here, as the fill in Circle leaves it, or cairo would draw a line to the
      // arc's start.
      cairo_arc(cr, s / 2, s * 0.38, s * 0.13, std::numbers::pi, 2.4 * std::numbers::pi);
      cairo_line_to(cr, s / 2, s * 0.60);
      cairo_stroke(cr);
      Dot(cr, s / 2, s * 0.76, s * 0.06);
      break;
    case BoxIcon::kInformation:
      Circle(cr, 0.21, 0.52, 0.89);
      cairo_set_source_rgb(cr, 1, 1, 1);
      Dot(cr, s / 2, s * 0.28, s * 0.06);
      Stroke(cr, s / 2, s * 0.44, s / 2, s * 0.74, s * 0.10);
      break;
    case BoxIcon::kNone:
      break;
  }
}

GdkPixbuf* DrawnPixbuf(BoxIcon icon) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kIconSize, kIconSize);
  // Cairo reports a failed creation through the surface's status, not a null pointer, and the
  // error surface is still released.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
  DrawIcon(cr, icon);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  // This copies the pixels, so the surface can be destroyed right after it.
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, kIconSize, kIconSize);
  cairo_surface_destroy(surface);
  return pixbuf;
}

}  // namespace

GdkPixbuf* NewBoxIconPixbuf(std::uint32_t style) {
  const BoxIcon icon = IconOf(style);
  // Returning here also keeps the null name that ThemeName gives for kNone away from the theme
  // lookup.
  if (icon == BoxIcon::kNone) {
    return nullptr;
  }
  // The theme's full-colour picture of the kind; a theme without one (or none at all) gets ours.
  if (GtkIconTheme* theme = gtk_icon_theme_get_default()) {
    GError* error = nullptr;
    GdkPixbuf* themed = gtk_icon_theme_load_icon(theme, ThemeName(icon), kIconSize, GTK_ICON_LOOKUP_FORCE_SIZE, &error);
    // A failed lookup is no failure of the function: the error is freed and the drawn icon takes
    // over.
    if (error != nullptr) {
      g_error_free(error);
    }
    if (themed != nullptr) {
      return themed;
    }
  }
  return DrawnPixbuf(icon);
}

}  // namespace platform::gtk
