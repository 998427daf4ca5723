// Blur and MapTransform on image nodes: the blurred picture and its spill, the cache of the last build, the mesh
// map files and the warped grid.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "02-base/path/CPath.h"
#include "02-base/text/ScriptLexer.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/DrawImage.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CImageNode.h"
#include "09-scene/redraw/CSceneRedraw.h"
#include "10-action/ImageNodeActionTest.h"
#include "10-action/decor/CBlurAction.h"
#include "10-action/decor/CMapTransformAction.h"
#include "support/CorpusSeeds.h"
#include "support/TempFolder.h"

namespace {

using actiontest::Picture;
using actiontest::SamePixels;

// Opaque black has a low byte of 0, so a low byte above 0 in a drawn frame shows that light from
// the picture has reached that pixel.
constexpr std::uint32_t kBackground = 0xFF000000u;

// A picture with one white pixel in the middle of black.
std::unique_ptr<CPixelBuffer> Dot(int size) {
  auto picture = Picture(size, size, 0xFF000000u);
  // An odd size gives a true middle. In a picture of 9 the dot is at (4, 4), which DrawNode shows
  // at (20, 20) of the frame.
  picture->Row(size / 2)[size / 2] = 0xFFFFFFFFu;
  return picture;
}

CPixelBuffer Frame(std::uint32_t colour = kBackground) {
  CPixelBuffer frame;
  frame.CreateFilled(48, 48, colour);
  return frame;
}

class DrawEffectActionsTest : public actiontest::ImageNodeActionTest {
 protected:
  // Prepares and draws the node at (16, 16) into a fresh frame.
  static CPixelBuffer DrawNode(CNodeBase& node, std::uint32_t background = kBackground) {
    // The frame leaves 16 pixels free to the left of and above the node, so a spill or a moved
    // edge can be seen there.
    CPixelBuffer frame = Frame(background);
    CTransform2D at;
    at.m20 = 16;
    at.m21 = 16;
    // Prepare comes before DrawSelf and gets the same transform. An effect may already refuse its
    // node in this step.
    node.Prepare(at);
    node.DrawSelf(frame, at, CRect{0, 0, 48, 48}, 1);
    return frame;
  }
};

TEST_F(DrawEffectActionsTest, BlurSpreadsTheRadiiOfItsProgressAndStaysWithItsEndRadii) {
  CImageNode* node = AddPicture("img", Dot(9));
  // The arguments run from radii 0 and 0 to radii 4 and 2, with the overflow off, while the value
  // goes from 0 to 1 in 100 ms.
  CBlurAction blur(100, CBlurAction::kBox, false, 0, 0, 4, 2, 0.0, 1.0, nullptr);
  node->AddAction(&blur);
  const CPixelBuffer plain = DrawNode(*node);
  EXPECT_EQ(plain.Row(20)[20], 0xFFFFFFFFu);  // radii 0: unchanged
  EXPECT_EQ(plain.Row(20)[21], 0xFF000000u);

  node->UpdateActions(50);  // radii 2 and 1
  const CPixelBuffer half = DrawNode(*node);
  // A box of 5 x 3 around the dot, inside the picture's area only.
  EXPECT_GT(half.Row(20)[22] & 0xFFu, 0u);
  EXPECT_GT(half.Row(21)[20] & 0xFFu, 0u);
  // Column 23 is 3 pixels from the dot, past the radius of 2. Row 22 is 2 pixels down, past the
  // radius of 1.
  EXPECT_EQ(half.Row(20)[23] & 0xFFu, 0u);
  EXPECT_EQ(half.Row(22)[20] & 0xFFu, 0u);
  EXPECT_EQ(half.Row(16)[16] & 0xFFFFFFu, 0u);
  // The picture starts at row 16. Without overflow the blur must not touch the row above it.
  EXPECT_EQ(half.Row(15)[20], kBackground);

  node->UpdateActions(100);
  ASSERT_NE(node->GetEffectAction(), nullptr);  // ended with value 1: still drawing its end radii
  EXPECT_FALSE(node->GetEffectAction()->IsRunning());
  // Column 24 is 4 pixels from the dot and the last column of the picture, so only the full end
  // radius reaches it.
  EXPECT_GT(DrawNode(*node).Row(20)[24] & 0xFFu, 0u);
}

TEST_F(DrawEffectActionsTest, AnOverflowingBlurSpillsAroundThePicture) {
  CImageNode* node = AddPicture("img", Picture(8, 8, 0xFFFFFFFFu));
  // With a duration of 0 the end radii, 3 across and 2 down, hold at once, and no update is needed
  // before drawing.
  CBlurAction blur(0, CBlurAction::kStack, true, 3, 2, 3, 2, 0.0, 1.0, nullptr);
  node->AddAction(&blur);
  const CPixelBuffer frame = DrawNode(*node, 0xFF000000u);
  CRect rect;
  node->GetDrawRect(&rect);
  // The 8 by 8 area grows by the radii on both sides: -3 to 11 across and -2 to 10 down. A smaller
  // rectangle would leave the spill out of a redraw.
  EXPECT_EQ(rect, (CRect{-3, -2, 11, 10}));
  EXPECT_GT(frame.Row(20)[14] & 0xFFu, 0u);   // spilled left of the picture
  EXPECT_GT(frame.Row(14)[20] & 0xFFu, 0u);   // and above it
  EXPECT_EQ(frame.Row(20)[12], 0xFF000000u);  // not beyond the radius
  // The blur window here covers columns 17 to 23 and rows 18 to 22, all inside the white picture,
  // so no background mixes in.
  EXPECT_EQ(frame.Row(20)[20], 0xFFFFFFFFu);  // the middle stays white
  // The blurred edges let the background through, so the node must not claim to cover what lies
  // below it.
  EXPECT_FALSE(node->GetEffectAction()->KeepsOpaqueArea(*Picture(1, 1, 0), CRect{0, 0, 8, 8}, CTransform2D()));
}

TEST_F(DrawEffectActionsTest, ASpillingBlurBelowItsLargestRadiiShowsOnlyThePixelsItBlurred) {
  // Half way, the blur spills by its largest radius across and by half its largest down. Zoomed and filtered, the
  // draw reaches the edge rows of the blurred picture, and must show the same whatever fresh pixels held: twice
  // drawn, with fresh pixel buffers filled one way and then the other, the frames are equal.
  CPixelBuffer frames[2];
  for (int i = 0; i < 2; ++i) {
    // Pixels that the blur never wrote would hold this pattern, so reading one of them makes the
    // two frames differ.
    CPixelBuffer::SetFreshPattern(i == 0 ? 0x5AA5C33Cu : 0xA55A3CC3u);
    CImageNode* node = AddPicture("img" + std::to_string(i), Picture(8, 8, 0xFF80C0E0u));
    node->SetScale(1.5, 1.25);
    node->SetSampling(1);
    // The radii go from 4 and 0 to 4 and 4, so after 50 of 100 ms they are 4 across and 2 down.
    CBlurAction blur(100, CBlurAction::kBox, true, 4, 0, 4, 4, 0.0, 1.0, nullptr);
    node->AddAction(&blur);
    node->UpdateActions(50);
    frames[i] = DrawNode(*node);
    // The pattern is a static setting and would otherwise stay on for buffers made after this
    // test.
    CPixelBuffer::SetFreshPattern(std::nullopt);
  }
  EXPECT_TRUE(SamePixels(frames[0], frames[1]));
  // The spill shows below the picture as far as the zoomed radius reaches.
  EXPECT_NE(frames[0].Row(16 + 10)[22], kBackground);
  // The zoomed picture is 8 * 1.25 = 10 rows high and the radius of 2 adds 2.5 more, so row 10
  // still shows the spill and row 14 is clear.
  EXPECT_EQ(frames[0].Row(16 + 14)[22], kBackground);
}

TEST_F(DrawEffectActionsTest, BlurRadiiBelowZeroOrEndingAtZeroDrawThePictureUnchanged) {
  CImageNode* node = AddPicture("img", Dot(9));
  CImageNode* reference = AddPicture("ref", Dot(9));
  // A radius below zero counts as no blur. It must not widen the draw rectangle or change a pixel,
  // even with the overflow on.
  for (const auto& [w, h] : {std::pair{-5, 0}, std::pair{0, -3}, std::pair{0, 0}}) {
    CBlurAction blur(0, CBlurAction::kGaus, true, w, h, w, h, 0.0, 1.0, nullptr);
    node->AddAction(&blur);
    EXPECT_TRUE(SamePixels(DrawNode(*node), DrawNode(*reference))) << w << "," << h;
    // An unchanged picture still covers its area, so nodes below it may be skipped, unlike under a
    // blur that spills.
    EXPECT_TRUE(node->GetEffectAction()->KeepsOpaqueArea(*Picture(1, 1, 0), CRect{0, 0, 9, 9}, CTransform2D()));
  }
  // A blur that ends at value 0 leaves the node.
  CBlurAction leaving(10, CBlurAction::kBox, false, 2, 2, 0, 0, 1.0, 0.0, nullptr);
  node->AddAction(&leaving);
  // A value of 0 at the end removes the action, whereas an end value of 1 keeps it on the node to
  // go on drawing.
  node->UpdateActions(10);
  EXPECT_EQ(node->GetEffectAction(), nullptr);
}

TEST_F(DrawEffectActionsTest, BlurChecksItsValuesItsTypeAndItsNode) {
  // A start value below 0 is refused by the constructor, before any node is involved.
  ExpectInternalError([] { CBlurAction(0, 1, false, 0, 0, 0, 0, -0.5, 1.0, nullptr); }, 20407, 47);
  CImageNode* node = AddPicture("img", Dot(9));
  // An unknown blur type passes both the constructor and AddAction; the error comes only when the
  // node is drawn.
  CBlurAction strange(0, 4, false, 1, 1, 1, 1, 0.0, 1.0, nullptr);
  node->AddAction(&strange);
  ExpectInternalError([&] { DrawNode(*node); }, 20407, 158);
  // The bad action would raise its error again at the next draw of this node, so it is taken off.
  node->StopAllActions();
  auto* colour = scenetest::AddStarted<CColorNode>(root_, "colour", 0, 0, 0, 8, 8, 0xFFFF0000u, 1);
  CBlurAction blur(0, CBlurAction::kBox, false, 1, 1, 1, 1, 0.0, 1.0, nullptr);
  colour->AddAction(&blur);
  // A colour node takes the blur in AddAction, and the refusal follows in Prepare, before anything
  // is drawn.
  ExpectInternalError([&] { colour->Prepare(CTransform2D()); }, 20407, 112);
  colour->StopAllActions();
}

// ---- Mesh maps. ----

CMeshMap Parse(const std::string& text) {
  CScriptLexer lexer(text, true);
  CMeshMap map;
  // A fault in the text throws from here, so a map that was read only in part is never returned.
  ParseMeshMap(lexer, map);
  return map;
}

TEST_F(DrawEffectActionsTest, MeshMapsReadTheirGridOfOffsets) {
  // The reader has to accept a comment, CRLF line ends and uneven blanks. The header gives the
  // columns first, then the rows, and the offsets follow row by row.
  const std::string text = "// a warp\r\nmap 3, 2\r\n{\r\n (0, 0) (2,-1) (0, 0)\r\n (0, 0) (-3, 4) (0,0)\r\n}\r\n";
  WriteCorpusSeed("MeshMap", "warp.map", text);
  const CMeshMap map = Parse(text);
  EXPECT_EQ(map.columns, 3);
  EXPECT_EQ(map.rows, 2);
  ASSERT_EQ(map.offsets.size(), 6u);
  EXPECT_EQ(map.At(1, 0).x, 2);
  EXPECT_EQ(map.At(1, 0).y, -1);
  EXPECT_EQ(map.At(1, 1).x, -3);
  EXPECT_EQ(map.At(1, 1).y, 4);

  struct Bad {
    const char* text;
    // The line reported in the message box. It tells which check refused the text, so a case
    // cannot pass by failing for another reason.
    int line;
  };
  // A grid needs at least 2 columns and no negative count. Missing, malformed and overflowing
  // offsets share one check; surplus offsets and text after the brace have their own. The last
  // case declares a huge grid but must fail at its missing second offset: a reader that reserved
  // the whole grid first would run out of memory.
  const Bad bad[] = {
      {"grid 2, 2 { (0,0) (0,0) (0,0) (0,0) }", 71},
      {"map 1, 2 { (0,0) (0,0) }", 83},
      {"map 2, -2 { }", 83},
      {"map 2, 2 (0,0) (0,0) (0,0) (0,0) }", 89},
      {"map 2, 2 { (0,0) (0,0) (0,0) }", 104},
      {"map 2, 2 { (0,0) (0;0) (0,0) (0,0) }", 104},
      {"map 2, 2 { (0,0) (0,0) (0,0) (0,99999999999) }", 104},
      {"map 2, 2 { (0,0) (0,0) (0,0) (0,0) (0,0) }", 118},
      {"map 2, 2 { (0,0) (0,0) (0,0) (0,0) } map", 124},
      {"map 2000000000, 2000000000 { (1,1) }", 104},
  };
  for (const Bad& b : bad) {
    // Several cases share a line, so the index, taken from the address of the element, keeps the
    // seed names apart. This needs the loop variable to be a reference into the array.
    WriteCorpusSeed("MeshMap", std::string("bad-") + std::to_string(b.line) + "-" + std::to_string(&b - bad), b.text);
    boxes_.Clear();
    EXPECT_THROW(Parse(b.text), CException_Abort) << b.text;
    ASSERT_EQ(boxes_.Boxes().size(), 1u) << b.text;
    EXPECT_EQ(boxes_.Boxes()[0].title, "Sintax Error") << b.text;
    EXPECT_EQ(boxes_.Boxes()[0].sourceFileId, 20411) << b.text;
    EXPECT_EQ(boxes_.Boxes()[0].line, b.line) << b.text;
  }
}

TEST_F(DrawEffectActionsTest, MapTransformMovesTheGridFromOneMapToTheOther) {
  TempFolder folder;
  folder.Write("flat.map", "map 2, 2 { (0,0) (0,0) (0,0) (0,0) }");
  folder.Write("wide.map", "map 2, 2 { (-4,0) (4,0) (-4,0) (4,0) }");
  folder.Write("fine.map", "map 3, 2 { (0,0) (0,0) (0,0) (0,0) (0,0) (0,0) }");
  CImageNode* node = AddPicture("img", Picture(8, 6, 0xFFFF0000u));
  CMapTransformAction warp(CPath(folder.Engine() + "flat.map"), CPath(folder.Engine() + "wide.map"), 100, nullptr);
  node->AddAction(&warp);
  // The test looks at the action the node is running, not at the local object, which only serves
  // as its source.
  auto* effect = static_cast<CMapTransformAction*>(node->GetEffectAction());
  CRect rect;
  node->GetDrawRect(&rect);
  EXPECT_EQ(rect, (CRect{0, 0, 9, 7}));  // each point counts as one pixel
  // The flat grid draws the picture in place.
  const CPixelBuffer flat = DrawNode(*node);
  EXPECT_EQ(flat.Row(16)[16], 0xFFFF0000u);
  // This is the last pixel of the 8 by 6 picture: 16 + 7 across and 16 + 5 down.
  EXPECT_EQ(flat.Row(21)[23], 0xFFFF0000u);
  EXPECT_EQ(flat.Row(16)[24], kBackground);
  EXPECT_EQ(flat.Row(16)[15], kBackground);

  node->UpdateActions(50);
  const std::vector<CMapTransformAction::Point>& grid = effect->GetGrid(8, 6);
  ASSERT_EQ(grid.size(), 4u);
  // Half way, the offsets of -4 and 4 count as -2 and 2. The left point moves from 0 to -2 and the
  // right one from 8 to 10.
  EXPECT_EQ(grid[0].x, -2);
  EXPECT_EQ(grid[1].x, 10);
  EXPECT_EQ(grid[3].y, 6);
  node->UpdateActions(50);
  const CPixelBuffer wide = DrawNode(*node);
  // At the end the grid spans -4 to 12, which is 12 to 28 in the frame: columns 13 and 27 are
  // filled and column 11 is not.
  EXPECT_EQ(wide.Row(18)[13], 0xFFFF0000u);
  EXPECT_EQ(wide.Row(18)[27], 0xFFFF0000u);
  EXPECT_EQ(wide.Row(18)[11], kBackground);
  EXPECT_FALSE(effect->IsDone());  // it keeps the end shape
  EXPECT_FALSE(effect->KeepsOpaqueArea(*Picture(1, 1, 0), CRect{0, 0, 8, 6}, CTransform2D()));

  // Maps of different grids, and a map that cannot be read.
  CMapTransformAction mismatched(CPath(folder.Engine() + "flat.map"), CPath(folder.Engine() + "fine.map"), 0, nullptr);
  boxes_.Clear();
  // The constructor accepts the paths as they are. The files are read and their grids compared,
  // here 2 by 2 against 3 by 2, when a node takes the action.
  EXPECT_THROW(node->AddAction(&mismatched), CException_Abort);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].line, 77);
  CMapTransformAction missing(CPath(folder.Engine() + "gone.map"), CPath(folder.Engine() + "flat.map"), 0, nullptr);
  boxes_.Clear();
  EXPECT_THROW(node->AddAction(&missing), CException_Abort);
  ASSERT_FALSE(boxes_.Boxes().empty());
  EXPECT_EQ(boxes_.Boxes()[0].title, "Load Error");
  node->StopAllActions();
}

