/*
 * Runs the life cycle shared by the mesh effects: Start loads the picture and sizes the grid,
 * Update turns time into Step calls, and derived classes draw through DrawCell.
 */
#include "09-scene/node/effect/CMeshEffectBase.h"

#include <algorithm>
#include <cmath>

#include "03-image/core/Transform2D.h"
#include "03-image/draw/QuadShapes.h"

void CMeshEffectBase::Start() {
  pending_ = 0;
  columns_ = rows_ = 0;
  ClearGrid();
  if (!image_.Load(imagePath_, fileId_, loadLine_)) {
    return;
  }
  int iw = 0;
  int ih = 0;
  image_.GetSize(iw, ih);
  // A partial cell at the right or bottom is dropped. BuildGrid relies on both counts being set.
  columns_ = iw / cell_;
  rows_ = ih / cell_;
  BuildGrid();
}

void CMeshEffectBase::Stop() {
  image_.Release();
  columns_ = rows_ = 0;
  ClearGrid();
}

void CMeshEffectBase::Update(std::int32_t ms) {
  for (int steps = TakeFixedSteps(pending_, ms, kStepMs, true); steps > 0; --steps) {
    // Runs without a grid too, so Step must cope with empty containers.
    Step();
  }
}

void CMeshEffectBase::DrawCell(CPixelBuffer& target, const MeshCell& cell, const CRect* clip, int alpha,
                               std::int32_t flags) const {
  // Callers must check GetImage first.
  const CPixelBuffer& image = *image_.Get();
  if (smooth_) {
    DrawShapeImageD(target, cell.p[0], cell.p[1], cell.p[2], cell.p[3], clip, image, cell.q[0], cell.q[1], cell.q[2],
                    cell.q[3], alpha, blend_, flags);
  } else {
    DrawShapeImageA(target, cell.p[0], cell.p[1], cell.p[2], cell.p[3], clip, image, cell.q[0], cell.q[1], cell.q[2],
                    cell.q[3], alpha, blend_, flags);
  }
}

// The limit keeps the product within 32 bits: 32767 x 65536 = 2147418112.
std::int32_t ToFixed16(double pixels) { return SaturateToInt32(std::clamp(pixels, -32767.0, 32767.0) * 65536.0); }

int MeshAlpha(const CTransform2D& transform) {
  return std::clamp(SaturateToInt32(std::floor(transform.opacity * 255.0 + 0.5)), 0, 255);
}
