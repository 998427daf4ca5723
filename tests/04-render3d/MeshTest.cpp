// Frames and meshes: the frame tree, polygon and vertex normals, surfaces, texture slots and texture mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/ProgramFolder.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/codecs/BmpCodec.h"
#include "04-render3d/mesh/TextureProjection.h"
#include "support/TempFolder.h"
#include "tests/02-base/pack/PackTestSupport.h"
#include "tests/04-render3d/Render3DTestSupport.h"

namespace {

using render3d_test::MakeCube;

// RemoveChild detaches a frame without destroying it, so the raw pointers taken from AddChild stay
// usable until PurgeRemoved runs. The tree owns the frames, and the test keeps only observers.
TEST(C3DFrameTest, RemovedFramesStayUntilPurged) {
  C3DFrame root;
  C3DFrame* a = root.AddChild(std::make_unique<C3DFrame>());
  auto* mesh = static_cast<CMesh3D*>(a->AddChild(std::make_unique<CMesh3D>()));
  C3DFrame* b = root.AddChild(std::make_unique<C3DFrame>());
  EXPECT_EQ(mesh->GetParent(), a);
  // The rectangle is set by hand, so the search runs without a renderer. It spans 10 to 20 on both
  // axes, and the query from 15 to 16 falls inside it.
  mesh->screenRect = CRectF{10, 10, 20, 20};

  std::vector<CMesh3D*> found;
  root.CollectMeshesInRect(CRect{15, 15, 16, 16}, found);
  EXPECT_EQ(found, std::vector<CMesh3D*>{mesh});
  found.clear();
  root.CollectMeshesInRect(CRect{20, 10, 30, 20}, found);  // touching the right edge is no overlap
  EXPECT_TRUE(found.empty());

  // This frame was never added, so removal answers false and root keeps both children.
  C3DFrame stranger;
  EXPECT_FALSE(root.RemoveChild(&stranger));
  EXPECT_EQ(root.GetChildren().size(), 2u);
  // The search goes below direct children: root is asked, but a loses the mesh. Root's own child
  // count drops only when b is removed.
  EXPECT_TRUE(root.RemoveChild(mesh));  // found below a
  EXPECT_FALSE(mesh->IsEnabled());      // still alive, on a's removed list
  EXPECT_TRUE(a->GetChildren().empty());
  root.CollectMeshesInRect(CRect{15, 15, 16, 16}, found);
  EXPECT_TRUE(found.empty());
  EXPECT_TRUE(root.RemoveChild(b));
  EXPECT_EQ(root.GetChildren().size(), 1u);
  // From here on mesh and b must not be used; a is still in the tree.
  root.PurgeRemoved();
}

// The order of the steps matters: subtract origin, scale, rotate, then translate. Scaling before
// the pivot is taken off would give 2 * 2 - 1 = 3 and so y = 23 instead of 22. The checks allow a
// tolerance because the cosine of pi / 2 is not exactly zero in floating point.
TEST(C3DFrameTest, LocalMatrixPivotsScalesTurnsAndMoves) {
  C3DFrame frame;
  frame.origin = CVector3(1, 0, 0);
  frame.scale = CVector3(2, 2, 2);
  frame.rotation = CVector3(0, 0, std::numbers::pi / 2);
  frame.position = CVector3(10, 20, 30);
  CVector3 p(2, 0, 0);
  p.Transform(frame.GetLocalMatrix());
  // (2 - 1) * 2 = 2 along x, turned to y, then moved.
  EXPECT_NEAR(p.x, 10, 1e-12);
  EXPECT_NEAR(p.y, 22, 1e-12);
  EXPECT_NEAR(p.z, 30, 1e-12);
}

TEST(CMesh3DTest, NormalsOfPolygonsAndVertices) {
  CMesh3D mesh;
  mesh.AddVertex(0, 0, 0);
  mesh.AddVertex(0, 1, 0);
  mesh.AddVertex(1, 0, 0);
  mesh.AddVertex(0, 0, 1);
  mesh.AddVertex(9, 9, 9);                              // used by nothing
  // The normal is the cross product of the edges from the first corner: (0, 1, 0) x (1, 0, 0) =
  // (0, 0, -1). Corner order therefore decides which way a polygon faces.
  const C3DPolygon* front = mesh.AddTriangle(0, 1, 2);  // clockwise seen from -z
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->normal, CVector3(0, 0, -1));
  EXPECT_EQ(front->planeConstant, 0);
  EXPECT_EQ(front->surface, 0);
  const C3DPolygon* side = mesh.AddTriangle(0, 3, 1);
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->normal, CVector3(-1, 0, 0));
  // Valid indices are 0 to 4. A polygon with a bad index is refused with a null pointer and does
  // not count.
  EXPECT_EQ(mesh.AddQuad(0, 1, 2, 5), nullptr);  // no vertex 5
  EXPECT_EQ(mesh.AddTriangle(-1, 1, 2), nullptr);
  EXPECT_EQ(mesh.GetPolygonCount(), 2);
  mesh.NormalizeVertexNormals();
  // Vertex 0 belongs to both triangles: (0, 0, -1) + (-1, 0, 0) = (-1, 0, -1), which has length
  // sqrt(2), so x and z become -sqrt(0.5).
  const CVector3& shared = mesh.GetVertices()[0].normal;  // the normalised sum
  EXPECT_DOUBLE_EQ(shared.x, -std::sqrt(0.5));
  EXPECT_EQ(shared.y, 0);
  EXPECT_DOUBLE_EQ(shared.z, -std::sqrt(0.5));
  EXPECT_EQ(mesh.GetVertices()[2].normal, CVector3(0, 0, -1));
  // A vertex without polygons has a zero sum, which must stay zero rather than be divided by its
  // length.
  EXPECT_EQ(mesh.GetVertices()[4].normal, CVector3(0, 0, 0));
  // The refused quad also named vertex 0, so a count of 2 shows that a refusal leaves no trace on
  // the vertices.
  EXPECT_EQ(mesh.GetVertices()[0].polygonCount, 2);
}