TEST_F(DrawEffectActionsTest, AMapReachingTheEndsOfTheIntRangeStaysInRange) {
  TempFolder folder;
  folder.Write("flat.map", "map 2, 2 { (0,0) (0,0) (0,0) (0,0) }");
  folder.Write("far.map",
               "map 2, 2 { (-2147483647,-2147483647) (2147483647,0) (0,2147483647) (2147483647,2147483647) }");
  CImageNode* node = AddPicture("img", Picture(8, 6, 0xFFFF0000u));
  CMapTransformAction warp(CPath(folder.Engine() + "flat.map"), CPath(folder.Engine() + "far.map"), 0, nullptr);
  node->AddAction(&warp);
  CRect rect;
  node->GetDrawRect(&rect);
  // The right-hand points would lie at 8 + 2147483647, more than an int can hold. The sum is held
  // at the largest int, and the extra pixel for a point's width must not push it over either.
  EXPECT_EQ(rect, (CRect{-2147483647, -2147483647, 2147483647, 2147483647}));
  EXPECT_FALSE(node->IsOpaqueUnder(CTransform2D()));
  DrawNode(*node);
  CSceneRedraw redraw;
  redraw.Init(48, 48);
  redraw.MarkAllDirty();
  CPixelBuffer frame = Frame();
  // No pixels are compared here: the point is that both the direct draw and the redraw of the
  // scene get through a grid of this size.
  redraw.Draw(root_, frame, CRect{0, 0, 48, 48});
  node->StopAllActions();
}

