// The software renderer's preparation: camera matrices, culling, projection, items, lighting and draw order.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "04-render3d/renderer/DrawItemOrder.h"
#include "04-render3d/renderer/FaceLighting.h"
#include "tests/04-render3d/Render3DTestSupport.h"

namespace {

using namespace render3d_test;

TEST(ProjectionMatricesTest, Elements) {
  const CMatrix4 perspective = BuildPerspectiveMatrix(0.0, 10.0, std::numbers::pi / 2, 2.0);
  EXPECT_DOUBLE_EQ(perspective.m[0][0], 0.5);
  EXPECT_DOUBLE_EQ(perspective.m[1][1], 1.0);
  EXPECT_EQ(perspective.m[2][2], 1.0);  // near 0: q = 1 and no offset
  EXPECT_EQ(perspective.m[2][3], 1.0);
  EXPECT_EQ(perspective.m[3][2], 0.0);
  EXPECT_EQ(perspective.m[3][3], 0.0);
  const CMatrix4 near = BuildPerspectiveMatrix(1.0, 3.0, std::numbers::pi / 2, 1.0);
  EXPECT_EQ(near.m[2][2], 1.5);
  EXPECT_EQ(near.m[3][2], -1.5);

  EXPECT_EQ(BuildOrthographicMatrix(4, 2, 1, 3), CMatrix4(0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5, 0, 0, 0, -0.5, 1));
  EXPECT_EQ(BuildViewportMatrix(10, 20, 800, 600, 0, 1),
            CMatrix4(400, 0, 0, 0, 0, -300, 0, 0, 0, 0, 1, 0, 410, 320, 0, 1));
  EXPECT_EQ(BuildLookAtMatrix(CVector3(0, 0, -5), CVector3(0, 0, 0), CVector3(0, 1, 0)),
            CMatrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1));
  // Looking along +x from the origin: world +x is depth, world -z is screen right.
  CVector3 p(3, 0, -1);
  p.Transform(BuildLookAtMatrix(CVector3(0, 0, 0), CVector3(1, 0, 0), CVector3(0, 1, 0)));
  EXPECT_EQ(p, CVector3(1, 0, 3));
}

TEST(C3DRendererTest, EmptyTreeDrawsNothing) {
  C3DRenderer renderer;
  PlaceCamera(renderer, 32, 32);
  Prepare(renderer);
  EXPECT_TRUE(renderer.GetDrawList().empty());
  EXPECT_TRUE(renderer.GetScreenRect().IsEmpty());
  CPixelBuffer target = Filled(32, 32, 0xFF123456u);
  const std::uint32_t before = Crc(target);
  renderer.Draw(target, nullptr, 1);
  EXPECT_EQ(Crc(target), before);
}

TEST(C3DRendererTest, ProjectsWithScreenYDownwards) {
  C3DRenderer renderer;
  PlaceCamera(renderer, 64, 48);
  auto* square = static_cast<CMesh3D*>(renderer.AddFrame(MakeSquare()));
  Prepare(renderer);
  const auto& vertices = renderer.GetProjectedVertices();
  ASSERT_EQ(vertices.size(), 4u);
  // Vertex 1 (-1, 1) lies up and left of vertex 3 (1, -1), symmetric about the centre (32, 24).
  EXPECT_LT(vertices[1].screenX, vertices[3].screenX);
  EXPECT_LT(vertices[1].screenY, vertices[3].screenY);
  EXPECT_NEAR(vertices[1].screenX + vertices[3].screenX, 64 * 65536, 1);  // each truncated towards zero
  EXPECT_NEAR(vertices[1].screenY + vertices[3].screenY, 48 * 65536, 1);
  EXPECT_GT(vertices[0].z, 0.0);
  EXPECT_EQ(vertices[0].owner, square);
  const CRectF& rect = renderer.GetScreenRect();
  EXPECT_NEAR(rect.left + rect.right, 64.0, 1e-9);
  EXPECT_EQ(square->screenRect.ToOuterRect(), rect.ToOuterRect());
}

