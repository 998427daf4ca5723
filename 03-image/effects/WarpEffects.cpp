/*
 * Draws a 256 x 256 texture through a coarse grid of texture coordinates, which gives moving
 * perspective effects at low cost per pixel. A Build function casts a ray through each grid point,
 * works out where it meets a surface and stores u, v and depth through SetWarpGridPoint as 32-bit
 * integers. Render then steps linearly through each 8 x 8 cell, with an optional depth test. The
 * WarpImage functions run both stages on a local grid; a caller using the stages separately must
 * build before rendering and pass the same width and height to both.
 */
#include "03-image/effects/WarpEffects.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "03-image/core/PixelBuffer.h"

namespace {

constexpr int kTextureSize = 256;
constexpr int kMaxCellsAcross = kWarpGridColumns - 1;
constexpr int kMaxCellsDown = kWarpGridRows - 1;
// In the units of grid.w, which are 256 times the depth: 20000 stands for w = 78.125. In the
// waving effect that is a distance of 6250 from the origin of its plane.
constexpr int kWavingDepthLimit = 20000;
constexpr float kTurnToSteps = 40.74366543152521f;  // 256 / 2 pi

int Index(int row, int column) { return row * kWarpGridColumns + column; }

// The low 32 bits of trunc(value); values beyond the 64-bit range (and NaN) give 0, as the processor's
// conversion does.
std::int32_t LowBitsOfTrunc(double value) {
  // The negated comparison also catches NaN, for which a plain >= test would be false. Converting
  // such values to an integer would be undefined.
  if (!(std::fabs(value) < 9223372036854775808.0)) {
    return 0;
  }
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))));
}

float Sin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }

// The cosine and sine of an angle in radians, each kept as a float.
struct Turn {
  float c;
  float s;
  explicit Turn(float a) : c(static_cast<float>(std::cos(static_cast<double>(a)))), s(Sin(a)) {}
};

// The grid's view of the area: destination offsets from its centre, X = (i + i0) * 8 and Y = (j + j0) * 8.
struct GridArea {
  int width;
  int height;
  int i0;
  int j0;

  // The limits keep the grid point right of and below each cell inside the arrays. Only whole
  // cells count: a width of 45 has 5 cells, i0 is -2 and X runs from -16 at the first point to 24
  // at the right edge. width and height must be declared before i0 and j0, which are computed from
  // them.
  GridArea(int w, int h)
      : width(std::clamp(w, 0, kMaxCellsAcross * kWarpCellSize)),
        height(std::clamp(h, 0, kMaxCellsDown * kWarpCellSize)),
        i0(-((width / kWarpCellSize) / 2)),
        j0(-((height / kWarpCellSize) / 2)) {}

  float X(int i) const { return static_cast<float>((i + i0) * kWarpCellSize); }
  float Y(int j) const { return static_cast<float>((j + j0) * kWarpCellSize); }
};

// One coordinate along a cell: its value at the top-left and its steps per pixel across and down.
struct CellAxis {
  std::uint32_t start;
  std::uint32_t stepX;
  std::uint32_t stepY;

  CellAxis(const std::int32_t* plane, int row, int column) {
    const auto a = static_cast<std::uint32_t>(plane[Index(row, column)]);
    // The differences wrap like the 32-bit values they are; the shifts are arithmetic.
    start = a;
    // Because the difference wraps, u and v take the shorter way round the texture: from texel 250
    // to texel 2 is +8, one texel per pixel, not -248. The bottom-right corner is not read, so the
    // cell is a linear patch set by three corners.
    stepX = static_cast<std::uint32_t>(
        static_cast<std::int32_t>(static_cast<std::uint32_t>(plane[Index(row, column + 1)]) - a) >> 3);
    stepY = static_cast<std::uint32_t>(
        static_cast<std::int32_t>(static_cast<std::uint32_t>(plane[Index(row + 1, column)]) - a) >> 3);
  }

