// Transform, Transit and UniversalTransit on image nodes: their time, redraws, end states and errors, the second
// picture and the mask as nodes or files, and the areas of the cross-fades.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "01-platform/MessageBox.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/ProgramFolder.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/codecs/PngCodec.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/DrawImage.h"
#include "05-script/CDecorRef.h"
#include "09-scene/redraw/CSceneRedraw.h"
#include "10-action/ImageNodeActionTest.h"
#include "10-action/transition/CTransformAction.h"
#include "10-action/transition/CTransitAction.h"
#include "10-action/transition/CUniversalTransitAction.h"
#include "support/TempFolder.h"
#include "tests/02-base/pack/PackTestSupport.h"

namespace {

using actiontest::Picture;
using actiontest::SamePixels;

constexpr std::uint32_t kTransitionActionsBackground = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

// A grey ramp along x: the mask value of column i is 255 i / (width - 1).
std::unique_ptr<CPixelBuffer> Ramp(int width, int height) {
  auto mask = Picture(width, height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The width must be at least 2, since width 1 would divide by zero. With width 20, column 10
      // gives 255 x 10 / 19 = 134, and the multiplication below copies that byte into all three
      // colour channels: 0xFF868686.
      const auto v = static_cast<std::uint32_t>(255 * x / (width - 1));
      mask->Row(y)[x] = 0xFF000000u | v * 0x010101u;
    }
  }
  return mask;
}

CPixelBuffer BlankFrame() {
  CPixelBuffer frame;
  // The size leaves room for a 20 x 10 picture drawn at an offset, as the transit tests do.
  frame.CreateFilled(64, 32, kTransitionActionsBackground);
  return frame;
}

// Compares what a node draws under its current effect with a picture drawn plainly at a known
// place. Both helpers start from the same blank frame, so equal pixels mean that the effect left
// nothing extra behind.
class TransitionActionsTest : public actiontest::ImageNodeActionTest {
 protected:
  // The node drawn alone into a fresh frame.
  static CPixelBuffer DrawNode(CImageNode& node) {
    CPixelBuffer frame = BlankFrame();
    const CRect clip{0, 0, frame.GetWidth(), frame.GetHeight()};
    node.DrawSelf(frame, CTransform2D(), clip, 1);
    return frame;
  }

  // A picture drawn plainly at an offset into a fresh frame.
  static CPixelBuffer DrawPlain(const CPixelBuffer& picture, int x, int y) {
    CPixelBuffer frame = BlankFrame();
    const CRect clip{0, 0, frame.GetWidth(), frame.GetHeight()};
    CTransform2D at;
    // With the rest of the transform left as constructed, m20 and m21 shift the picture right and
    // down by whole pixels.
    at.m20 = x;
    at.m21 = y;
    DrawImage(frame, picture, at, nullptr, 1, false, false, false, 0, 1, 1, &clip, nullptr);
    return frame;
  }
};

TEST_F(TransitionActionsTest, TransformWipesAwayAndStaysOrShowsUpAndLeaves) {
  CImageNode* node = AddPicture("img", Picture(20, 10, kRed));
  CTransformAction away("LinearUp", 100, 0.0, 1.0, nullptr);
  node->AddAction(&away);
  ASSERT_NE(node->GetEffectAction(), nullptr);
  // Begin finishes any earlier run of the slot first: the host hears the effect channel end.
  EXPECT_EQ(host_.events.back(), "finished img 6");
  // Half of the 100 ms has passed, so the value is halfway from 0 to 1.
  node->UpdateActions(50);
  EXPECT_EQ(node->GetEffectAction()->GetValue(), 0.5);
  EXPECT_TRUE(node->IsActing(kChannelEffect));
  // The total of 110 ms runs past the duration, and the value must stop at the end value instead
  // of going on to 1.1.
  node->UpdateActions(60);
  ASSERT_NE(node->GetEffectAction(), nullptr);  // ended at 1: it keeps the picture wiped away
  EXPECT_FALSE(node->IsActing(kChannelEffect));
  EXPECT_TRUE(SamePixels(DrawNode(*node), BlankFrame()));

  host_.events.clear();
  CTransformAction in("LinearUp", 100, 1.0, 0.0, nullptr);
  node->AddAction(&in);
  node->UpdateActions(100);
  // An effect that ends at 0 shows the whole picture, so there is nothing to keep and the slot is
  // emptied, unlike the run above that ended at 1.
  EXPECT_EQ(node->GetEffectAction(), nullptr);
  // The list was cleared before the second action was added, so these three entries come from
  // adding that action and running it to its end.
  EXPECT_EQ(host_.events, (std::vector<std::string>{"finished img 6", "finished img 6", "finished img 6"}));
  EXPECT_TRUE(SamePixels(DrawNode(*node), DrawPlain(*Picture(20, 10, kRed), 0, 0)));

  // Without time the end value holds from the start.
  CTransformAction instant("LinearUp", 0, 0.0, 1.0, nullptr);
  node->AddAction(&instant);
  EXPECT_EQ(node->GetEffectAction()->GetValue(), 1.0);
  EXPECT_FALSE(node->GetEffectAction()->IsRunning());
}

