// The text node on the box font: its layout and picture, the typing states and time line, what it reports to its
// owner when typing ends, its ruby children (laid out again without a clash), drawing, hit tests and the back-log
// mark-up.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "05-script/CScriptCommand.h"
#include "05-script/StandInContext.h"
#include "11-textnodes/CText.h"
#include "tests/06-text/TextTestSupport.h"

namespace {

// An owner that records what text nodes tell it.
class TextHost : public standin::Context {
 public:
  double GetTextSpeed() override { return speed; }
  void AddBackLogEntry(const std::vector<std::string>& names, const std::string& markup,
                       const std::vector<std::string>& /*voices*/, bool bracket, bool /*sameName*/) override {
    entries.push_back(names.front() + ":" + markup + (bracket ? " [b]" : ""));
  }
  void SetMessageEndPoint(CNodeBase* /*node*/, CScriptPoint point, std::int32_t count) override {
    endPoints.push_back(std::to_string(point.x) + "," + std::to_string(point.y) + "," + std::to_string(count));
  }
  void RegisterMessageText(CNodeBase* /*node*/) override { ++registered; }
  void UnregisterMessageText(CNodeBase* /*node*/) override { --registered; }
  void PlayTextVoice(const std::vector<std::string>& /*names*/, const std::vector<std::string>& voices) override {
    played.insert(played.end(), voices.begin(), voices.end());
  }

  double speed = 1.0;
  std::vector<std::string> entries;
  std::vector<std::string> endPoints;
  std::vector<std::string> played;
  int registered = 0;
};

class TextNodeTest : public BoxFontTextTest {
 protected:
  // A text of 16-pixel glyphs typed at 100 ms each without effect, owned by the host.
  std::unique_ptr<CText> Make(const std::string& utf8, std::int32_t width = 0, std::int32_t height = 0) {
    auto node = std::make_unique<CText>(0, 0, 0, width, height, Sjis(utf8));
    CText::Settings& s = node->GetSettings();
    s.baseStyle.size = 16;
    s.baseStyle.interval = 100;
    s.baseStyle.speed = 0;
    s.layout.wrap = width > 0;
    node->SetOwner(&host_);
    return node;
  }

  static std::string Rects(const CText& node) { return GlyphRects(node.GetElements()); }

