// Picking: the shape and texture tests and the choice of the topmost face.
#include <gtest/gtest.h>

#include "04-render3d/draw/FaceHitTest.h"
#include "tests/04-render3d/Render3DTestSupport.h"

namespace {

using namespace render3d_test;

constexpr std::int32_t kOne = 65536;

TEST(FaceHitTestTest, PointInTriangleCountsEdgesInside) {
  const QuadPoint a{0, 0};
  const QuadPoint b{10, 0};
  const QuadPoint c{0, 10};
  const struct {
    QuadPoint p;
    bool inside;
  } cases[] = {{{2, 2}, true}, {{5, 5}, true}, {{0, 7}, true}, {{6, 5}, false}, {{-1, 0}, false}, {{0, 0}, true}};
  for (const auto& t : cases) {
    EXPECT_EQ(PointInTriangle(t.p, a, b, c), t.inside) << t.p.x << "," << t.p.y;
    EXPECT_EQ(PointInTriangle(t.p, a, c, b), t.inside) << "either winding";
  }
  EXPECT_EQ(EdgeSide(QuadPoint{0, 0}, QuadPoint{0, INT32_MAX}, QuadPoint{INT32_MAX, INT32_MAX}), -1);  // no overflow
}

// A 10 x 10 pixel face at the screen's corner mapped onto a 10 x 10 texture, texel alpha = 25 x column.
class HitTestFaceTextureTest : public testing::Test {
 protected:
  void SetUp() override {
    texture_.Create(10, 10);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        texture_.Row(y)[x] = static_cast<std::uint32_t>(25 * x) << 24 | 0x00FFFFFFu;
      }
    }
    texture_.SetHasAlpha(true);
    const QuadPoint corners[] = {{0, 0}, {10 * kOne, 0}, {10 * kOne, 10 * kOne}, {0, 10 * kOne}};
    for (const QuadPoint& p : corners) {
      C3DProjectedVertex vertex;
      vertex.screenX = p.x;
      vertex.screenY = p.y;
      vertices_.push_back(vertex);
    }
    face_.vertexCount = 4;
    face_.vertices = {0, 1, 2, 3};
    face_.textured = true;
    face_.texture = &texture_;
    face_.textureU = {0, 10.0 * kOne, 10.0 * kOne, 0};
    face_.textureV = {0, 0, 10.0 * kOne, 10.0 * kOne};
  }

  bool Hit(double x, double y, int opacity = 255) const { return HitTestFaceTexture(face_, vertices_, x, y, opacity); }

  CPixelBuffer texture_;
  std::vector<C3DProjectedVertex> vertices_;
  C3DFaceItem face_;
};

TEST_F(HitTestFaceTextureTest, TexelAlphaDecides) {
  EXPECT_FALSE(Hit(2.5, 5));       // alpha 50
  EXPECT_FALSE(Hit(3.5, 5, 127));  // alpha 75 at half opacity: (76 x 127) / 256 = 37
  EXPECT_TRUE(Hit(3.5, 5));        // (76 x 255) / 256 = 75 > 64
  EXPECT_TRUE(Hit(9.5, 5));
  EXPECT_FALSE(Hit(10, 5));  // u reaches the width: outside the texture
  // The threshold: alpha 64 is no hit, 65 is.
  texture_.Row(5)[2] = 0x40FFFFFFu;
  EXPECT_FALSE(Hit(2.5, 5.5));
  texture_.Row(5)[2] = 0x41FFFFFFu;
  EXPECT_TRUE(Hit(2.5, 5.5));
}

TEST_F(HitTestFaceTextureTest, PlainFacesAndPicturesWithoutAlpha) {
  texture_.SetHasAlpha(false);
  EXPECT_TRUE(Hit(0.5, 5));
  face_.texture = nullptr;
  EXPECT_FALSE(Hit(5, 5));
  face_.textured = false;
  EXPECT_TRUE(Hit(5, 5));
}

TEST_F(HitTestFaceTextureTest, FlatEdgesAndZeroWidthsAnswerNo) {
  // A triangle whose top edge lies on the tested row: that edge has no single crossing.
  face_.vertexCount = 3;
  face_.vertices = {0, 1, 3};
  face_.textureU = {0, 10.0 * kOne, 0, 0};
  face_.textureV = {0, 0, 10.0 * kOne, 0};
  EXPECT_FALSE(Hit(5, 0));
  EXPECT_TRUE(Hit(5, 1));
  // A face squeezed to a vertical line: left and right crossings meet.
  for (C3DProjectedVertex& v : vertices_) {
    v.screenX = 3 * kOne;
  }
  EXPECT_FALSE(Hit(3, 5));
}

