// The number node: which digits it shows where, its size, hit tests, requests and its errors.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "02-base/path/CPath.h"
#include "03-image/core/PixelBuffer.h"
#include "05-script/CScriptCommand.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/node/CNumberNode.h"
#include "09-scene/node/PicturePack.h"
#include "09-scene/node/TestBitmaps.h"

namespace {

constexpr int kNodeX = 200;
constexpr int kCell = 25;
constexpr std::uint32_t kNumberNodeBlack = 0xFF000000u;

// Ten 25 x 10 cells; digit d's pixels are blue 16 (d + 1). The left half of the "1" is transparent.
testbitmaps::Bytes DigitPicture() {
  return testbitmaps::Targa32(10 * kCell, 10, [](int x, int) {
    const int digit = x / kCell;
    if (digit == 1 && x % kCell < kCell / 2) {
      return 0x00000000u;
    }
    return 0xFF000000u | static_cast<std::uint32_t>(16 * (digit + 1));
  });
}

class NumberNodeTest : public scenetest::BoxTest {
 protected:
  static std::unique_ptr<CNumberNode> Node(std::int32_t value, std::int32_t digits, bool expand, bool fill,
                                           std::int32_t align, std::int32_t spacing = 0,
                                           const CScriptValue& w = MakeStringValue("Auto"),
                                           const std::string& path = "num\\digits.tga") {
    auto node = std::make_unique<CNumberNode>(kNodeX, 0, 0, 1, 0, CPath(path), w, MakeStringValue("Auto"), value,
                                              digits, expand, fill, align, spacing);
    node->Reset();
    node->Start();
    return node;
  }

  // The digit shown in each 25-pixel cell from 7 cells left of the node to 4 right of it ('.' for none).
  static std::string Shown(CNumberNode& node) {
    CPixelBuffer target;
    target.CreateFilled(400, 10, kNumberNodeBlack);
    node.Draw(target, CTransform2D(), target.GetBounds(), 1);
    std::string out;
    for (int k = -7; k <= 4; ++k) {
      const std::uint32_t blue = target.Row(5)[kNodeX + k * kCell + 20] & 0xFFu;
      out += blue == 0 ? '.' : static_cast<char>('0' + blue / 16 - 1);
    }
    return out;
  }

