/*
 * Turns the frame tree into a sorted list of points, edges and faces to draw. Prepare walks the
 * tree, and each visible mesh passes three steps whose order matters: CullPolygons marks the
 * polygons to keep and their vertices, ProjectVertices consumes the vertex marks, and
 * GenerateItems consumes the polygon marks. The projected vertices of all meshes share one store,
 * so items name them by the mesh's base plus the vertex index. Vertices and items pile up until
 * Clear, and the draw list only points at the items.
 */
#include "04-render3d/renderer/C3DRenderer.h"

#include <algorithm>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/NumberConversion.h"
#include "03-image/core/PixelBuffer.h"
#include "04-render3d/mesh/CMesh3D.h"
#include "04-render3d/renderer/DrawItemOrder.h"
#include "04-render3d/renderer/FaceLighting.h"
#include "04-render3d/renderer/ProjectionMatrices.h"

namespace {

constexpr int kRendererFileId = 10125;
constexpr double kFixedOne = 65536.0;

CMatrix4 Multiply(const CMatrix4& a, const CMatrix4& b) {
  CMatrix4 out;
  CMatrix4::Product(a, b, out);
  return out;
}

Vector4 TransformPoint(const CVector3& p, const CMatrix4& m) {
  Vector4 out;
  TransformVector4(Vector4{p.x, p.y, p.z, 1.0}, m, out);
  return out;
}

}  // namespace

C3DRenderer::C3DRenderer() { root_.visible = true; }

C3DRenderer::~C3DRenderer() { Clear(); }

void C3DRenderer::SetViewport(double x, double y, double width, double height) {
  viewport_ = BuildViewportMatrix(x, y, width, height, 0.0, 1.0);
}

void C3DRenderer::SetPerspective(double nearZ, double farZ, double fieldOfView, double aspect) {
  projection_ = BuildPerspectiveMatrix(nearZ, farZ, fieldOfView, aspect);
}

void C3DRenderer::SetOrthographic(double width, double height, double nearZ, double farZ) {
  projection_ = BuildOrthographicMatrix(width, height, nearZ, farZ);
}

C3DFrame* C3DRenderer::AddFrame(std::unique_ptr<C3DFrame> frame) {
  C3DFrame* added = root_.AddChild(std::move(frame));
  UpdateFrameMatrices(*added);
  return added;
}

void C3DRenderer::UpdateMatrices() {
  // Matrices are multiplied in the order a point passes through them. The product has to be ready
  // before the walk, because ProjectOrigin reads it.
  combined_ = Multiply(Multiply(viewMatrix, projection_), viewport_);
  UpdateFrameTree(root_, CMatrix4());
}

void C3DRenderer::UpdateFrameMatrices(C3DFrame& frame) {
  const C3DFrame* parent = frame.GetParent();
  // The parent's stored matrix is taken as it is, so it must be up to date; Prepare does not write
  // it.
  UpdateFrameTree(frame, parent != nullptr ? parent->worldMatrix : CMatrix4());
}

void C3DRenderer::UpdateFrameTree(C3DFrame& frame, const CMatrix4& parent) {
  frame.worldMatrix = Multiply(frame.GetLocalMatrix(), parent);
  frame.projectedOrigin = ProjectOrigin(frame.worldMatrix);
  for (const std::unique_ptr<C3DFrame>& child : frame.GetChildren()) {
    UpdateFrameTree(*child, frame.worldMatrix);
  }
}

CVector3 C3DRenderer::ProjectOrigin(const CMatrix4& world) const {
  Vector4 p;
  TransformVector4(Vector4{0.0, 0.0, 0.0, 1.0}, Multiply(world, combined_), p);
  // Only x and y are divided by w; z stays undivided, as in the vertex depths the items use.
  return CVector3(p.x / p.w, p.y / p.w, p.z);
}

void C3DRenderer::Clear() {
  vertices_.clear();
  points_.clear();
  edges_.clear();
  faces_.clear();
  // The list points into the stores just emptied.
  drawList_.clear();
  screenRect_.SetEmpty();
}

