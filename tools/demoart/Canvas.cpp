/*
 * Draws antialiased shapes by walking the pixels of a bounding box and painting each through
 * Blend. The round and slanted shapes measure how far a pixel's centre lies inside their edge,
 * Coverage turns that distance into 0..1, and Blend weights the colour's alpha with it. Blend also
 * does the clipping, so shapes may reach past the canvas. Later calls paint over earlier ones, so
 * the order of drawing shows in the picture.
 */
#include "tools/demoart/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "03-image/codecs/PngCodec.h"

namespace {

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Coverage of a pixel whose centre lies `distance` pixels inside (positive) or outside (negative) an edge.
double Coverage(double distance) { return Clamp01(distance + 0.5); }

std::uint32_t Channel(std::uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

}  // namespace

std::uint32_t WithAlpha(std::uint32_t colour, std::uint8_t alpha) {
  return (colour & 0x00FFFFFF) | static_cast<std::uint32_t>(alpha) << 24;
}

// Works on all four bytes alike. The cast to double keeps a falling channel from wrapping as
// unsigned: 32 toward 16 at t = 0.5 gives 32 - 8 = 24.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double v = Channel(a, shift) + (static_cast<double>(Channel(b, shift)) - Channel(a, shift)) * t;
    out |= static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))) << shift;
  }
  return out;
}

CCanvas::CCanvas(int width, int height, std::uint32_t fill) {
  buffer_.CreateFilled(width, height, fill);
  buffer_.SetHasAlpha(true);
}

// Composites straight-alpha colours: the source counts with its alpha times the coverage, the old
// pixel with what is left. An opaque colour at coverage 0.5 over an empty pixel gives alpha 128
// and the colour unchanged; over an opaque pixel it gives the average of both and alpha 255.
void CCanvas::Blend(int x, int y, std::uint32_t colour, double coverage) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height() || coverage <= 0.0) {
    return;
  }
  std::uint32_t& pixel = buffer_.Row(y)[x];
  const double srcA = Channel(colour, 24) / 255.0 * Clamp01(coverage);
  const double dstA = Channel(pixel, 24) / 255.0;
  const double outA = srcA + dstA * (1.0 - srcA);
  std::uint32_t out = static_cast<std::uint32_t>(std::lround(outA * 255.0)) << 24;
  // The weighted sum is divided by the resulting alpha to make it straight again. With alpha 0
  // there is nothing to divide by, and the pixel becomes 0.
  if (outA > 0.0) {
    for (int shift = 0; shift < 24; shift += 8) {
      const double v = (Channel(colour, shift) * srcA + Channel(pixel, shift) * dstA * (1.0 - srcA)) / outA;
      out |= static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))) << shift;
    }
  }
  pixel = out;
}

void CCanvas::VerticalGradient(int x, int y, int w, int h, std::uint32_t top, std::uint32_t bottom) {
  for (int row = 0; row < h; ++row) {
    // Dividing by h - 1 puts the exact bottom colour on the last row. A single row takes the top
    // colour and avoids a division by zero.
    const std::uint32_t colour = Mix(top, bottom, h > 1 ? static_cast<double>(row) / (h - 1) : 0.0);
    for (int col = 0; col < w; ++col) {
      Blend(x + col, y + row, colour, 1.0);
    }
  }
}

void CCanvas::Rect(int x, int y, int w, int h, std::uint32_t colour) {
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) {
      Blend(col, row, colour, 1.0);
    }
  }
}

void CCanvas::RoundRect(double x, double y, double w, double h, double radius, std::uint32_t colour, double thick,
                        std::uint32_t border) {
  const double hw = w / 2;
  const double hh = h / 2;
  const double cx = x + hw;
  const double cy = y + hh;
  // The box is one pixel wider on each side, because coverage fades out only half a pixel beyond
  // the edge.
  for (int row = static_cast<int>(y) - 1; row <= static_cast<int>(y + h) + 1; ++row) {
    for (int col = static_cast<int>(x) - 1; col <= static_cast<int>(x + w) + 1; ++col) {
      // Signed distance to the rounded box, negative inside.
      const double qx = std::abs(col + 0.5 - cx) - (hw - radius);
      const double qy = std::abs(row + 0.5 - cy) - (hh - radius);
      const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
      // Outside the corner's centre the hypotenuse counts, elsewhere the larger of qx and qy.
      // Taking off the radius puts zero on the rounded edge.
      const double d = outside + std::min(std::max(qx, qy), 0.0) - radius;
      const double inside = Coverage(-d);
      if (thick > 0) {
        // The fill ends where the border starts, `thick` pixels inside the edge. With thick = 2, a
        // pixel at d = -2 gets half fill and then half border, at d = -1 only border, at d = -4
        // only fill.
        Blend(col, row, colour, Coverage(-d - thick));
        Blend(col, row, border, std::min(inside, Coverage(d + thick)));
      } else {
        Blend(col, row, colour, inside);
      }
    }
  }
}

