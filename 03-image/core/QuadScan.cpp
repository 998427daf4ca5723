/*
 * Turns a quad into horizontal pixel runs in two stages that meet in one shared set of row tables.
 * A ScanQuad function finds the quad's rows, resets them and walks the four edges, and each row
 * keeps its leftmost and rightmost crossing with the values carried there. The matching GetSpan
 * function then reads a row between firstRow and lastRow and interpolates between those two ends.
 * Template flags select whether texture coordinates and colours are carried, so the variants share
 * the same geometry. The next scan overwrites the tables, so a quad's spans must be read before
 * it.
 */
#include "03-image/core/QuadScan.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "02-base/math/NumberConversion.h"
#include "02-base/startup/CGlobalSlot.h"

namespace {

constinit CGlobalSlot<ScanlineTables> gScanlineTables;

ScanlineTables& Tables() { return gScanlineTables.Get(); }

constexpr double kScanFixedOne = 65536.0;
// Edges shorter than this (in rows) and spans narrower than this (in pixels) get zero steps.
constexpr double kFlat = 0.1;
constexpr int kChannelShifts[4] = {24, 16, 8, 0};  // alpha, red, green, blue

// One end of an edge with what it carries.
struct EdgeEnd {
  QuadPoint p;
  TexturePoint t;
  std::uint32_t c = 0;
};

// Accumulators advance once per row or pixel and may run past the 32-bit range on far-off geometry; they wrap
// instead of overflowing.
std::int32_t Advance(std::int32_t value, std::int32_t step) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(step));
}

// The sum of count steps, wrapping as Advance does.
std::int32_t Skip(std::int32_t step, int count) {
  // Gives the same bits as count calls of Advance, so a walk can jump to the clip's first row or
  // column without changing any later value.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(step) * static_cast<std::uint32_t>(count));
}

std::int32_t Channel(std::uint32_t colour, int index) {
  return static_cast<std::int32_t>((colour >> kChannelShifts[index]) & 0xFF);
}

std::uint32_t PackChannels(const std::int32_t (&acc)[4]) {
  std::uint32_t colour = 0;
  for (int i = 0; i < 4; ++i) {
    // The fraction is dropped, and the mask keeps an accumulator that ran past 0..255 from
    // touching its neighbours.
    colour |= (static_cast<std::uint32_t>(acc[i] >> 16) & 0xFF) << kChannelShifts[i];
  }
  return colour;
}

// Halves round up, for negative values too: 2.5 gives 3 and -0.5 gives 0. Columns are rounded with
// it as well.
int RoundRow(double v) { return SaturateToInt32(std::floor(v + 0.5)); }