void C3DRenderer::Reserve(std::size_t vertices, std::size_t faces) {
  vertices_.reserve(vertices);
  faces_.reserve(faces);
}

void C3DRenderer::Prepare() {
  // This deletes frames that items of an earlier preparation may name as owner, so such items have
  // to be cleared before.
  root_.PurgeRemoved();
  unitLight_ = lightVector;
  unitLight_.Normalize();
  combined_ = Multiply(Multiply(viewMatrix, projection_), viewport_);
  pointMade_.assign(vertices_.size(), false);
  edgesMade_.clear();
  TransformFrameTree(root_, CMatrix4(), true);

  // The pointers are gathered only after the walk, because a growing store can move its items.
  drawList_.clear();
  drawList_.reserve(faces_.size() + edges_.size() + points_.size());
  for (const C3DFaceItem& item : faces_) {
    drawList_.push_back(&item);
  }
  for (const C3DEdgeItem& item : edges_) {
    drawList_.push_back(&item);
  }
  for (const C3DPointItem& item : points_) {
    drawList_.push_back(&item);
  }
  // Being stable, the sort leaves items that compare equal in the order faces, edges, points.
  std::stable_sort(drawList_.begin(), drawList_.end(),
                   [](const C3DDrawItem* a, const C3DDrawItem* b) { return CompareDrawItems(*a, *b); });
}

void C3DRenderer::TransformFrameTree(C3DFrame& frame, const CMatrix4& parent, bool parentDrawn) {
  const CMatrix4 world = Multiply(frame.GetLocalMatrix(), parent);
  frame.projectedOrigin = ProjectOrigin(world);
  // Hidden frames are projected and numbered too, so one that is named as a sort group still has a
  // current depth.
  frame.walkIndex = ++walkCounter_;
  const bool drawn = parentDrawn && frame.visible;
  if (drawn && frame.GetKind() == C3DFrame::kKindMesh) {
    auto& mesh = static_cast<CMesh3D&>(frame);
    CullPolygons(mesh, world);
    // Taken before the store grows: with 8 vertices present, the mesh's vertex 2 becomes 10.
    const auto base = static_cast<std::int32_t>(vertices_.size());
    ProjectVertices(mesh, Multiply(world, combined_));
    GenerateItems(mesh, base, world);
  }
  for (const std::unique_ptr<C3DFrame>& child : frame.GetChildren()) {
    TransformFrameTree(*child, world, drawn);
  }
}

void C3DRenderer::CullPolygons(CMesh3D& mesh, const CMatrix4& world) {
  const CMatrix4 toClip = Multiply(Multiply(world, viewMatrix), projection_);
  const std::vector<C3DVertex>& vertices = mesh.GetVertices();
  clipPoints_.resize(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vector4 p = TransformPoint(vertices[i].position, toClip);
    // The quotients mean nothing when w is 0 or less, but the test on w below drops such polygons
    // before they are read.
    clipPoints_[i] = ClipPoint{p.x / p.w, p.y / p.w, p.z, p.w};
  }
  for (int index = 0; index < mesh.GetPolygonCount(); ++index) {
    C3DPolygon& polygon = mesh.GetPolygon(index);
    const int count = std::clamp(polygon.vertexCount, 0, 4);
    // A vertex at or behind the eye (or not a number) has no place on the screen: the polygon is left out.
    bool inFront = true;
    for (int i = 0; i < count; ++i) {
      inFront = inFront && clipPoints_[static_cast<std::size_t>(polygon.vertices[static_cast<std::size_t>(i)])].w > 0.0;
    }
    if (!inFront) {
      continue;
    }
    if (mesh.backFaceCulling && count >= 3) {
      const ClipPoint& p0 = clipPoints_[static_cast<std::size_t>(polygon.vertices[0])];
      const ClipPoint& p1 = clipPoints_[static_cast<std::size_t>(polygon.vertices[1])];
      const ClipPoint& p2 = clipPoints_[static_cast<std::size_t>(polygon.vertices[2])];
      const CVector3 n = CVector3::Cross(CVector3(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z),
                                         CVector3(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z));
      // Points (0,0), (0,1), (1,0) give n.z = -1 and stay; the opposite order gives 1 and is
      // dropped. The negated test also drops edge-on polygons with 0 and results that are not a
      // number.
      if (!(n.z < 0.0)) {
        continue;
      }
    }
    polygon.kept = true;
    for (int i = 0; i < count; ++i) {
      mesh.GetVertex(polygon.vertices[static_cast<std::size_t>(i)]).used = true;
    }
  }
}

