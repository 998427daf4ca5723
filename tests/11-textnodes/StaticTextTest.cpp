// The static text on the box font: line building of an item, ruby children, measuring, the band index (what drawing,
// preparing, hit testing and the focus test visit), image items and origins, the focus event and the node's life.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "01-platform/WindowMessages.h"
#include "03-image/core/PixelBuffer.h"
#include "05-script/CScriptCommand.h"
#include "05-script/StandInContext.h"
#include "11-textnodes/CStaticText.h"
#include "11-textnodes/CText.h"
#include "tests/06-text/TextTestSupport.h"
#include "tests/09-scene/control/FakeControl.h"

namespace {

// An owner that records the focus events and its listeners.
class ListHost : public standin::Context {
 public:
  void SystemCommand(const CScriptCommand& order) override {
    const CScriptArg* data = order.FindArg("data");
    events.push_back(order.GetName() + "=" + (data != nullptr ? std::to_string(data->GetValue().GetInt()) : "-"));
  }
  void AddMessageListener(CMessageListener* /*listener*/, int /*priority*/) override { ++listeners; }
  void RemoveMessageListener(CMessageListener* /*listener*/) override { --listeners; }

  std::vector<std::string> events;
  int listeners = 0;
};

class StaticTextTest : public BoxFontTextTest {
 protected:
  // A node with face 0 of 16-pixel glyphs (one-byte 8 wide, two-byte 16; ascent 14), owned by the host; wrap is
  // off unless a test turns it on.
  std::unique_ptr<CStaticText> Make(std::int32_t width = 0, std::int32_t height = 0) {
    auto node = std::make_unique<CStaticText>(0, 0, 0, width, height);
    node->GetSettings().layout.wrap = false;
    CFontStyle face;
    face.size = 16;
    face.color = 0xFF102030u;
    node->SetItemFace(0, face);
    node->SetOwner(&host_);
    return node;
  }

  static std::string Rects(const CStaticTextTextItem& item) { return GlyphRects(item.elements); }

  // Items whose rectangles are given (not laid out): one every `step` pixels from y = 0.
  static void FillList(CStaticText& node, int count, int step) {
    for (int i = 0; i < count; ++i) {
      const CRect rect{0, i * step, 100, i * step + 20};
      node.InsertItem(100, 0, 0, i * step, "entry", &rect, 0, i);
    }
  }

  static std::vector<int> LaidOutData(const CStaticText& node) {
    std::vector<int> out;
    for (const auto& [band, items] : node.GetBands()) {
      for (const auto& item : items) {
        if (item->laidOut && item->GetKind() == CStaticTextItem::kText) {
          out.push_back(static_cast<const CStaticTextTextItem&>(*item).data);
        }
      }
    }
    return out;
  }

  static CTransform2D Moved(double x, double y) {
    CTransform2D t;
    t.Translate(x, y);
    t.translationOnly = true;
    return t;
  }