  TextHost host_;
};

TEST_F(TextNodeTest, LaysOutWithTheBoxFont) {
  auto node = Make("AB漢字", 40);
  node->Reset();
  // One-byte glyphs are 8 wide, two-byte ones 16; the fourth wraps below the first line (16 + line_space 8).
  EXPECT_EQ(Rects(*node), "(0,0,8,16)(8,0,16,16)(16,0,32,16)(0,24,16,40)");
  EXPECT_EQ(node->GetContentRect(), (CRect{0, 0, 32, 40}));
  ASSERT_NE(node->GetPicture(), nullptr);
  EXPECT_EQ(node->GetPicture()->GetWidth(), 32);
  CRect local;
  node->GetLocalRect(&local);
  EXPECT_EQ(local, (CRect{0, 0, 40, 40}));  // reaches the box width
  std::int32_t w = 0;
  std::int32_t h = 0;
  node->GetSize(&w, &h);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(node->GetGlyphCount(), 4);
  double x = 0.0;
  double y = 0.0;
  node->GetEndPoint(&x, &y);
  EXPECT_EQ(x, 16.0);
  EXPECT_EQ(y, 32.0);

  auto vertical = Make("AB");
  vertical->GetSettings().layout.horizontal = false;
  vertical->Reset();
  EXPECT_EQ(Rects(*vertical), "(-16,0,0,8)(-16,8,0,16)");
  vertical->GetEndPoint(&x, &y);
  EXPECT_EQ(x, -8.0);
  EXPECT_EQ(y, 16.0);
}

TEST_F(TextNodeTest, TypingStatesAndTimeline) {
  auto node = Make("a,b.");
  node->GetSettings().voiceIds = {"hero"};
  node->GetSettings().voices = {"v1.ogg"};
  node->GetSettings().logBracket = 3;
  EXPECT_EQ(node->GetTypingState(), CText::kTyping);  // as constructed
  node->Reset();
  EXPECT_EQ(node->GetTypingState(), CText::kErased);  // laid out, not entered
  // a 100, wait 500, b 100, wait 100.
  EXPECT_EQ(node->GetTotalTypingTime(), 800);
  node->Start();
  EXPECT_EQ(node->GetTypingState(), CText::kTyping);
  EXPECT_EQ(host_.registered, 1);
  EXPECT_EQ(host_.played, (std::vector<std::string>{"v1.ogg"}));
  EXPECT_TRUE(node->IsActing(1));
  EXPECT_EQ(node->GetRestActionTime(6), 800u);
  node->Update(799);
  EXPECT_EQ(node->GetTypingState(), CText::kTyping);
  EXPECT_TRUE(host_.entries.empty());
  node->Update(1);
  EXPECT_EQ(node->GetTypingState(), CText::kTypedOut);
  EXPECT_FALSE(node->IsActing(1));
  EXPECT_EQ(host_.entries, (std::vector<std::string>{Sjis("hero:「ab」 [b]")}));
  EXPECT_EQ(host_.endPoints, (std::vector<std::string>{"16,8,2"}));
  // "TypeOut" while typed out reports nothing more.
  node->Request(CScriptCommand("TypeOut"));
  EXPECT_EQ(host_.entries.size(), 1u);
  node->Request(CScriptCommand("Erase"));
  EXPECT_EQ(node->GetTypingState(), CText::kErased);
  node->Request(CScriptCommand("Typing"));
  EXPECT_EQ(node->GetTypingState(), CText::kTyping);
  node->Request(CScriptCommand("TypeOut"));
  EXPECT_EQ(node->GetTypingState(), CText::kTypedOut);
  EXPECT_EQ(host_.entries.size(), 2u);
  node->Finalize();
  EXPECT_EQ(host_.registered, 0);
}

TEST_F(TextNodeTest, SpeedsScaleTheTimeline) {
  const struct {
    double multiplier;
    double ownerSpeed;
    std::int32_t speed;
    std::int32_t effect;
    std::int64_t total;
  } cases[] = {
      {1.0, 1.0, 0, 1, 200},    {2.0, 1.0, 0, 1, 400},  // every interval doubled
      {1.0, 0.5, 0, 1, 100},                            // the owner's text speed
      {1.0, 1.0, 300, 5, 400},                          // the last glyph's effect ends at 100 + 300
      {1.0, 1.0, 300, 3, 650},                          // "Bang" shakes 250 ms longer
      {2.0, 1.0, 300, 3, 1050},
  };
  for (const auto& c : cases) {
    host_.speed = c.ownerSpeed;
    auto node = Make("ab");
    node->GetSettings().speedMultiplier = c.multiplier;
    node->GetSettings().baseStyle.speed = c.speed;
    node->GetSettings().baseStyle.effect = c.effect;
    node->Reset();
    node->Start();
    EXPECT_EQ(node->GetTotalTypingTime(), c.total) << c.multiplier << " " << c.ownerSpeed << " " << c.effect;
    node->Update(static_cast<std::uint32_t>(c.total - 1));
    EXPECT_EQ(node->GetTypingState(), CText::kTyping);
    node->Update(1);
    EXPECT_EQ(node->GetTypingState(), CText::kTypedOut);
  }
}

TEST_F(TextNodeTest, BangGrowsThenShakes) {
  auto node = Make("A");
  node->GetSettings().baseStyle.speed = 100;
  node->GetSettings().baseStyle.effect = 3;
  node->Reset();
  node->Start();
  node->Update(20);  // 1.96 times as large about the glyph's centre
  CRect draw;
  node->GetDrawRect(&draw);
  EXPECT_EQ(draw, (CRect{-4, -8, 12, 24}));
  node->Update(130);  // after its effect time: moved by at most 2 pixels each way
  node->GetDrawRect(&draw);
  EXPECT_EQ(draw.right - draw.left, 8);
  EXPECT_LE(std::abs(draw.left), 2);
  EXPECT_LE(std::abs(draw.top), 2);
  EXPECT_EQ(node->GetTypingState(), CText::kTyping);
  node->Update(200);  // 100 + 250
  EXPECT_EQ(node->GetTypingState(), CText::kTypedOut);
}

TEST_F(TextNodeTest, EmptyTextHasNoPicture) {
  for (const char* text : {"", "<WAIT time=10><FONT size=30></FONT>,"}) {
    auto node = Make(text);
    node->Reset();
    node->Start();
    EXPECT_EQ(node->GetPicture(), nullptr) << text;
    CRect draw{1, 1, 2, 2};
    node->GetDrawRect(&draw);
    EXPECT_TRUE(draw.IsEmpty());
    CPixelBuffer target;
    target.CreateFilled(8, 8, 0);
    node->DrawSelf(target, CTransform2D(), target.GetBounds(), 1);
    EXPECT_EQ(target.Row(0)[0], 0u);
  }
}

TEST_F(TextNodeTest, DrawsTypedGlyphs) {
  auto node = Make("AB");
  node->GetSettings().baseStyle.color = 0xFFFF0000u;
  node->GetSettings().glyphMode = 1;
  node->Reset();
  node->Start();
  CPixelBuffer target;
  target.CreateFilled(32, 32, 0xFF000000u);
  node->Update(50);  // only A has come
  node->DrawSelf(target, CTransform2D(), target.GetBounds(), 1);
  // The box glyph's ink is the outline of its box inset by one pixel.
  EXPECT_EQ(target.Row(1)[1] & 0x00FFFFFFu, 0xFF0000u);
  EXPECT_EQ(target.Row(1)[9] & 0x00FFFFFFu, 0u);
  CRect draw;
  node->GetDrawRect(&draw);
  EXPECT_EQ(draw, (CRect{0, 0, 8, 16}));
  node->Update(150);
  node->DrawSelf(target, CTransform2D(), target.GetBounds(), 1);
  EXPECT_EQ(target.Row(1)[9] & 0x00FFFFFFu, 0xFF0000u);
  EXPECT_EQ(node->GetTypingState(), CText::kTypedOut);
  node->GetDrawRect(&draw);
  EXPECT_EQ(draw, (CRect{0, 0, 16, 16}));

  // Hit tests on the typed-out text: a glyph's box, or its ink with detail.
  const CTransform2D identity;
  node->SetHitMode(CNodeBase::kHitRect);
  EXPECT_TRUE(node->HitTestSelf(4.0, 8.0, identity, false));
  EXPECT_FALSE(node->HitTestSelf(20.0, 8.0, identity, false));
  node->SetHitMode(CNodeBase::kHitDetail);
  EXPECT_TRUE(node->HitTestSelf(1.0, 1.0, identity, false));
  EXPECT_FALSE(node->HitTestSelf(4.0, 8.0, identity, false));  // inside the box outline: no ink
  node->SetHitMode(CNodeBase::kHitNone);
  EXPECT_FALSE(node->HitTestSelf(1.0, 1.0, identity, false));
  EXPECT_TRUE(node->HitTestSelf(1.0, 1.0, identity, true));
  node->Request(CScriptCommand("Erase"));
  EXPECT_FALSE(node->HitTestSelf(1.0, 1.0, identity, true));
}

TEST_F(TextNodeTest, ATextTypedAgainShowsItsGlyphsAsTheFirstTime) {
  // Turned and filtered, a glyph is drawn from the picture's pixels around its rectangle too, where its neighbours'
  // glyphs lie. When the text types again after it had typed out, the glyphs that have come show as they did the
  // first time: the glyphs not come yet are not in the picture.
  CPixelBuffer shown[2];
  for (int again = 0; again < 2; ++again) {
    auto node = Make("AWAW");
    // Drawn at four times the size and brought down, the glyphs' ink reaches the edges of their rectangles.
    node->GetSettings().glyphMode = 3;
    node->GetSettings().baseStyle.size = 24;
    node->SetPosition(20, 10);
    node->SetAngle(28);
    node->SetSampling(CDrawableNode::kSamplingBilinear);
    node->Reset();
    node->Start();
    if (again == 1) {
      node->Request(CScriptCommand("TypeOut"));
      CPixelBuffer typedOut;
      typedOut.CreateFilled(128, 96, 0xFF000000u);
      node->DrawSelf(typedOut, CTransform2D(), typedOut.GetBounds(), 1);
      node->Request(CScriptCommand("Typing"));
    }
    node->Update(150);  // two glyphs have come
    shown[again].CreateFilled(128, 96, 0xFF000000u);
    node->DrawSelf(shown[again], CTransform2D(), shown[again].GetBounds(), 1);
  }
  EXPECT_EQ(std::memcmp(shown[0].GetPixels(), shown[1].GetPixels(), shown[0].GetPixelCount() * 4), 0);
}

TEST_F(TextNodeTest, RubyChildrenTypeWithTheirBase) {
  auto node = Make("x漢字(かんじ)");
  node->GetSettings().rubySize = 8;
  node->Reset();
  const auto* child = dynamic_cast<CText*>(node->FindByPath("RUBY000"));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetTypeCode(), 1005);
  EXPECT_FALSE(child->GetSettings().messageText);
  EXPECT_EQ(child->GetSettings().layout.lineAlignH, 5);
  // From version 600 the first and last ruby characters stand over the centres of the first and last kanji.
  EXPECT_EQ(child->GetPosX(), 12.0);
  EXPECT_EQ(child->GetPosY(), -8.0);
  // "Sync": the base time less the last interval, shared by the steps between the ruby characters.
  EXPECT_EQ(child->GetSettings().baseStyle.interval, 50);
  EXPECT_FALSE(child->IsStarted());
  node->Start();
  EXPECT_FALSE(child->IsStarted());  // x comes first
  node->Update(100);
  EXPECT_TRUE(child->IsStarted());
  EXPECT_EQ(child->GetTypingState(), CText::kTyping);
  node->Update(1000);
  EXPECT_EQ(child->GetTypingState(), CText::kTypedOut);