void C3DRenderer::ProjectVertices(CMesh3D& mesh, const CMatrix4& toScreen) {
  mesh.screenRect.SetEmpty();
  const std::size_t base = vertices_.size();
  const int count = mesh.GetVertexCount();
  C3DProjectedVertex unprojected;
  unprojected.owner = &mesh;
  // Every vertex gets a record, used or not, so that base plus index holds for the whole mesh.
  vertices_.resize(base + static_cast<std::size_t>(count), unprojected);
  pointMade_.resize(vertices_.size(), false);
  for (int i = 0; i < count; ++i) {
    C3DVertex& vertex = mesh.GetVertex(i);
    // Unused vertices may lie behind the eye, and their quotients would spoil the two screen
    // rectangles.
    if (!vertex.used) {
      continue;
    }
    C3DProjectedVertex& out = vertices_[base + static_cast<std::size_t>(i)];
    const Vector4 p = TransformPoint(vertex.position, toScreen);
    out.x = p.x;
    out.y = p.y;
    out.z = p.z;
    const double sx = p.x / p.w;
    const double sy = p.y / p.w;
    mesh.screenRect.Extend(sx, sy);
    screenRect_.Extend(sx, sy);
    // Screen positions are 16.16 fixed point: 12.5 becomes 819200. Values beyond about 32768
    // either way are clamped to the integer range.
    out.screenX = SaturateToInt32(sx * kFixedOne);
    out.screenY = SaturateToInt32(sy * kFixedOne);
    out.normal = vertex.normal;
    vertex.used = false;
  }
}

void C3DRenderer::GenerateItems(CMesh3D& mesh, std::int32_t base, const CMatrix4& world) {
  // Bringing the light into the mesh's space once spares turning every normal into the world;
  // scaling in the matrix can change its length, hence the second Normalize.
  CVector3 light = unitLight_;
  light.InverseTransform(world);
  light.Normalize();
  const std::int32_t mode = mesh.drawMode == kDrawModeDefault ? defaultDrawMode : mesh.drawMode;
  for (int index = 0; index < mesh.GetPolygonCount(); ++index) {
    C3DPolygon& polygon = mesh.GetPolygon(index);
    if (!polygon.enabled || !polygon.kept) {
      continue;
    }
    polygon.kept = false;
    const auto& v = polygon.vertices;
    if (mode == kDrawModePoint) {
      if (polygon.vertexCount == 3 || polygon.vertexCount == 4) {
        for (int i = 0; i < polygon.vertexCount; ++i) {
          AddPointItem(mesh, base + v[static_cast<std::size_t>(i)]);
        }
      }
    } else if (mode == kDrawModeSharpWire || mode == kDrawModeFineWire) {
      if (polygon.vertexCount == 3 || polygon.vertexCount == 4) {
        for (int i = 0; i < polygon.vertexCount; ++i) {
          const int next = (i + 1) % polygon.vertexCount;
          AddEdgeItem(mesh, base + v[static_cast<std::size_t>(i)], base + v[static_cast<std::size_t>(next)]);
        }
      }
    } else {
      AddFaceItem(mesh, polygon, index, base, light, mode);
    }
  }
}

void C3DRenderer::AddPointItem(CMesh3D& mesh, std::int32_t vertex) {
  const auto at = static_cast<std::size_t>(vertex);
  // Polygons share vertices, and a point drawn once is enough; the flag keeps later polygons from
  // adding it again.
  if (pointMade_[at]) {
    return;
  }
  pointMade_[at] = true;
  C3DPointItem& item = points_.emplace_back();
  item.owner = &mesh;
  item.vertex = vertex;
  item.depth = vertices_[at].z;
  item.sequence = static_cast<std::int32_t>(points_.size() - 1);
}