TEST_F(TransitionActionsTest, TransformRedrawsByTheClassOfItsTransition) {
  CImageNode* node = AddPicture("img", Picture(20, 10, kRed));
  struct Case {
    const char* name;
    double begin;
    double end;
    std::uint32_t ms;
    bool redrawn;
  };
  // The value reached is begin + (end - begin) x ms / 100. LinearUp redraws on a change of value.
  // DitherRandom also redraws at an unchanged 0.5 but not at 1. ShakeRect redraws at 1 and at 0.4
  // alike. ShaveHole has finished at 0.5, yet goes on redrawing because that value lies between
  // the ends.
  const Case cases[] = {
      {"LinearUp", 0.0, 1.0, 50, false},  {"DitherRandom", 0.0, 1.0, 50, true}, {"DitherRandom", 0.0, 1.0, 100, false},
      {"ShakeRect", 0.0, 1.0, 100, true}, {"ShakeRect", 1.0, 0.0, 60, true},    {"ShaveHole", 1.0, 0.5, 100, true},
  };
  for (const Case& c : cases) {
    CTransformAction action(c.name, 100, c.begin, c.end, nullptr);
    node->AddAction(&action);
    node->UpdateActions(c.ms);
    EXPECT_TRUE(node->IsChanged()) << c.name;
    // The change of value has marked the node as changed. Without clearing that here, the check
    // after the update of 0 ms could not tell a repeated redraw from the first one.
    node->ClearDirty();
    node->UpdateActions(0);  // the same value again
    EXPECT_EQ(node->IsChanged(), c.redrawn) << c.name << " after " << c.ms;
    node->ClearDirty();
  }
}

TEST_F(TransitionActionsTest, TransformGeometryAndItsChecks) {
  CImageNode* node = AddPicture("img", Picture(20, 10, kRed));
  CTransformAction shake("ShakeRect", 100, 0.0, 1.0, nullptr);
  node->AddAction(&shake);
  CRect rect;
  node->GetDrawRect(&rect);
  EXPECT_EQ(rect, (CRect{0, 0, 20, 10}));  // value 0: no extent
  // At 0.5 the reach is 7.5, rounded up to 8 and added on all four sides: the left and top edges
  // go to -8, the right edge to 20 + 8 = 28 and the bottom edge to 10 + 8 = 18.
  node->UpdateActions(50);
  node->GetDrawRect(&rect);
  EXPECT_EQ(rect, (CRect{-8, -8, 28, 18}));  // ceil(15 x 0.5)
  CDrawEffectAction* effect = node->GetEffectAction();
  CTransform2D moved;
  moved.m20 = 3;
  // A shaken picture gives no promise to cover its area, so nodes behind it cannot be skipped,
  // while the area that takes hits stays as it was.
  EXPECT_FALSE(effect->KeepsOpaqueArea(*Picture(1, 1, 0), rect, moved));
  EXPECT_TRUE(effect->KeepsHitArea(moved));

  // Every copy draws with a seed of its own.
  const auto first = shake.Copy();
  const auto second = shake.Copy();
  // With equal seeds, two nodes given the same action would show the same random pattern.
  EXPECT_NE(static_cast<CTransformAction&>(*first).GetSeed(), static_cast<CTransformAction&>(*second).GetSeed());

  // Begin and end must both lie within 0 to 1, and either one outside gives the same error. The
  // name is checked separately and must match in case as well, so linearup is not taken for
  // LinearUp.
  ExpectInternalError([] { CTransformAction("LinearUp", 0, -0.1, 1.0, nullptr); }, 20401, 58);
  ExpectInternalError([] { CTransformAction("LinearUp", 0, 0.0, 1.5, nullptr); }, 20401, 58);
  ExpectInternalError([] { CTransformAction("", 0, 0.0, 1.0, nullptr); }, 20401, 64);
  ExpectInternalError([] { CTransformAction("linearup", 0, 0.0, 1.0, nullptr); }, 20401, 64);
}

