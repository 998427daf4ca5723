/*
 * Bends a picture by shifting the points of a grid laid over it. Requests add forces, which are
 * constant shifts, and springs, whose shift changes with each Step; Attach records in the nearby
 * grid points how strongly each one acts there. Draw adds up the weighted shifts per point and
 * draws the picture cells between the moved points. Requests take effect only once Start has built
 * a grid, and ClearGrid discards them together with it.
 */
#include "09-scene/node/effect/CStrainEffect.h"

#include <algorithm>
#include <cmath>

#include "03-image/core/Transform2D.h"
#include "05-script/CScriptCommand.h"

namespace {

constexpr double kDefaultDamping = 0.1;

// One axis of a spring: moves, then brakes by friction and pulls back by contraction; small motion stops.
void StepAxis(double& d, double& v, const CStrainEffect::Spring& spring) {
  // The pull uses the position just moved to. With friction and contraction 0.1, d = 0 and v = 10
  // become d = 10 and v = 10 - 1 - 1 = 8, then d = 18 and v = 5.4.
  d += v;
  v = v - v * spring.friction - d * spring.contraction;
  // Both must be small: a swinging spring has almost no speed at its turning point and almost no
  // offset as it passes the middle.
  if (std::fabs(v) < 0.1 && std::fabs(d) < 0.1) {
    d = 0.0;
    v = 0.0;
  }
}

}  // namespace

void CStrainEffect::BuildGrid() {
  grid_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), {});
}

void CStrainEffect::ClearGrid() {
  // The weights hold indexes into the forces and springs, so all three are emptied together.
  grid_.clear();
  forces_.clear();
  springs_.clear();
}

void CStrainEffect::Step() {
  // Forces are skipped because their shift never changes.
  for (Spring& spring : springs_) {
    StepAxis(spring.dx, spring.vx, spring);
    StepAxis(spring.dy, spring.vy, spring);
  }
}

void CStrainEffect::Attach(WeightKind kind, std::int32_t index, std::int32_t range, std::int32_t x, std::int32_t y) {
  const std::int32_t rx = range / kCell;
  const std::int32_t ry = range / kCell;
  // A range below one cell reaches no grid point, and rx is the divisor of the weight below. The
  // force or spring stays in its list without effect.
  if (rx <= 0) {
    return;
  }
  // The centre may lie outside the grid. The bounds below then keep only the overlapping part, and
  // when there is none the first index exceeds the last and the loops do nothing.
  const std::int64_t cx = x / kCell;
  const std::int64_t cy = y / kCell;
  // Only the offsets that land in the grid: a huge range costs no more than the grid.
  const std::int64_t firstRow = std::max<std::int64_t>(-ry, -cy);
  const std::int64_t lastRow = std::min<std::int64_t>(ry - 1, rows_ - 1 - cy);
  const std::int64_t firstColumn = std::max<std::int64_t>(-rx, -cx);
  const std::int64_t lastColumn = std::min<std::int64_t>(rx - 1, columns_ - 1 - cx);
  for (std::int64_t i = firstRow; i <= lastRow; ++i) {
    for (std::int64_t k = firstColumn; k <= lastColumn; ++k) {
      // Falls linearly from 1 at the centre. With rx = 4, an offset of (2, 0) weighs 0.5, while
      // (3, 3) lies 4.24 cells away, comes out negative and is stored as 0.
      const double weight = 1.0 - std::hypot(static_cast<double>(k), static_cast<double>(i)) / rx;
      grid_[static_cast<std::size_t>((cy + i) * columns_ + cx + k)].push_back(
          Weight{kind, index, std::max(weight, 0.0)});
    }
  }
}

void CStrainEffect::AddForce(std::int32_t x, std::int32_t y, std::int32_t range, double dx, double dy) {
  if (!HasGrid()) {
    return;
  }
  // Appended before Attach, so the index of the new entry is size - 1.
  forces_.push_back(Force{range, dx, dy});
  Attach(kForce, static_cast<std::int32_t>(forces_.size() - 1), range, x, y);
}

void CStrainEffect::AddSpring(std::int32_t x, std::int32_t y, std::int32_t range, double contraction, double friction) {
  if (!HasGrid()) {
    return;
  }
  springs_.push_back(Spring{range, contraction, friction});
  Attach(kSpring, static_cast<std::int32_t>(springs_.size() - 1), range, x, y);
}

void CStrainEffect::AddSpeed(std::int32_t x, std::int32_t y) {
  // Kicks every spring present, wherever it sits, on top of the speed it already has. The shift
  // follows at the next Step.
  for (Spring& spring : springs_) {
    spring.vx += x;
    spring.vy += y;
  }
}

