// The drawable node's modes and colour tween, and the colour node.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/node/CAdaptiveColorNode.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CImageNode.h"

namespace {

// A colour tween: from the node's colour to `to` in `total` ms, each channel linearly; every copy logs into the
// shared list.
class Tween final : public CTimedAction {
 public:
  Tween(std::uint32_t to, std::uint32_t total, std::vector<std::string>* log, std::string tag)
      : to_(to), total_(total), log_(log), tag_(std::move(tag)) {}

  int GetCategory() const override { return kActionCategoryColor; }
  int GetTypeCode() const override { return kActionColor; }
  int GetChannel() const override { return kChannelEffect; }
  // The start colour is read when the tween is attached, not when it is built, so a tween that
  // replaces another continues from whatever colour that one left. The log keeps only the top
  // byte, the alpha.
  bool Begin(CNodeBase& node) override {
    from_ = node.GetColorInterface()->GetColor();
    log_->push_back(tag_ + " begin " + std::to_string(from_ >> 24 & 0xFFu));
    return true;
  }
  // Every step computes the colour afresh from the start colour and the total elapsed time, so
  // rounding doesn't build up over many small steps. Time past the end is cut off, which leaves
  // the last step exactly on the target.
  void Step(CNodeBase& node, std::uint32_t ms) override {
    elapsed_ = std::min(total_, elapsed_ + ms);
    std::uint32_t colour = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const double a = from_ >> shift & 0xFFu;
      const double b = to_ >> shift & 0xFFu;
      // A tween of no length counts as complete; dividing by its total would give no usable
      // fraction.
      const double t = total_ == 0 ? 1.0 : static_cast<double>(elapsed_) / total_;
      // The cast cuts the fraction off: alpha 255 going to 0 is 127.5 at half time and is stored
      // as 127. With the fraction between 0 and 1, the result stays between the two channel values
      // and can't spill into the next byte.
      colour |= static_cast<std::uint32_t>(a + (b - a) * t) << shift;
    }
    node.GetColorInterface()->SetColor(colour);
  }
  // False from the start for a total of 0, so such a tween is over before any step.
  bool IsRunning() const override { return elapsed_ < total_; }
  // Unlike IsRunning, this is also false before the first step has moved the time on.
  bool IsInProgress() const override { return elapsed_ > 0 && elapsed_ < total_; }
  // A copy takes the target, length, log and tag but not the progress: it starts at time 0 and
  // reads its start colour in its own Begin. The log pointer is shared, so the list must outlive
  // every copy.
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<Tween>(to_, total_, log_, tag_); }
  // Can't wrap below zero, since Step never lets the elapsed time pass the total.
  std::uint32_t GetRestTime() const override { return total_ - elapsed_; }
  void Finish(CNodeBase& node) override {
    log_->push_back(tag_ + " finish");
    CTimedAction::Finish(node);
  }

 private:
  std::uint32_t to_;
  std::uint32_t total_;
  std::uint32_t elapsed_ = 0;
  std::uint32_t from_ = 0;
  std::vector<std::string>* log_;
  std::string tag_;
};

void ClearChanged(CNodeBase& node) { node.ClearDirty(); }

// An image node showing a picture of its own.
std::unique_ptr<CImageNode> ImageNode() {
  auto node = std::make_unique<CImageNode>(0, 0, 0, 1, 0);
  auto picture = std::make_unique<CPixelBuffer>();
  picture->CreateFilled(4, 4, 0xFF000000u);
  node->SetImage(std::move(picture));
  return node;
}

}  // namespace