TEST(CMesh3DTest, SurfacesByName) {
  CMesh3D mesh;
  EXPECT_EQ(mesh.FindSurfaceByName("x"), nullptr);  // no record to fill
  EXPECT_EQ(mesh.AddSurface("Skin"), 0);
  EXPECT_EQ(mesh.AddSurface("Skin"), 1);  // a second surface; the name points at it
  EXPECT_EQ(mesh.FindSurfaceByName("Skin"), &mesh.GetSurfaces()[1]);
  // Once a surface exists, an unknown name falls back to the first one. A non-null result
  // therefore does not prove that the name was found.
  EXPECT_EQ(mesh.FindSurfaceByName("Unknown"), &mesh.GetSurfaces()[0]);
  const C3DSurface& fresh = mesh.GetSurfaces()[1];
  EXPECT_EQ(fresh.colour, 0xFFFFFFFFu);
  EXPECT_EQ(fresh.projection, kProjectionSpherical);
  EXPECT_EQ(fresh.axis, kAxisZ);
  EXPECT_EQ(fresh.textureSize, CVector3(1, 1, 1));
  C3DPolygon polygon;
  polygon.surface = -1;
  EXPECT_EQ(mesh.SurfaceOf(polygon).diffuse, 0.0);  // a default surface
  polygon.surface = 1;
  EXPECT_EQ(&mesh.SurfaceOf(polygon), &mesh.GetSurfaces()[1]);
}

