// The 3D nodes that carry a mesh: image, colour, animation, number and snapshot nodes, their geometry, texture
// coordinates, clocks and layouts.
#include <cmath>

#include "02-base/path/CPath.h"
#include "05-script/CScriptCommand.h"
#include "09-scene/animation/CAnimationDefCache.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/PicturePack.h"
#include "09-scene/node/TestBitmaps.h"
#include "12-nodes3d/C3DAnimation.h"
#include "12-nodes3d/C3DColor.h"
#include "12-nodes3d/C3DImage.h"
#include "12-nodes3d/C3DNumber.h"
#include "12-nodes3d/C3DSnapshot.h"
#include "tests/12-nodes3d/Stage3DTest.h"

namespace {

using testbitmaps::Bitmap;

// The characters of a string as bytes, without a terminating zero, so that the animation's script
// can stand in the pack beside the bitmaps.
std::vector<std::uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

class DrawnNodes3DTest : public render3d_test::Stage3DTest {
 protected:
  // The animation cache is reached through a global function and so outlives a test. The purge
  // follows the base class's teardown, so that whatever is released there already counts as
  // unused.
  void TearDown() override {
    Stage3DTest::TearDown();
    GetAnimationDefCache().PurgeUnused();
  }

  // Each quad has four vertices in a row, so quad 2 reads vertices 8 to 11. For the meshes here
  // they run bottom left, bottom right, top right, top left, with y pointing up. The quad must
  // exist: the index is not checked.
  static std::vector<CVector3> Corners(CMesh3D& mesh, int quad = 0) {
    std::vector<CVector3> corners;
    for (int k = 0; k < 4; ++k) {
      corners.push_back(mesh.GetVertices()[static_cast<std::size_t>(4 * quad + k)].position);
    }
    return corners;
  }