  scenetest::PicturePack pack_{"num", {{"digits.tga", DigitPicture()}}};
};

TEST_F(NumberNodeTest, DigitsSitInTheFieldByAlignmentFillAndExpand) {
  constexpr std::int32_t L = CNumberNode::kAlignLeft;
  constexpr std::int32_t C = CNumberNode::kAlignCenter;
  constexpr std::int32_t R = CNumberNode::kAlignRight;
  struct Case {
    std::int32_t value;
    std::int32_t digits;
    bool expand;
    bool fill;
    std::int32_t align;
    const char* shown;  // the field's three cells are the 8th to 10th characters
  };
  const Case cases[] = {
      {7, 3, false, true, R, ".......007.."},
      {7, 3, false, false, R, ".........7.."},
      {7, 3, false, false, L, ".......7...."},
      {7, 3, false, false, C, "........7..."},
      {0, 3, false, false, R, ".........0.."},
      {12345, 3, false, false, R, ".......345.."},
      {12345, 3, true, false, R, ".....12345.."},
      {12345, 3, true, false, L, ".......12345"},
      {12345, 3, true, true, C, "......12345."},
      {9, 3, true, true, L, ".......009.."},
      // A negative number shows its digits; the smallest int too.
      {-42, 3, false, false, R, "........42.."},
      {-42, 3, false, true, R, ".......042.."},
      {INT_MIN, 3, true, false, R, "2147483648.."},
  };
  for (const Case& c : cases) {
    auto node = Node(c.value, c.digits, c.expand, c.fill, c.align);
    EXPECT_EQ(node->GetCellWidth(), 25);
    EXPECT_EQ(node->GetCellHeight(), 10);
    EXPECT_EQ(Shown(*node), c.shown) << c.value << " " << c.digits << " " << c.expand << c.fill << " " << c.align;
  }
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(NumberNodeTest, SizeAndDrawRectangleFollowTheField) {
  // Cells 25 wide, 5 apart: a pitch of 30.
  auto node = Node(7, 3, true, false, CNumberNode::kAlignRight, 5);
  std::int32_t w = 0;
  std::int32_t h = 0;
  node->GetSize(&w, &h);
  EXPECT_EQ(w, 85);
  EXPECT_EQ(h, 10);
  CRect draw;
  node->GetDrawRect(&draw);
  EXPECT_EQ(draw, (CRect{60, 0, 85, 10}));
  // A longer value expands the field leftwards; the units stay in place.
  node->SetValue(12345);
  node->GetSize(&w, &h);
  EXPECT_EQ(w, 145);
  node->GetDrawRect(&draw);
  EXPECT_EQ(draw, (CRect{-60, 0, 85, 10}));
  auto centred = Node(7, 4, false, false, CNumberNode::kAlignCenter, 5);
  centred->GetDrawRect(&draw);
  EXPECT_EQ(draw, (CRect{45, 0, 70, 10}));
}

TEST_F(NumberNodeTest, SetValueRequestChangesTheNumber) {
  auto node = Node(7, 3, false, true, CNumberNode::kAlignRight);
  node->ClearDirty();
  CScriptCommand set("SetValue");
  set.AddInt("value", 345);
  node->Request(set);
  EXPECT_EQ(node->GetValue(), 345);
  EXPECT_TRUE(node->IsChanged());
  EXPECT_EQ(Shown(*node), ".......345..");
  node->Request(CScriptCommand("SetValue"));
  EXPECT_EQ(node->GetValue(), 0);
  node->Request(CScriptCommand("Other"));
  EXPECT_EQ(node->GetValue(), 0);
}

TEST_F(NumberNodeTest, HitTestsTheShownCells) {
  // "10" right-aligned in three cells: cells at 225 ("1") and 250 ("0").
  auto node = Node(10, 3, false, false, CNumberNode::kAlignRight);
  const CTransform2D identity;
  struct Case {
    std::int32_t mode;
    double x;
    double y;
    bool hit;
  };
  const Case cases[] = {
      {CNodeBase::kHitDetail, 255, 5, true},   // the "0"
      {CNodeBase::kHitDetail, 240, 5, true},   // the opaque half of the "1"
      {CNodeBase::kHitDetail, 230, 5, false},  // its transparent half
      {CNodeBase::kHitDetail, 210, 5, false},  // the empty cell left of the number
      {CNodeBase::kHitDetail, 255, 10, false}, {CNodeBase::kHitRect, 230, 5, true},
      {CNodeBase::kHitEllipse, 237, 5, true},  {CNodeBase::kHitEllipse, 225, 0, false},  // the cell's corner
      {CNodeBase::kHitNone, 255, 5, false},
  };
  for (const Case& c : cases) {
    node->SetHitMode(c.mode);
    EXPECT_EQ(node->HitTestSelf(c.x, c.y, identity, false), c.hit) << c.mode << " " << c.x << "," << c.y;
  }
  // Forced tests read the picture whatever the mode says.
  node->SetHitMode(CNodeBase::kHitNone);
  EXPECT_TRUE(node->HitTestSelf(255, 5, identity, true));
  EXPECT_FALSE(node->HitTestSelf(230, 5, identity, true));
  // The node's opacity weighs the picture's alpha.
  node->SetOpacity(0.25);
  EXPECT_FALSE(node->HitTestSelf(255, 5, identity, true));
}

TEST_F(NumberNodeTest, CellsReachingPastThePictureShowAndHitNothingThere) {
  // Cells of 30 pixels: the "9" would lie at 270 to 300 of a 250-pixel picture, the "8" at 240 to 270 of which the
  // picture has the first ten columns (blue 160 there).
  auto node = Node(98, 2, false, false, CNumberNode::kAlignLeft, 0, MakeIntValue(30));
  CPixelBuffer target;
  target.CreateFilled(400, 10, kNumberNodeBlack);
  node->Draw(target, CTransform2D(), target.GetBounds(), 1);
  EXPECT_EQ(target.Row(5)[kNodeX + 5], kNumberNodeBlack);
  EXPECT_EQ(target.Row(5)[kNodeX + 30 + 5] & 0xFFu, 160u);
  EXPECT_EQ(target.Row(5)[kNodeX + 30 + 15], kNumberNodeBlack);
  const CTransform2D identity;
  EXPECT_FALSE(node->HitTestSelf(kNodeX + 5, 5, identity, true));
  EXPECT_TRUE(node->HitTestSelf(kNodeX + 35, 5, identity, true));
  EXPECT_FALSE(node->HitTestSelf(kNodeX + 45, 5, identity, true));
}

TEST_F(NumberNodeTest, CloneLoadsItsOwnPictureAndStopGivesItBack) {
  auto node = Node(7, 3, false, true, CNumberNode::kAlignRight);
  const std::unique_ptr<CNodeBase> clone = node->Clone();
  auto* copy = static_cast<CNumberNode*>(clone.get());
  EXPECT_EQ(copy->GetCellWidth(), 0);
  copy->Reset();
  copy->Start();
  EXPECT_EQ(Shown(*copy), ".......007..");
  copy->StopAllActions();
  EXPECT_FALSE(copy->IsVisibleUnder(CTransform2D()));
  copy->Reset();
  copy->Start();
  EXPECT_EQ(Shown(*copy), ".......007..");
}

TEST_F(NumberNodeTest, Errors) {
  ExpectInternalError([&] { Node(1, 1, true, false, CNumberNode::kAlignRight, 0, MakeIntValue(1), ""); }, 20078, 418);
  ExpectInternalError([&] { Node(1, 1, true, false, CNumberNode::kAlignRight, 0, MakeStringValue("auto")); }, 20078,
                      434);
  ExpectInternalError(
      [&] {
        CNumberNode node(0, 0, 0, 1, 0, CPath("num\\digits.tga"), MakeIntValue(5), MakePercentValue(100), 1, 1, true,
                         false, CNumberNode::kAlignRight, 0);
        node.Reset();
      },
      20078, 440);
  auto skewed = Node(1, 1, true, false, 7);
  ExpectInternalError(
      [&] {
        CRect rect;
        skewed->GetDrawRect(&rect);
      },
      20078, 215);
  ExpectInternalError([&] { skewed->HitTestSelf(kNodeX, 5, CTransform2D(), true); }, 20078, 292);

  // A missing picture is reported once; the node stays empty.
  boxes_.Clear();
  auto missing = Node(1, 1, true, false, CNumberNode::kAlignRight, 0, MakeStringValue("Auto"), "num\\none.tga");
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].title, "Load Error");
  EXPECT_EQ(boxes_.Boxes()[0].line, 424);
  EXPECT_EQ(Shown(*missing), "............");
  EXPECT_FALSE(missing->HitTestSelf(kNodeX, 5, CTransform2D(), true));
}

}  // namespace
