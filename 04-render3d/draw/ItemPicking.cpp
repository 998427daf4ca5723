// C3DRenderer::Pick and HitTest: the topmost face under a screen point, from the last preparation's draw list.
#include <algorithm>

#include "02-base/math/NumberConversion.h"
#include "04-render3d/draw/FaceHitTest.h"
#include "04-render3d/mesh/CMesh3D.h"
#include "04-render3d/renderer/C3DRenderer.h"

namespace {

// Meshes fainter than this are drawn but never picked.
constexpr int kMinPickOpacity = 64;

}  // namespace

// A miss leaves mesh and polygon as the caller set them; they are written just before the true
// return.
bool C3DRenderer::Pick(double x, double y, bool force, CMesh3D*& mesh, std::int32_t& polygon) const {
  // Corners are stored in 16.16 fixed point, so the point is scaled to match: 10.5 becomes 688128.
  const QuadPoint p{SaturateToInt32(x * 65536.0), SaturateToInt32(y * 65536.0)};
  // Later items are drawn over earlier ones, so walking backwards makes the first hit the topmost.
  for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
    if ((*it)->GetItemKind() != kItemFace) {
      continue;
    }
    const auto& face = static_cast<const C3DFaceItem&>(**it);
    CMesh3D& owner = *face.owner;
    if ((!force && owner.hitMode == kHitModeNone) || owner.opacity < kMinPickOpacity || !owner.IsEnabled()) {
      continue;
    }
    QuadPoint corners[4];
    const int count = face.vertexCount == 4 ? 4 : 3;
    for (int i = 0; i < count; ++i) {
      const C3DProjectedVertex& v = vertices_[static_cast<std::size_t>(face.vertices[static_cast<std::size_t>(i)])];
      corners[i] = QuadPoint{v.screenX, v.screenY};
    }
    // A quad is tested as two triangles sharing the diagonal from corner 0 to corner 2.
    const bool inside = PointInTriangle(p, corners[0], corners[1], corners[2]) ||
                        (count == 4 && PointInTriangle(p, corners[0], corners[2], corners[3]));
    if (!inside) {
      continue;
    }
    // Forced picks take the texture test even for kHitModeNormal; a failed test lets the search go
    // on to faces beneath.
    if ((!force && owner.hitMode == kHitModeNormal) ||
        HitTestFaceTexture(face, vertices_, x, y, std::clamp(owner.opacity, 0, 255))) {
      mesh = &owner;
      polygon = face.polygonIndex;
      return true;
    }
  }
  return false;
}

bool C3DRenderer::HitTest(double x, double y, bool force) const {
  CMesh3D* mesh = nullptr;
  std::int32_t polygon = 0;
  return Pick(x, y, force, mesh, polygon);
}
