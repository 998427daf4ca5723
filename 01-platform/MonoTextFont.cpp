#include "01-platform/MonoTextFont.h"

#include <algorithm>
#include <climits>

namespace platform {

namespace {

// The slant of simulated italics: tan(12 degrees) in 16.16, as GDI-like renderers lean their oblique faces.
constexpr std::int64_t kItalicSlant = 13933;

int NormalizedEscapement(int escapement) { return ((escapement % 3600) + 3600) % 3600; }

// Simulated bold: every ink pixel also inks its right neighbour; the box grows by one column.
void Embolden(MonoGlyph& glyph) {
  if (glyph.width <= 0 || glyph.rows <= 0) {
    return;
  }
  const int width = glyph.width + 1;
  std::vector<std::uint8_t> ink(static_cast<std::size_t>(width) * static_cast<std::size_t>(glyph.rows), 0);
  for (int row = 0; row < glyph.rows; ++row) {
    for (int column = 0; column < glyph.width; ++column) {
      if (glyph.InkAt(column, row)) {
        const std::size_t at =
            static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column);
        ink[at] = 1;
        ink[at + 1] = 1;
      }
    }
  }
  glyph.ink = std::move(ink);
  glyph.width = width;
}

// Rows shift right by the height of their centre above the baseline times the slant (left below the baseline).
int ItalicShift(int cellRow, int ascent) {
  const std::int64_t twiceHeight = 2 * (static_cast<std::int64_t>(ascent) - cellRow) - 1;
  return static_cast<int>((twiceHeight * kItalicSlant) >> 17);
}

void Slant(MonoGlyph& glyph, int ascent) {
  if (glyph.width <= 0 || glyph.rows <= 0) {
    return;
  }
  const int first = ItalicShift(glyph.top, ascent);
  const int last = ItalicShift(glyph.top + glyph.rows - 1, ascent);
  const int low = std::min(first, last);
  const int width = glyph.width + std::max(first, last) - low;
  std::vector<std::uint8_t> ink(static_cast<std::size_t>(width) * static_cast<std::size_t>(glyph.rows), 0);
  for (int row = 0; row < glyph.rows; ++row) {
    const int shift = ItalicShift(glyph.top + row, ascent) - low;
    for (int column = 0; column < glyph.width; ++column) {
      if (glyph.InkAt(column, row)) {
        ink[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(column + shift)] = 1;
      }
    }
  }
  glyph.ink = std::move(ink);
  glyph.width = width;
  glyph.left += low;
}

// A quarter turn to the left inside the square cell of side cellHeight: cell point (x, y) goes to
// (y, cellHeight - 1 - x); the character then advances by the cell height.
void TurnLeft(MonoGlyph& glyph, int cellHeight) {
  MonoGlyph turned;
  turned.width = glyph.rows;
  turned.rows = glyph.width;
  turned.left = glyph.top;
  turned.top = cellHeight - glyph.left - glyph.width;
  turned.advance = cellHeight;
  turned.ink.assign(static_cast<std::size_t>(turned.width) * static_cast<std::size_t>(turned.rows), 0);
  for (int row = 0; row < glyph.rows; ++row) {
    for (int column = 0; column < glyph.width; ++column) {
      if (glyph.InkAt(column, row)) {
        const int newColumn = row;
        const int newRow = glyph.width - 1 - column;
        turned.ink[static_cast<std::size_t>(newRow) * static_cast<std::size_t>(turned.width) +
                   static_cast<std::size_t>(newColumn)] = 1;
      }
    }
  }
  glyph = std::move(turned);
}

// Writes run coordinates into the surface: along the run to the right, or (downward) the run turned a quarter to
// the right around the reference point, which is then the top right corner of the cells.
class RunPlotter {
 public:
  RunPlotter(const DrawSurface& surface, int x, int y, bool downward)
      : surface_(surface), x_(x), y_(y), downward_(downward) {}

  // The ink of one glyph row: count bytes from u0 on at line v; the pixels of the set bytes become the pixel.
  void PlotRow(std::int64_t u0, std::int64_t v, const std::uint8_t* ink, int count, std::uint32_t pixel) const {
    // Along the run the row is a screen row; in a downward run it is a screen column.
    const std::int64_t line = downward_ ? static_cast<std::int64_t>(x_) - 1 - v : static_cast<std::int64_t>(y_) + v;
    const std::int64_t start = downward_ ? static_cast<std::int64_t>(y_) + u0 : static_cast<std::int64_t>(x_) + u0;
    const std::int64_t lineLimit = downward_ ? surface_.width : surface_.height;
    const std::int64_t alongLimit = downward_ ? surface_.height : surface_.width;
    if (line < 0 || line >= lineLimit) {
      return;
    }
    const std::int64_t first = std::max<std::int64_t>(0, -start);
    const std::int64_t last = std::min<std::int64_t>(count, alongLimit - start);
    if (downward_) {
      for (std::int64_t i = first; i < last; ++i) {
        if (ink[i] != 0) {
          surface_.pixels[(start + i) * surface_.pitch + line] = pixel;
        }
      }
    } else {
      std::uint32_t* out = surface_.pixels + line * surface_.pitch + start;
      for (std::int64_t i = first; i < last; ++i) {
        if (ink[i] != 0) {
          out[i] = pixel;
        }
      }
    }
  }

