// Dither, Shave, Tile and Slash: the picture broken into single pixels, 4 x 2 blocks, shrinking tiles or lines that
// vanish by a fixed order or at random.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "10-action/transition/TransitionFunctions.h"

namespace transitions {

namespace {

// The shave blocks.
constexpr int kBlockW = 4;
constexpr int kBlockH = 2;

// 4 x 4 ordered-dither matrix.
constexpr int kDither[16] = {0, 8, 3, 11, 12, 4, 15, 7, 2, 10, 1, 9, 14, 6, 13, 5};

// The band a shave block of row y0 or column x0 is outside of (it then only takes its random value).
bool RowHidden(const CTransitionContext& c, std::int64_t y0) { return y0 + kBlockH < c.visT || y0 > c.visB; }
bool BlockHidden(const CTransitionContext& c, std::int64_t x0) { return x0 + kBlockW < c.visL || c.visR < x0; }

// The blocks of a disc shave, in row order over x0 <= W and y0 <= H: those outside the visible band only take their
// value; the others are drawn when keep(value & 255, distance from the centre, doubled) says so.
template <class Keep>
void ShaveDisc(CTransitionContext& c, Keep keep) {
  for (std::int64_t y0 = 0; y0 <= c.H; y0 += kBlockH) {
    if (RowHidden(c, y0)) {
      for (std::int64_t x0 = 0; x0 <= c.W; x0 += kBlockW) {
        c.random.Skip();
      }
      continue;
    }
    for (std::int64_t x0 = 0; x0 <= c.W; x0 += kBlockW) {
      if (BlockHidden(c, x0)) {
        c.random.Skip();
        continue;
      }
      const double distance = std::hypot(static_cast<double>(2 * x0 - c.W), static_cast<double>(2 * y0 - c.H));
      if (keep(c.random.Next() & 255, distance)) {
        c.DrawClippedPiece(x0, y0, kBlockW, kBlockH);
      }
    }
  }
}

// The first row (or column) of the shave's ragged edge: k = trunc((n + 127) x - 127).
std::int64_t ShaveEdge(int n, double x) { return TruncToInt64((n + 127.0) * x - 127.0); }

// The row shaves: each row of blocks with its ragged-edge value b (from the first row's, growing by `growth` per
// row): above 126 its visible part stays whole, from 1 to 126 each block stays when a value (mod 128) is below b.
void ShaveRows(CTransitionContext& c, std::int64_t first, std::int64_t growth) {
  for (std::int64_t y0 = 0, b = first; y0 <= c.H; y0 += kBlockH, b += growth) {
    if (b > 126) {
      c.DrawClippedPiece(c.visL, y0, c.visR - c.visL, kBlockH);
    } else if (b > 0) {
      for (std::int64_t x0 = 0; x0 <= c.W; x0 += kBlockW) {
        if ((c.random.Next() & 127) < b) {
          c.DrawClippedPiece(x0, y0, kBlockW, kBlockH);
        }
      }
    }
  }
}

// The column shaves, the same by columns of blocks; a block stays when the value is at most b.
void ShaveColumns(CTransitionContext& c, std::int64_t first, std::int64_t growth) {
  for (std::int64_t x0 = 0, b = first; x0 <= c.W; x0 += kBlockW, b += growth) {
    if (b > 126) {
      c.DrawClippedPiece(x0, c.visT, kBlockW, c.visB - c.visT);
    } else if (b > 0) {
      for (std::int64_t y0 = 0; y0 <= c.H; y0 += kBlockH) {
        if ((c.random.Next() & 127) <= b) {
          c.DrawClippedPiece(x0, y0, kBlockW, kBlockH);
        }
      }
    }
  }
}

}  // namespace

int DitherThreshold(int i, int j) {
  return 16 * kDither[(j & 3) * 4 + (i & 3)] + kDither[((i >> 2) & 3) + ((j >> 2) & 3)];
}

void DitherRegular(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t level = TruncToInt64(256.0 * r.progress);
  // The thresholds repeat every 16 columns: each row's kept columns come from one period.
  std::vector<std::int64_t> columns(static_cast<std::size_t>(std::max(0, c.visR - c.visL)));
  for (int j = c.visT; j < c.visB; ++j) {
    std::int64_t period[16];
    for (int k = 0; k < 16; ++k) {
      period[k] = DitherThreshold(c.visL + k, j) > level ? 1 : 0;
    }
    std::int64_t n = 0;
    for (int i = c.visL; i < c.visR; ++i) {
      columns[static_cast<std::size_t>(n)] = i;
      n += period[(i - c.visL) & 15];
    }
    c.DrawSourcePixels(j, columns.data(), n);
  }
}

void DitherRandom(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  c.SeedByProgress();
  const std::int64_t level = TruncToInt64(65535.0 * r.progress);
  // The values of a row are drawn first and the kept columns listed without a branch per pixel: the pattern is
  // random, so a branch would mispredict every other pixel.
  const std::size_t width = static_cast<std::size_t>(std::max(0, c.visR - c.visL));
  std::vector<std::int32_t> values(width);
  std::vector<std::int64_t> columns(width);
  for (int j = c.visT; j < c.visB; ++j) {
    c.random.Fill(values.data(), width);
    std::int64_t n = 0;
    for (std::size_t i = 0; i < width; ++i) {
      columns[static_cast<std::size_t>(n)] = c.visL + static_cast<std::int64_t>(i);
      n += (values[i] & 65535) > level ? 1 : 0;
    }
    c.DrawSourcePixels(j, columns.data(), n);
  }
}

void ShaveAll(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  c.SeedByProgress();
  const std::int64_t level = TruncToInt64(65535.0 * r.progress);
  for (std::int64_t y0 = 0; y0 < c.H; y0 += kBlockH) {
    const bool hidden = RowHidden(c, y0);
    for (std::int64_t x0 = 0; x0 < c.W; x0 += kBlockW) {
      if (hidden || BlockHidden(c, x0)) {
        c.random.Skip();
      } else if ((c.random.Next() & 65535) > level) {
        c.DrawClippedPiece(x0, y0, kBlockW, kBlockH);
      }
    }
  }
}

void ShaveUp(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  c.SeedByProgress();
  ShaveRows(c, c.H - ShaveEdge(c.H, r.progress), -kBlockH);
}

void ShaveDown(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  c.SeedByProgress();
  ShaveRows(c, -ShaveEdge(c.H, r.progress), kBlockH);
}

void ShaveLeft(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  c.SeedByProgress();
  ShaveColumns(c, c.W - ShaveEdge(c.W, r.progress), -kBlockW);
}

void ShaveRight(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  c.SeedByProgress();
  ShaveColumns(c, -ShaveEdge(c.W, r.progress), kBlockW);
}

void ShaveCircle(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  c.SeedByProgress();
  const double reach = static_cast<double>(TruncToInt64(std::hypot(c.W, c.H) + 255.0));
  const double radius = static_cast<double>(TruncToInt64((1.0 - r.progress) * reach));
  ShaveDisc(c, [&](int value, double distance) { return value <= radius - distance; });
}

void ShaveHole(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  c.SeedByProgress();
  const double reach = static_cast<double>(TruncToInt64(std::hypot(c.W, c.H) + 255.0));
  const double radius = static_cast<double>(TruncToInt64(reach * r.progress));
  ShaveDisc(c, [&](int value, double distance) { return value > radius - distance; });
}

void TileLeftTop(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  constexpr int kTile = 64;
  const std::int64_t a = TruncToInt64(32.0 * (1.0 - r.progress));
  for (std::int64_t y0 = 0; y0 < c.H; y0 += kTile) {
    for (std::int64_t x0 = 0; x0 < c.W; x0 += kTile) {
      c.DrawClippedPiece(x0 - a + kTile / 2, y0 - a + kTile / 2, 2 * a, 2 * a);
    }
  }
}

void SlashH(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  // Seeded with the seed alone: each line keeps its threshold, so lines vanish one by one for good.
  c.random.Seed(static_cast<std::uint32_t>(c.seed));
  const std::int64_t level = TruncToInt64(65535.0 * r.progress);
  for (int i = 0; i < c.H; ++i) {
    if ((c.random.Next() & 65535) > level) {
      c.DrawPiece(c.Row(i), 0, 0);
    }
  }
}

void SlashV(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  c.random.Seed(static_cast<std::uint32_t>(c.seed));
  const std::int64_t level = TruncToInt64(65535.0 * r.progress);
  for (int i = 0; i < c.W; ++i) {
    if ((c.random.Next() & 65535) > level) {
      c.DrawPiece(c.Column(i), 0, 0);
    }
  }
}

}  // namespace transitions