  ListHost host_;
};

TEST_F(StaticTextTest, LinesOfAnItem) {
  using Tweak = std::function<void(CStaticText::Settings&)>;
  const Tweak none = [](CStaticText::Settings&) {};
  const struct {
    const char* name;
    Tweak tweak;
    std::int32_t x;
    std::int32_t maxWidth;
    std::string text;
    std::string rects;
  } cases[] = {
      // Wrap off: a line per break; a break after a break advances by line_min + line_space only.
      {"breaks", none, 0, 0, "AB<BR><BR>C", "(0,0,8,16)(8,0,16,16)(0,32,8,48)"},
      // Wrap at width 0: the first line stays empty and every character takes a line of its own.
      {"width 0", [](CStaticText::Settings& s) { s.layout.wrap = true; }, 0, 0, "AB", "(0,8,8,24)(0,32,8,48)"},
      {"placed at the item", none, 100, 40, "AB", "(100,0,108,16)(108,0,116,16)"},
      // A line starting with an indent_auto character indents the later lines, also after breaks.
      {"auto indent", [](CStaticText::Settings& s) { s.layout.indentAuto = {Sjis("「")}; }, 0, 40, Sjis("「ABCD<BR>E"),
       "(0,0,16,16)(16,0,24,16)(24,0,32,16)(32,0,40,16)(16,24,24,40)(16,48,24,64)"},
      {"extra indent", [](CStaticText::Settings& s) { s.layout.indentExtra = 5; }, 0, 16, "ABC",
       "(0,0,8,16)(8,0,16,16)(5,24,13,40)"},
      // forbid_hang_max 1: the first overflowing "。" hangs, the second breaks.
      {"hang", [](CStaticText::Settings& s) { s.layout.forbidHang = {Sjis("。")}; }, 0, 32, Sjis("漢字。。"),
       "(0,0,16,16)(16,0,32,16)(32,0,48,16)(0,24,16,40)"},
      {"head hang", [](CStaticText::Settings& s) { s.layout.forbidHead = {Sjis("」")}; }, 0, 32, Sjis("漢字」"),
       "(0,0,16,16)(16,0,32,16)(32,0,48,16)"},
      // "Evict" carries the character before the overflowing "」" along; a forbidden one within the limit gives up.
      {"head evict",
       [](CStaticText::Settings& s) {
         s.layout.forbidHead = {Sjis("」")};
         s.layout.forbidHeadMode = kForbidHeadEvict;
       },
       0, 32, Sjis("漢字」"), "(0,0,16,16)(0,24,16,40)(16,24,32,40)"},
      {"head evict gives up",
       [](CStaticText::Settings& s) {
         s.layout.forbidHead = {Sjis("」"), Sjis("字")};
         s.layout.forbidHeadMode = kForbidHeadEvict;
       },
       0, 32, Sjis("漢字」"), "(0,0,16,16)(16,0,32,16)(0,24,16,40)"},
      // The run must fit behind the extra indent of the next line, or the line breaks ordinarily.
      {"head evict behind the extra indent",
       [](CStaticText::Settings& s) {
         s.layout.forbidHead = {Sjis("」")};
         s.layout.forbidHeadMode = kForbidHeadEvict;
         s.layout.indentExtra = 5;
       },
       0, 32, Sjis("漢字」"), "(0,0,16,16)(16,0,32,16)(5,24,21,40)"},
      // A ruby group that overflows moves whole when it did not start the line.
      {"ruby moves", none, 0, 40, Sjis("AB漢字(かんじ)"), "(0,0,8,16)(8,0,16,16)(0,24,16,40)(16,24,32,40)"},
      // With ruby_break the eviction walks into the group before "」": its last base glyph goes along.
      {"head evict into a ruby that may break",
       [](CStaticText::Settings& s) {
         s.layout.forbidHead = {Sjis("」")};
         s.layout.forbidHeadMode = kForbidHeadEvict;
         s.layout.rubyBreak = true;
       },
       0, 48, Sjis("あ<RUBY text='かんじ'>漢字</RUBY>」"), "(0,0,16,16)(16,0,32,16)(0,24,16,40)(16,24,32,40)"},
      // A glyph alignment outside the table leaves the glyphs where they were placed.
      {"unknown glyph alignment", [](CStaticText::Settings& s) { s.layout.charAlignV = 9; }, 0, 0, "A<FONT size=32>B",
       "(0,0,8,16)(8,0,24,32)"},
      // JustFit centres a one-element line; a line wider than the box stays.
      {"just fit one", [](CStaticText::Settings& s) { s.layout.lineAlignH = 5; }, 0, 40, "A", "(16,0,24,16)"},
      {"just fit wide",
       [](CStaticText::Settings& s) {
         s.layout.lineAlignH = 5;
         s.layout.wrap = false;
       },
       0, 20, "ABC", "(0,0,8,16)(8,0,16,16)(16,0,24,16)"},
      // Vertical writing with max width 0: the columns lie left of the item's x.
      {"vertical", [](CStaticText::Settings& s) { s.layout.horizontal = false; }, 0, 0, Sjis("漢<BR>字"),
       "(-16,0,0,16)(-40,0,-24,16)"},
  };
  for (const auto& c : cases) {
    auto node = Make();
    node->GetSettings().layout.wrap = c.maxWidth > 0;
    c.tweak(node->GetSettings());
    const CStaticTextTextItem& item = node->InsertItem(c.maxWidth, 0, c.x, 0, c.text, nullptr, 0, 0);
    EXPECT_EQ(Rects(item), c.rects) << c.name;
    EXPECT_TRUE(item.laidOut) << c.name;
  }
}

TEST_F(StaticTextTest, LineMinRaisesTheLineButNotTheTextsExtent) {
  // The alignment across the box measures the glyphs' own height: "Bottom" puts them at the box's foot.
  auto node = Make();
  node->GetSettings().layout.lineMin = 40;
  node->GetSettings().layout.lineAlignV = 4;
  const CStaticTextTextItem& item = node->InsertItem(0, 100, 0, 0, "AB", nullptr, 0, 0);
  EXPECT_EQ(Rects(item), "(0,84,8,100)(8,84,16,100)");
  ASSERT_EQ(item.lines.size(), 1u);
  EXPECT_EQ(item.lines[0].height, 40);
}

TEST_F(StaticTextTest, ItemRectangleAndContent) {
  auto node = Make(300, 40);
  const CStaticTextTextItem& item = node->InsertItem(0, 0, 10, 20, "AB", nullptr, 0, 7);
  EXPECT_EQ(item.rect, (CRect{10, 20, 26, 36}));
  // An item without glyphs has the empty rectangle.
  EXPECT_EQ(node->InsertItem(0, 0, 50, 60, "", nullptr, 0, 0).rect, CRect{});
  EXPECT_EQ(node->GetContentRect(), (CRect{10, 20, 26, 36}));
  std::int32_t w = 0;
  std::int32_t h = 0;
  node->GetSize(&w, &h);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 40);
  // A given rectangle is kept and the item waits, not laid out.
  const CRect planned{0, 5000, 80, 5020};
  const CStaticTextTextItem& later = node->InsertItem(80, 0, 0, 5000, "xyz", &planned, 0, 1);
  EXPECT_FALSE(later.laidOut);
  EXPECT_TRUE(later.elements.empty());
  node->GetSize(&w, &h);
  EXPECT_EQ(h, 5020);
}