TEST(DrawableNodeTest, SettersMarkTheNodeOnlyOnARealChange) {
  const std::unique_ptr<CImageNode> owned = ImageNode();
  CImageNode& node = *owned;
  ClearChanged(node);
  node.GetBlendInterface()->SetBlendMode(1);
  // Only the low byte counts as the sampling: 0x100 is the 0 the node was built with, while 0x101
  // further down is stored as 1 and marks the node.
  node.GetSamplingInterface()->SetSampling(0x100);
  node.GetColorInterface()->SetColor(0);
  node.GetImageInterface()->SetFlipH(false);
  EXPECT_FALSE(node.IsChanged());

  node.GetSamplingInterface()->SetSampling(0x101);
  EXPECT_TRUE(node.IsChanged());
  EXPECT_EQ(node.GetSampling(), 1);
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {{"blend", [&] { node.SetBlendMode(2); }},
                 {"colour", [&] { node.SetColor(0x80FFFFFFu); }},
                 {"flip", [&] { node.SetFlipV(true); }}};
  for (const auto& c : changes) {
    // Cleared before each change, so that the mark left by one setter can't pass for that of the
    // next.
    ClearChanged(node);
    c.change();
    EXPECT_TRUE(node.IsChanged()) << c.what;
  }
}

TEST(DrawableNodeTest, ColourTweenSlot) {
  std::vector<std::string> log;
  const std::unique_ptr<CImageNode> owned = ImageNode();
  CImageNode& node = *owned;
  node.SetColor(0xFF000000u);
  node.SetDynamicBlend(2);
  ClearChanged(node);

  // Complete at once: it ends inside AddAction and the node is changed.
  Tween instant(0xFFFFFFFFu, 0, &log, "instant");
  node.AddAction(&instant);
  EXPECT_TRUE(node.IsChanged());
  EXPECT_EQ(node.GetColorAction(), nullptr);
  node.SetColor(0xFFFFFFFFu);

  // The target differs from the node's colour only in alpha, the one channel the log records.
  Tween first(0x00FFFFFFu, 100, &log, "first");
  node.AddAction(&first);
  node.UpdateActions(50);
  EXPECT_TRUE(node.IsActing(kChannelEffect));
  EXPECT_TRUE(node.IsActing(kChannelAll));
  EXPECT_FALSE(node.IsActing(kChannelMove));
  EXPECT_EQ(node.GetRestActionTime(kChannelEffect), 50u);

  // A second tween finishes the first and starts from the colour it left.
  Tween second(0xFF000000u, 100, &log, "second");
  node.AddAction(&second);
  // The finish of the first comes before the begin of the second, and finishing doesn't jump to
  // the first tween's target: the second starts at alpha 127, the value at 50 of 100 ms, not at 0.
  EXPECT_EQ(log, (std::vector<std::string>{"instant begin 255", "instant finish", "first begin 255", "first finish",
                                           "second begin 127"}));

  ClearChanged(node);
  node.UpdateActions(100);
  EXPECT_TRUE(node.IsChanged());
  EXPECT_EQ(node.GetColorAction(), nullptr);
  EXPECT_FALSE(node.IsActing(kChannelAll));

  // A clone keeps colour and modes but never a running tween.
  node.AddAction(&first);
  const std::unique_ptr<CNodeBase> clone = node.Clone();
  auto* copy = dynamic_cast<CImageNode*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetColor(), node.GetColor());
  EXPECT_EQ(copy->GetDynamicBlend(), 2);
  EXPECT_EQ(copy->GetColorAction(), nullptr);
}

// Whether a rectangle hides what lies below depends on colour and mode together: opaque black does
// in mode 1 but not in mode 2, where opaque white does. A translucent colour or an opacity below 1
// rules it out. Both queries must give the same answer.
TEST(ColorNodeTest, OcclusionHint) {
  const struct {
    std::uint32_t colour;
    int mode;
    double opacity;
    bool opaque;
  } cases[] = {{0xFF000000u, 1, 1.0, true},
               {0xFF000000u, 2, 1.0, false},
               {0xFFFFFFFFu, 2, 1.0, true},
               {0x80FFFFFFu, 1, 1.0, false},
               {0xFF000000u, 1, 0.5, false}};
  const CTransform2D identity;
  for (const auto& c : cases) {
    CColorNode node(0, 0, 0, 100, 100, c.colour, c.mode);
    node.Reset();
    node.Start();
    node.SetOpacity(c.opacity);
    EXPECT_EQ(node.IsOpaqueUnder(identity), c.opaque) << std::hex << c.colour << " mode " << c.mode;
    CRect draw;
    node.GetDrawRect(&draw);
    EXPECT_EQ(node.IsOpaqueUnderPaint(identity, draw, node.PaintMatrix(identity)), c.opaque)
        << std::hex << c.colour << " mode " << c.mode;
  }
  CColorNode rotated(0, 0, 0, 100, 100, 0xFF000000u, 1);
  rotated.Reset();
  rotated.Start();
  // The colour and mode are those of the first case, which is opaque; the turn alone makes the
  // answer false, as a turned rectangle leaves the corners of its bounds uncovered.
  rotated.SetAngle(10.0);
  EXPECT_FALSE(rotated.IsOpaqueUnder(identity));
  EXPECT_FALSE(rotated.IsOpaqueUnderPaint(identity, CRect{0, 0, 100, 100}, rotated.PaintMatrix(identity)));
}