  // Frame n of the animation is a picture n + 1 pixels wide and 4 high.
  scenetest::PicturePack pack_{"pics",
                               {{"wide.bmp", Bitmap(64, 48, 0x336699)},
                                {"strip.bmp", Bitmap(200, 10, 0x336699)},
                                {"digits.bmp", Bitmap(250, 10, 0xFFFFFF)},
                                {"f0.bmp", Bitmap(1, 4, 0x100000)},
                                {"f1.bmp", Bitmap(2, 4, 0x200000)},
                                {"f2.bmp", Bitmap(3, 4, 0x300000)},
                                {"f3.bmp", Bitmap(4, 4, 0x400000)},
                                {"anim.txt", Text("action Main { image_serial \"f%d.bmp\", 0, 4 }\r\n")}}};
};

TEST_F(DrawnNodes3DTest, AnImageHangsFromItsTopLeftAndTurnsAboutItsCentre) {
  auto image = std::make_unique<C3DImage>(CPath("pics\\wide.bmp"), kDrawModeDefault, 1, false);
  C3DImage* node = Add("img", std::move(image));
  CMesh3D& mesh = MeshOf(*node);
  EXPECT_EQ(Corners(mesh), (std::vector<CVector3>{{0, -48, 0}, {64, -48, 0}, {64, 0, 0}, {0, 0, 0}}));
  // The origin is the middle of the 64 x 48 picture: 64 / 2 to the right and 48 / 2 down, which is
  // negative as y points up.
  EXPECT_EQ(node->GetOrigin(), CVector3(32.0, -24.0, 0.0));
  const C3DPolygon& quad = mesh.GetPolygons()[0];
  // The polygon takes the vertices backwards, from the top left round to the bottom left. So u[0]
  // belongs to the left edge and u[1] to the right edge, unlike the order that Corners returns.
  EXPECT_EQ(quad.vertices, (std::array<std::int32_t, 4>{3, 2, 1, 0}));
  EXPECT_EQ(quad.normal, CVector3(0.0, 0.0, -1.0));
  // The right edge stops just short of 1. The odd constant is 0.0001 as a float widened to double;
  // the comparison is exact, so a plain 0.0001 would fail here.
  EXPECT_EQ(quad.u[1], 1.0 - 9.999999747378752e-05);
  EXPECT_EQ(mesh.GetSurfaces()[0].textured, true);
  CVector3 low;
  CVector3 high;
  // The second corner of the box holds the bottom edge in y, -48, although the top edge lies at 0.
  // Callers can't take it for the greatest y of the mesh.
  node->GetLocalBox(low, high);
  EXPECT_EQ(high, CVector3(64.0, -48.0, 0.0));

  // Columns 50 to 150 of a 200-pixel strip.
  auto part = std::make_unique<C3DImage>(CPath("pics\\strip.bmp"), kDrawModeDefault, 1, false);
  // Percentages are taken of the picture's own size: 25% of 200 is 50 for the left edge and 50% is
  // 100 for the width. Plain ints are pixels, and both kinds may be mixed in one rectangle.
  part->SetSourceRect(MakePercentValue(25.0), MakeIntValue(0), MakePercentValue(50.0), MakePercentValue(100.0));
  C3DImage* cut = Add("cut", std::move(part));
  const C3DPolygon& cutQuad = MeshOf(*cut).GetPolygons()[0];
  // 50 / 200 gives 0.25 on the left and 150 / 200 gives 0.75 on the right, again less the small
  // inset.
  EXPECT_EQ(cutQuad.u[0], 0.25);
  EXPECT_DOUBLE_EQ(cutQuad.u[1], 0.75 - 9.999999747378752e-05);
  // Elements 0 and 2 are the left and right edges in pixels, not a left edge and a width: the
  // second is 50 + 100 = 150.
  EXPECT_EQ(cut->GetSourcePixels()[0], 50.0);
  EXPECT_EQ(cut->GetSourcePixels()[2], 150.0);
  EXPECT_EQ(Corners(MeshOf(*cut))[1], CVector3(100.0, -10.0, 0.0));
}

TEST_F(DrawnNodes3DTest, AQuadProjectedBeyondTheIntRangeReportsAWholeDrawRect) {
  // A source rectangle of the largest ints makes a quad whose screen rectangle ends at the limits of the range.
  auto image = std::make_unique<C3DImage>(CPath("pics\\wide.bmp"), kDrawModeDefault, 1, false);
  // The left edge plus the width is 2 * INT32_MAX here, far more than an int holds, so the sum and
  // the projection of the quad must not be done or cut down in plain int arithmetic.
  image->SetSourceRect(MakeIntValue(INT32_MAX), MakeIntValue(INT32_MIN), MakeIntValue(INT32_MAX),
                       MakeIntValue(INT32_MAX));
  C3DImage* node = Add("huge", std::move(image));
  // The shift puts the top left corner off the screen, so that the rectangle has to reach past all
  // four sides. A right or bottom edge that wrapped round to a negative number would fail the
  // checks below.
  node->SetPosition(CVector3(-30.0, 20.0, 0.0));
  Step(0);
  CRect rect;
  node->GetDrawRect(&rect);
  EXPECT_LT(rect.left, 0);
  EXPECT_LT(rect.top, 0);
  EXPECT_GT(rect.right, kWidth);
  EXPECT_GT(rect.bottom, kHeight);
}

TEST_F(DrawnNodes3DTest, ImageErrorsNameTheirLines) {
  // An empty path is accepted by the constructor; the error comes when the node is added to the
  // scene.
  ExpectInternalError([this] { Add("none", std::make_unique<C3DImage>(CPath(), kDrawModeDefault, 1, false)); }, 20129,
                      232);
  // One expected line for each part of the source rectangle, in the order x, y, width, height.
  const int lines[] = {402, 410, 418, 426};
  for (int i = 0; i < 4; ++i) {
    CScriptValue values[4] = {MakeIntValue(0), MakeIntValue(0), MakeIntValue(1), MakeIntValue(1)};
    // Only one part is wrong in each round; with i = 2 the values are 0, 0, "x", 1. The error can
    // then come from that part alone.
    values[i] = MakeStringValue("x");
    auto image = std::make_unique<C3DImage>(CPath("pics\\wide.bmp"), kDrawModeDefault, 1, false);
    image->SetSourceRect(values[0], values[1], values[2], values[3]);
    // SetSourceRect stands outside the expectation because it takes any value; the parts are
    // resolved, and refused, when the node is added.
    ExpectInternalError([&] { Add("bad" + std::to_string(i), std::move(image)); }, 20129, lines[i]);
  }
}

TEST_F(DrawnNodes3DTest, AColourRectangleIsCentredAndTakesNewColoursAtOnce) {
  C3DColor* node = Add("c", std::make_unique<C3DColor>(100.0f, 50.0f, 0xFF00FF00u, kDrawModeDefault, 1));
  CMesh3D& mesh = MeshOf(*node);
  // 100 x 50 about the middle gives 50 and 25 to each side, so the origin can stay at zero and the
  // rectangle still turns about its centre.
  EXPECT_EQ(Corners(mesh), (std::vector<CVector3>{{-50, -25, 0}, {50, -25, 0}, {50, 25, 0}, {-50, 25, 0}}));
  EXPECT_TRUE(mesh.twoSidedLighting);
  // The inset is rounded differently from the image's, and the comparison is exact, so the two
  // constants can't be exchanged.
  EXPECT_EQ(mesh.GetPolygons()[0].u[1], 0.9999000000025262);
  EXPECT_EQ(node->GetOrigin(), CVector3());
  node->GetColorInterface()->SetColor(0xFF0000FFu);
  // No Step lies between setting the colour and this check: the surface of the mesh already
  // attached must change at once.
  EXPECT_EQ(mesh.FindSurfaceByName("Color")->colour, 0xFF0000FFu);
}

TEST_F(DrawnNodes3DTest, AnAnimationShowsItsFramesByTheClockAndFinishesWithoutLoop) {
  auto made = std::make_unique<C3DAnimation>(CPath("pics\\anim.txt"), 100, false, kDrawModeFlat, 1);
  C3DAnimation* node = Add("a", std::move(made));
  Step(0);
  EXPECT_EQ(node->GetFrameIndex(), 0);
  // Corner 2 is the top right one, so its x is the width of the picture shown: 1 for frame 0.
  EXPECT_EQ(Corners(MeshOf(*node))[2], CVector3(1.0, 0.0, 0.0));
  Step(300);
  // 300 ms at 100 ms a frame is frame 3, the last of the four.
  EXPECT_EQ(node->GetFrameIndex(), 3);
  EXPECT_EQ(Corners(MeshOf(*node))[0], CVector3(0.0, -4.0, 0.0));
  EXPECT_TRUE(node->IsActing(kChannelAll));
  // Four frames of 100 ms last 400 ms, of which 300 have gone.
  EXPECT_EQ(node->GetRestActionTime(kChannelEffect), 100u);
  Step(100);
  EXPECT_TRUE(node->IsFinished());
  EXPECT_FALSE(node->IsActing(kChannelAll));
  EXPECT_EQ(node->GetRestActionTime(kChannelEffect), 0u);
  // At 400 ms the division would give frame 4, which does not exist; the last picture stays.
  EXPECT_EQ(node->GetFrameIndex(), 3);

  // Looping: frame 1 again at 500 ms; hidden, the clock stands.
  C3DAnimation* loop = Add("l", std::make_unique<C3DAnimation>(CPath("pics\\anim.txt"), 100, true, kDrawModeFlat, 1));
  Step(500);
  // 500 / 100 is 5, and 5 modulo four frames is 1.
  EXPECT_EQ(loop->GetFrameIndex(), 1);
  EXPECT_EQ(loop->GetRestActionTime(kChannelAll), kEndlessRestTime);
  // After the node is stopped and its active state worked out again, the next 100 ms must not be
  // added to its 500.
  loop->SetStarted(false, false);
  loop->UpdateActive(true);
  Step(100);
  EXPECT_EQ(loop->GetElapsed(), 500u);
}

TEST_F(DrawnNodes3DTest, AnAnimationTakesItsHeightFactorOnceAndStepsWithAZeroInterval) {
  C3DAnimation* node = Add("a", std::make_unique<C3DAnimation>(CPath("pics\\anim.txt"), 0, false, kDrawModeFlat, 1));
  EXPECT_DOUBLE_EQ(node->GetScale().y, std::sqrt(2.0));
  // Start runs a second time on the same node. If the factor were multiplied in again, the y scale
  // would be 2 instead of the square root of 2.
  node->Finalize();
  node->Reset();
  node->Start();
  EXPECT_DOUBLE_EQ(node->GetScale().y, std::sqrt(2.0));
  // An interval of 0 counts as 1 ms.
  Step(2);
  // 2 ms at 1 ms a frame is frame 2, which is not the last, so an animation that jumped straight
  // to its end would fail.
  EXPECT_EQ(node->GetFrameIndex(), 2);
}

TEST_F(DrawnNodes3DTest, NumberCellsFollowTheAlignmentAndHideLeadingZeros) {
  struct Case {
    std::int32_t align;
    bool fill;
    std::int32_t value;
    std::vector<bool> shown;
    std::vector<double> left;   // left edges of the shown cells
    std::vector<double> digit;  // their glyphs
  };
  // Cells are 20 wide with a gap of 2, so they start at 0, 22 and 44. A lone 7 always uses the
  // last cell, which is moved to suit the alignment: centred, it is shifted by half of the 44 left
  // free. Too long a number keeps its last digits (1234 shows 234), a minus sign is not drawn, and
  // 0 still shows one digit.
  const Case cases[] = {
      {C3DNumber::kAlignRight, false, 7, {false, false, true}, {44}, {7}},
      {C3DNumber::kAlignLeft, false, 7, {false, false, true}, {0}, {7}},
      {C3DNumber::kAlignCenter, false, 7, {false, false, true}, {22}, {7}},
      {C3DNumber::kAlignLeft, true, 7, {true, true, true}, {0, 22, 44}, {0, 0, 7}},
      {C3DNumber::kAlignRight, false, 1234, {true, true, true}, {0, 22, 44}, {2, 3, 4}},
      {C3DNumber::kAlignRight, false, -45, {false, true, true}, {22, 44}, {4, 5}},
      {C3DNumber::kAlignRight, false, 0, {false, false, true}, {44}, {0}},
  };
  int index = 0;
  for (const Case& c : cases) {
    auto made = std::make_unique<C3DNumber>(CPath("pics\\digits.bmp"), 1, false, MakeIntValue(20),
                                            MakeStringValue("Auto"), c.value, 3, c.fill, c.align, 2);
    C3DNumber* node = Add("n" + std::to_string(index++), std::move(made));
    CMesh3D& mesh = MeshOf(*node);
    ASSERT_EQ(mesh.GetPolygonCount(), 3);
    // Counts the shown cells only, as the lists of left edges and glyphs have no entries for
    // hidden ones.
    std::size_t shown = 0;
    for (int cell = 0; cell < 3; ++cell) {
      const C3DPolygon& quad = mesh.GetPolygons()[static_cast<std::size_t>(cell)];
      EXPECT_EQ(quad.enabled, c.shown[static_cast<std::size_t>(cell)]) << c.value << " cell " << cell;
      if (!quad.enabled) {
        continue;
      }
      EXPECT_EQ(Corners(mesh, cell)[0].x, c.left[shown]) << c.value << " cell " << cell;
      // The glyphs lie side by side from 0 on: a 7 starts at 7 * 20 / 250 = 0.56 and ends at 0.64
      // less the inset.
      EXPECT_DOUBLE_EQ(quad.u[0], c.digit[shown] * 20.0 / 250.0) << c.value << " cell " << cell;
      EXPECT_DOUBLE_EQ(quad.u[1], (c.digit[shown] + 1.0) * 20.0 / 250.0 - 0.0001);
      ++shown;
    }
    EXPECT_EQ(shown, c.left.size());
  }
}

TEST_F(DrawnNodes3DTest, NumbersMeasureAutoDigitsAndTakeNewValuesByRequest) {
  auto made = std::make_unique<C3DNumber>(CPath("pics\\digits.bmp"), 1, false, MakeStringValue("Auto"),
                                          MakeStringValue("Auto"), 5, 2, false, C3DNumber::kAlignRight, 0);
  C3DNumber* node = Add("n", std::move(made));
  // Auto takes a tenth of the picture's width, 250 / 10, and its whole height.
  EXPECT_EQ(node->GetDigitWidth(), 25);
  EXPECT_EQ(node->GetDigitHeight(), 10);
  CScriptCommand request("SetValue");
  request.AddInt("value", 38);
  node->Request(request);
  EXPECT_EQ(node->GetValue(), 38);
  // 38 puts glyph 3 in the first cell, at 75 / 250, and glyph 8 in the second, at 200 / 250,
  // without a Step in between.
  EXPECT_DOUBLE_EQ(MeshOf(*node).GetPolygons()[0].u[0], 3 * 25.0 / 250.0);
  EXPECT_DOUBLE_EQ(MeshOf(*node).GetPolygons()[1].u[0], 8 * 25.0 / 250.0);

  auto wrong = std::make_unique<C3DNumber>(CPath("pics\\digits.bmp"), 1, false, MakeStringValue("Big"),
                                           MakeStringValue("Auto"), 5, 2, false, C3DNumber::kAlignRight, 0);
  // Any string but the keyword is refused, and only when the node is added.
  ExpectInternalError([&] { Add("w", std::move(wrong)); }, 20135, 242);
}

TEST_F(DrawnNodes3DTest, SnapshotsDrawTheSceneIntoTheirPictureAndFollowItsSize) {
  scenetest::AddStarted<CColorNode>(root_, "back", 0, 0, -10, 800, 600, 0xFF204060u, 1);
  C3DSnapshot* node = Add("s", std::make_unique<C3DSnapshot>(kDrawModeDefault, 1, false));
  ASSERT_NE(node->GetPicture(), nullptr);
  // Before the first request there is already a picture one pixel wide, so the mesh has a texture
  // from the start.
  EXPECT_EQ(node->GetPicture()->GetWidth(), 1);
  EXPECT_EQ(MeshOf(*node).GetTexture(0), node->GetPicture());

  node->Request(CScriptCommand("Snapshot"));
  const CPixelBuffer* picture = node->GetPicture();
  ASSERT_EQ(picture->GetWidth(), 800);
  ASSERT_EQ(picture->GetHeight(), 600);
  // The opaque background covers everything: no clearing, no alpha.
  EXPECT_FALSE(picture->HasAlpha());
  // The alpha byte is filled in before comparing, since a picture without alpha need not keep a
  // meaningful one.
  EXPECT_EQ(picture->Row(300)[400] | 0xFF000000u, 0xFF204060u);
  EXPECT_EQ(Corners(MeshOf(*node))[1], CVector3(800.0, -600.0, 0.0));
  EXPECT_EQ(node->GetOrigin(), CVector3(400.0, -300.0, 0.0));
  node->Request(CScriptCommand("Snapshot"));
  // A second snapshot of the same size draws into the same picture object instead of making a new
  // one.
  EXPECT_EQ(node->GetPicture(), picture);

  CScriptCommand smaller("Snapshot");
  smaller.AddInt("w", 100);
  smaller.AddInt("h", 40);
  smaller.AddString("target", "stage");
  node->Request(smaller);
  EXPECT_EQ(node->GetPicture()->GetWidth(), 100);
  EXPECT_TRUE(node->GetPicture()->HasAlpha());
  EXPECT_EQ(node->GetOrigin(), CVector3(50.0, -20.0, 0.0));
  // The picture is asked for anew after a change of size, and the mesh must show that one rather
  // than the picture it had before.
  EXPECT_EQ(MeshOf(*node).GetTexture(0), node->GetPicture());

  CScriptCommand missing("Snapshot");
  missing.AddString("target", "nothing");
  ExpectInternalError([&] { node->Request(missing); }, 20139, 170);
}

TEST_F(DrawnNodes3DTest, SnapshotsThatOverhangTheSceneLeaveTheRestClear) {
  // An opaque 100 x 100 square at the scene's origin.
  scenetest::AddStarted<CColorNode>(root_, "square", 0, 0, -10, 100, 100, 0xFF204060u, 1);
  C3DSnapshot* node = Add("s", std::make_unique<C3DSnapshot>(kDrawModeDefault, 1, false));
  struct Case {
    std::int32_t x;
    std::int32_t y;
    std::uint32_t topLeft;      // the picture's pixel (1, 1)
    std::uint32_t bottomRight;  // its pixel (18, 18)
  };
  // With x and y at -10, pixel (1, 1) is scene point (-9, -9), outside the square, and (18, 18) is
  // (8, 8), inside it. At 90 they are (91, 91), inside, and (108, 108), outside. INT32_MAX - 20 is
  // the furthest start whose far edge still fits an int.
  const Case cases[] = {
      {-10, -10, 0u, 0xFF204060u},     // over the square's top-left corner
      {90, 90, 0xFF204060u, 0u},       // over its bottom-right corner
      {INT32_MIN, INT32_MIN, 0u, 0u},  // at the far end of the coordinates
      {INT32_MAX - 20, INT32_MAX - 20, 0u, 0u},
  };
  // One node serves all cases at one size, so old pixels must be cleared: the third case expects 0
  // at (1, 1), where the second left the square's colour.
  for (const Case& c : cases) {
    CScriptCommand request("Snapshot");
    request.AddInt("x", c.x);
    request.AddInt("y", c.y);
    request.AddInt("w", 20);
    request.AddInt("h", 20);
    node->Request(request);
    const CPixelBuffer* picture = node->GetPicture();
    ASSERT_EQ(picture->GetWidth(), 20);
    EXPECT_TRUE(picture->HasAlpha()) << c.x;
    EXPECT_EQ(picture->Row(1)[1], c.topLeft) << c.x;
    EXPECT_EQ(picture->Row(18)[18], c.bottomRight) << c.x;
  }
}

}  // namespace