TEST_F(TransitionActionsTest, TransitFadesOneAreaOutAndTheOtherInAndCrossFadesWhereTheyMeet) {
  CImageNode* node = AddPicture("img", Picture(20, 10, kRed));
  CImageNode* other = AddPicture("other", Picture(20, 10, kBlue));
  CScriptValue decor;
  // The other picture is handed over as a reference to a node here; other tests pass a node path
  // or a file path as a string.
  decor.SetDecor(CDecorRef(other));
  CTransitAction transit(100, decor, 10, 4, 0.0, 1.0, nullptr);
  node->AddAction(&transit);
  EXPECT_TRUE(SamePixels(DrawNode(*node), DrawPlain(*Picture(20, 10, kRed), 0, 0)));
  CRect rect;
  node->GetDrawRect(&rect);
  // The area joins both pictures: the node's own covers 0, 0 to 20, 10, and the other, moved by 10
  // and 4, covers 10, 4 to 30, 14. The corners that belong to neither are part of it too, so the
  // node cannot count as opaque.
  EXPECT_EQ(rect, (CRect{0, 0, 30, 14}));
  EXPECT_FALSE(node->IsOpaqueUnder(CTransform2D()));

  node->UpdateActions(50);
  const CPixelBuffer half = DrawNode(*node);
  // Each area at about half strength: the node's picture alone, the other alone, both mixed; neither.
  const auto near = [](std::uint32_t pixel, int shift) {
    // Half of 255 is 127.5, and the window from 126 to 129 leaves room for rounding in the blend.
    // Shift 16 reads red and shift 0 reads blue.
    const std::uint32_t channel = (pixel >> shift) & 0xFFu;
    return channel >= 0x7Eu && channel <= 0x81u;
  };
  // The samples are given as row and column. Row 1, column 1 lies in the node's picture alone, and
  // row 12, column 25 in the other alone. Row 6, column 15 lies in both. The last two points are
  // inside the joined area but in neither picture, so they must keep the background.
  EXPECT_TRUE(near(half.Row(1)[1], 16) && (half.Row(1)[1] & 0xFFFFu) == 0) << std::hex << half.Row(1)[1];
  EXPECT_TRUE(near(half.Row(12)[25], 0) && (half.Row(12)[25] & 0xFFFF00u) == 0) << std::hex << half.Row(12)[25];
  EXPECT_TRUE(near(half.Row(6)[15], 16) && near(half.Row(6)[15], 0)) << std::hex << half.Row(6)[15];
  EXPECT_EQ(half.Row(12)[5], kTransitionActionsBackground);
  EXPECT_EQ(half.Row(1)[25], kTransitionActionsBackground);

  node->UpdateActions(50);
  // At 1 the node's own picture has no weight left, and the other one stands at its offset at full
  // strength.
  EXPECT_TRUE(SamePixels(DrawNode(*node), DrawPlain(*Picture(20, 10, kBlue), 10, 4)));
  EXPECT_NE(node->GetEffectAction(), nullptr);  // it ends on the other picture and keeps showing it

  // The other node goes away: the effect forgets it and redraws the node.
  node->ClearDirty();
  root_.DeleteByPath("other");
  root_.DeleteRemoved();
  EXPECT_TRUE(node->IsChanged());
  EXPECT_FALSE(node->GetEffectAction()->KeepsHitArea(CTransform2D()));
  // The value is still 1, so the node's own picture stays faded out, and with the other node gone
  // there is nothing left to draw.
  EXPECT_TRUE(SamePixels(DrawNode(*node), BlankFrame()));
}