void C3DRenderer::AddEdgeItem(CMesh3D& mesh, std::int32_t a, std::int32_t b) {
  const auto lo = static_cast<std::uint32_t>(std::min(a, b));
  const auto hi = static_cast<std::uint32_t>(std::max(a, b));
  // Ordering the ends gives both directions one key: 3 to 7 and 7 to 3 both become 3 in the high
  // half and 7 in the low half.
  if (!edgesMade_.insert(std::uint64_t{lo} << 32 | hi).second) {
    return;
  }
  C3DEdgeItem& item = edges_.emplace_back();
  item.owner = &mesh;
  item.vertexA = a;
  item.vertexB = b;
  item.depth = (vertices_[static_cast<std::size_t>(a)].z + vertices_[static_cast<std::size_t>(b)].z) / 2.0;
  item.sequence = static_cast<std::int32_t>(edges_.size() - 1);
}

void C3DRenderer::AddFaceItem(CMesh3D& mesh, const C3DPolygon& polygon, std::int32_t index, std::int32_t base,
                              const CVector3& light, std::int32_t mode) {
  C3DFaceItem& item = faces_.emplace_back();
  item.owner = &mesh;
  item.vertexCount = polygon.vertexCount;
  item.polygonIndex = index;
  item.sequence = static_cast<std::int32_t>(faces_.size() - 1);
  // polygon.vertices holds four indices, so a larger count must stop here, before the loop reads
  // past them.
  if (polygon.vertexCount > 4) {
    RaiseInternalError(kRendererFileId, 810);
  }
  const int count = std::max(polygon.vertexCount, 0);
  for (int i = 0; i < count; ++i) {
    item.vertices[static_cast<std::size_t>(i)] = base + polygon.vertices[static_cast<std::size_t>(i)];
  }
  const C3DSurface& surface = mesh.SurfaceOf(polygon);
  item.surfaceColour = surface.colour;
  const std::uint32_t alpha = FaceAlpha(surface);

  if (mode == kDrawModeGlow) {
    // Glow lights each corner by its own normal, so the face colour carries only the alpha.
    for (int i = 0; i < count; ++i) {
      const C3DProjectedVertex& vertex =
          vertices_[static_cast<std::size_t>(item.vertices[static_cast<std::size_t>(i)])];
      const double d = LightFactor(CVector3::Dot(vertex.normal, light), mesh.twoSidedLighting, surface.diffuse);
      item.vertexColours[static_cast<std::size_t>(i)] = LitColour(d, lightColour, ambientColour, surface.colour);
    }
    item.faceColour = alpha << 24;
  } else {
    const double d = LightFactor(CVector3::Dot(polygon.normal, light), mesh.twoSidedLighting, surface.diffuse);
    // The lit colour's own top byte is masked off: alpha 0x80 with 0xFF102030 gives 0x80102030.
    item.faceColour = alpha << 24 | (LitColour(d, lightColour, ambientColour, surface.colour) & 0x00FFFFFFu);
  }

  if (surface.textured) {
    // Set even when the slot holds no picture, so a textured face without one can be told from a
    // plain face.
    item.textured = true;
    item.texture = mesh.GetTexture(surface.textureIndex);
    if (item.texture != nullptr) {
      const double width = item.texture->GetWidth();
      const double height = item.texture->GetHeight();
      for (int i = 0; i < count; ++i) {
        // Coordinates become texels in 16.16 form: width 256 and u = 0.5 give 128 x 65536 =
        // 8388608.
        item.textureU[static_cast<std::size_t>(i)] = width * polygon.u[static_cast<std::size_t>(i)] * kFixedOne;
        item.textureV[static_cast<std::size_t>(i)] = height * polygon.v[static_cast<std::size_t>(i)] * kFixedOne;
      }
    }
  }
  double depth = 0.0;
  for (int i = 0; i < count; ++i) {
    depth += vertices_[static_cast<std::size_t>(item.vertices[static_cast<std::size_t>(i)])].z;
  }
  // The mean of the corner depths: 2, 4 and 9 give 5. A face without corners gets 0 instead of a
  // division by zero.
  item.depth = count > 0 ? depth / count : 0.0;
}