template <bool kUV, bool kColour>
void Walk(EdgeEnd a, EdgeEnd b, const CRect& clip) {
  // Walking runs downward, so the upper end must be a; its texture point and colour move with it.
  if (a.p.y > b.p.y) {
    std::swap(a, b);
  }
  const double ya = a.p.y / kScanFixedOne;
  const double yb = b.p.y / kScanFixedOne;
  const double dy = yb - ya;
  const bool flat = dy < kFlat;
  // The edge is stepped from its first row on the destination, wherever the clip starts: the values of a row are the
  // same in every clip that holds it.
  const int start = std::max(RoundRow(ya), 0);
  const int first = std::max(start, clip.top);
  // The end row is excluded, so where one edge stops at a corner the next one starts, and no row
  // is counted twice along a side. The capacity limit protects the tables when an edge is walked
  // without rows having been prepared for it. A horizontal edge has end equal to start and records
  // nothing.
  const int end = std::min({RoundRow(yb), clip.bottom, Tables().Capacity()});
  if (end <= first) {
    return;
  }
  // Steps per row, and the values at the centre of the first row.
  const double lead = start - ya + 0.5;
  // A very short edge can still cross a row centre, and dividing by its tiny dy would give huge
  // steps; it keeps the upper end's values instead.
  auto stepOf = [&](double delta) { return flat ? 0 : SaturateToInt32(delta / dy); };
  auto startOf = [&](std::int32_t step, double base) {
    return Advance(SaturateToInt32(lead * step + base), Skip(step, first - start));
  };

  // The difference is taken in double because two far-apart 32-bit coordinates can overflow an
  // integer subtraction.
  const std::int32_t step = stepOf(static_cast<double>(b.p.x) - a.p.x);
  std::int32_t x = startOf(step, a.p.x);
  std::int32_t du = 0, dv = 0, u = 0, v = 0;
  if constexpr (kUV) {
    du = stepOf(static_cast<double>(b.t.u) - a.t.u);
    dv = stepOf(static_cast<double>(b.t.v) - a.t.v);
    u = startOf(du, a.t.u);
    v = startOf(dv, a.t.v);
  }
  std::int32_t channelStep[4] = {};
  std::int32_t channel[4] = {};
  if constexpr (kColour) {
    for (int i = 0; i < 4; ++i) {
      channelStep[i] = stepOf((Channel(b.c, i) - Channel(a.c, i)) * kScanFixedOne);
      channel[i] = startOf(channelStep[i], Channel(a.c, i) << 16);
    }
  }
  ScanlineTables& t = Tables();
  for (int r = first; r < end; ++r) {
    // Both tests run for each crossing, since the first one on a reset row usually sets both ends.
    // Only the outermost crossings survive, so a concave or self-crossing outline is filled across
    // its gaps.
    if (x < t.minX[r]) {
      t.minX[r] = x;
      if constexpr (kUV) {
        t.textureAtMin[r] = {u, v};
      }
      if constexpr (kColour) {
        t.colourAtMin[r] = PackChannels(channel);
      }
    }
    // maxX starts at -1, so a row whose crossings all lie left of column 0 keeps it and later
    // yields an empty span.
    if (x > t.maxX[r]) {
      t.maxX[r] = x;
      if constexpr (kUV) {
        t.textureAtMax[r] = {u, v};
      }
      if constexpr (kColour) {
        t.colourAtMax[r] = PackChannels(channel);
      }
    }
    x = Advance(x, step);
    if constexpr (kUV) {
      u = Advance(u, du);
      v = Advance(v, dv);
    }
    if constexpr (kColour) {
      for (int i = 0; i < 4; ++i) {
        channel[i] = Advance(channel[i], channelStep[i]);
      }
    }
  }
}

template <bool kUV, bool kColour>
void Scan(int& firstRow, int& lastRow, const CRect& clip, const EdgeEnd (&corners)[4]) {
  std::int32_t top = corners[0].p.y;
  std::int32_t bottom = corners[0].p.y;
  for (const EdgeEnd& c : corners) {
    top = std::min(top, c.p.y);
    bottom = std::max(bottom, c.p.y);
  }
  firstRow = std::max({RoundRow(top / kScanFixedOne), clip.top, 0});
  // This row is inclusive, while the edges stop before their rounded end.
  lastRow = RoundRow(bottom / kScanFixedOne);
  if (lastRow >= clip.bottom) {
    lastRow = clip.bottom - 1;
  }
  // Both outputs are already set, and the tables still hold the previous quad's rows.
  if (lastRow < firstRow) {
    return;
  }
  // Must come before the walks: it makes room for the rows and removes old extremes, which would
  // otherwise widen this quad.
  ResetScanlineRows(firstRow, lastRow);
  for (int i = 0; i < 4; ++i) {
    // The modulo closes the outline with the edge from corner 3 back to corner 0.
    Walk<kUV, kColour>(corners[i], corners[(i + 1) % 4], clip);
  }
}