TEST_F(StaticTextTest, MeasureText) {
  CStaticTextLayoutParams params;
  params.x = 30;
  params.y = 40;
  params.style.size = 16;
  params.text = "ABC";
  // Width 0 wraps before every character: one character per line below an empty first line.
  EXPECT_EQ(CStaticText::MeasureText(params), (CRect{30, 40, 38, 112}));
  params.maxWidth = 100;
  EXPECT_EQ(CStaticText::MeasureText(params), (CRect{30, 40, 54, 56}));
  // The extra indent and the shared sets reach the lines.
  const std::set<std::string> hang{"C"};
  params.maxWidth = 16;
  params.forbidHang = &hang;
  EXPECT_EQ(CStaticText::MeasureText(params), (CRect{30, 40, 54, 56}));
  params.forbidHang = nullptr;
  // Eviction measures as the layout places: "B" goes along with the overflowing "」", the first line is 24 wide.
  const std::set<std::string> head{Sjis("」")};
  params.maxWidth = 32;
  params.forbidHead = &head;
  params.forbidHeadMode = kForbidHeadEvict;
  params.text = Sjis("漢AB」");
  EXPECT_EQ(CStaticText::MeasureText(params), (CRect{30, 40, 54, 80}));
  params.forbidHead = nullptr;
  params.maxWidth = 16;
  params.text = "ABC";
  params.indentExtra = 50;
  EXPECT_EQ(CStaticText::MeasureText(params), (CRect{30, 40, 88, 80}));
  params.text.clear();
  EXPECT_EQ(CStaticText::MeasureText(params), (CRect{30, 40, 30, 40}));
}