TEST_F(TransitionActionsTest, ATransitPictureAtTheEndsOfTheIntRangeStaysInRange) {
  CImageNode* node = AddPicture("img", Picture(20, 10, kRed));
  CImageNode* other = AddPicture("other", Picture(20, 10, kBlue));
  CScriptValue decor;
  decor.SetDecor(CDecorRef(other));
  constexpr std::int32_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kHigh = std::numeric_limits<std::int32_t>::max();
  const struct {
    std::int32_t x;
    std::int32_t y;
    CRect area;
  } cases[] = {
      {-2147483647, 0, {-2147483647, 0, 20, 10}},
      {kLow, kLow, {kLow, kLow, 20, 10}},
      {kHigh, kHigh, {0, 0, 20, 10}},  // moved past the end: nothing of the picture is left
  };
  CSceneRedraw redraw;
  redraw.Init(64, 32);
  for (const auto& c : cases) {
    CTransitAction transit(100, decor, c.x, c.y, 0.0, 1.0, nullptr);
    node->AddAction(&transit);
    node->UpdateActions(50);
    CRect area;
    node->GetDrawRect(&area);
    EXPECT_EQ(area, c.area) << c.x;
    // Extreme offsets must not upset either answer: the node is half faded, so it is visible but
    // hides nothing behind it.
    EXPECT_FALSE(node->IsOpaqueUnder(CTransform2D())) << c.x;
    EXPECT_TRUE(node->IsVisibleUnder(CTransform2D())) << c.x;
    // Drawn alone and through a redraw of its tree.
    EXPECT_EQ(DrawNode(*node).Row(5)[5] & 0xFF000000u, 0xFF000000u);
    CPixelBuffer frame = BlankFrame();
    redraw.MarkAllDirty();
    // The scene redraw works from the areas the nodes report, so this call takes the extreme
    // rectangles through its clipping as well. The result is not compared; the draw has to come
    // back without failing.
    redraw.Draw(root_, frame, CRect{0, 0, 64, 32});
    // Ends the effect, so that the next case starts on a node without one.
    node->StopAllActions();
  }
}

TEST_F(TransitionActionsTest, TransitKeepsTheNodeOpaqueOnlyOverAnEqualOpaquePicture) {
  CImageNode* node = AddPicture("img", Picture(40, 40, kRed));
  AddPicture("same", Picture(40, 40, kBlue));
  AddPicture("clear", Picture(40, 40, kBlue, true));
  AddPicture("apart", Picture(40, 40, kBlue));
  struct Case {
    const char* path;
    int x;
    bool opaque;
  };
  // During the fade the node may hide what lies behind it if the other picture is opaque too and
  // covers the same area. The second picture has alpha. The third stands 50 to the right of a
  // picture 40 wide, so the two do not even touch.
  for (const Case& c : {Case{"same", 0, true}, Case{"clear", 0, false}, Case{"apart", 50, false}}) {
    CTransitAction transit(100, MakeStringValue(c.path), c.x, 0, 0.0, 1.0, nullptr);
    node->AddAction(&transit);
    node->UpdateActions(50);
    EXPECT_EQ(node->IsOpaqueUnder(CTransform2D()), c.opaque) << c.path;
  }
}