TEST(C3DRendererTest, MatrixUpdatesStoreWorldMatricesAndOrigins) {
  C3DRenderer renderer;
  PlaceCamera(renderer, 64, 64);
  auto parent = std::make_unique<C3DFrame>();
  parent->position = CVector3(1, 0, 0);
  C3DFrame* p = renderer.AddFrame(std::move(parent));
  C3DFrame* child = p->AddChild(std::make_unique<C3DFrame>());
  child->position = CVector3(0, 2, 0);
  renderer.UpdateMatrices();
  EXPECT_EQ(child->worldMatrix.m[3][0], 1.0);
  EXPECT_EQ(child->worldMatrix.m[3][1], 2.0);
  EXPECT_GT(child->projectedOrigin.z, 0.0);
  EXPECT_GT(child->projectedOrigin.x, 32.0);
  EXPECT_LT(child->projectedOrigin.y, 32.0);

  // A preparation moves the projected origins but leaves the stored world matrices.
  p->position = CVector3(-1, 0, 0);
  renderer.Clear();
  renderer.Prepare();
  EXPECT_LT(child->projectedOrigin.x, 32.0);
  EXPECT_EQ(child->worldMatrix.m[3][0], 1.0);
  renderer.UpdateFrameMatrices(*child);  // below the parent's stored matrix, not yet updated
  EXPECT_EQ(child->worldMatrix.m[3][0], 1.0);
  renderer.UpdateFrameMatrices(*p);
  EXPECT_EQ(child->worldMatrix.m[3][0], -1.0);
}

TEST(C3DRendererTest, InvisibleFramesPassOnTheirTransformButDrawNothing) {
  C3DRenderer renderer;
  PlaceCamera(renderer, 64, 64);
  auto hidden = MakeSquare();
  hidden->visible = false;
  hidden->position = CVector3(1, 0, 0);
  C3DFrame* parent = renderer.AddFrame(std::move(hidden));
  auto* child = static_cast<CMesh3D*>(parent->AddChild(MakeSquare()));
  Prepare(renderer);
  EXPECT_TRUE(renderer.GetDrawList().empty());
  EXPECT_TRUE(renderer.GetProjectedVertices().empty());
  EXPECT_GT(child->projectedOrigin.x, 32.0);  // moved with its parent
}

// The faces in draw order, as polygon indices.
std::vector<int> FaceOrder(const C3DRenderer& renderer) {
  std::vector<int> order;
  for (const C3DDrawItem* item : renderer.GetDrawList()) {
    if (item->GetItemKind() == kItemFace) {
      order.push_back(static_cast<const C3DFaceItem*>(item)->polygonIndex);
    }
  }
  return order;
}

TEST(C3DRendererTest, CullingKeepsFrontFacesAndSortsBackToFront) {
  C3DRenderer renderer;
  PlaceCamera(renderer, 64, 64);
  auto* cube = static_cast<CMesh3D*>(renderer.AddFrame(MakeCube()));
  cube->drawMode = kDrawModePlane;
  Prepare(renderer);
  EXPECT_EQ(FaceOrder(renderer), std::vector<int>{0});  // straight on: the front face only
  cube->rotation = CVector3(0.4, 0.5, 0);
  Prepare(renderer);
  EXPECT_EQ(FaceOrder(renderer).size(), 3u);

  cube->backFaceCulling = false;
  Prepare(renderer);
  ASSERT_EQ(renderer.GetDrawList().size(), 6u);
  for (std::size_t i = 1; i < 6; ++i) {
    EXPECT_GE(renderer.GetDrawList()[i - 1]->depth, renderer.GetDrawList()[i]->depth);
  }
  // Culled vertices are not projected: the back corner of the cube is hidden once culling is back on.
  cube->backFaceCulling = true;
  cube->rotation = CVector3();
  Prepare(renderer);
  EXPECT_EQ(renderer.GetProjectedVertices()[4].owner, cube);
  EXPECT_EQ(renderer.GetProjectedVertices()[4].screenX, 0);
}

TEST(C3DRendererTest, DegenerateAndBehindTheEyePolygonsAreLeftOut) {
  C3DRenderer renderer;
  PlaceCamera(renderer, 64, 64);
  auto mesh = std::make_unique<CMesh3D>();
  mesh->AddVertex(-1, -1, 0);
  mesh->AddVertex(0, 0, 0);
  mesh->AddVertex(1, 1, 0);
  mesh->AddVertex(1, -1, 0);
  mesh->AddVertex(0, 1, -6);   // behind the eye at z = -5
  mesh->AddVertex(0, 1, -5);   // in the eye's plane
  mesh->AddQuad(0, 1, 2, 3);   // first three collinear: N.z = 0
  mesh->AddTriangle(0, 4, 3);  // one vertex behind
  mesh->AddTriangle(0, 5, 3);
  mesh->AddTriangle(0, 2, 3);  // kept
  mesh->AddSurface("S");
  mesh->visible = true;
  mesh->drawMode = kDrawModePlane;
  auto* m = static_cast<CMesh3D*>(renderer.AddFrame(std::move(mesh)));
  Prepare(renderer);
  EXPECT_EQ(FaceOrder(renderer), std::vector<int>{3});
  m->backFaceCulling = false;
  Prepare(renderer);
  EXPECT_EQ(FaceOrder(renderer), (std::vector<int>{0, 3}));  // the collinear quad now; never the ones behind
  EXPECT_EQ(renderer.GetProjectedVertices()[4].screenX, 0);
}