TEST(TextureProjectionTest, HeadingAndPitch) {
  const double pi = std::numbers::pi;
  // The angle is 0 along +z and grows towards -x. It is not wrapped to one half turn either way:
  // (1, -1) gives 5 pi / 4, not -3 pi / 4.
  const struct {
    double x, z, heading;
  } headings[] = {{0, 0, 0}, {-1, 0, pi / 2}, {1, 0, -pi / 2}, {1, 1, -pi / 4}, {1, -1, pi + pi / 4}};
  for (const auto& c : headings) {
    EXPECT_DOUBLE_EQ(HeadingAngle(c.x, c.z), c.heading) << c.x << "," << c.z;
  }
  double h = 0;
  double p = 0;
  // With x and z both 0 there is no horizontal distance to divide by, so the sign of y alone picks
  // pi / 2 or -pi / 2, and the origin gives 0.
  HeadingPitchAngles(0, 2, 0, h, p);
  EXPECT_EQ(p, pi / 2);
  HeadingPitchAngles(0, -2, 0, h, p);
  EXPECT_EQ(p, -pi / 2);
  HeadingPitchAngles(0, 0, 0, h, p);
  EXPECT_EQ(p, 0);
  // The horizontal distance is sqrt(3 * 3 + 4 * 4) = 5, and the height is 4.
  HeadingPitchAngles(3, 4, 4, h, p);
  EXPECT_DOUBLE_EQ(p, std::atan(4.0 / 5.0));
}

TEST(CMesh3DTest, TextureCoordinatesPerProjection) {
  struct Case {
    std::int32_t projection, axis;
    CVector3 point;
    double u, v;
  };
  // With the default texture size of 1, planar mapping adds 0.5 to the two coordinates across the
  // axis: x = 0.25 gives u = 0.75. The round mappings take u as 1 minus the share of a full turn,
  // so pi / 4 gives 1 - 1/8 = 0.875. Spherical v falls from 0.5 at pitch 0 to 0 at pi / 2. An
  // unknown axis on a cylinder yields fixed values and no error.
  const Case cases[] = {
      {kProjectionPlanar, kAxisZ, {0.5, 0.5, 0}, 1, 1},
      {kProjectionPlanar, kAxisY, {0.25, 7, -0.5}, 0.75, 0},
      {kProjectionPlanar, kAxisX, {7, 0.25, -0.5}, 0, 0.75},
      {kProjectionCylindrical, kAxisY, {0, 0.25, 3}, 1, 0.25},   // straight ahead: heading 0
      {kProjectionCylindrical, kAxisZ, {1, -1, 0.5}, 0.875, 0},  // heading pi/4: an eighth of a turn
      {kProjectionCylindrical, 7, {1, 2, 3}, 1, 0},
      {kProjectionSpherical, kAxisY, {0, 1, 0}, 1, 0},  // straight up: pitch pi/2
      {kProjectionSpherical, kAxisY, {0, 0, 1}, 1, 0.5},
      {kProjectionCubic, kAxisY, {1, 2, 3}, 0.5, 0.5},  // left as it was
  };
  for (const Case& c : cases) {
    CMesh3D mesh;
    mesh.AddVertex(c.point.x, c.point.y, c.point.z);
    mesh.AddSurface("S");
    C3DSurface& surface = *mesh.FindSurface(0);
    surface.textured = true;
    surface.projection = c.projection;
    surface.axis = c.axis;
    // The three corners share the single vertex, so checking corner 0 is enough. The triangle uses
    // surface 0, the one set up above.
    C3DPolygon* polygon = mesh.AddTriangle(0, 0, 0);
    // Preset values show whether the mapping wrote anything; the cubic case expects them back.
    polygon->u = {0.5, 0.5, 0.5, 0.5};
    polygon->v = {0.5, 0.5, 0.5, 0.5};
    mesh.ComputeTextureCoordinates();
    EXPECT_DOUBLE_EQ(mesh.GetPolygons()[0].u[0], c.u) << c.projection << "/" << c.axis;
    EXPECT_DOUBLE_EQ(mesh.GetPolygons()[0].v[0], c.v) << c.projection << "/" << c.axis;
  }

  // Untextured surfaces keep their coordinates; a spherical projection about no axis is an internal error.
  CMesh3D mesh;
  mesh.AddVertex(1, 1, 1);
  mesh.AddSurface("S");
  mesh.AddTriangle(0, 0, 0)->u[0] = 0.5;
  // Planar mapping would turn x = 1 into u = 1.5, so the 0.5 that remains shows that the surface
  // was skipped while textured is off.
  mesh.FindSurface(0)->projection = kProjectionPlanar;
  mesh.ComputeTextureCoordinates();
  EXPECT_EQ(mesh.GetPolygons()[0].u[0], 0.5);
  mesh.FindSurface(0)->textured = true;
  mesh.FindSurface(0)->projection = kProjectionSpherical;
  mesh.FindSurface(0)->axis = 3;
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  // Error reports are global state: they are reset here so that earlier tests cannot affect this
  // one, and again at the end so that this error does not reach later tests.
  ResetErrorReportsForTest();
  EXPECT_THROW(mesh.ComputeTextureCoordinates(), CException_Abort);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "Internal Error");
  EXPECT_EQ(boxes.Boxes()[0].line, 404);
  ResetErrorReportsForTest();
}