template <bool kUV, bool kColour>
bool ScanRowSpan(int row, const CRect& clip, ScanSpan& s) {
  // The row is not checked against the capacity, so it must come from the range the scan returned.
  const ScanlineTables& t = Tables();
  const std::int32_t minX = t.minX[row];
  const std::int32_t maxX = t.maxX[row];
  // As the edges: the span is stepped from its first pixel on the destination, wherever the clip starts.
  const int start = std::max(RoundRow(minX / kScanFixedOne), 0);
  s.x0 = std::max(start, clip.left);
  // The right end is excluded: crossings at 10.25 and 13.75 give start = 10 and x1 = 14, which is
  // four pixels.
  s.x1 = std::min(RoundRow(maxX / kScanFixedOne), clip.right);
  // A row without crossings has x1 far below x0, so the difference is taken in 64 bits and the
  // count comes out negative.
  s.count = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{s.x1} - s.x0, INT32_MIN, INT32_MAX));
  const double width = (static_cast<double>(maxX) - minX) / kScanFixedOne;
  const bool flat = width < kFlat;
  // With the crossings at 10.25 and 13.75, lead is 0.25 and width 3.5. If u runs from 0 to 7.0, du
  // is 2.0 and pixel 10 starts at 0.5; a clip starting at column 12 skips two steps and starts at
  // 4.5.
  const double lead = start - minX / kScanFixedOne + 0.5;
  auto stepOf = [&](double delta) { return flat ? 0 : SaturateToInt32(delta / width); };
  auto startOf = [&](std::int32_t step, double base) {
    return Advance(SaturateToInt32(lead * step + base), Skip(step, s.x0 - start));
  };
  if constexpr (kUV) {
    const TexturePoint& tMin = t.textureAtMin[row];
    const TexturePoint& tMax = t.textureAtMax[row];
    s.du = stepOf(static_cast<double>(tMax.u) - tMin.u);
    s.dv = stepOf(static_cast<double>(tMax.v) - tMin.v);
    s.u = startOf(s.du, tMin.u);
    s.v = startOf(s.dv, tMin.v);
  }
  if constexpr (kColour) {
    for (int i = 0; i < 4; ++i) {
      // The tables hold whole channel values, so each end starts with a zero fraction.
      const std::int32_t cMin = Channel(t.colourAtMin[row], i) << 16;
      const std::int32_t cMax = Channel(t.colourAtMax[row], i) << 16;
      s.channelStep[i] = stepOf(static_cast<double>(cMax) - cMin);
      s.channel[i] = startOf(s.channelStep[i], cMin);
    }
  }
  // The span is filled in even when this is false, but its values then mean nothing.
  return s.count > 0;
}

// Parts that a variant does not carry stay zero, and Walk does not read them when their flag is
// off.
EdgeEnd End(const QuadPoint& p) { return EdgeEnd{p, {}, 0}; }
EdgeEnd End(const QuadPoint& p, const TexturePoint& t) { return EdgeEnd{p, t, 0}; }
EdgeEnd End(const QuadPoint& p, std::uint32_t c) { return EdgeEnd{p, {}, c}; }
EdgeEnd End(const QuadPoint& p, const TexturePoint& t, std::uint32_t c) { return EdgeEnd{p, t, c}; }

}  // namespace

constinit const CGlobalInit kScanlineTablesGlobal = GlobalSlotInit<gScanlineTables>("scanline tables");

const ScanlineTables& GetScanlineTables() { return Tables(); }

void EnsureScanlineBuffers(int rows) {
  if (rows <= Tables().Capacity()) {
    return;
  }
  // The capacity is never negative, so rows is positive here. The six tables must grow together
  // because the size of minX stands for all of them; growing may move their storage, so pointers
  // to elements do not survive it.
  const auto size = static_cast<std::size_t>(rows);
  Tables().minX.resize(size);
  Tables().maxX.resize(size);
  Tables().colourAtMin.resize(size);
  Tables().colourAtMax.resize(size);
  Tables().textureAtMin.resize(size);
  Tables().textureAtMax.resize(size);
}

void ResetScanlineRows(int top, int bottom) {
  EnsureScanlineBuffers(bottom + 1);
  for (int r = std::max(top, 0); r <= bottom; ++r) {
    // These values lie beyond either end, so the first crossing at column 0 or further right
    // replaces both. Colours and texture points are not reset and count only where a crossing was
    // stored.
    Tables().minX[static_cast<std::size_t>(r)] = 0x7FFFFFFF;
    Tables().maxX[static_cast<std::size_t>(r)] = -1;
  }
}