TEST(C3DRendererTest, PointsAndEdgesAreMadeOnce) {
  C3DRenderer renderer;
  PlaceCamera(renderer, 64, 64);
  auto mesh = std::make_unique<CMesh3D>();
  mesh->AddVertex(-1, -1, 0);
  mesh->AddVertex(-1, 1, 0);
  mesh->AddVertex(1, 1, 0);
  mesh->AddVertex(1, -1, 0);
  mesh->AddTriangle(0, 1, 2);
  mesh->AddTriangle(0, 2, 3);  // shares the edge 0-2
  mesh->visible = true;
  mesh->drawMode = kDrawModeSharpWire;
  auto* m = static_cast<CMesh3D*>(renderer.AddFrame(std::move(mesh)));
  Prepare(renderer);
  EXPECT_EQ(renderer.GetDrawList().size(), 5u);
  for (const C3DDrawItem* item : renderer.GetDrawList()) {
    EXPECT_EQ(item->GetItemKind(), kItemEdge);
  }
  m->drawMode = kDrawModePoint;
  Prepare(renderer);
  EXPECT_EQ(renderer.GetDrawList().size(), 4u);
  m->drawMode = kDrawModeDefault;  // the renderer's default mode: faces
  Prepare(renderer);
  EXPECT_EQ(renderer.GetDrawList().size(), 2u);
  EXPECT_EQ(renderer.GetDrawList()[0]->GetItemKind(), kItemFace);
}

TEST(FaceLightingTest, FactorsColoursAndAlpha) {
  EXPECT_EQ(LightFactor(-0.5, false, 1.0), 0.0);
  EXPECT_EQ(LightFactor(-0.5, true, 1.0), 0.5);  // two-sided: |d|
  EXPECT_EQ(LightFactor(0.5, false, 4.0), 1.0);  // held to 1
  EXPECT_EQ(LightFactor(0.5, false, std::nan("")), 0.0);
  // (200, 100, 50) x 0.5 + (16, 32, 48), tinted by (255, 128, 0).
  EXPECT_EQ(LitColour(0.5, 0xFFC86432u, 0xFF102030u, 0xFFFF8000u), 0xFF742900u);
  EXPECT_EQ(LitColour(1.0, 0x80FFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu), 0x80FFFFFFu);  // saturated; the light's alpha

  const struct {
    double transparency;
    std::uint32_t colour;
    std::uint32_t alpha;
  } alphas[] = {{0, 0xFF000000u, 255},  {1, 0xFF000000u, 0}, {0.5, 0xFF000000u, 127},         {0, 0x80000000u, 128},
                {-3, 0xFF000000u, 255}, {7, 0xFF000000u, 0}, {std::nan(""), 0xFF000000u, 255}};
  for (const auto& c : alphas) {
    C3DSurface surface;
    surface.transparency = c.transparency;
    surface.colour = c.colour;
    EXPECT_EQ(FaceAlpha(surface), c.alpha) << c.transparency;
  }
}

const C3DFaceItem& OnlyFace(const C3DRenderer& renderer) {
  EXPECT_EQ(renderer.GetDrawList().size(), 1u);
  return static_cast<const C3DFaceItem&>(*renderer.GetDrawList()[0]);
}

TEST(C3DRendererTest, FacesAreLitInTheMeshsOwnSpace) {
  C3DRenderer renderer;
  PlaceCamera(renderer, 64, 64);
  renderer.lightVector = CVector3(0, 0, -3);  // towards the camera, any length
  renderer.lightColour = 0xFFC86432u;
  renderer.ambientColour = 0xFF102030u;
  auto* square = static_cast<CMesh3D*>(renderer.AddFrame(MakeSquare()));
  C3DSurface& surface = *square->FindSurface(0);
  surface.colour = 0xFFFF8000u;
  surface.diffuse = 0.5;
  square->drawMode = kDrawModeFlat;
  Prepare(renderer);
  EXPECT_EQ(OnlyFace(renderer).faceColour, 0xFF742900u);
  EXPECT_EQ(OnlyFace(renderer).surfaceColour, 0xFFFF8000u);

  // With its normal turned away the square is lit from behind.
  C3DPolygon& polygon = square->GetPolygon(0);
  polygon.normal = polygon.normal.Negate();
  Prepare(renderer);
  EXPECT_EQ(OnlyFace(renderer).faceColour, 0xFF101000u);  // ambient only, tinted
  square->twoSidedLighting = true;
  Prepare(renderer);
  EXPECT_EQ(OnlyFace(renderer).faceColour, 0xFF742900u);
  polygon.normal = polygon.normal.Negate();

  // Glow: per vertex, the face colour keeps only the alpha; a diffuse level above 1 is held at full light.
  square->drawMode = kDrawModeGlow;
  surface.diffuse = 3.0;
  surface.transparency = 0.5;
  Prepare(renderer);
  const C3DFaceItem& glow = OnlyFace(renderer);
  EXPECT_EQ(glow.faceColour, 0x7F000000u);  // (1 + 127) x 255 >> 8
  for (std::uint32_t colour : glow.vertexColours) {
    EXPECT_EQ(colour, LitColour(1.0, 0xFFC86432u, 0xFF102030u, 0xFFFF8000u));
  }

  // No light at all: every factor is 0, leaving the ambient colour tinted by the surface.
  renderer.lightVector = CVector3(0, 0, 0);
  square->drawMode = kDrawModePlane;
  surface.colour = 0xFF808080u;
  renderer.ambientColour = 0xFF7D8080u;
  Prepare(renderer);
  EXPECT_EQ(OnlyFace(renderer).faceColour & 0x00FFFFFFu, 0x003E4040u);
}