TEST(ColorNodeTest, EmptyAndTransparentRectanglesAreNeitherDrawnNorHit) {
  CPixelBuffer target;
  ASSERT_EQ(target.CreateFilled(4, 4, 0xFF123456u), 0);
  const CTransform2D identity;
  const CRect clip{0, 0, 4, 4};

  CColorNode empty(0, 0, 0, 0, 0, CColorNode::kDefaultColor, 1);
  empty.Reset();
  empty.Start();
  empty.DrawSelf(target, identity, clip, 1);
  EXPECT_EQ(target.Row(0)[0], 0xFF123456u);
  EXPECT_FALSE(empty.HitTestSelf(0.0, 0.0, identity, true));

  CColorNode clear(0, 0, 0, 4, 4, 0x00FFFFFFu, 1);
  clear.Reset();
  clear.Start();
  // Even in rectangle mode a colour of alpha 0 can't be hit, and the same node can be as soon as
  // its colour is opaque.
  clear.SetHitMode(CNodeBase::kHitRect);
  EXPECT_FALSE(clear.HitTestSelf(1.0, 1.0, identity, false));
  clear.SetColor(0xFFFFFFFFu);
  EXPECT_TRUE(clear.HitTestSelf(1.0, 1.0, identity, false));
  // Right and bottom are exclusive, so this clip is the single pixel (1, 1), though the node would
  // cover all 16.
  clear.DrawSelf(target, identity, CRect{1, 1, 2, 2}, 1);
  EXPECT_EQ(target.Row(1)[1], 0xFFFFFFFFu);
  EXPECT_EQ(target.Row(0)[0], 0xFF123456u) << "the clip holds the fill";
}

TEST(ColorNodeTest, AnAdaptivePieceStretchesAlongItsAxisAndKeepsItsPixelsAcross) {
  CNode parent(0, 0, 0);
  parent.Reset();
  parent.Start();
  parent.SetScale(2.0, 3.0);
  // The expected length along the adapted axis is the piece's own length plus the reference length
  // times (scale - 1). At scale 2, reference 10 gives 10 + 10 = 20, and reference 4 gives 10 + 4 =
  // 14: 6 pixels keep their size and 4 double. The other axis stays at 10 despite the parent's
  // scale.
  const struct {
    bool adaptH;
    bool adaptV;
    std::int32_t referenceW;
    CRect screen;
  } cases[] = {{true, false, 10, {0, 0, 20, 10}}, {false, true, 10, {0, 0, 10, 30}}, {true, false, 4, {0, 0, 14, 10}}};
  for (const auto& c : cases) {
    auto* piece = scenetest::AddStarted<CAdaptiveColorNode>(parent, "piece", 0, 0, 0, 10, 10, 0xFF000000u, 1,
                                                            AdaptiveSize{c.adaptH, c.adaptV, c.referenceW, 10});
    piece->SetOpacity(0.5);
    CTransform2D screen;
    piece->ComputeScreenMatrix(screen);
    CRect rect{0, 0, 10, 10};
    TransformRect(rect, screen);
    EXPECT_EQ(rect, c.screen) << c.adaptH << c.adaptV << " reference " << c.referenceW;
    // Applied twice, it would come out as 0.25.
    EXPECT_DOUBLE_EQ(screen.opacity, 0.5) << "the opacity counts once";
    // The piece is removed and purged before the next case adds another under the same name to the
    // same parent.
    parent.DeleteByPath("piece");
    parent.PurgeRemoved();
  }
}