// A single edge adds to whatever its rows already hold, so a caller that builds an outline edge by
// edge must call ResetScanlineRows first.
void WalkEdge(const QuadPoint& a, const QuadPoint& b, const CRect& clip) { Walk<false, false>(End(a), End(b), clip); }

void WalkEdgeUV(const QuadPoint& a, const TexturePoint& ta, const QuadPoint& b, const TexturePoint& tb,
                const CRect& clip) {
  Walk<true, false>(End(a, ta), End(b, tb), clip);
}

void WalkEdgeColor(const QuadPoint& a, std::uint32_t ca, const QuadPoint& b, std::uint32_t cb, const CRect& clip) {
  Walk<false, true>(End(a, ca), End(b, cb), clip);
}

void WalkEdgeUVColor(const QuadPoint& a, const TexturePoint& ta, std::uint32_t ca, const QuadPoint& b,
                     const TexturePoint& tb, std::uint32_t cb, const CRect& clip) {
  Walk<true, true>(End(a, ta, ca), End(b, tb, cb), clip);
}

void ScanQuad(int& firstRow, int& lastRow, const CRect& clip, const QuadPoint& p0, const QuadPoint& p1,
              const QuadPoint& p2, const QuadPoint& p3) {
  // The corners must follow the outline; given in a crossed order, they would make two of the
  // walked edges diagonals.
  const EdgeEnd corners[4] = {End(p0), End(p1), End(p2), End(p3)};
  Scan<false, false>(firstRow, lastRow, clip, corners);
}

void ScanQuadUV(int& firstRow, int& lastRow, const CRect& clip, const QuadPoint& p0, const QuadPoint& p1,
                const QuadPoint& p2, const QuadPoint& p3, const TexturePoint& t0, const TexturePoint& t1,
                const TexturePoint& t2, const TexturePoint& t3) {
  const EdgeEnd corners[4] = {End(p0, t0), End(p1, t1), End(p2, t2), End(p3, t3)};
  Scan<true, false>(firstRow, lastRow, clip, corners);
}

void ScanQuadColor(int& firstRow, int& lastRow, const CRect& clip, const QuadPoint& p0, const QuadPoint& p1,
                   const QuadPoint& p2, const QuadPoint& p3, std::uint32_t c0, std::uint32_t c1, std::uint32_t c2,
                   std::uint32_t c3) {
  const EdgeEnd corners[4] = {End(p0, c0), End(p1, c1), End(p2, c2), End(p3, c3)};
  Scan<false, true>(firstRow, lastRow, clip, corners);
}

void ScanQuadUVColor(int& firstRow, int& lastRow, const CRect& clip, const QuadPoint& p0, const QuadPoint& p1,
                     const QuadPoint& p2, const QuadPoint& p3, const TexturePoint& t0, const TexturePoint& t1,
                     const TexturePoint& t2, const TexturePoint& t3, std::uint32_t c0, std::uint32_t c1,
                     std::uint32_t c2, std::uint32_t c3) {
  const EdgeEnd corners[4] = {End(p0, t0, c0), End(p1, t1, c1), End(p2, t2, c2), End(p3, t3, c3)};
  Scan<true, true>(firstRow, lastRow, clip, corners);
}

// The reader must match the scan: after a plain ScanQuad, GetSpanUV would find texture points left
// by an earlier quad.
bool GetSpan(int row, const CRect& clip, ScanSpan& span) { return ScanRowSpan<false, false>(row, clip, span); }
bool GetSpanUV(int row, const CRect& clip, ScanSpan& span) { return ScanRowSpan<true, false>(row, clip, span); }
bool GetSpanColor(int row, const CRect& clip, ScanSpan& span) { return ScanRowSpan<false, true>(row, clip, span); }
bool GetSpanUVColor(int row, const CRect& clip, ScanSpan& span) { return ScanRowSpan<true, true>(row, clip, span); }