TEST_F(TransitionActionsTest, TransitLoadsItsPictureFileAndReportsOneThatIsMissing) {
  // Pictures come from the pack of their folder.
  TempFolder folder;
  SetBaseDirectory(folder.Engine());
  // The pack table and the image cache are shared by the whole program, so entries of earlier
  // tests have to go before this folder is used.
  GetPackTable().Clear();
  GetImageCache().Clear();
  std::vector<std::uint8_t> png;
  ASSERT_EQ(EncodePng(*Picture(20, 10, kBlue), png), kPngWriteOk);
  // The pack carries the name of the folder: the path cg\blue.png is served by the entry blue.png
  // in cg.dat, and no folder cg is written.
  folder.Write("cg.dat", AsText(BuildTestPack("cg.dat", {{"blue.png", png}})));
  CImageNode* node = AddPicture("img", Picture(20, 10, kRed));
  CTransitAction transit(0, MakeStringValue(folder.Engine() + "cg\\blue.png"), 0, 0, 0.0, 1.0, nullptr);
  node->AddAction(&transit);
  // A duration of 0 puts the effect at its end value at once, so the loaded picture shows without
  // an update.
  EXPECT_TRUE(SamePixels(DrawNode(*node), DrawPlain(*Picture(20, 10, kBlue), 0, 0)));
  EXPECT_TRUE(boxes_.Boxes().empty());

  // The answer has to be queued before the action is added, since the box already appears while
  // the action starts.
  boxes_.QueueAnswer(platform::IDYES);
  CTransitAction missing(0, MakeStringValue(folder.Engine() + "cg\\gone.png"), 0, 0, 0.0, 1.0, nullptr);
  node->AddAction(&missing);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].title, "Load Error");
  // Without the picture the node's own fades out.
  EXPECT_TRUE(SamePixels(DrawNode(*node), BlankFrame()));
  // Stops the effect first, then empties the shared cache and table and resets the program folder,
  // so that later tests do not look into this temporary folder.
  node->StopAllActions();
  GetImageCache().Clear();
  GetPackTable().Clear();
  ResetProgramFolderForTest();
}

TEST_F(TransitionActionsTest, TransitChecksItsArguments) {
  CImageNode* node = AddPicture("img", Picture(20, 10, kRed));
  scenetest::AddStarted(root_, "plain");
  // An end value above 1 is refused by the constructor alone; no node is involved.
  ExpectInternalError([] { CTransitAction(0, MakeStringValue(""), 0, 0, 0.0, 2.0, nullptr); }, 20403, 52);
  // Construction and start on the node are wrapped together, because the checks below concern how
  // the value is looked up from the node.
  const auto begin = [&](CScriptValue value) {
    return [node, value] {
      CTransitAction transit(0, value, 0, 0, 0.0, 1.0, nullptr);
      node->AddAction(&transit);
    };
  };
  // Three different errors: a string that leads to no picture, a value that is neither a string
  // nor a node, and a node that exists but was not added as a picture.
  ExpectInternalError(begin(MakeStringValue("nowhere")), 20403, 118);
  ExpectInternalError(begin(MakeIntValue(3)), 20403, 126);
  ExpectInternalError(begin(MakeStringValue("plain")), 20403, 134);
}

TEST_F(TransitionActionsTest, UniversalTransitWeightsOutsideTheMask) {
  using Weights = CUniversalTransitAction::Weights;
  // At 0.75 with a fade of 128 both pictures are partly visible outside the mask. The weights add
  // up to 254 of 255, so one cannot be computed as 1 minus the other.
  const Weights a = CUniversalTransitAction::OutsideMaskWeights(128, 0.75);
  EXPECT_DOUBLE_EQ(a.other, 64.0 / 255.0);
  EXPECT_DOUBLE_EQ(a.own, 190.0 / 255.0);
  // With a fade of 1 there is hardly any soft range, so at 0.5 the area outside the mask still
  // belongs wholly to the node's picture.
  const Weights b = CUniversalTransitAction::OutsideMaskWeights(1, 0.5);
  EXPECT_EQ(b.other, 0.0);
  EXPECT_EQ(b.own, 1.0);
  // The last argument is refused at 0 and at 256, just outside what fits a byte without zero. The
  // other tests pass 1 and 32.
  ExpectInternalError(
      [] { CUniversalTransitAction(0, MakeStringValue(""), 0, 0, MakeStringValue(""), 0, 0, 0.0, 1.0, nullptr, 0); },
      20405, 67);
  ExpectInternalError(
      [] { CUniversalTransitAction(0, MakeStringValue(""), 0, 0, MakeStringValue(""), 0, 0, 0.0, 1.0, nullptr, 256); },
      20405, 67);
}

