#pragma once

#include <cstdint>

#include "09-scene/node/IBlendMode.h"
#include "09-scene/node/ISampling.h"
#include "12-nodes3d/C3DNode.h"

class CMesh3D;

// The base of the 3D nodes that carry a mesh (model, image, colour, animation, number, snapshot): the four drawing
// settings every such mesh takes from its node (draw mode, blend mode, smooth sampling, back-face culling), the area
// the renderer painted for the mesh as the node's draw rectangle, and the blend and sampling interfaces that write
// through to the mesh.
class C3DDrawnNode : public C3DNode, public IBlendMode, public ISampling {
 public:
  C3DDrawnNode(std::int32_t drawMode, std::int32_t blendMode, bool smoothSampling);
  C3DDrawnNode(const C3DDrawnNode& other) = default;

  // The mesh's screen rectangle of the last projection, in the node's coordinates, grown by a pixel.
  void GetDrawRect(CRect* rect) override;
  bool IsVisibleUnder(const CTransform2D& parentMatrix) override;
  void UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* clip) override;
  IBlendMode* GetBlendInterface() override { return this; }
  ISampling* GetSamplingInterface() override { return this; }

  void SetBlendMode(int mode) override;
  int GetBlendMode() const override { return blendMode_; }
  void SetSampling(std::uint32_t mode) override;
  std::uint8_t GetSampling() const override { return smoothSampling_ ? 1 : 0; }
  void SetBackFaceCulling(bool culling) { backFaceCulling_ = culling; }

 protected:
  // A mesh owned by this node with the four drawing settings.
  std::unique_ptr<CMesh3D> MakeMesh() const;

 private:
  std::int32_t drawMode_;
  std::int32_t blendMode_;
  bool smoothSampling_;
  bool backFaceCulling_ = true;
};

// One quad of the image, colour, animation, number and snapshot meshes: its four corners (vertices 4c .. 4c+3 of
// quad c, which runs over them backwards and faces -z) and the texture corners (u0, v0), (u1, v0), (u1, v1),
// (u0, v1) in polygon order.
struct C3DQuadFace {
  CVector3 corners[4];
  double u0 = 0.0;
  double v0 = 0.0;
  double u1 = 1.0;
  double v1 = 1.0;
};
// A surface lit fully (luminosity, diffuse and specular 1) of the colour, on texture slot 0 when textured.
std::int32_t AddFlatSurface(CMesh3D& mesh, const char* name, std::uint32_t colour, bool textured);
// Appends quad c = its vertices and its polygon on the surface.
void AddQuadFace(CMesh3D& mesh, const C3DQuadFace& face, std::int32_t surface);
// Writes the corners and texture corners of quad c.
void PlaceQuadFace(CMesh3D& mesh, int index, const C3DQuadFace& face);

// 0.0001 in single precision: the texture inset of the image quads.
inline constexpr double kQuadTextureInset = static_cast<double>(0.0001f);
