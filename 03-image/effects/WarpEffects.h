#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"

class CPixelBuffer;

// Full-screen texture effects: a repeating 256 x 256 texture mapped onto a destination area through a coarse grid
// of mapping points, one every 8 destination pixels (101 x 76 points, so at most 100 x 75 cells of 8 x 8 pixels,
// an 800 x 600 area). Each cell is mapped affinely from its top-left, top-right and bottom-left points; the texture
// repeats every 256 texels.

inline constexpr int kWarpGridColumns = 101;
inline constexpr int kWarpGridRows = 76;
inline constexpr int kWarpCellSize = 8;

// Texture coordinates u, v in 8.24 fixed point (they wrap), and a distance w in 8.8, row-major by row * 101 + column.
struct WarpGrid {
  std::int32_t u[kWarpGridRows * kWarpGridColumns];
  std::int32_t v[kWarpGridRows * kWarpGridColumns];
  std::int32_t w[kWarpGridRows * kWarpGridColumns];
};

// Stores one point; nothing outside the grid. u and v keep the low 32 bits of trunc(value * 2^24); w is
// trunc(clamp(w * 256, 80, 58000)).
void SetWarpGridPoint(WarpGrid& grid, int row, int column, float u, float v, float w);

// Draws the (width / 8) x (height / 8) cells at (x, y), each pixel copied from its texel (all four bytes), within
// clip (null: none) and the destination. The area is limited to the grid's 100 x 75 cells; a texture smaller than
// 256 x 256 draws nothing.
void RenderWarpGrid(const WarpGrid& grid, CPixelBuffer& dst, int x, int y, int width, int height,
                    const CPixelBuffer& texture, const CRect* clip);
// The same, w interpolated like u and v: a pixel is written only while its w is below depthLimit.
void RenderWarpGridWithDepth(const WarpGrid& grid, CPixelBuffer& dst, int x, int y, int width, int height,
                             int depthLimit, const CPixelBuffer& texture, const CRect* clip);

// The mapping of each effect over the whole grid for an area of width x height (limited to 800 x 600).
void BuildRotatingGrid(WarpGrid& grid, int width, int height, int angle1, int angle2, int offsetU, int offsetV);
void BuildWavingGrid(WarpGrid& grid, int width, int height, int angle1, int angle2, int offsetU, int offsetV);
void BuildSwirlingGrid(WarpGrid& grid, int width, int height, int angle1, int angle2, int offsetU, int offsetV);

// The effects, animated by the angles and texture offsets their effect node passes each frame: a tunnel, a plane
// receding to a horizon (depth limit 20000) and a sphere.
void WarpImageRotating(CPixelBuffer& dst, int x, int y, const CPixelBuffer& texture, const CRect* clip, int width,
                       int height, int angle1, int angle2, int offsetU, int offsetV);
void WarpImageWaving(CPixelBuffer& dst, int x, int y, const CPixelBuffer& texture, const CRect* clip, int width,
                     int height, int angle1, int angle2, int offsetU, int offsetV);
void WarpImageSwirling(CPixelBuffer& dst, int x, int y, const CPixelBuffer& texture, const CRect* clip, int width,
                       int height, int angle1, int angle2, int offsetU, int offsetV);