TEST_F(DrawEffectActionsTest, MapTransformFillsTheCellsOfAColourNode) {
  TempFolder folder;
  folder.Write("flat.map", "map 2, 2 { (0,0) (0,0) (0,0) (0,0) }");
  folder.Write("shift.map", "map 2, 2 { (3,0) (3,0) (3,0) (3,0) }");
  auto* colour = scenetest::AddStarted<CColorNode>(root_, "colour", 0, 0, 0, 8, 8, 0xFF00FF00u, 1);
  CMapTransformAction warp(CPath(folder.Engine() + "flat.map"), CPath(folder.Engine() + "shift.map"), 0, nullptr);
  colour->AddAction(&warp);
  // Unlike the blur, the warp works on a node without a picture by filling its cells with the
  // colour. Shifted by 3, the 8 columns from 16 to 23 become 19 to 26.
  const CPixelBuffer frame = DrawNode(*colour);
  // The cells moved 3 pixels to the right.
  EXPECT_EQ(frame.Row(18)[18], kBackground);
  EXPECT_EQ(frame.Row(18)[19], 0xFF00FF00u);
  EXPECT_EQ(frame.Row(18)[26], 0xFF00FF00u);
  EXPECT_EQ(frame.Row(18)[27], kBackground);
}

}  // namespace