void CCanvas::Ellipse(double cx, double cy, double rx, double ry, std::uint32_t colour) {
  const double scale = std::min(rx, ry);
  for (int row = static_cast<int>(cy - ry) - 1; row <= static_cast<int>(cy + ry) + 1; ++row) {
    for (int col = static_cast<int>(cx - rx) - 1; col <= static_cast<int>(cx + rx) + 1; ++col) {
      const double nx = (col + 0.5 - cx) / rx;
      const double ny = (row + 0.5 - cy) / ry;
      // The normalised distance is scaled back to pixels by the smaller radius. This is exact for
      // a circle; on a long ellipse the edge is softer toward the far ends. Both radii must be
      // above zero.
      Blend(col, row, colour, Coverage((1.0 - std::hypot(nx, ny)) * scale));
    }
  }
}

void CCanvas::Ring(double cx, double cy, double r, double thick, std::uint32_t colour) {
  for (int row = static_cast<int>(cy - r) - 1; row <= static_cast<int>(cy + r) + 1; ++row) {
    for (int col = static_cast<int>(cx - r) - 1; col <= static_cast<int>(cx + r) + 1; ++col) {
      const double d = std::hypot(col + 0.5 - cx, row + 0.5 - cy);
      // The band lies inward from r. With r = 10 and thick = 2 the coverage is full at distance 9
      // and half at 8 and 10.
      Blend(col, row, colour, std::min(Coverage(r - d), Coverage(d - (r - thick))));
    }
  }
}

void CCanvas::Crescent(double cx, double cy, double r, double cutX, double cutY, double cutR, std::uint32_t colour) {
  for (int row = static_cast<int>(cy - r) - 1; row <= static_cast<int>(cy + r) + 1; ++row) {
    for (int col = static_cast<int>(cx - r) - 1; col <= static_cast<int>(cx + r) + 1; ++col) {
      const double in = Coverage(r - std::hypot(col + 0.5 - cx, row + 0.5 - cy));
      const double cut = Coverage(cutR - std::hypot(col + 0.5 - cutX, row + 0.5 - cutY));
      // The second disc only holds paint back, so what was on the canvas before shows through the
      // cut, with a soft edge there too.
      Blend(col, row, colour, in * (1.0 - cut));
    }
  }
}

void CCanvas::Triangle(double x0, double y0, double x1, double y1, double x2, double y2, std::uint32_t colour) {
  const double area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
  // Points on one line enclose nothing. Leaving here also keeps the edge lengths below from being
  // zero.
  if (area == 0.0) {
    return;
  }
  // The sign of the area tells the winding. Multiplying by it makes the inside positive for every
  // edge, so callers may give the points in either order.
  const double sign = area > 0 ? 1.0 : -1.0;
  auto edge = [sign](double ax, double ay, double bx, double by, double px, double py) {
    const double len = std::hypot(bx - ax, by - ay);
    return sign * ((bx - ax) * (py - ay) - (px - ax) * (by - ay)) / len;
  };
  const int left = static_cast<int>(std::min({x0, x1, x2})) - 1;
  const int right = static_cast<int>(std::max({x0, x1, x2})) + 1;
  const int top = static_cast<int>(std::min({y0, y1, y2})) - 1;
  const int bottom = static_cast<int>(std::max({y0, y1, y2})) + 1;
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      const double px = col + 0.5;
      const double py = row + 0.5;
      // The nearest edge decides, and a pixel outside any one edge gets a negative distance.
      const double d =
          std::min({edge(x0, y0, x1, y1, px, py), edge(x1, y1, x2, y2, px, py), edge(x2, y2, x0, y0, px, py)});
      Blend(col, row, colour, Coverage(d));
    }
  }
}

void CCanvas::Stars(int x, int y, int w, int h, int count, std::uint32_t seed) {
  std::uint32_t state = seed;
  auto next = [&state]() {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so they are dropped.
    return state >> 8;
  };
  for (int i = 0; i < count; ++i) {
    // Each star takes four numbers in a fixed order: x, y, radius, alpha. Adding or swapping a
    // draw changes the later stars for the same seed. w and h must not be zero because of the
    // modulo.
    const double sx = x + static_cast<double>(next() % static_cast<std::uint32_t>(w));
    const double sy = y + static_cast<double>(next() % static_cast<std::uint32_t>(h));
    // Radii run from 0.6 to about 1.84, and the alpha below from 120 to 255, which just fits its
    // byte.
    const double r = 0.6 + (next() % 100) / 80.0;
    const auto alpha = static_cast<std::uint8_t>(120 + next() % 136);
    Ellipse(sx, sy, r, r, WithAlpha(0xFFF4F0FF, alpha));
  }
}

void CCanvas::Paste(const CCanvas& other, int x, int y) {
  for (int row = 0; row < other.Height(); ++row) {
    for (int col = 0; col < other.Width(); ++col) {
      // Goes through Blend, so transparent source pixels leave this canvas as it was.
      Blend(x + col, y + row, other.buffer_.Row(row)[col], 1.0);
    }
  }
}

std::string CCanvas::Png() const {
  std::vector<std::uint8_t> bytes;
  if (EncodePng(buffer_, bytes) != kPngWriteOk) {
    return {};
  }
  return {bytes.begin(), bytes.end()};
}
