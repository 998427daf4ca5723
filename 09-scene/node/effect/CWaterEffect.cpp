/*
 * Simulates waves on a grid of heights and draws the picture displaced by their slopes. Step reads
 * one height buffer and writes the other, and the parity of stepCount_ tells which is the latest;
 * MakeWave adds to that one. Draw turns the latest heights into sampling positions, while the
 * corners on the screen stay where the transform puts them. BuildGrid has to size the arrays
 * first, since the rest index them by rows_ and columns_.
 */
#include "09-scene/node/effect/CWaterEffect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "03-image/core/Transform2D.h"
#include "05-script/CScriptCommand.h"

void CWaterEffect::BuildGrid() {
  stepCount_ = 0;
  const auto cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  heights_[0].assign(cells, 0);
  heights_[1].assign(cells, 0);
  velocity_.assign(cells, 0);
  sources_.assign(cells, SourcePoint{});
}

void CWaterEffect::ClearGrid() {
  stepCount_ = 0;
  for (auto& heights : heights_) {
    heights.clear();
  }
  velocity_.clear();
  sources_.clear();
}

void CWaterEffect::Step() {
  ++stepCount_;
  // The largest 32-bit value is odd, as is 1, so Latest() still names the buffer written below and
  // the next increment cannot overflow.
  if (stepCount_ == std::numeric_limits<std::int32_t>::max()) {
    stepCount_ = 1;  // keeps the parity of the next step
  }
  const std::vector<std::int32_t>& s = heights_[stepCount_ & 1];
  std::vector<std::int32_t>& out = heights_[(stepCount_ & 1) ^ 1];
  for (std::int32_t i = 0; i < rows_; ++i) {
    for (std::int32_t j = 0; j < columns_; ++j) {
      const std::size_t at = static_cast<std::size_t>(i) * columns_ + j;
      // Heights can exceed the step's limit after a strong wave: the sums are taken in 64 bits.
      std::int64_t f = 4 * std::int64_t{s[at]};
      // Neighbours outside the grid count as height 0, which pulls the border towards rest.
      if (j > 0) {
        f += s[at - 1];
      }
      if (j + 1 < columns_) {
        f += s[at + 1];
      }
      if (i > 0) {
        f += s[at - columns_];
      }
      if (i + 1 < rows_) {
        f += s[at + columns_];
      }
      // The cell weighs 4/8 and each neighbour 1/8, so a flat area averages to its own height;
      // 0.98 damps the motion. A lone cell of 800 at rest gives f = 3200 and g = 400 * 0.98 = 392,
      // with velocity 392 - 800 = -408, while a neighbour at 0 rises to 98.
      const auto g = static_cast<std::int64_t>(static_cast<double>(velocity_[at] + f / 8) * 0.98);
      // Uses g before the height limit is applied, so the velocity can reflect a larger move than
      // the stored height shows.
      velocity_[at] = ClampToInt32(g - s[at]);
      out[at] = static_cast<std::int32_t>(std::clamp<std::int64_t>(g, -kHeightLimit, kHeightLimit));
    }
  }
}

void CWaterEffect::MakeWave(std::int32_t x, std::int32_t y, std::int32_t power) {
  if (!HasGrid()) {
    return;
  }
  // A power beyond what 16.16 holds saturates.
  const std::int64_t amount = std::clamp<std::int64_t>(
      std::int64_t{power} * 65536, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  const std::int32_t cx = x / kCell;
  const std::int32_t cy = y / kCell;
  std::vector<std::int32_t>& h = heights_[Latest()];
  for (std::int32_t di = -8; di <= 7; ++di) {
    const std::int64_t row = std::int64_t{cy} + di;
    if (row < 0 || row >= rows_) {
      continue;
    }
    for (std::int32_t dj = -8; dj <= 7; ++dj) {
      const std::int64_t column = std::int64_t{cx} + dj;
      if (column < 0 || column >= columns_) {
        continue;
      }
      // The distance is cut to whole cells: an offset of (3, 4) gives 5. At power 64 that cell
      // gains 4194304 >> 5 = 131072, or 2 pixels, while the centre gains 64 pixels, exactly
      // kHeightLimit.
      const auto d = static_cast<int>(std::hypot(dj, di));
      if (d <= 8) {
        std::int32_t& cell = h[static_cast<std::size_t>(row) * columns_ + static_cast<std::size_t>(column)];
        // Ripples add up and may pass kHeightLimit here; the next Step brings the heights back
        // within it.
        cell = ClampToInt32(std::int64_t{cell} + (amount >> d));
      }
    }
  }
}

void CWaterEffect::Request(const CScriptCommand& command) {
  if (command.GetName() != "MakeWave") {
    return;
  }
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t power = 64;
  command.GetArgs({CArgEntry::Int("x", x), CArgEntry::Int("y", y), CArgEntry::Int("power", power)});
  MakeWave(x, y, power);
}

void CWaterEffect::ComputeSourcePoints() {
  int iw = 0;
  int ih = 0;
  GetImageSize(iw, ih);
  const std::vector<std::int32_t>& h = heights_[Latest()];
  for (std::int32_t i = 0; i < rows_; ++i) {
    for (std::int32_t j = 0; j < columns_; ++j) {
      const std::size_t at = static_cast<std::size_t>(i) * columns_ + j;
      // The slope to the right-hand neighbour in whole pixels: heights 0 and 196608 give 3, so
      // column 2 samples at 16 + 3 = 19. The last column and row have no such neighbour and get 0.
      const std::int64_t dx = j + 1 < columns_ ? (std::int64_t{h[at + 1]} - h[at]) / 65536 : 0;
      const std::int64_t dy = i + 1 < rows_ ? (std::int64_t{h[at + columns_]} - h[at]) / 65536 : 0;
      sources_[at].x = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{kCell} * j + dx, 0, iw - 1));
      sources_[at].y = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{kCell} * i + dy, 0, ih - 1));
    }
  }
}

void CWaterEffect::Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip, std::int32_t flags) {
  if (GetImage() == nullptr || !HasGrid()) {
    return;
  }
  ComputeSourcePoints();
  // Each grid corner is mapped once; neighbouring cells share it.
  std::vector<QuadPoint> corners(sources_.size());
  for (std::int32_t i = 0; i < rows_; ++i) {
    for (std::int32_t j = 0; j < columns_; ++j) {
      double x = kCell * j;
      double y = kCell * i;
      transform.TransformPoint(x, y);
      // Rounding to whole pixels happens once per corner, so adjoining cells meet on the same edge
      // without gaps.
      corners[static_cast<std::size_t>(i) * columns_ + j] =
          QuadPoint{ToFixed16(std::floor(x + 0.5)), ToFixed16(std::floor(y + 0.5))};
    }
  }
  const int alpha = MeshAlpha(transform);
  const auto texel = [](const SourcePoint& p) { return TexturePoint{p.x * 65536, p.y * 65536}; };
  for (std::int32_t r = 0; r + 1 < rows_; ++r) {
    for (std::int32_t c = 0; c + 1 < columns_; ++c) {
      const std::size_t tl = static_cast<std::size_t>(r) * columns_ + c;
      const std::size_t bl = tl + columns_;
      // Both lists run top left, top right, bottom right, bottom left; they must keep the same
      // order, or texels would go to the wrong corners.
      const MeshCell cell{{corners[tl], corners[tl + 1], corners[bl + 1], corners[bl]},
                          {texel(sources_[tl]), texel(sources_[tl + 1]), texel(sources_[bl + 1]), texel(sources_[bl])}};
      DrawCell(target, cell, clip, alpha, flags);
    }
  }
}