TEST_F(StaticTextTest, RubyChildren) {
  auto node = Make();
  node->GetSettings().rubySize = 8;
  node->Reset();
  // Three ruby characters over two base glyphs: the first and last centred over the first and last base glyph.
  node->InsertItem(0, 0, 0, 30, Sjis("漢字(かんじ)"), nullptr, 0, 0);
  // Fewer ruby characters than base glyphs: from half a ruby character before the end of the first base glyph.
  node->InsertItem(0, 0, 0, 60, Sjis("漢字漢(かん)"), nullptr, 0, 0);
  auto* first = dynamic_cast<CText*>(node->FindByPath("RUBY000"));
  auto* second = dynamic_cast<CText*>(node->FindByPath("RUBY001"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetPosX(), 4);
  EXPECT_EQ(first->GetPosY(), 30 - 8);
  EXPECT_EQ(first->GetSettings().layout.width, 24);
  EXPECT_EQ(second->GetPosX(), 12);
  EXPECT_EQ(second->GetSettings().layout.width, 24);
  EXPECT_EQ(first->GetSettings().layout.lineAlignH, 5);
  EXPECT_EQ(first->GetSettings().baseStyle.size, 8);
  EXPECT_EQ(first->GetSettings().baseStyle.interval, 0);
  EXPECT_FALSE(first->GetSettings().messageText);
  EXPECT_TRUE(first->IsStarted());
  EXPECT_EQ(node->GetRubyCount(), 2);

  // A group that starts its line is split; its ruby covers the base glyphs of the first line only.
  node->GetSettings().layout.wrap = true;
  const CStaticTextTextItem& split =
      node->InsertItem(40, 0, 0, 100, Sjis("<RUBY text='abc'>漢字漢</RUBY>"), nullptr, 0, 0);
  EXPECT_EQ(Rects(split), "(0,100,16,116)(16,100,32,116)(0,124,16,140)");
  ASSERT_EQ(split.elements[1].kind, TextElementKind::kRubyOpen);
  EXPECT_EQ(split.elements[1].value, 2);
  EXPECT_NE(node->FindByPath("RUBY002"), nullptr);

  // Reset numbers from 0 again; the children of the first layout give way.
  node->GetSettings().text = Sjis("漢(かん)");
  node->Reset();
  EXPECT_EQ(node->GetRubyCount(), 1);
  EXPECT_NE(node->FindByPath("RUBY000"), nullptr);

  auto off = Make();
  off->GetSettings().makeRubyChildren = false;
  off->InsertItem(0, 0, 0, 0, Sjis("漢(かん)"), nullptr, 0, 0);
  EXPECT_EQ(off->FindByPath("RUBY000"), nullptr);
}

TEST_F(StaticTextTest, OutsideRubiesShowWhatTheirTextNodeCannotRead) {
  // The back log's text from a save reads as the static mark-up; each ruby is a text node of its own, with the text
  // nodes' mark-up. What that node cannot read, or lay out, shows as its characters, without a box.
  const struct {
    const char* name;
    const char* ruby;
    std::int32_t glyphs;
  } cases[] = {
      {"readable", "<B>x</B>", 1},
      {"a stray tag opener", "a<b", 3},
      {"a final escape", "x&", 2},
      {"a tag of the message text", "<W>", 3},
      {"a picture that is missing", "<IMG src='none.png'>", 20},
  };
  for (const auto& c : cases) {
    auto node = Make();
    node->GetSettings().plainOnMarkupError = true;
    boxes_.Clear();
    node->InsertItem(0, 0, 0, 20, Sjis("<RUBY text=\"") + c.ruby + Sjis("\">漢</RUBY>"), nullptr, 0, 0);
    EXPECT_TRUE(BoxTitles().empty()) << c.name;
    auto* ruby = dynamic_cast<CText*>(node->FindByPath("RUBY000"));
    ASSERT_NE(ruby, nullptr) << c.name;
    EXPECT_EQ(ruby->GetGlyphCount(), c.glyphs) << c.name;
  }
  // A script's static text is checked while the script compiles: its rubies too.
  auto scripted = Make();
  scripted->GetSettings().text = Sjis("<RUBY text='a<b'>漢</RUBY>");
  ExpectFatal([&] { scripted->CheckMarkup(nullptr); }, {"Sintax Error"});
  scripted->GetSettings().text = Sjis("<RUBY text='<B>a</B>'>漢</RUBY>");
  scripted->CheckMarkup(nullptr);
}

TEST_F(StaticTextTest, BandsAndTheViewKey) {
  auto node = Make();
  for (const int top : {-1023, 0, 1023, 1024, -1024}) {
    const CRect rect{0, top, 10, top + 10};
    node->InsertItem(0, 0, 0, top, "x", &rect, 0, top);
  }
  ASSERT_EQ(node->GetBands().size(), 3u);
  EXPECT_EQ(node->GetBands().at(0).size(), 3u);
  EXPECT_EQ(node->GetBands().at(1).size(), 1u);
  EXPECT_EQ(node->GetBands().at(-1).size(), 1u);
  EXPECT_EQ(CStaticText::ComputeViewKey(Moved(0, -3000)), 2);
  EXPECT_EQ(CStaticText::ComputeViewKey(Moved(0, 500)), 0);
  EXPECT_EQ(CStaticText::ComputeViewKey(Moved(0, -1023)), 0);
}

TEST_F(StaticTextTest, OnlyTheKeyBandsAreVisited) {
  // 2,000 planned items of 30 pixels; the list moved up by 3000: key 2, bands 1 to 3 (local y 1024 to 4095).
  auto node = Make();
  FillList(*node, 2000, 30);
  node->SetPosition(0, -3000);
  node->Reset();
  node->Start();
  CPixelBuffer target;
  ASSERT_EQ(target.CreateFilled(800, 600, 0xFFFFFFFFu), 0);
  // No clip: every item of the three bands is prepared, and nothing else.
  node->PrepareItems(Moved(0, -3000), nullptr);
  std::vector<int> laid = LaidOutData(*node);
  ASSERT_FALSE(laid.empty());
  EXPECT_EQ(laid.front(), 35);  // y 1050, the first top in band 1
  EXPECT_EQ(laid.back(), 136);  // y 4080, the last top in band 3
  EXPECT_EQ(laid.size(), 102u);

  // Drawing lays out only what meets the clip of the screen, here y 3000 to 3599 of the list.
  auto drawn = Make();
  FillList(*drawn, 2000, 30);
  drawn->SetPosition(0, -3000);
  drawn->Reset();
  drawn->Start();
  drawn->DrawSelf(target, CTransform2D(), target.GetBounds(), 1);
  laid = LaidOutData(*drawn);
  ASSERT_FALSE(laid.empty());
  EXPECT_EQ(laid.front(), 100);  // y 3000
  EXPECT_EQ(laid.back(), 119);   // y 3570
  bool inked = false;
  for (int x = 0; x < 100 && !inked; ++x) {
    inked = target.Row(8)[x] != 0xFFFFFFFFu;
  }
  EXPECT_TRUE(inked);

  // An item whose top lies two bands above the key is neither drawn nor focused, however tall.
  auto tall = Make();
  const CRect big{0, 0, 400, 4000};
  tall->InsertItem(400, 0, 0, 0, "A", &big, 0, 9);
  tall->SetPosition(0, -3000);
  tall->Reset();
  CPixelBuffer blank;
  ASSERT_EQ(blank.CreateFilled(800, 600, 0xFFFFFFFFu), 0);
  tall->DrawSelf(blank, CTransform2D(), blank.GetBounds(), 1);
  EXPECT_TRUE(LaidOutData(*tall).empty());
}

TEST_F(StaticTextTest, HitTestsTheGlyphPixels) {
  auto node = Make();
  node->InsertItem(0, 0, 0, 0, Sjis("漢"), nullptr, 0, 0);
  node->Reset();
  node->Start();
  const CTransform2D none;
  // The cached box glyph is an outline (alpha 79 at its edge): a hit there, none inside it or beside it.
  EXPECT_TRUE(node->HitTestSelf(0.5, 8.0, none, false));
  EXPECT_FALSE(node->HitTestSelf(8.0, 8.0, none, false));
  EXPECT_FALSE(node->HitTestSelf(20.0, 8.0, none, false));
  node->SetHitMode(CNodeBase::kHitRect);
  EXPECT_TRUE(node->HitTestSelf(8.0, 8.0, none, false));
  node->SetHitMode(CNodeBase::kHitNone);
  EXPECT_FALSE(node->HitTestSelf(8.0, 8.0, none, false));
  EXPECT_TRUE(node->HitTestSelf(0.5, 8.0, none, true));

  // Only the point's own band is searched: an item reaching down from the band above is not hit there.
  auto list = Make();
  list->SetHitMode(CNodeBase::kHitRect);
  list->InsertItem(0, 0, 0, 1020, Sjis("漢"), nullptr, 0, 0);
  list->Reset();
  list->Start();
  EXPECT_TRUE(list->HitTestSelf(8.0, 1022.0, none, false));
  EXPECT_FALSE(list->HitTestSelf(8.0, 1030.0, none, false));
}

TEST_F(StaticTextTest, FocusEvent) {
  controltest::TestInputServices input;
  auto node = Make();
  node->InsertItem(0, 0, 0, 0, "AB", nullptr, 0, 41);
  const CRect planned{0, 100, 50, 120};
  node->InsertItem(50, 0, 0, 100, "later", &planned, 0, 42);
  node->InsertImageAt(CPath(), 0, 200, nullptr);
  node->Reset();
  node->Start();
  EXPECT_EQ(host_.listeners, 1);

  // Off by default: nothing raised, the message goes on.
  input.cursorX = 4;
  input.cursorY = 4;
  EXPECT_EQ(node->HandleMessage(nullptr, platform::WM_MOUSEMOVE, 0, 0), 0);
  EXPECT_TRUE(host_.events.empty());

  node->GetSettings().focusEnabled = true;
  EXPECT_EQ(node->HandleMessage(nullptr, platform::WM_MOUSEMOVE, 0, 0), 1);
  EXPECT_EQ(node->HandleMessage(nullptr, platform::WM_MOUSEMOVE, 0, 0), 1);  // every move raises it again
  input.cursorY = 110;                                                       // a planned item: its rectangle counts
  EXPECT_EQ(node->HandleMessage(nullptr, platform::WM_MOUSEMOVE, 0, 0), 1);
  input.cursorY = 200;  // the image item raises nothing
  EXPECT_EQ(node->HandleMessage(nullptr, platform::WM_MOUSEMOVE, 0, 0), 0);
  EXPECT_EQ(host_.events, (std::vector<std::string>{"OnStaticText_FocusText=41", "OnStaticText_FocusText=41",
                                                    "OnStaticText_FocusText=42"}));

  // Activation and hiding ask for a test at the next update, unless the last input came from the keyboard.
  host_.events.clear();
  input.cursorY = 4;
  EXPECT_EQ(node->HandleMessage(nullptr, platform::WM_ACTIVATEAPP, 0, 0), 0);
  node->UpdateActions(0);
  node->UpdateActions(0);
  EXPECT_EQ(host_.events.size(), 1u);
  input.keyOperation = true;
  node->OnStop();
  node->UpdateActions(0);
  EXPECT_EQ(host_.events.size(), 1u);
  input.keyOperation = false;
  node->OnStop();
  node->UpdateActions(0);
  EXPECT_EQ(host_.events.size(), 2u);

  node->Finalize();
  EXPECT_EQ(host_.listeners, 0);
}

TEST_F(StaticTextTest, ImageItemsAndOrigins) {
  WritePack("pic", {{"a.png", PictureFile("a.png", 40, 20, 0xFF00FF00u)}});
  const struct {
    CScriptValue x;
    CScriptValue y;
    std::int32_t ox;
    std::int32_t oy;
  } origins[] = {
      {CScriptValue(), CScriptValue(), 0, 0},
      {MakeIntValue(5), MakeIntValue(-3), 5, -3},
      {MakePercentValue(50.0), MakePercentValue(25.0), 20, 5},
      {MakePercentValue(-33.0), MakePercentValue(0.0), -13, 0},
  };
  for (const auto& o : origins) {
    std::int32_t ox = 0;
    std::int32_t oy = 0;
    CStaticText::ComputeImageOrigin(o.x, o.y, 40, 20, ox, oy);
    EXPECT_EQ(ox, o.ox);
    EXPECT_EQ(oy, o.oy);
  }
  ExpectFatal(
      [] {
        std::int32_t ox = 0;
        std::int32_t oy = 0;
        CStaticText::ComputeImageOrigin(MakeStringValue("x"), CScriptValue(), 1, 1, ox, oy);
      },
      {"Internal Error"});

  const CPath picture(temp_.Engine() + "pic\\a.png");
  CStaticTextItemData data;
  data.x = 100;
  data.y = 50;
  data.originX = MakePercentValue(50.0);
  data.path = picture;
  EXPECT_EQ(CStaticText::MeasureImage(data), (CRect{80, 50, 120, 70}));
  auto node = Make();
  const CStaticTextImageItem& item = node->InsertImage(data, nullptr);
  EXPECT_EQ(item.rect, (CRect{80, 50, 120, 70}));
  // An image inside a text stands on the baseline.
  const CStaticTextTextItem& text = node->InsertItem(0, 0, 0, 0, "A<IMG src=\"pic/a.png\">", nullptr, 0, 0);
  EXPECT_EQ(Rects(text), "(0,6,8,22)(8,0,48,20)");

  // A picture that cannot be loaded measures 0 x 0; measuring it beforehand reports the load error.
  boxes_.Clear();
  EXPECT_EQ(CStaticText::MeasureImageAt(CPath("pic\\none.png"), 7, 8), (CRect{7, 8, 7, 8}));
  EXPECT_EQ(BoxTitles().size(), 1u);
  EXPECT_EQ(node->InsertImageAt(CPath("pic\\none.png"), 7, 8, nullptr).rect, (CRect{7, 8, 7, 8}));
}

TEST_F(StaticTextTest, ResetCloneAndFaces) {
  auto node = Make(120, 30);
  node->SetScriptPath(CPath("Z:\\game\\list.txt"));
  node->GetSettings().text = "";
  node->Reset();
  EXPECT_TRUE(node->GetBands().empty());
  std::int32_t w = 0;
  std::int32_t h = 0;
  node->GetSize(&w, &h);
  EXPECT_EQ(w, 120);
  EXPECT_EQ(h, 30);

  node->GetSettings().text = "hello";
  node->Reset();
  ASSERT_EQ(node->GetBands().size(), 1u);
  EXPECT_TRUE(node->GetBands().at(0).front()->laidOut);
  auto copy = std::unique_ptr<CStaticText>(static_cast<CStaticText*>(node->Clone().release()));
  EXPECT_TRUE(copy->GetBands().empty());
  EXPECT_EQ(copy->GetSettings().text, "hello");
  EXPECT_EQ(copy->GetSettings().scriptPath.GetText(), "Z:\\game\\list.txt");
  copy->SetOwner(&host_);
  copy->Reset();
  EXPECT_EQ(copy->GetBands().size(), 1u);

  node->StopAllActions();
  EXPECT_TRUE(node->GetBands().empty());

  // Faces must be defined before the items that use them.
  ExpectFatal([&] { node->InsertItem(0, 0, 0, 0, "x", nullptr, 5, 0); }, {"Internal Error"});
  CFontStyle large;
  large.size = 32;
  node->SetItemFace(5, large);
  EXPECT_EQ(Rects(node->InsertItem(0, 0, 0, 0, "x", nullptr, 5, 0)), "(0,0,16,32)");
}

}  // namespace