TEST_F(TransitionActionsTest, UniversalTransitWithoutMaskIsTransitButForTheFill) {
  CImageNode* transitNode = AddPicture("a", Picture(20, 10, kRed));
  CImageNode* universalNode = AddPicture("b", Picture(20, 10, kRed));
  AddPicture("other", Picture(20, 10, kBlue));
  CTransitAction transit(100, MakeStringValue("other"), 6, 3, 0.0, 1.0, nullptr);
  CUniversalTransitAction universal(100, MakeStringValue("other"), 6, 3, MakeStringValue(""), 0, 0, 0.0, 1.0, nullptr,
                                    1);
  transitNode->AddAction(&transit);
  universalNode->AddAction(&universal);
  // Both effects must stand at the same value, here 0.3, for their frames to be comparable.
  transitNode->UpdateActions(30);
  universalNode->UpdateActions(30);
  EXPECT_TRUE(SamePixels(DrawNode(*transitNode), DrawNode(*universalNode)));

  CPixelBuffer frame = BlankFrame();
  const CRect clip{0, 0, 64, 32};
  // The universal form draws nothing when asked for a fill, which also leaves the frame blank for
  // the second call; the plain transit does fill.
  universalNode->GetEffectAction()->DrawEffectFill(frame, kRed, CTransform2D(), 20, 10, clip, 1, 1);
  EXPECT_TRUE(SamePixels(frame, BlankFrame()));
  transitNode->GetEffectAction()->DrawEffectFill(frame, kRed, CTransform2D(), 20, 10, clip, 1, 1);
  EXPECT_FALSE(SamePixels(frame, BlankFrame()));
}

TEST_F(TransitionActionsTest, UniversalTransitCoversEveryAreaOnceFromTheNodeToTheOtherPicture) {
  // The mask covers part of both pictures, which overlap in part: at 0 the node's picture alone shows, at 1 the
  // other picture alone; in between every area is drawn.
  CImageNode* node = AddPicture("img", Picture(24, 12, kRed));
  AddPicture("other", Picture(24, 12, kBlue));
  AddPicture("mask", Ramp(20, 20));
  // The mask covers columns 6 to 25 and rows -4 to 15. The node's picture covers columns 0 to 23
  // and rows 0 to 11, the other picture columns 12 to 35 and rows 6 to 17. Each picture therefore
  // has parts inside and outside the mask, and the overlap of the two is cut as well.
  CUniversalTransitAction universal(100, MakeStringValue("other"), 12, 6, MakeStringValue("mask"), 6, -4, 0.0, 1.0,
                                    nullptr, 32);
  node->AddAction(&universal);
  EXPECT_TRUE(SamePixels(DrawNode(*node), DrawPlain(*Picture(24, 12, kRed), 0, 0)));
  node->UpdateActions(50);
  const CPixelBuffer half = DrawNode(*node);
  // Outside the mask at 0.5 and fade 32 the node's picture keeps full strength ((255 x 2048 - 229376) >> 8 = 1144)
  // and the other picture none.
  EXPECT_EQ(half.Row(1)[1], kRed);
  EXPECT_EQ(half.Row(17)[35], kTransitionActionsBackground);  // the other picture outside the mask: weight 0
  node->UpdateActions(50);
  EXPECT_TRUE(SamePixels(DrawNode(*node), DrawPlain(*Picture(24, 12, kBlue), 12, 6)));
  // The mask node is followed like the picture node.
  root_.DeleteByPath("mask");
  root_.DeleteRemoved();
  // The cast holds because the universal transit added above is still in the effect slot: it ended
  // at 1 and keeps showing the other picture.
  EXPECT_EQ(static_cast<CUniversalTransitAction*>(node->GetEffectAction())->GetMask().Get(), nullptr);
}

}  // namespace