  std::uint32_t At(int dx, int dy) const {
    return start + static_cast<std::uint32_t>(dx) * stepX + static_cast<std::uint32_t>(dy) * stepY;
  }
};

void Render(const WarpGrid& grid, CPixelBuffer& dst, int x, int y, int width, int height, const int* depthLimit,
            const CPixelBuffer& texture, const CRect* clip) {
  const GridArea area(width, height);
  const int across = area.width / kWarpCellSize;
  const int down = area.height / kWarpCellSize;
  // The texture must have at least 256 rows and columns, as the indices below span 0..255 and are
  // not checked again.
  if (across == 0 || down == 0 || dst.GetPixels() == nullptr || texture.GetPixels() == nullptr ||
      texture.GetWidth() < kTextureSize || texture.GetHeight() < kTextureSize) {
    return;
  }
  CRect bounds = dst.GetBounds();
  if (clip != nullptr && !CRect::Intersect(bounds, *clip, bounds)) {
    return;
  }
  for (int row = 0; row < down; ++row) {
    for (int column = 0; column < across; ++column) {
      // 64 bits keep positions near the ends of the int range from overflowing. Cells that pass
      // the next test touch the bounds, so narrowing them afterwards loses nothing.
      const std::int64_t left = std::int64_t{x} + std::int64_t{column} * kWarpCellSize;
      const std::int64_t top = std::int64_t{y} + std::int64_t{row} * kWarpCellSize;
      if (left >= bounds.right || top >= bounds.bottom || left + kWarpCellSize <= bounds.left ||
          top + kWarpCellSize <= bounds.top) {
        continue;
      }
      const int cellLeft = static_cast<int>(left);
      const int cellTop = static_cast<int>(top);
      const CRect cell{cellLeft, cellTop, cellLeft + kWarpCellSize, cellTop + kWarpCellSize};
      CRect drawn;
      CRect::Intersect(cell, bounds, drawn);
      const CellAxis u(grid.u, row, column);
      const CellAxis v(grid.v, row, column);
      const CellAxis w(grid.w, row, column);
      for (int py = drawn.top; py < drawn.bottom; ++py) {
        std::uint32_t* out = dst.Row(py);
        for (int px = drawn.left; px < drawn.right; ++px) {
          // Offsets count from the cell's own corner, not from the clipped part, so clipping does
          // not shift the texture.
          const int dx = px - cellLeft;
          const int dy = py - cellTop;
          // The comparison is signed because the linear steps can undershoot: from 58000 with 80
          // at both neighbours, w is negative at the far corner and counts as near. Pixels at or
          // beyond the limit keep what dst held.
          if (depthLimit != nullptr && !(static_cast<std::int32_t>(w.At(dx, dy)) < *depthLimit)) {
            continue;
          }
          // The top byte is the whole texel number modulo 256, so the texture repeats and the
          // index stays in range for whatever u and v hold.
          out[px] = texture.Row(static_cast<int>(v.At(dx, dy) >> 24))[u.At(dx, dy) >> 24];
        }
      }
    }
  }
}

// Fills every grid point of the area from point(X, Y, u, v, w).
template <typename Point>
void FillGrid(WarpGrid& grid, const GridArea& area, Point point) {
  // The whole grid is filled whatever the area's size, so a grid declared without initial values
  // is completely written.
  for (int j = 0; j < kWarpGridRows; ++j) {
    for (int i = 0; i < kWarpGridColumns; ++i) {
      float u = 0;
      float v = 0;
      float w = 0;
      point(area.X(i), area.Y(j), u, v, w);
      SetWarpGridPoint(grid, j, i, u, v, w);
    }
  }
}

}  // namespace

