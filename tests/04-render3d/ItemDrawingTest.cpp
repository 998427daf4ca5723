// Drawing the draw list: a lit textured cube read from a pack in each draw mode, and the rules of each mode.
#include <gtest/gtest.h>

#include <set>

#include "02-base/pack/PackTable.h"
#include "02-base/path/ProgramFolder.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/codecs/BmpCodec.h"
#include "support/TempFolder.h"
#include "tests/02-base/pack/PackTestSupport.h"
#include "tests/04-render3d/Render3DTestSupport.h"

namespace {

using namespace render3d_test;
using namespace lwo;

constexpr int kSize = 48;
// A pixel of exactly this value counts as not drawn in the tests below, so it has to differ from
// the red of points and wires.
constexpr std::uint32_t kBackground = 0xFF303030u;

// Gives each test a textured cube loaded through the real path of pack, reader and image cache,
// and one renderer that draws it. The base directory, pack table and image cache are shared by the
// whole process, so SetUp and TearDown clear or reset them to keep tests independent.
class ItemDrawingTest : public testing::Test {
 protected:
  void SetUp() override {
    SetBaseDirectory(temp_.Engine());
    GetPackTable().Clear();
    const CPixelBuffer check = Checker(8, 2, 0xFFE0E0E0u, 0xFF2050A0u);
    temp_.Write("cube.dat", AsText(BuildTestPack(
                                "cube.dat", {{"cube.lwo", TexturedCubeModel()}, {"check.bmp", EncodeBmp(check)}})));
    PlaceCamera(renderer_, kSize, kSize);
    auto mesh = std::make_unique<CMesh3D>();
    CLightWaveReader reader;
    ASSERT_EQ(LoadLightWaveObject(CPath("cube\\cube.lwo"), reader, *mesh), 0);
    ASSERT_NE(mesh->GetTexture(1), nullptr);
    mesh->visible = true;
    // Turned about all three axes so that three faces are in view, which the count of seven
    // corners below depends on.
    mesh->rotation = CVector3(0.5, 0.7, 0.1);
    // The renderer takes ownership of the mesh. The raw pointer only lets tests change the cube
    // and is valid until TearDown removes it.
    cube_ = static_cast<CMesh3D*>(renderer_.AddFrame(std::move(mesh)));
  }
  void TearDown() override {
    // The cube has to leave the frame tree first, so that the following Prepare finds it gone.
    renderer_.GetRootFrame().RemoveChild(cube_);
    renderer_.Prepare();  // gives the texture back before the cache goes
    GetImageCache().Clear();
    GetPackTable().Clear();
    ResetProgramFolderForTest();
  }

  // Prepares again on each call, so changes a test made to the cube or the lighting take effect,
  // and draws on a fresh background. The mode stays set on the cube afterwards.
  CPixelBuffer Render(std::int32_t mode, int drawKind = 1) {
    cube_->drawMode = mode;
    Prepare(renderer_);
    CPixelBuffer target = Filled(kSize, kSize, kBackground);
    renderer_.Draw(target, nullptr, drawKind);
    return target;
  }

  TempFolder temp_;
  C3DRenderer renderer_;
  CMesh3D* cube_ = nullptr;
};

// Compares each mode's picture with a stored checksum, so any changed pixel fails. The message
// prints the new checksum in hexadecimal.
TEST_F(ItemDrawingTest, ReferenceRendersOfEveryMode) {
  const struct {
    std::int32_t mode;
    std::uint32_t crc;
  } renders[] = {{kDrawModeDefault, 0x24668FD6u},  {kDrawModePoint, 0x06C3FE37u}, {kDrawModeSharpWire, 0x73B820B0u},
                 {kDrawModeFineWire, 0x3E692E66u}, {kDrawModePlane, 0x6A7CEBEAu}, {kDrawModeFlat, 0x24668FD6u},
                 {kDrawModeGlow, 0x9687DB2Cu}};
  std::set<std::uint32_t> distinct;
  for (const auto& r : renders) {
    const std::uint32_t crc = Crc(Render(r.mode));
    EXPECT_EQ(crc, r.crc) << "mode " << r.mode << std::hex << " 0x" << crc;
    distinct.insert(crc);
  }
  EXPECT_EQ(distinct.size(), 6u);  // Default draws as the renderer's default mode, Flat
}

TEST_F(ItemDrawingTest, PointsAndLinesAreRed) {
  const CPixelBuffer points = Render(kDrawModePoint);
  int red = 0;
  for (const C3DProjectedVertex& v : renderer_.GetProjectedVertices()) {
    // Vertices at exactly (0, 0) are passed over as not projected. The others are in 65536ths of a
    // pixel, hence the division before indexing.
    if (v.screenX != 0 || v.screenY != 0) {
      EXPECT_EQ(points.Row(v.screenY / 65536)[v.screenX / 65536] & 0x00FFFFFFu, 0x00FF0000u);
      ++red;
    }
  }
  // Three faces meeting at one corner share 1 + 3 + 3 = 7 corners; the eighth is hidden behind
  // them.
  EXPECT_EQ(red, 7);  // the corners of the three faces in view

  const auto count = [](const CPixelBuffer& picture) {
    int changed = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (picture.Row(y)[x] != kBackground) {
          EXPECT_EQ(picture.Row(y)[x] & 0x00FFFFFFu, 0x00FF0000u);
          ++changed;
        }
      }
    }
    return changed;
  };
  const int sharp = count(Render(kDrawModeSharpWire));
  const int fine = count(Render(kDrawModeFineWire));
  // The fine wire must cover more than one and a half times the sharp wire's pixels and at most
  // twice as many: for 100 sharp pixels, 151 to 200.
  EXPECT_GT(fine, sharp * 3 / 2);
  EXPECT_LE(fine, sharp * 2);
}

