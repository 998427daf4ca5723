/*
 * Answers whether a point hits a triangle and whether a face's picture is opaque enough there.
 * HitTestFaceTexture asks FindScanlineEdge for the face's left and right crossings on the point's
 * row, interpolates the texture position between them and weighs that texel's alpha with the
 * opacity. PointInTriangle works apart from this, on the signs from EdgeSide alone.
 */
#include "04-render3d/draw/FaceHitTest.h"

#include "02-base/math/NumberConversion.h"
#include "03-image/core/PixelBuffer.h"

namespace {

struct EdgePoint {
  double x = 0.0;
  double y = 0.0;
  double u = 0.0;
  double v = 0.0;
};

struct Crossing {
  double x = 0.0;
  double u = 0.0;
  double v = 0.0;
};

// The edge crossing row y whose mid-point lies farthest left (or right) among the edges with an end on that side
// of x; false when there is none, or when that edge is flat on the row (no single crossing).
bool FindScanlineEdge(const EdgePoint* points, int count, double x, double y, bool leftmost, Crossing& out) {
  const EdgePoint* top = nullptr;
  const EdgePoint* bottom = nullptr;
  double best = 0.0;
  for (int i = 0; i < count; ++i) {
    const EdgePoint& a = points[i];
    const EdgePoint& b = points[(i + 1) % count];
    // Both ends count, so a corner exactly on the row makes both of its edges candidates.
    const bool spans = (a.y <= y && y <= b.y) || (b.y <= y && y <= a.y);
    const bool onSide = leftmost ? (a.x <= x || b.x <= x) : (a.x >= x || b.x >= x);
    if (!spans || !onSide) {
      continue;
    }
    const double middle = (a.x + b.x) / 2.0;
    // The strict comparison keeps the earlier edge when two mid-points are equal.
    if (top == nullptr || (leftmost ? middle < best : middle > best)) {
      best = middle;
      // Ordering the ends by y makes t run from 0 at the upper end to 1 at the lower one,
      // whichever way the outline goes round.
      top = a.y <= b.y ? &a : &b;
      bottom = a.y <= b.y ? &b : &a;
    }
  }
  if (top == nullptr || bottom->y == top->y) {
    return false;
  }
  const double t = (y - top->y) / (bottom->y - top->y);
  out =
      Crossing{top->x + (bottom->x - top->x) * t, top->u + (bottom->u - top->u) * t, top->v + (bottom->v - top->v) * t};
  return true;
}

}  // namespace

int EdgeSide(const QuadPoint& q, const QuadPoint& r, const QuadPoint& s) {
  const double value = (static_cast<double>(q.y) - r.y) * s.x + (static_cast<double>(r.y) - s.y) * q.x +
                       (static_cast<double>(s.y) - q.y) * r.x;
  return value > 0.0 ? 1 : value < 0.0 ? -1 : 0;
}

bool PointInTriangle(const QuadPoint& p, const QuadPoint& a, const QuadPoint& b, const QuadPoint& c) {
  const int s1 = EdgeSide(p, a, b);
  const int s2 = EdgeSide(p, b, c);
  const int s3 = EdgeSide(p, c, a);
  // A point on an edge gives 0, which agrees with either sign.
  return (s1 <= 0 && s2 <= 0 && s3 <= 0) || (s1 >= 0 && s2 >= 0 && s3 >= 0);
}

bool HitTestFaceTexture(const C3DFaceItem& face, const std::vector<C3DProjectedVertex>& vertices, double x, double y,
                        int opacity) {
  if (!face.textured) {
    return true;
  }
  if (face.texture == nullptr) {
    return false;
  }
  const CPixelBuffer& texture = *face.texture;
  if (!texture.HasAlpha()) {
    return true;
  }
  // The projected vertices carry 65536 units to the pixel, so the point is brought to the same
  // scale.
  const double px = x * 65536.0;
  const double py = y * 65536.0;
  EdgePoint points[4];
  const int count = face.vertexCount == 4 ? 4 : 3;
  for (int i = 0; i < count; ++i) {
    const C3DProjectedVertex& vertex = vertices[static_cast<std::size_t>(face.vertices[static_cast<std::size_t>(i)])];
    points[i] = EdgePoint{static_cast<double>(vertex.screenX), static_cast<double>(vertex.screenY),
                          face.textureU[static_cast<std::size_t>(i)], face.textureV[static_cast<std::size_t>(i)]};
  }
  Crossing left;
  Crossing right;
  // Equal crossings would make the division for s one by zero.
  if (!FindScanlineEdge(points, count, px, py, true, left) || !FindScanlineEdge(points, count, px, py, false, right) ||
      right.x == left.x) {
    return false;
  }
  const double s = (px - left.x) / (right.x - left.x);
  const std::int32_t tx = SaturateToInt32((left.u + (right.u - left.u) * s) / 65536.0);
  const std::int32_t ty = SaturateToInt32((left.v + (right.v - left.v) * s) / 65536.0);
  // Interpolated coordinates may lie outside the picture, so this must come before the row is
  // read.
  if (!texture.GetBounds().ContainsPoint(tx, ty)) {
    return false;
  }
  const std::uint32_t texel = texture.Row(ty)[tx];
  // At opacity 255 a texel alpha of 64 gives 65 * 255 / 256 = 64 and misses, while 65 gives 65 and
  // hits.
  return (((texel >> 24) + 1) * static_cast<std::uint32_t>(opacity)) / 256 > 64;
}