void CStrainEffect::Request(const CScriptCommand& command) {
  // Nothing is queued: a request that comes before the grid exists is dropped.
  if (!HasGrid()) {
    return;
  }
  const std::string& name = command.GetName();
  std::int32_t x = 0;
  std::int32_t y = 0;
  if (name == "AddForce") {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t range = 64;
    command.GetArgs({CArgEntry::Int("x", x), CArgEntry::Int("y", y), CArgEntry::Int("dx", dx), CArgEntry::Int("dy", dy),
                     CArgEntry::Int("range", range)});
    AddForce(x, y, range, dx, dy);
  } else if (name == "AddSpring") {
    std::int32_t range = 64;
    float contraction = 0.0f;
    float friction = 0.0f;
    command.GetArgs({CArgEntry::Int("x", x), CArgEntry::Int("y", y), CArgEntry::Int("range", range),
                     CArgEntry::Float("contraction", contraction), CArgEntry::Float("friction", friction)});
    // The defaults are the double 0.1; given values arrive as floats.
    AddSpring(x, y, range, command.FindArg("contraction") != nullptr ? contraction : kDefaultDamping,
              command.FindArg("friction") != nullptr ? friction : kDefaultDamping);
  } else if (name == "AddSpeed") {
    command.GetArgs({CArgEntry::Int("x", x), CArgEntry::Int("y", y)});
    AddSpeed(x, y);
  }
}

const std::vector<CStrainEffect::Weight>& CStrainEffect::GetWeights(std::int32_t row, std::int32_t column) const {
  // The column must be below columns_, since at() checks only the combined index and throws
  // std::out_of_range past the end of the grid.
  return grid_.at(static_cast<std::size_t>(row) * columns_ + column);
}

void CStrainEffect::GetDisplacement(std::int32_t row, std::int32_t column, double& x, double& y) const {
  x = 0.0;
  y = 0.0;
  // Overlapping influences add up without being averaged: two forces of 10 pixels with weights 0.5
  // and 1 shift the point by 15.
  for (const Weight& w : GetWeights(row, column)) {
    // Each record reads its own array: a force index never reaches the springs.
    if (w.kind == kSpring) {
      const Spring& spring = springs_[static_cast<std::size_t>(w.index)];
      x += w.weight * spring.dx;
      y += w.weight * spring.dy;
    } else {
      const Force& force = forces_[static_cast<std::size_t>(w.index)];
      x += w.weight * force.dx;
      y += w.weight * force.dy;
    }
  }
}

void CStrainEffect::Draw(const CTransform2D& transform, CPixelBuffer& target, const CRect* clip, std::int32_t flags) {
  // DrawCell dereferences the picture unchecked, so this test must come first.
  if (GetImage() == nullptr || !HasGrid()) {
    return;
  }
  // Each point is transformed and rounded once and shared by the cells around it, so neighbouring
  // cells meet without gaps.
  std::vector<QuadPoint> corners(grid_.size());
  for (std::int32_t r = 0; r < rows_; ++r) {
    for (std::int32_t c = 0; c < columns_; ++c) {
      double x = 0.0;
      double y = 0.0;
      GetDisplacement(r, c, x, y);
      // The shift is added in node space, so the transform scales and turns it with the picture.
      x += kCell * c;
      y += kCell * r;
      transform.TransformPoint(x, y);
      corners[static_cast<std::size_t>(r) * columns_ + c] = QuadPoint{ToFixed16(x), ToFixed16(y)};
    }
  }
  const int alpha = MeshAlpha(transform);
  // A cell needs a point on each of its corners, so 5 x 4 points give 4 x 3 cells; stopping one
  // short keeps tl + 1 and bl + 1 inside the array.
  for (std::int32_t r = 0; r + 1 < rows_; ++r) {
    for (std::int32_t c = 0; c + 1 < columns_; ++c) {
      const std::size_t tl = static_cast<std::size_t>(r) * columns_ + c;
      const std::size_t bl = tl + columns_;
      // The right and bottom edges one 16.16 unit inside the cell.
      const std::int32_t left = kCell * c * 65536;
      const std::int32_t right = kCell * (c + 1) * 65536 - 1;
      const std::int32_t top = kCell * r * 65536;
      const std::int32_t bottom = kCell * (r + 1) * 65536 - 1;
      const MeshCell cell{{corners[tl], corners[tl + 1], corners[bl + 1], corners[bl]},
                          {{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
      // The caller's clip goes through without being cut to the area, so bent cells may reach
      // beyond it.
      DrawCell(target, cell, clip, alpha, flags);
    }
  }
}
