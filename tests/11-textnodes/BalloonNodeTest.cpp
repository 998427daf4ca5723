// The balloon node on the box font: its size around the text child, the body it builds, showing and hiding the
// text by the text timing, a second layout, hit tests and drawing.
#include <zlib.h>

#include <memory>
#include <string>

#include "03-image/core/PixelBuffer.h"
#include "05-script/CScriptCommand.h"
#include "05-script/StandInContext.h"
#include "06-text/balloon/BalloonSettingNames.h"
#include "09-scene/node/ReplayInProgress.h"
#include "11-textnodes/CBalloon.h"
#include "11-textnodes/CText.h"
#include "tests/06-text/GoldenPicture.h"
#include "tests/06-text/TextTestSupport.h"

namespace {

class BalloonNodeTest : public BoxFontTextTest {
 protected:
  // A balloon of the shape around "AB" (16 x 16 on the box font), sized by its text, seed 7, text after entering.
  std::unique_ptr<CBalloon> Make(const std::string& shape, std::int32_t timing = kBalloonTextAfter, bool tail = false,
                                 const std::string& source = "AB") {
    auto node = std::make_unique<CBalloon>(0, 0, 0, CScriptCommand(shape), tail, 30, source, kBalloonEffectFade,
                                           0xF5FFFFFF, 0xFF000000, 1, 0, timing, true, 7);
    node->SetAutoSize(true, true);
    CText::Settings& text = node->GetTemplate().GetSettings();
    text.baseStyle.size = 16;
    text.baseStyle.interval = 100;
    text.baseStyle.speed = 0;
    node->SetLanguageLevel(700);
    node->SetOwner(&host_);
    return node;
  }
  static std::uint32_t Crc(const CPixelBuffer& p) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(p.GetPixels()), static_cast<uInt>(p.GetPixelCount() * 4)));
  }
  static int TextChildren(CBalloon& node) {
    int count = 0;
    for (const auto& [name, child] : node.GetChildren()) {
      count += name == "Text" ? 1 : 0;
    }
    return count;
  }

  standin::Context host_;
};

TEST_F(BalloonNodeTest, SizesItselfAroundItsTextAndBuildsItsBody) {
  auto node = Make("Rectangle");
  EXPECT_EQ(node->FindTextChild(), nullptr);  // a prototype has no child
  node->Reset();
  // Box class: 16 + 32 + 2 x (18 + 8) = 100 each way, the text 42 in.
  EXPECT_EQ(node->GetBalloonWidth(), 100);
  EXPECT_EQ(node->GetBalloonHeight(), 100);
  std::int32_t w = 0;
  std::int32_t h = 0;
  node->GetSize(&w, &h);
  EXPECT_EQ(w, 100);
  CText* text = node->FindTextChild();
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(text->GetSettings().layout.wrap);
  EXPECT_EQ(text->GetContentRect(), (CRect{0, 0, 16, 16}));
  CRect local;
  node->GetLocalRect(&local);
  EXPECT_EQ(local, (CRect{0, 0, 100, 100}));
  ASSERT_NE(node->GetPicture(), nullptr);
  EXPECT_EQ(node->GetPicture()->Row(50)[50], 0xF5FFFFFFu);
  EXPECT_EQ(node->GetRegions().pixels.GetBox(), (CRect{18, 18, 82, 82}));
  CRect draw;
  node->GetDrawRect(&draw);
  EXPECT_EQ(draw, (CRect{10, 10, 90, 90}));  // the Fade rim's room
  EXPECT_EQ(node->GetShapeId(), 9);

  // A fixed width centres the text.
  auto fixed = std::make_unique<CBalloon>(0, 120, 50, CScriptCommand("Rectangle"), false, 0, "AB", 3, 0xF5FFFFFF,
                                          0xFF000000, 1, 0, 2, true, 1);
  fixed->SetAutoSize(false, true);
  fixed->GetTemplate().GetSettings().baseStyle.size = 16;
  fixed->SetLanguageLevel(700);
  fixed->Reset();
  EXPECT_EQ(fixed->GetBalloonWidth(), 120);
  EXPECT_EQ(fixed->GetBalloonHeight(), 100);
  EXPECT_EQ(fixed->FindTextChild()->GetPosX(), 52.0);
  // None: exactly the text, and no body.
  auto none = Make("None");
  none->Reset();
  EXPECT_EQ(none->GetBalloonWidth(), 16);
  EXPECT_EQ(none->GetPicture(), nullptr);
  none->GetDrawRect(&draw);
  EXPECT_EQ(draw, CRect{});
}