class PickTest : public testing::Test {
 protected:
  void SetUp() override { PlaceCamera(renderer_, 64, 64); }

  CMesh3D* AddSquare(double z = 0.0, std::int32_t hitMode = kHitModeNormal) {
    auto* mesh = static_cast<CMesh3D*>(renderer_.AddFrame(MakeSquare()));
    mesh->position = CVector3(0, 0, z);
    mesh->hitMode = hitMode;
    return mesh;
  }

  CMesh3D* PickAt(double x, double y, bool force = false) {
    CMesh3D* mesh = nullptr;
    std::int32_t polygon = -1;
    if (!renderer_.Pick(x, y, force, mesh, polygon)) {
      EXPECT_FALSE(renderer_.HitTest(x, y, force));
      return nullptr;
    }
    EXPECT_TRUE(renderer_.HitTest(x, y, force));
    EXPECT_EQ(polygon, 0);
    return mesh;
  }

  C3DRenderer renderer_;
};

TEST_F(PickTest, OpacityAndHitModes) {
  CMesh3D* square = AddSquare(0.0, kHitModeNone);
  Prepare(renderer_);
  EXPECT_EQ(PickAt(32, 32), nullptr);
  EXPECT_EQ(PickAt(32, 32, true), square);  // forced: meshes without a hit mode too
  square->hitMode = kHitModeNormal;
  EXPECT_EQ(PickAt(32, 32), square);  // the current settings count, no new preparation needed
  EXPECT_EQ(PickAt(2, 2), nullptr);

  // Opacity 63 is drawn but not picked; 64 is picked.
  square->opacity = 63;
  CPixelBuffer target = Filled(64, 64, 0xFF000000u);
  renderer_.Draw(target, nullptr, 1);
  EXPECT_NE(target.Row(32)[32], 0xFF000000u);
  EXPECT_EQ(PickAt(32, 32), nullptr);
  square->opacity = 64;
  EXPECT_EQ(PickAt(32, 32), square);

  // A fully transparent surface draws nothing and is still picked.
  square->opacity = 255;
  square->FindSurface(0)->transparency = 1.0;
  Prepare(renderer_);
  CPixelBuffer clear = Filled(64, 64, 0xFF000000u);
  renderer_.Draw(clear, nullptr, 1);
  EXPECT_EQ(clear.Row(32)[32], 0xFF000000u);
  EXPECT_EQ(PickAt(32, 32), square);
}

TEST_F(PickTest, TheFaceDrawnLastAnswers) {
  CMesh3D* far = AddSquare(1.0);
  CMesh3D* near = AddSquare(-1.0);
  Prepare(renderer_);
  EXPECT_EQ(PickAt(32, 32), near);
  near->hitMode = kHitModeNone;
  EXPECT_EQ(PickAt(32, 32), far);
  near->hitMode = kHitModeNormal;
  renderer_.GetRootFrame().RemoveChild(near);  // removed frames are not picked even before they go
  EXPECT_EQ(PickAt(32, 32), far);
}

TEST_F(PickTest, OnlyFacesArePicked) {
  CMesh3D* square = AddSquare();
  for (std::int32_t mode : {kDrawModePoint, kDrawModeSharpWire, kDrawModeFineWire}) {
    square->drawMode = mode;
    Prepare(renderer_);
    ASSERT_FALSE(renderer_.GetDrawList().empty());
    EXPECT_EQ(PickAt(32, 32, true), nullptr) << mode;
    const C3DProjectedVertex& corner = renderer_.GetProjectedVertices()[0];
    EXPECT_EQ(PickAt(corner.screenX / 65536.0, corner.screenY / 65536.0, true), nullptr) << mode;
  }
}

TEST_F(PickTest, DetailModeLooksAtTheTexture) {
  CPixelBuffer texture = Filled(2, 1, 0xFFFFFFFFu);
  texture.Row(0)[1] = 0x00FFFFFFu;  // the right half is clear
  texture.SetHasAlpha(true);
  CMesh3D* square = AddSquare(0.0, kHitModeDetail);
  square->FindSurface(0)->textured = true;
  square->SetTexture(0, &texture);
  Prepare(renderer_);
  EXPECT_EQ(PickAt(28, 32), square);
  EXPECT_EQ(PickAt(36, 32), nullptr);
  square->hitMode = kHitModeNormal;  // the shape alone
  EXPECT_EQ(PickAt(36, 32), square);
  EXPECT_EQ(PickAt(36, 32, true), nullptr);  // forcing applies the texture test
}

}  // namespace