  // The run rectangle [u0, u1) x [v0, v1), clipped to the surface.
  void Fill(std::int64_t u0, std::int64_t v0, std::int64_t u1, std::int64_t v1, std::uint32_t pixel) const {
    std::int64_t left = downward_ ? x_ - v1 : x_ + u0;
    std::int64_t right = downward_ ? x_ - v0 : x_ + u1;
    std::int64_t top = downward_ ? y_ + u0 : y_ + v0;
    std::int64_t bottom = downward_ ? y_ + u1 : y_ + v1;
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
    right = std::min<std::int64_t>(right, surface_.width);
    bottom = std::min<std::int64_t>(bottom, surface_.height);
    for (std::int64_t sy = top; sy < bottom; ++sy) {
      std::fill(surface_.pixels + sy * surface_.pitch + left,
                surface_.pixels + sy * surface_.pitch + std::max(left, right), pixel);
    }
  }

 private:
  DrawSurface surface_;
  int x_;
  int y_;
  bool downward_;
};

bool IsTwoByteCode(std::uint16_t code) { return code > 0xFF; }

}  // namespace

CMonoTextFont::CMonoTextFont(std::unique_ptr<IGlyphFace> face, const FontRequest& wanted, bool verticalForms)
    : face_(std::move(face)),
      metrics_(face_->Metrics()),
      bold_(wanted.weight >= 600),
      italic_(wanted.italic),
      underline_(wanted.underline),
      strikeOut_(wanted.strikeOut),
      verticalForms_(verticalForms),
      downward_(NormalizedEscapement(wanted.escapement) == 2700) {}

FontMetrics CMonoTextFont::GetMetrics() const {
  FontMetrics metrics;
  metrics.ascent = metrics_.ascent;
  metrics.descent = metrics_.descent;
  metrics.height = metrics_.ascent + metrics_.descent;
  metrics.averageCharWidth = metrics_.averageCharWidth;
  metrics.maxCharWidth = metrics_.maxCharWidth;
  metrics.fixedPitch = metrics_.fixedPitch;
  return metrics;
}

void CMonoTextFont::Shape(std::uint16_t code, MonoGlyph& glyph) {
  const bool turned = verticalForms_ && IsTwoByteCode(code);
  face_->Render(code, turned, glyph);
  if (bold_) {
    Embolden(glyph);
  }
  if (italic_) {
    Slant(glyph, metrics_.ascent);
  }
  if (turned) {
    TurnLeft(glyph, metrics_.ascent + metrics_.descent);
  }
}

TextExtent CMonoTextFont::GetTextExtent(std::string_view text) {
  if (text.empty()) {
    return {};
  }
  std::int64_t cx = 0;
  MonoGlyph glyph;
  ForEachSjisCode(text, [&](std::uint16_t code) {
    if (verticalForms_ && IsTwoByteCode(code)) {
      cx += metrics_.ascent + metrics_.descent;
      return;
    }
    face_->Render(code, false, glyph);
    cx += glyph.advance;
  });
  return {static_cast<int>(std::min<std::int64_t>(cx, INT_MAX)), metrics_.ascent + metrics_.descent};
}

void CMonoTextFont::DrawText(const DrawSurface& surface, int x, int y, std::string_view text, std::uint32_t colorRef,
                             std::optional<std::uint32_t> background) {
  if (text.empty() || surface.pixels == nullptr) {
    return;
  }
  const RunPlotter plotter(surface, x, y, downward_);
  const int cellHeight = metrics_.ascent + metrics_.descent;
  if (background.has_value()) {
    plotter.Fill(0, 0, GetTextExtent(text).cx, cellHeight, ColorRefToPixel(*background));
  }
  const std::uint32_t pixel = ColorRefToPixel(colorRef);
  std::int64_t pen = 0;
  MonoGlyph glyph;
  ForEachSjisCode(text, [&](std::uint16_t code) {
    Shape(code, glyph);
    for (int row = 0; row < glyph.rows; ++row) {
      plotter.PlotRow(pen + glyph.left, glyph.top + row,
                      glyph.ink.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(glyph.width),
                      glyph.width, pixel);
    }
    const std::int64_t end = pen + glyph.advance;
    if (underline_) {
      const int top = metrics_.ascent + metrics_.underlinePosition;
      plotter.Fill(pen, top, end, top + metrics_.underlineThickness, pixel);
    }
    if (strikeOut_) {
      const int top = metrics_.ascent - metrics_.strikePosition;
      plotter.Fill(pen, top, end, top + metrics_.strikeThickness, pixel);
    }
    pen = end;
  });
}

}  // namespace platform
