#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "02-base/math/CMatrix4.h"
#include "02-base/math/CRect.h"
#include "04-render3d/mesh/C3DFrame.h"
#include "04-render3d/renderer/DrawItems.h"

class CMesh3D;
class CPixelBuffer;
struct C3DPolygon;

// The software 3D renderer: a tree of frames and meshes turned into a depth-sorted list of points, edges and faces
// in screen space, which it draws into a pixel buffer and picks from. One parallel light with an ambient colour;
// no depth buffer: visibility comes from back-face culling and the painter's order of whole items. Screen
// coordinates and texture coordinates are 16.16 fixed point.
//
// Per frame the 3D stage calls UpdateMatrices; when the scene changed Clear, sets the light and camera, then
// Prepare; then Draw, HitTest and Pick as needed, which read the last preparation. Polygons with a vertex at or
// behind the eye (w <= 0 after the projection) are left out.
class C3DRenderer {
 public:
  C3DRenderer();
  virtual ~C3DRenderer();
  C3DRenderer(const C3DRenderer&) = delete;
  C3DRenderer& operator=(const C3DRenderer&) = delete;

  // Camera. The field of view is vertical, in radians.
  void SetViewport(double x, double y, double width, double height);
  void SetPerspective(double nearZ, double farZ, double fieldOfView, double aspect);
  void SetOrthographic(double width, double height, double nearZ, double farZ);

  // Frames. AddFrame attaches a frame at the top of the tree and brings its matrices up to date.
  C3DFrame& GetRootFrame() { return root_; }
  C3DFrame* AddFrame(std::unique_ptr<C3DFrame> frame);
  // The combined matrix from the view, projection and viewport, then every frame's world matrix and projected origin.
  void UpdateMatrices();
  // One subtree's world matrices and projected origins below its parent's stored world matrix.
  void UpdateFrameMatrices(C3DFrame& frame);

  // Empties the projected vertices, the items and the draw list; the screen rectangle becomes empty.
  void Clear();
  // Room for the stores the 3D stage expects to fill.
  void Reserve(std::size_t vertices, std::size_t faces);
  // Deletes removed frames, projects every visible mesh, makes its items and sorts the draw list.
  void Prepare();

  // Draws the draw list in order into target within clip (null: none). drawKind (1..4) chooses how the blend mode
  // meets the target's alpha.
  void Draw(CPixelBuffer& target, const CRect* clip, int drawKind) const;
  // The topmost face at (x, y) in screen pixels that answers picking: mesh opacity 64 or more, a hit mode other
  // than None (unless forced), and for Detail (or forced) a texel of more than 64 alpha there.
  bool Pick(double x, double y, bool force, CMesh3D*& mesh, std::int32_t& polygon) const;
  bool HitTest(double x, double y, bool force) const;

  const std::vector<C3DProjectedVertex>& GetProjectedVertices() const { return vertices_; }
  const std::vector<const C3DDrawItem*>& GetDrawList() const { return drawList_; }
  // Bounds of every projected vertex of the last preparation.
  const CRectF& GetScreenRect() const { return screenRect_; }

  // Written by the 3D stage.
  CVector3 lightVector{-1.0, 1.0, 0.0};  // towards the light, world space, any length
  std::uint32_t lightColour = 0xFFFFFFFFu;
  std::uint32_t ambientColour = 0xFF7D8080u;
  std::int32_t defaultDrawMode = 6;  // Flat: the mode of meshes drawn in the Default mode
  CMatrix4 viewMatrix;

 private:
  void UpdateFrameTree(C3DFrame& frame, const CMatrix4& parent);
  CVector3 ProjectOrigin(const CMatrix4& world) const;
  void TransformFrameTree(C3DFrame& frame, const CMatrix4& parent, bool parentDrawn);
  void CullPolygons(CMesh3D& mesh, const CMatrix4& world);
  void ProjectVertices(CMesh3D& mesh, const CMatrix4& toScreen);
  void GenerateItems(CMesh3D& mesh, std::int32_t base, const CMatrix4& world);
  void AddPointItem(CMesh3D& mesh, std::int32_t vertex);
  void AddEdgeItem(CMesh3D& mesh, std::int32_t a, std::int32_t b);
  void AddFaceItem(CMesh3D& mesh, const C3DPolygon& polygon, std::int32_t index, std::int32_t base,
                   const CVector3& light, std::int32_t mode);

  C3DFrame root_;
  CVector3 unitLight_;
  std::vector<C3DProjectedVertex> vertices_;
  std::vector<C3DPointItem> points_;
  std::vector<C3DEdgeItem> edges_;
  std::vector<C3DFaceItem> faces_;
  std::vector<const C3DDrawItem*> drawList_;
  CRectF screenRect_;
  CMatrix4 viewport_;
  CMatrix4 projection_;
  CMatrix4 combined_;
  // Projected vertices that have a point item, and the vertex pairs that have an edge item.
  std::vector<bool> pointMade_;
  std::unordered_set<std::uint64_t> edgesMade_;
  // Each vertex of the mesh being culled after the world, view and projection matrices: x / w, y / w, z and w.
  struct ClipPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;
  };
  std::vector<ClipPoint> clipPoints_;
  std::int64_t walkCounter_ = 0;
};
