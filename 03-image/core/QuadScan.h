#pragma once

#include <cstdint>
#include <vector>

#include "02-base/math/CRect.h"
#include "02-base/startup/CGlobalInit.h"

class CPixelBuffer;

// Scan conversion of quadrilaterals. The edge walkers record, for each destination row, where the quad's edges cross
// the row's centre (16.16), with the texture coordinates and colours interpolated there; the span readers turn one
// row's record into a run of pixels with per-pixel steps. One shared set of tables serves all quad drawing on the
// main thread; a quad's rows are valid from its ScanQuad call until the next one.

// A corner in 16.16 destination pixels.
struct QuadPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// A texture coordinate pair in the caller's fixed point (16.16 source pixels for the quad kernels).
struct TexturePoint {
  std::int32_t u = 0;
  std::int32_t v = 0;
};

// The parameter records of every quad draw, built on the caller's stack for one call; they own nothing.
struct QuadDrawParams {
  virtual ~QuadDrawParams() = default;

  CPixelBuffer* destination = nullptr;
  // In order along the quad's outline.
  const QuadPoint* p0 = nullptr;
  const QuadPoint* p1 = nullptr;
  const QuadPoint* p2 = nullptr;
  const QuadPoint* p3 = nullptr;
  // In destination pixels; null: the destination's bounds alone.
  const CRect* clip = nullptr;
};

struct TexturedQuadDrawParams : QuadDrawParams {
  const CPixelBuffer* source = nullptr;
  // q0 belongs to p0, and so on.
  const TexturePoint* q0 = nullptr;
  const TexturePoint* q1 = nullptr;
  const TexturePoint* q2 = nullptr;
  const TexturePoint* q3 = nullptr;
};

// The per-row tables. min-x resets to 0x7FFFFFFF and max-x to -1; colours are 0xAARRGGBB.
struct ScanlineTables {
  std::vector<std::int32_t> minX;
  std::vector<std::int32_t> maxX;
  std::vector<std::uint32_t> colourAtMin;
  std::vector<std::uint32_t> colourAtMax;
  std::vector<TexturePoint> textureAtMin;
  std::vector<TexturePoint> textureAtMax;

  int Capacity() const { return static_cast<int>(minX.size()); }
};

const ScanlineTables& GetScanlineTables();

// Grows the tables (new rows zero) when their capacity is below `rows`; they never shrink.
void EnsureScanlineBuffers(int rows);
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kScanlineTablesGlobal;
// Ensures bottom + 1 rows, then resets rows top..bottom inclusive.
void ResetScanlineRows(int top, int bottom);

// Record one edge from a to b on the rows whose centres it crosses, limited to clip's rows. The clip lies inside
// the destination (the caller intersects it with the destination's bounds).
void WalkEdge(const QuadPoint& a, const QuadPoint& b, const CRect& clip);
void WalkEdgeUV(const QuadPoint& a, const TexturePoint& ta, const QuadPoint& b, const TexturePoint& tb,
                const CRect& clip);
void WalkEdgeColor(const QuadPoint& a, std::uint32_t ca, const QuadPoint& b, std::uint32_t cb, const CRect& clip);
void WalkEdgeUVColor(const QuadPoint& a, const TexturePoint& ta, std::uint32_t ca, const QuadPoint& b,
                     const TexturePoint& tb, std::uint32_t cb, const CRect& clip);

// Prepare the rows of one quad and walk its edges p0-p1, p1-p2, p2-p3, p3-p0. When lastRow < firstRow there is
// nothing to draw. The last row of an unclipped quad stays empty: each edge stops before its rounded end.
void ScanQuad(int& firstRow, int& lastRow, const CRect& clip, const QuadPoint& p0, const QuadPoint& p1,
              const QuadPoint& p2, const QuadPoint& p3);
void ScanQuadUV(int& firstRow, int& lastRow, const CRect& clip, const QuadPoint& p0, const QuadPoint& p1,
                const QuadPoint& p2, const QuadPoint& p3, const TexturePoint& t0, const TexturePoint& t1,
                const TexturePoint& t2, const TexturePoint& t3);
void ScanQuadColor(int& firstRow, int& lastRow, const CRect& clip, const QuadPoint& p0, const QuadPoint& p1,
                   const QuadPoint& p2, const QuadPoint& p3, std::uint32_t c0, std::uint32_t c1, std::uint32_t c2,
                   std::uint32_t c3);
void ScanQuadUVColor(int& firstRow, int& lastRow, const CRect& clip, const QuadPoint& p0, const QuadPoint& p1,
                     const QuadPoint& p2, const QuadPoint& p3, const TexturePoint& t0, const TexturePoint& t1,
                     const TexturePoint& t2, const TexturePoint& t3, std::uint32_t c0, std::uint32_t c1,
                     std::uint32_t c2, std::uint32_t c3);

// One row's pixel run: count pixels from x0 (x1 = x0 + count). The texture coordinates and the 8.16 channels
// (alpha, red, green, blue) belong to the centre of pixel x0 and advance by their steps per pixel; each reader
// fills the values its table set carries.
struct ScanSpan {
  int x0 = 0;
  int x1 = 0;
  int count = 0;
  std::int32_t u = 0;
  std::int32_t v = 0;
  std::int32_t du = 0;
  std::int32_t dv = 0;
  std::int32_t channel[4] = {};  // alpha, red, green, blue in 8.16
  std::int32_t channelStep[4] = {};
};

// True when the row has count > 0 pixels inside the clip's columns.
bool GetSpan(int row, const CRect& clip, ScanSpan& span);
bool GetSpanUV(int row, const CRect& clip, ScanSpan& span);
bool GetSpanColor(int row, const CRect& clip, ScanSpan& span);
bool GetSpanUVColor(int row, const CRect& clip, ScanSpan& span);
