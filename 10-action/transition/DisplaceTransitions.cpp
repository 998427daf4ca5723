// Shake, Wave, Scratch and Mosaic: lines and blocks of the picture displaced, or the picture coarsened into blocks.
#include <algorithm>
#include <numbers>

#include "02-base/math/MathConstants.h"
#include "03-image/core/PixelBuffer.h"
#include "10-action/transition/TransitionFunctions.h"

namespace transitions {

namespace {

// Four times 4096 / 2 pi: WaveSmall's cosine runs four times as fast.
constexpr double kSmallWaveSteps = 2607.5945876176133;
// The band of scratched lines at the cut.
constexpr int kScratchBand = 64;

// The displacement of the scratched line k of the band (0..63): the line moves when a first value (mod 64) is
// below k, by a signed tenth of scale shrinking towards the band's far end; 0 keeps it in place.
std::int64_t ScratchShift(CRandom& random, int k, std::int64_t scale) {
  if (random.Next() % kScratchBand >= k) {
    return 0;
  }
  const std::int64_t sign = (random.Next() & 1) != 0 ? -1 : 1;
  const std::int64_t tenths = random.Next() % 10;
  return scale * sign * tenths / 10 / (kScratchBand - k) / 4;
}

// Whether line i of a band of n lines exists.
bool InRange(std::int64_t i, int n) { return i >= 0 && i < n; }

}  // namespace

void ShakeHLine(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.Begin(r)) {
    return;
  }
  c.SeedByProgress();
  const std::int64_t n = TruncToInt64(64.0 * r.progress + 1.0);
  const std::int64_t half = n / 2;
  for (int i = 0; i < c.H; ++i) {
    c.DrawPiece(c.Row(i), c.random.Next() % n - half, 0);
  }
}

void ShakeVLine(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.Begin(r)) {
    return;
  }
  c.SeedByProgress();
  const std::int64_t n = TruncToInt64(64.0 * r.progress + 1.0);
  const std::int64_t half = n / 2;
  for (int i = 0; i < c.W; ++i) {
    c.DrawPiece(c.Column(i), 0, c.random.Next() % n - half);
  }
}

void ShakeRect(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.Begin(r)) {
    return;
  }
  c.SeedByProgress();
  const std::int64_t a = TruncToInt64(15.0 * r.progress);
  const std::int64_t span = 2 * a + 1;
  // Batched: the whole blocks of a row are gathered, already displaced, into the scratch picture and drawn in runs;
  // the blocks cut at the edges of the drawn area are drawn alone. Blocks fill disjoint 4 x 4 cells, so the order
  // does not matter.
  const bool batched = c.CanBatchPieces();
  std::int64_t runLeft = -1;
  std::int64_t runRight = -1;
  std::int64_t runTop = 0;
  const auto flush = [&] {
    if (runLeft >= 0) {
      c.DrawScratchAsPieces(MakePiece(runLeft, runTop, runRight, runTop + 4), static_cast<int>(runLeft),
                            static_cast<int>(runTop));
      runLeft = -1;
    }
  };
  // Hidden blocks take their two values too, so that the pattern does not depend on the clip.
  for (std::int64_t y0 = 0; y0 < c.H; y0 += 4) {
    flush();
    runTop = y0;
    if (y0 + a + 4 < c.visT || c.visB < y0 - a) {
      for (std::int64_t x0 = 0; x0 <= c.W; x0 += 4) {
        c.random.Skip();
        c.random.Skip();
      }
      continue;
    }
    for (std::int64_t x0 = 0; x0 < c.W; x0 += 4) {
      if (x0 + a + 4 < c.visL || c.visR < x0 - a) {
        c.random.Skip();
        c.random.Skip();
        flush();
        continue;
      }
      const std::int64_t rx = c.random.Next() % span - a;
      const std::int64_t ry = c.random.Next() % span - a;
      const std::int64_t left = x0 + rx;
      const std::int64_t top = y0 + ry;
      if (batched && left >= 0 && top >= 0 && left + 4 <= c.W && top + 4 <= c.H) {
        const CPixelBuffer& picture = *r.picture;
        CPixelBuffer& scratch = c.Scratch();
        for (int k = 0; k < 4; ++k) {
          const std::uint32_t* from = picture.Row(static_cast<int>(c.srcT + top + k)) + c.srcL + left;
          std::copy(from, from + 4, scratch.Row(static_cast<int>(y0 + k)) + x0);
        }
        if (runLeft < 0) {
          runLeft = x0;
        }
        runRight = x0 + 4;
        continue;
      }
      flush();
      c.DrawPiece(MakePiece(std::max<std::int64_t>(0, left), std::max<std::int64_t>(0, top),
                            std::min<std::int64_t>(c.W, left + 4), std::min<std::int64_t>(c.H, top + 4)),
                  -rx, -ry);
    }
  }
  flush();
}

void Wave(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.Begin(r)) {
    return;
  }
  const double x = r.progress;
  for (int i = 0; i < c.H; ++i) {
    c.DrawPiece(c.Row(i), TruncToInt64(TableCos(math::kPi * i / 256.0 + math::kPi * x) * x * 255.0), 0);
  }
}

void WaveSmall(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.Begin(r)) {
    return;
  }
  const double x = r.progress;
  for (int i = 0; i < c.H; ++i) {
    c.DrawPiece(c.Row(i),
                TruncToInt64(TableCosScaled(math::kPi * i / 256.0 + math::kPi * x, kSmallWaveSteps) * x * 255.0), 0);
  }
}