  // A second layout makes the child again in place of the first.
  node->Refresh();
  node->PurgeRemoved();
  EXPECT_EQ(node->GetChildren().size(), 1u);
  EXPECT_NE(node->FindByPath("RUBY000"), nullptr);
  EXPECT_EQ(node->ToMarkup({false, true, true}), Sjis("x<RUBY text='かんじ'>漢字</RUBY>"));
}

TEST_F(TextNodeTest, CheckMarkupReportsErrorsAndCloneLaysOutAgain) {
  auto node = Make("<FONT size=-1>");
  ExpectFatal([&] { node->CheckMarkup(nullptr); }, {"Sintax Error"});
  auto good = Make("ab");
  good->CheckMarkup(nullptr);
  EXPECT_TRUE(good->GetElements().empty());  // the check keeps nothing
  good->Reset();
  auto clone = good->Clone();
  auto* copy = static_cast<CText*>(clone.get());
  EXPECT_FALSE(copy->IsLaidOut());
  EXPECT_EQ(copy->GetTotalTypingTime(), -1);
  copy->SetOwner(&host_);
  copy->Reset();
  EXPECT_EQ(Rects(*copy), Rects(*good));
  // An inline image that cannot be loaded stops the layout.
  auto image = Make("<IMG src=\"missing.png\">");
  ExpectFatal([&] { image->Reset(); }, {"Internal Error"});
}

TEST_F(TextNodeTest, InlineImagesAreCopiedOpaque) {
  WritePack("pic", {{"dot.png", PictureFile("dot.png", 4, 6, 0x80102030u)}});
  auto node = Make("a<IMG src=\"pic/dot.png\">");
  node->Reset();
  EXPECT_EQ(Rects(*node), "(0,0,8,16)(8,8,12,14)");  // on the baseline: ascent 14 against the image's 6
  node->Request(CScriptCommand("TypeOut"));
  CPixelBuffer target;
  target.CreateFilled(16, 16, 0);
  node->DrawSelf(target, CTransform2D(), target.GetBounds(), 1);
  ASSERT_NE(node->GetPicture(), nullptr);
  EXPECT_EQ(node->GetPicture()->Row(9)[9], 0x80102030u);  // a picture with alpha keeps it
}

}  // namespace
