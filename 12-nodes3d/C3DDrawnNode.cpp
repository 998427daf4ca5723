/*
 * Carries a node's drawing settings into its mesh and builds the quads that flat 3D nodes are made
 * of. MakeMesh copies the stored settings into a new mesh, while the setters write both the stored
 * setting and the live mesh, so a change counts whether it comes before or after the mesh exists.
 * AddQuadFace appends a quad and hands its corners to PlaceQuadFace, which can also move an
 * existing quad.
 */
#include "12-nodes3d/C3DDrawnNode.h"

#include "04-render3d/mesh/CMesh3D.h"
#include "09-scene/redraw/PaintedRect.h"
#include "12-nodes3d/ScreenRects.h"

C3DDrawnNode::C3DDrawnNode(std::int32_t drawMode, std::int32_t blendMode, bool smoothSampling)
    : drawMode_(drawMode), blendMode_(blendMode), smoothSampling_(smoothSampling) {}

std::unique_ptr<CMesh3D> C3DDrawnNode::MakeMesh() const {
  auto mesh = std::make_unique<CMesh3D>();
  mesh->drawMode = drawMode_;
  mesh->blendMode = blendMode_;
  mesh->smoothSampling = smoothSampling_;
  mesh->backFaceCulling = backFaceCulling_;
  // The method is const but the mesh holds a non-const owner pointer, hence the cast.
  mesh->ownerNode = const_cast<C3DDrawnNode*>(this);
  return mesh;
}

void C3DDrawnNode::GetDrawRect(CRect* rect) {
  const CMesh3D* mesh = GetMesh();
  *rect = mesh != nullptr ? MapScreenRectToLocal(*this, mesh->screenRect) : CRect();
}

bool C3DDrawnNode::IsVisibleUnder(const CTransform2D& parentMatrix) {
  return IsActive() && PaintMatrix(parentMatrix).IsVisible();
}

// The clip is ignored, and a node that is inactive or invisible under the parent matrix adds
// nothing.
void C3DDrawnNode::UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* /*clip*/) {
  if (IsVisibleUnder(parentMatrix)) {
    CTransform2D content;
    UnitePaintedRect(*this, ComputeContentMatrix(content));
  }
}

void C3DDrawnNode::SetBlendMode(int mode) {
  // An unchanged mode returns here and spares the stage a new projection.
  if (mode == blendMode_) {
    return;
  }
  blendMode_ = mode;
  if (CMesh3D* mesh = GetMesh()) {
    mesh->blendMode = mode;
  }
  Invalidate3D();
}

void C3DDrawnNode::SetSampling(std::uint32_t mode) {
  // Only the low byte counts: 0x100 turns smoothing off, 0x101 turns it on.
  const bool smooth = (mode & 0xFFu) != 0;
  if (smooth == smoothSampling_) {
    return;
  }
  smoothSampling_ = smooth;
  if (CMesh3D* mesh = GetMesh()) {
    mesh->smoothSampling = smooth;
  }
  Invalidate3D();
}

std::int32_t AddFlatSurface(CMesh3D& mesh, const char* name, std::uint32_t colour, bool textured) {
  const std::int32_t index = mesh.AddSurface(name);
  C3DSurface* surface = mesh.FindSurface(index);
  surface->colour = colour;
  surface->luminosity = 1.0;
  surface->diffuse = 1.0;
  surface->specular = 1.0;
  surface->textured = textured;
  surface->textureIndex = 0;
  return index;
}

void AddQuadFace(CMesh3D& mesh, const C3DQuadFace& face, std::int32_t surface) {
  const std::int32_t first = mesh.GetVertexCount();
  for (const CVector3& corner : face.corners) {
    mesh.AddVertex(corner.x, corner.y, corner.z);
  }
  // With the vertices taken backwards, polygon point 0 is corner 3 and gets (u0, v0), while corner
  // 0 gets (u0, v1).
  C3DPolygon* polygon = mesh.AddQuad(first + 3, first + 2, first + 1, first);
  polygon->normal = CVector3(0.0, 0.0, -1.0);
  polygon->surface = surface;
  PlaceQuadFace(mesh, mesh.GetPolygonCount() - 1, face);
}

// Quad 2 owns vertices 8 to 11. That holds only while each polygon before it was added with four
// vertices of its own, as AddQuadFace does.
void PlaceQuadFace(CMesh3D& mesh, int index, const C3DQuadFace& face) {
  for (int k = 0; k < 4; ++k) {
    mesh.GetVertex(4 * index + k).position = face.corners[k];
  }
  C3DPolygon& polygon = mesh.GetPolygon(index);
  polygon.u = {face.u0, face.u1, face.u1, face.u0};
  polygon.v = {face.v0, face.v0, face.v1, face.v1};
}