TEST_F(BalloonNodeTest, TheTextsContentSitsInTheBodyWhereverItsOriginLies) {
  // Vertical columns lie left of the text's origin, and lines aligned to the middle or the bottom without a box
  // height above it: the content's corner goes to the text position, 42 in on a box balloon.
  const struct {
    const char* name;
    bool horizontal;
    std::int32_t lineAlignV;
    const char* text;
  } cases[] = {
      {"horizontal", true, 1, "AB"},
      {"vertical columns", false, 1, "AB<BR>CD"},
      {"middle without a box height", true, 3, "AB<BR>CD"},
      {"bottom without a box height", true, 4, "AB"},
  };
  for (const auto& c : cases) {
    auto node = Make("Rectangle", kBalloonTextAfter, false, c.text);
    CText::Settings& text = node->GetTemplate().GetSettings();
    text.layout.horizontal = c.horizontal;
    text.layout.lineAlignV = c.lineAlignV;
    node->Reset();
    const CText* child = node->FindTextChild();
    ASSERT_NE(child, nullptr) << c.name;
    const CRect& content = child->GetContentRect();
    const auto left = static_cast<std::int32_t>(child->GetPosX()) + content.left;
    const auto top = static_cast<std::int32_t>(child->GetPosY()) + content.top;
    EXPECT_EQ(left, 42) << c.name;
    EXPECT_EQ(top, 42) << c.name;
    EXPECT_EQ(left + (content.right - content.left) + 42, node->GetBalloonWidth()) << c.name;
    EXPECT_EQ(top + (content.bottom - content.top) + 42, node->GetBalloonHeight()) << c.name;
  }
}

TEST_F(BalloonNodeTest, VerticalBalloonPicture) {
  auto node = Make("Rectangle", kBalloonTextAfter, false, "AB<BR>CD");
  node->GetTemplate().GetSettings().layout.horizontal = false;
  node->Reset();
  node->Start();
  node->FindTextChild()->SetTypingMode(CText::kTypedOut);
  CPixelBuffer target;
  ASSERT_EQ(target.CreateFilled(node->GetBalloonWidth(), node->GetBalloonHeight(), 0xFF808080u), 0);
  node->Draw(target, CTransform2D{}, target.GetBounds(), 1);
  ExpectGoldenPicture(target, "VerticalBalloon");
}

TEST_F(BalloonNodeTest, TextTimingShowsAndExitHidesTheText) {
  for (const std::int32_t timing : {kBalloonTextBefore, kBalloonTextAfter, kBalloonTextNone}) {
    auto node = Make("Ellipse", timing);
    node->Reset();
    CText* text = node->FindTextChild();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->IsStarted());
    node->OnEnter(0);
    EXPECT_EQ(text->IsStarted(), timing == kBalloonTextBefore) << timing;
    node->OnEntered(40);
    EXPECT_EQ(text->IsStarted(), timing != kBalloonTextNone) << timing;
    if (timing == kBalloonTextAfter) {
      EXPECT_EQ(text->GetTypingState(), CText::kTyping);
      EXPECT_EQ(text->GetElapsed(), 40);
    }
    node->OnExited();
    EXPECT_FALSE(text->IsStarted());
  }
  // Start shows a hidden balloon with both notifications.
  auto started = Make("Ellipse", kBalloonTextAfter);
  started->Reset();
  started->Start();
  EXPECT_TRUE(started->FindTextChild()->IsStarted());
}

TEST_F(BalloonNodeTest, RefreshReplacesTheTextChildAndTheBody) {
  auto node = Make("Rectangle");
  node->Reset();
  node->Reset();  // laid out once only
  EXPECT_EQ(TextChildren(*node), 1);
  node->SetPadding(10, 10, 0, 0);
  node->Refresh();
  EXPECT_EQ(TextChildren(*node), 1);
  EXPECT_EQ(node->GetBalloonWidth(), 120);
  ASSERT_NE(node->GetPicture(), nullptr);
  EXPECT_EQ(node->GetPicture()->GetWidth(), 120);
  EXPECT_EQ(node->FindTextChild()->GetPosX(), 52.0);
}

TEST_F(BalloonNodeTest, StopAllActionsDropsTheBodyAndTheSameBodyComesBack) {
  auto node = Make("PolyRect", kBalloonTextAfter, true);
  node->Reset();
  const std::uint32_t first = Crc(*node->GetPicture());
  node->StopAllActions();
  EXPECT_EQ(node->GetPicture(), nullptr);
  EXPECT_FALSE(node->IsPictureBuilt());
  CRect draw;
  node->GetDrawRect(&draw);
  ASSERT_NE(node->GetPicture(), nullptr);
  EXPECT_EQ(Crc(*node->GetPicture()), first);
  // A clone keeps the settings and lays itself out anew.
  std::unique_ptr<CNodeBase> clone = node->Clone();
  auto* copy = static_cast<CBalloon*>(clone.get());
  EXPECT_EQ(copy->GetBalloonWidth(), 0);
  EXPECT_EQ(copy->GetPicture(), nullptr);
  copy->SetOwner(&host_);
  copy->Reset();
  EXPECT_EQ(Crc(*copy->GetPicture()), first);
}