void ScratchUp(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  c.SeedByProgress();
  const std::int64_t p = TruncToInt64((c.H + 64.0) * (1.0 - r.progress));
  if (p - kScratchBand > 0 && c.W > 0) {
    c.DrawKept(0, 0, c.W, std::min<std::int64_t>(c.H, p - kScratchBand));
  }
  for (int k = 0; k < kScratchBand; ++k) {
    const std::int64_t i = p - kScratchBand + k;
    if (InRange(i, c.H)) {
      c.DrawPiece(c.Row(static_cast<int>(i)), ScratchShift(c.random, k, c.W), 0);
    }
  }
}

void ScratchDown(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  c.SeedByProgress();
  const std::int64_t p = TruncToInt64((c.H + 64.0) * r.progress);
  c.DrawClippedPiece(0, p + 1, c.W, c.H - p);
  for (int k = 0; k < kScratchBand; ++k) {
    const std::int64_t i = p - k;
    if (InRange(i, c.H)) {
      c.DrawPiece(c.Row(static_cast<int>(i)), ScratchShift(c.random, k, c.W), 0);
    }
  }
}

void ScratchLeft(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  c.SeedByProgress();
  const std::int64_t p = TruncToInt64((c.W + 64.0) * (1.0 - r.progress));
  if (p - kScratchBand > 0 && c.H > 0) {
    c.DrawKept(0, 0, std::min<std::int64_t>(c.W, p - kScratchBand), c.H);
  }
  for (int k = 0; k < kScratchBand; ++k) {
    const std::int64_t i = p - kScratchBand + k;
    if (InRange(i, c.W)) {
      c.DrawPiece(c.Column(static_cast<int>(i)), 0, ScratchShift(c.random, k, c.W));
    }
  }
}

void ScratchRight(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  c.SeedByProgress();
  const std::int64_t p = TruncToInt64((c.W + 64.0) * r.progress);
  c.DrawClippedPiece(p + 1, 0, c.W - p, c.H);
  for (int k = 0; k < kScratchBand; ++k) {
    const std::int64_t i = p - k;
    if (InRange(i, c.W)) {
      c.DrawPiece(c.Column(static_cast<int>(i)), 0, ScratchShift(c.random, k, c.H));
    }
  }
}

namespace {

// Whether a run of mosaic blocks from `first` by b, cut to 0..n, has a block one pixel wide.
bool MosaicHasUnitBlock(std::int64_t first, std::int64_t end, std::int64_t b, std::int64_t n) {
  for (std::int64_t p = first; p < end; p += b) {
    if (std::min(p + b, n) - std::max<std::int64_t>(p, 0) == 1) {
      return true;
    }
  }
  return false;
}

}  // namespace

void Mosaic(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.Begin(r)) {
    return;
  }
  const std::int64_t b = 2 + TruncToInt64(62.0 * r.progress);
  const std::int64_t halfW = c.W / 2;
  const std::int64_t halfH = c.H / 2;
  // Blocks aligned on the centre, from one block before the visible band; those past the band show nothing.
  const std::int64_t left = halfW + ((c.visL - halfW) / b - 1) * b;
  const std::int64_t top = halfH + ((c.visT - halfH) / b - 1) * b;
  const std::int64_t right = std::min<std::int64_t>(c.W, c.visR);
  const std::int64_t bottom = std::min<std::int64_t>(c.H, c.visB);
  // Batched: the blocks tile one rectangle, so their colours are laid into the scratch picture and stretched in
  // one draw. A 1 x 1 block is a plain copy, not a stretch, so such frames are drawn block by block.
  const bool batched = c.CanBatchPieces() && r.clip != nullptr && !r.blendFlag &&
                       !(MosaicHasUnitBlock(left, right, b, c.W) && MosaicHasUnitBlock(top, bottom, b, c.H));
  CRect area;
  for (std::int64_t by = top; by < bottom; by += b) {
    for (std::int64_t bx = left; bx < right; bx += b) {
      const std::int64_t l = std::max<std::int64_t>(bx, 0);
      const std::int64_t t = std::max<std::int64_t>(by, 0);
      const std::int64_t w = std::min<std::int64_t>(bx + b, c.W) - l;
      const std::int64_t h = std::min<std::int64_t>(by + b, c.H) - t;
      if (w <= 0 || h <= 0) {
        continue;
      }
      const std::int64_t cx = c.srcL + std::clamp<std::int64_t>(bx + b / 2, 0, c.W - 1);
      const std::int64_t cy = c.srcT + std::clamp<std::int64_t>(by + b / 2, 0, c.H - 1);
      if (!batched) {
        c.DrawRectStretched(MakePiece(cx, cy, cx + 1, cy + 1), w, h, l, t);
        continue;
      }
      const std::uint32_t colour = r.picture->Row(static_cast<int>(cy))[cx];
      CPixelBuffer& scratch = c.Scratch();
      for (std::int64_t y = t; y < t + h; ++y) {
        std::uint32_t* row = scratch.Row(static_cast<int>(y));
        std::fill(row + l, row + l + w, colour);
      }
      area = CRect::Union(area, MakePiece(l, t, l + w, t + h));
    }
  }
  if (batched && !area.IsEmpty()) {
    c.DrawScratchAsStretched(area, area.left, area.top);
  }
}

}  // namespace transitions