void SetWarpGridPoint(WarpGrid& grid, int row, int column, float u, float v, float w) {
  if (column < 0 || column >= kWarpGridColumns || row < 0 || row >= kWarpGridRows) {
    return;
  }
  const int at = Index(row, column);
  // Multiplying by 2^24 puts the texel number in the top byte and the fraction below it. A value
  // of 300.5 is stored as 44.5 and -1 as 255, which makes offsets of any sign wrap round the
  // texture.
  grid.u[at] = LowBitsOfTrunc(static_cast<double>(u) * 16777216.0);
  grid.v[at] = LowBitsOfTrunc(static_cast<double>(v) * 16777216.0);
  const float depth = w * 256.0f;
  // NaN needs its own case, since clamp would pass it on to an undefined conversion; it counts as
  // farthest.
  grid.w[at] = std::isnan(depth) ? 58000 : static_cast<std::int32_t>(std::clamp(depth, 80.0f, 58000.0f));
}

void RenderWarpGrid(const WarpGrid& grid, CPixelBuffer& dst, int x, int y, int width, int height,
                    const CPixelBuffer& texture, const CRect* clip) {
  Render(grid, dst, x, y, width, height, nullptr, texture, clip);
}

void RenderWarpGridWithDepth(const WarpGrid& grid, CPixelBuffer& dst, int x, int y, int width, int height,
                             int depthLimit, const CPixelBuffer& texture, const CRect* clip) {
  Render(grid, dst, x, y, width, height, &depthLimit, texture, clip);
}

void BuildRotatingGrid(WarpGrid& grid, int width, int height, int angle1, int angle2, int offsetU, int offsetV) {
  const Turn first(static_cast<float>(angle1) * 0.01f);
  const Turn second(static_cast<float>(angle2) * 0.01f);
  const float c1 = first.c, s1 = first.s, c2 = second.c, s2 = second.s;
  const GridArea area(width, height);
  FillGrid(grid, area, [&](float X, float Y, float& u, float& v, float& w) {
    // The ray (X, Y, 300) is turned by angle1 and then by angle2, both in hundredths of a radian.
    // U and V lie across the axis of a tunnel, W along it.
    const float T = 300.0f * c1 - s1 * Y;
    const float U = s2 * T + c2 * X;
    const float V = c1 * Y + 300.0f * s1;
    const float W = (c2 * T - s2 * X) * 1000.0f;
    const double r = std::sqrt(static_cast<double>(U) * U + static_cast<double>(V) * V);
    // D is the distance along the tunnel at which the ray meets the wall. With both angles 0, X =
    // 30 and Y = 40, r is 50 and D is 6000, so v is 240 plus the offset and w is 72. A ray
    // straight down the axis has r = 0: D is infinite, v is stored as 0 and the depth is clamped
    // to 58000.
    const double D = W / r;
    float A;
    if (U != 0.0f) {
      // atan covers only half a turn, so the half with negative U is moved on by 128 of the 256
      // steps.
      A = static_cast<float>(std::atan(static_cast<double>(V / U)) * static_cast<double>(kTurnToSteps) +
                             (U < 0.0f ? 128.0 : 0.0));
    } else {
      A = V > 0.0f ? 64.0f : -64.0f;
    }
    // One turn of 256 steps spans 1024 texels, four whole textures, so the picture closes without
    // a seam round the tunnel.
    u = 4.0f * A + static_cast<float>(offsetU);
    v = static_cast<float>(static_cast<double>(0.04f) * D + offsetV);
    w = static_cast<float>(D * D * static_cast<double>(0.000002f));
  });
}

void WarpImageRotating(CPixelBuffer& dst, int x, int y, const CPixelBuffer& texture, const CRect* clip, int width,
                       int height, int angle1, int angle2, int offsetU, int offsetV) {
  WarpGrid grid;
  BuildRotatingGrid(grid, width, height, angle1, angle2, offsetU, offsetV);
  RenderWarpGrid(grid, dst, x, y, width, height, texture, clip);
}