TEST_F(BalloonNodeTest, HitTestsByMode) {
  auto node = Make("Ellipse");
  node->Reset();
  EXPECT_FALSE(node->HitTestSelf(50, 50, CTransform2D{}, true));  // hidden
  node->Start();
  const CTransform2D identity;
  // (20, 20) is in the balloon's rectangle but outside its ellipse body.
  EXPECT_TRUE(node->HitTestSelf(50, 50, identity, true));
  EXPECT_FALSE(node->HitTestSelf(20, 20, identity, true));
  node->SetHitMode(CNodeBase::kHitRect);
  EXPECT_TRUE(node->HitTestSelf(20, 20, identity, false));
  EXPECT_FALSE(node->HitTestSelf(100, 50, identity, false));
  node->SetHitMode(CNodeBase::kHitEllipse);
  EXPECT_FALSE(node->HitTestSelf(5, 5, identity, false));
  EXPECT_TRUE(node->HitTestSelf(50, 50, identity, false));
  node->SetHitMode(CNodeBase::kHitNone);
  EXPECT_FALSE(node->HitTestSelf(50, 50, identity, false));
}

TEST_F(BalloonNodeTest, DrawsItsBodyAndRefusesNegativeSizes) {
  auto node = Make("Rectangle");
  node->Reset();
  node->Start();
  CPixelBuffer target;
  ASSERT_EQ(target.CreateFilled(120, 120, 0xFF000000), 0);
  const CRect clip{0, 0, 120, 120};
  node->DrawSelf(target, CTransform2D{}, clip, 1);
  EXPECT_GT(target.Row(50)[50] & 0xFF, 0xF0u);
  EXPECT_EQ(target.Row(2)[2], 0xFF000000u);
  ExpectFatal([] { CBalloon(0, -1, 10, CScriptCommand("Ellipse"), false, 0, "", 3, 0, 0, 1, 0, 2, false, 0); },
              {"Internal Error"});
}

TEST_F(BalloonNodeTest, ASizeNoPictureCanHoldIsAGraphicErrorWithoutWalkingItsOutline) {
  // A fixed width, or paddings that push the automatic one, far past any picture: the outline alone would take
  // billions of rows.
  for (const bool autoWidth : {false, true}) {
    auto node = std::make_unique<CBalloon>(0, autoWidth ? 0 : 2000000000, 40, CScriptCommand("Ellipse"), true, 30, "AB",
                                           3, 0xF5FFFFFF, 0xFF000000, 1, 0, 2, true, 7);
    node->SetAutoSize(autoWidth, false);
    node->SetPadding(autoWidth ? 2000000000 : 0, 0, 0, 0);
    node->SetLanguageLevel(700);
    node->SetOwner(&host_);
    ExpectFatal([&] { node->Reset(); }, {"Graphic Error"});
    EXPECT_TRUE(node->GetRegions().doubled.IsEmpty());
  }
}

}  // namespace

// While a replay runs ahead, a reset balloon lays out its text and size but builds its body only when it is first
// drawn or asked for its draw rectangle; the body is the same as one built at once.
TEST_F(BalloonNodeTest, DuringAReplayTheBodyWaitsForTheFirstDraw) {
  auto plain = Make("PolyRect", kBalloonTextAfter, true);
  plain->Reset();
  const std::uint32_t body = Crc(*plain->GetPicture());
  for (const bool askDrawRect : {true, false}) {
    SCOPED_TRACE(askDrawRect ? "draw rectangle" : "draw");
    auto node = Make("PolyRect", kBalloonTextAfter, true);
    SetReplayInProgress(true);
    node->Reset();
    SetReplayInProgress(false);
    EXPECT_EQ(node->GetBalloonWidth(), plain->GetBalloonWidth());
    EXPECT_NE(node->FindTextChild(), nullptr);
    EXPECT_FALSE(node->IsPictureBuilt());
    EXPECT_EQ(node->GetPicture(), nullptr);
    if (askDrawRect) {
      CRect draw;
      node->GetDrawRect(&draw);
    } else {
      CPixelBuffer target;
      target.CreateFilled(200, 200, 0xFF000000u);
      node->DrawSelf(target, CTransform2D(), CRect{0, 0, 200, 200}, 0);
    }
    ASSERT_NE(node->GetPicture(), nullptr);
    EXPECT_EQ(Crc(*node->GetPicture()), body);
  }
}