TEST_F(ItemDrawingTest, FacesFollowTheirModesRules) {
  // Lit to exactly white, a textured Flat face draws like a Plane one.
  renderer_.ambientColour = 0xFFFFFFFFu;
  // Ambient light and surface colour must both be white, or the lighting would tint the texture
  // and Flat would differ from Plane.
  cube_->FindSurface(0)->colour = 0xFFFFFFFFu;
  EXPECT_EQ(Crc(Render(kDrawModeFlat)), Crc(Render(kDrawModePlane)));
  renderer_.ambientColour = 0xFF7D8080u;
  EXPECT_NE(Crc(Render(kDrawModeFlat)), Crc(Render(kDrawModePlane)));

  // Smooth sampling changes Plane faces but not Glow ones.
  const std::uint32_t plane = Crc(Render(kDrawModePlane));
  // Both baselines are taken under the new ambient light and before smooth sampling goes on, so
  // sampling is the only difference in the next two checks.
  const std::uint32_t glow = Crc(Render(kDrawModeGlow));
  cube_->smoothSampling = true;
  EXPECT_NE(Crc(Render(kDrawModePlane)), plane);
  EXPECT_EQ(Crc(Render(kDrawModeGlow)), glow);

  // Nothing at opacity 0, nor for faces whose picture is missing.
  const std::uint32_t empty = Crc(Filled(kSize, kSize, kBackground));
  // Counts through the modes from Point to Glow, which relies on their constants being
  // consecutive.
  for (std::int32_t mode = kDrawModePoint; mode <= kDrawModeGlow; ++mode) {
    cube_->opacity = 0;
    EXPECT_EQ(Crc(Render(mode)), empty) << mode;
    // Without this the missing-texture check at the end would pass merely because the cube was
    // still transparent.
    cube_->opacity = 255;
  }
  cube_->FindSurface(0)->textureIndex = 0;  // an empty slot
  EXPECT_EQ(Crc(Render(kDrawModePlane)), empty);
}

TEST_F(ItemDrawingTest, ClipAndDrawKinds) {
  cube_->drawMode = kDrawModeFlat;
  Prepare(renderer_);
  CPixelBuffer clipped = Filled(kSize, kSize, kBackground);
  const CRect clip{0, 0, kSize / 2, kSize};
  // Calls Draw directly because Render passes no clip. The clip's right edge is exclusive: column
  // 23 is drawn and column 24 stays background.
  renderer_.Draw(clipped, &clip, 1);
  const CPixelBuffer whole = Render(kDrawModeFlat);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      EXPECT_EQ(clipped.Row(y)[x], x < kSize / 2 ? whole.Row(y)[x] : kBackground) << x << "," << y;
    }
  }
  // The blend mode counts for kind 1; kind 3 draws source-over whatever the mode.
  const std::uint32_t over = Crc(Render(kDrawModeFlat, 3));
  cube_->blendMode = 2;  // Add
  EXPECT_NE(Crc(Render(kDrawModeFlat, 1)), Crc(whole));
  // The cube still has blend mode 2 here, yet the picture must match the kind 3 render made before
  // the mode was changed.
  EXPECT_EQ(Crc(Render(kDrawModeFlat, 3)), over);
}

}  // namespace
