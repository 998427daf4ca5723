/*
 * Builds a one-coloured rectangle as a single-quad mesh and recolours it in place. CreateFrame
 * works from the stored size and colour; SetColor changes the stored colour first and then the
 * live mesh, so a mesh built later shows the same colour as the current one.
 */
#include "12-nodes3d/C3DColor.h"

#include "04-render3d/mesh/CMesh3D.h"

std::unique_ptr<C3DFrame> C3DColor::CreateFrame() {
  std::unique_ptr<CMesh3D> mesh = MakeMesh();
  mesh->smoothSampling = false;
  mesh->twoSidedLighting = true;
  const double w = width_;
  const double h = height_;
  C3DQuadFace face;
  // The corners lie half the size either side of the origin: a width of 200 runs from -100 to 100.
  face.corners[0] = CVector3(-w / 2.0, -h / 2.0, 0.0);
  face.corners[1] = CVector3(w / 2.0, -h / 2.0, 0.0);
  face.corners[2] = CVector3(w / 2.0, h / 2.0, 0.0);
  face.corners[3] = CVector3(-w / 2.0, h / 2.0, 0.0);
  face.u1 = 1.0 - kQuadTextureInset;
  face.v1 = 1.0 - kQuadTextureInset;
  const std::int32_t surface = AddFlatSurface(*mesh, "Color", colour_, false);
  AddQuadFace(*mesh, face, surface);
  mesh->NormalizeVertexNormals();
  return mesh;
}

void C3DColor::SetColor(std::uint32_t colour) {
  if (colour == colour_) {
    return;
  }
  colour_ = colour;
  SetChanged();
  if (CMesh3D* mesh = GetMesh()) {
    // The name must stay the one CreateFrame gives the surface, or the live mesh keeps its old
    // colour.
    if (C3DSurface* surface = mesh->FindSurfaceByName("Color")) {
      surface->colour = colour;
    }
    Invalidate3D();
  }
}