// Gives each test a temporary program folder with a pack, tex.dat, holding one 2 x 3 picture. The
// image cache, pack table and program folder are global, so TearDown resets them, which happens
// before temp_ is destroyed.
class CMesh3DTextureTest : public testing::Test {
 protected:
  void SetUp() override {
    SetBaseDirectory(temp_.Engine());
    GetPackTable().Clear();
    CPixelBuffer picture;
    picture.CreateFilled(2, 3, 0xFF102030u);
    temp_.Write("tex.dat", AsText(BuildTestPack("tex.dat", {{"a.bmp", EncodeBmp(picture)}})));
  }
  void TearDown() override {
    GetImageCache().Clear();
    GetPackTable().Clear();
    ResetProgramFolderForTest();
    ResetErrorReportsForTest();
  }

  TempFolder temp_;
  const CPath a_{"tex\\a.bmp"};
};

TEST_F(CMesh3DTextureTest, SlotsHoldCachedAndOwnPictures) {
  // Declared outside the block so that it outlives the mesh, whose slot holds only a pointer to
  // it.
  CPixelBuffer own;
  own.CreateFilled(1, 1, 0);
  {
    CMesh3D mesh;
    EXPECT_TRUE(mesh.LoadTexture(2, a_));
    EXPECT_EQ(mesh.GetTextureCount(), 3);  // grown to the slot
    EXPECT_EQ(mesh.GetTexture(0), nullptr);
    ASSERT_NE(mesh.GetTexture(2), nullptr);
    EXPECT_EQ(mesh.GetTexture(2)->GetHeight(), 3);
    EXPECT_EQ(GetImageCache().GetOrder().front().references, 1);
    EXPECT_TRUE(mesh.SetTexture(2, &own));  // the cached picture is given back first
    EXPECT_EQ(GetImageCache().GetOrder().front().references, 0);
    EXPECT_EQ(mesh.GetTexture(2), &own);
    // Slots run from 0 to kMaxTextureSlots - 1, so the constant itself is already out of range.
    EXPECT_FALSE(mesh.SetTexture(CMesh3D::kMaxTextureSlots, &own));
    EXPECT_FALSE(mesh.LoadTexture(-1, a_));
    EXPECT_EQ(mesh.GetTexture(CMesh3D::kMaxTextureSlots), nullptr);
    // Takes a new cache reference just before the mesh is destroyed. Without it the count would
    // already be 0 and the check after the block would prove nothing about the destructor.
    EXPECT_TRUE(mesh.LoadTexture(0, a_));
  }
  // The mesh gives its cached picture back and leaves the caller's alone.
  EXPECT_EQ(GetImageCache().GetOrder().front().references, 0);
  EXPECT_EQ(own.GetWidth(), 1);
}

TEST_F(CMesh3DTextureTest, AMissingPictureIsReportedAndLeavesTheSlotEmpty) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  // The answer must be queued before the load, because the box is raised and answered inside
  // LoadTexture.
  boxes.QueueAnswer(platform::IDYES);  // go on
  CMesh3D mesh;
  // True here means that the slot was accepted, not that a picture was loaded: the slot list grows
  // to 1 but the entry stays null, so callers must check GetTexture.
  EXPECT_TRUE(mesh.LoadTexture(0, CPath("tex\\missing.bmp")));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "Load Error");
  EXPECT_EQ(boxes.Boxes()[0].line, 248);
  EXPECT_EQ(mesh.GetTextureCount(), 1);
  EXPECT_EQ(mesh.GetTexture(0), nullptr);
}

}  // namespace