TEST(C3DRendererTest, TexturedFacesScaleCoordinatesToTexels) {
  C3DRenderer renderer;
  PlaceCamera(renderer, 64, 64);
  CPixelBuffer texture = Filled(8, 4, 0xFFFFFFFFu);
  auto* square = static_cast<CMesh3D*>(renderer.AddFrame(MakeSquare()));
  square->FindSurface(0)->textured = true;
  square->SetTexture(0, &texture);
  Prepare(renderer);
  const C3DFaceItem& face = OnlyFace(renderer);
  EXPECT_TRUE(face.textured);
  EXPECT_EQ(face.texture, &texture);
  EXPECT_EQ(face.textureU, (std::array<double, 4>{0, 0, 8 * 65536.0, 8 * 65536.0}));
  EXPECT_EQ(face.textureV, (std::array<double, 4>{4 * 65536.0, 0, 0, 4 * 65536.0}));

  square->FindSurface(0)->textureIndex = 5;  // no such slot: textured, no picture
  Prepare(renderer);
  EXPECT_TRUE(OnlyFace(renderer).textured);
  EXPECT_EQ(OnlyFace(renderer).texture, nullptr);
}

// Items of meshes in one sort group go by the meshes' sort paths, whatever their own depths, at the depth of the
// group's origin.
TEST(C3DRendererTest, SortGroupsOrderWholeMeshes) {
  C3DRenderer renderer;
  PlaceCamera(renderer, 64, 64);
  C3DFrame* group = renderer.AddFrame(std::make_unique<C3DFrame>());
  group->visible = true;
  group->position = CVector3(0, 0, 2);
  auto near = MakeSquare(0.5);
  near->position = CVector3(0, 0, -1);
  near->sortPath = {1};
  auto far = MakeSquare(0.5);
  far->position = CVector3(0, 0, 1);
  far->sortPath = {0, 5};
  auto* nearMesh = static_cast<CMesh3D*>(group->AddChild(std::move(near)));
  auto* farMesh = static_cast<CMesh3D*>(group->AddChild(std::move(far)));
  nearMesh->sortGroup = farMesh->sortGroup = group;
  auto* outside = static_cast<CMesh3D*>(renderer.AddFrame(MakeSquare(0.5)));
  outside->position = CVector3(0, 0, 1.5);  // nearer than the group's origin, farther than its near mesh

  const auto owners = [&] {
    std::vector<const CMesh3D*> out;
    for (const C3DDrawItem* item : renderer.GetDrawList()) {
      out.push_back(item->owner);
    }
    return out;
  };
  Prepare(renderer);
  EXPECT_EQ(owners(), (std::vector<const CMesh3D*>{farMesh, nearMesh, outside}));
  nearMesh->sortPath = {0};  // a prefix of the other path comes first
  Prepare(renderer);
  EXPECT_EQ(owners(), (std::vector<const CMesh3D*>{nearMesh, farMesh, outside}));
  outside->position = CVector3(0, 0, 3);
  Prepare(renderer);
  EXPECT_EQ(owners(), (std::vector<const CMesh3D*>{outside, nearMesh, farMesh}));
}

TEST(C3DRendererTest, RemovedFramesAreDeletedAtTheNextPreparation) {
  C3DRenderer renderer;
  PlaceCamera(renderer, 64, 64);
  C3DFrame* square = renderer.AddFrame(MakeSquare());
  Prepare(renderer);
  ASSERT_EQ(renderer.GetDrawList().size(), 1u);
  EXPECT_TRUE(renderer.GetRootFrame().RemoveChild(square));
  EXPECT_FALSE(square->IsEnabled());  // alive until the next preparation
  Prepare(renderer);
  EXPECT_TRUE(renderer.GetDrawList().empty());
  renderer.Clear();
  EXPECT_TRUE(renderer.GetDrawList().empty());
}

}  // namespace