void BuildWavingGrid(WarpGrid& grid, int width, int height, int angle1, int angle2, int offsetU, int offsetV) {
  // The sines make the view sway: neither tilt exceeds half a radian, however far the angles run.
  const float P = 0.5f * Sin(static_cast<float>(angle1) * 0.02f);
  const float Q = 0.5f * Sin(static_cast<float>(angle2) * 0.0071f);
  const float cP = Turn(P).c, sP = Turn(P).s, cQ = Turn(Q).c, sQ = Turn(Q).s;
  const GridArea area(width, height);
  FillGrid(grid, area, [&](float X, float Y, float& u, float& v, float& w) {
    const float A1 = cP * X + 300.0f * sP;
    const float Dn = cQ * Y - sQ * A1;
    if (Dn <= 0.0f) {
      // Behind the eye: beyond every depth limit.
      u = 0.0f;
      v = 0.0f;
      // SetWarpGridPoint clamps this to 58000, still above kWavingDepthLimit.
      w = 2147483648.0f;
      return;
    }
    // The ray meets a plane 600 units away, and dividing by Dn gives the perspective. With both
    // tilts 0, X = 50 and Y = 100, S1 is 300 and S2 is 1800, so u is 30 and v is 180 before the
    // offsets.
    const float S1 = 600.0f * (sQ * Y + cQ * A1) / Dn;
    const float S2 = 600.0f * (300.0f * cP - sP * X) / Dn;
    u = 0.1f * S1 + static_cast<float>(offsetU);
    v = 0.1f * S2 + static_cast<float>(offsetV);
    w = (S1 * S1 + S2 * S2) * 0.000002f;
  });
}

void WarpImageWaving(CPixelBuffer& dst, int x, int y, const CPixelBuffer& texture, const CRect* clip, int width,
                     int height, int angle1, int angle2, int offsetU, int offsetV) {
  WarpGrid grid;
  BuildWavingGrid(grid, width, height, angle1, angle2, offsetU, offsetV);
  // Without the depth limit, the part of the area whose rays miss the plane would be painted too.
  RenderWarpGridWithDepth(grid, dst, x, y, width, height, kWavingDepthLimit, texture, clip);
}

void BuildSwirlingGrid(WarpGrid& grid, int width, int height, int angle1, int angle2, int offsetU, int offsetV) {
  const float S = Sin(static_cast<float>(angle1) * 0.02f);
  const float R = static_cast<float>(angle2) * 0.0012f;
  const float cS = Turn(S).c, sS = Turn(S).s, cR = Turn(R).c, sR = Turn(R).s;
  const GridArea area(width, height);
  FillGrid(grid, area, [&](float X, float Y, float& u, float& v, float& w) {
    const float T = 300.0f * cS - sS * Y;
    const float Px = sR * T + cR * X;
    const float Py = cS * Y + 300.0f * sS;
    const float Pz = cR * T - sR * X;
    // L is at least 300, because turning the ray keeps its length, so the divisions below cannot
    // meet a zero.
    const float L = std::sqrt(Px * Px + Py * Py + Pz * Pz);
    const float Nx = 10000.0f * Px / L;
    const float Nz = 10000.0f * Pz / L;
    // The ray is scaled to length 10000 and Py is dropped, as if looking at a sphere from inside.
    // u and v therefore stay within 200 texels of their offsets; the centre ray at angles 0 gives
    // u = 0 and v = 200 before the offsets.
    u = 0.02f * Nx + static_cast<float>(offsetU);
    v = 0.02f * Nz + static_cast<float>(offsetV);
    w = (Nx * Nx + Nz * Nz) * 0.0000002f;
  });
}

void WarpImageSwirling(CPixelBuffer& dst, int x, int y, const CPixelBuffer& texture, const CRect* clip, int width,
                       int height, int angle1, int angle2, int offsetU, int offsetV) {
  WarpGrid grid;
  BuildSwirlingGrid(grid, width, height, angle1, angle2, offsetU, offsetV);
  RenderWarpGrid(grid, dst, x, y, width, height, texture, clip);
}
