// The back log: the measuring the store asks, the log text built from the entries, scrolling with the slider, the
// wheel and the keys, the ways out, and entries written by other game data.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "01-platform/WindowMessages.h"
#include "01-platform/headless/BoxFontSystem.h"
#include "03-image/core/PixelBuffer.h"
#include "06-text/glyph/GlyphCache.h"
#include "07-app/ProgramMessages.h"
#include "07-app/config/GameConfig.h"
#include "09-scene/control/CButton.h"
#include "09-scene/control/CSlider.h"
#include "11-textnodes/CStaticText.h"
#include "15-game/data/save/BackLogLayout.h"
#include "15-game/data/save/CBackLog.h"
#include "15-game/screens/BackLogText.h"
#include "15-game/screens/CBackLogScreen.h"
#include "tests/15-game/screens/GameScreenTestSupport.h"
#include "tests/support/CorpusSeeds.h"

namespace screentest {
namespace {

// "Log" 400 high at the top; the scroll buttons, the slider with its head and the way out.
constexpr const char* kBackLogScript =
    "class CVoiceButton { method CVoiceButton(int $number = 0, int $w = 0, int $h = 0) { } }\n"
    "motion Main() {\n"
    "  CreateColor(name = \"Log\", w = 800, h = 400, color = #00000000);\n"
    "  CreateNode(name = \"Log/Node\");\n"
    "  CreateNode(name = \"Control\");\n"
    "  CreateButton(name = \"Control/Before\");\n"
    "  CreateButton(name = \"Control/Next\");\n"
    "  CreateButton(name = \"Control/PageBefore\");\n"
    "  CreateButton(name = \"Control/PageNext\");\n"
    "  CreateSlider(name = \"Control/Slider\");\n"
    "  CreateColor(name = \"Control/Slider/Head\", w = 10, h = 10, color = #FFFFFFFF);\n"
    "  CreateButton(name = \"Exit\");\n"
    "}\n"
    "motion Enter() { }\nmotion Exit() { }\n";

// The exit button is left out: an empty log disables these four but must still offer the way out.
const std::vector<std::string> kButtons = {"Control/Before", "Control/Next", "Control/PageBefore", "Control/PageNext"};

// Runs the real screen on top of a BaseScreen. A test fills Log(), calls Open, asks for the
// buttons' states if it needs them, then calls RecordButtons so that later button events land in
// log_. Key and Wheel send input through the manager as the window would, and TakeLog hands over
// what was recorded.
class BackLogScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    previousFonts_ = platform::SetFontSystem(&fonts_);
    // The cache is emptied whenever the font system changes, here and in TearDown, so that no
    // glyph made with one font system is used with the other.
    GetGlyphCache().Clear();
    DataTree tree = ScreenDataTree("motion Main() { }\n");
    tree["ZAZazadoz/Script/BackLog.txt"] = kBackLogScript;
    // The picture sizes decide the expected rectangles: the 200 x 8 border at (408, 32) ends at
    // (608, 40), and the 400 x 40 one at (204, 32) ends at (604, 72).
    tree["ZAZazadoz/BackLog/BorderScene.png"] = Png(200, 8);
    tree["ZAZazadoz/BackLog/BorderEpisode.png"] = Png(400, 40);
    tree["Chara/NameHinata.png"] = Png(120, 30);
    std::string episodes = "#base_path \"../Story\"\n";
    for (int i = 0; i < 10; ++i) {
      episodes += "\"E" + std::to_string(i) + "\", \"\", \"title.png\"\n";
    }
    tree["VPSystem/Episode.txt"] = episodes;
    tree["Story/title.png"] = Png(40, 20);
    WriteTree(tree);
    // Replaces any fixed layout with the measuring the screen itself uses, so stored rectangles
    // and drawn items can be compared.
    SetBackLogLayout(&backlog::GetMeasure());
    // The base screen loads the game data the entries are measured with.
    auto base = std::make_unique<BaseScreen>();
    // The manager owns the screens. This pointer, like screen_, is only for looking and is good
    // for as long as the manager keeps the screen.
    base_ = base.get();
    manager_->StartScene(std::move(base));
  }
  void TearDown() override {
    // The manager belongs to the base fixture and would outlive this class's members. It goes
    // first, so that screens and recorder nodes are destroyed while fonts_ and log_ still exist.
    manager_.reset();
    GetGlyphCache().Clear();
    platform::SetFontSystem(previousFonts_);
    ScreenTest::TearDown();
  }

  // Returns the bytes of a one-colour PNG. Each call overwrites the same "picture.png" in the
  // temporary folder, so the result is read back at once; only the size matters to the tests.
  std::string Png(int width, int height) {
    CPixelBuffer picture;
    picture.CreateFilled(width, height, 0xFF4080C0u);
    picture.SetHasAlpha(true);
    EXPECT_EQ(CPixelBuffer::SaveFile(CPath(temp_.Engine() + "picture.png"), picture), 0);
    return temp_.Read("picture.png");
  }

  static CBackLog& Log() { return GetPlayData().GetBackLog(); }

  // Entries must be added before this call, since the screen builds its text and its scroll range
  // from the log as it opens.
  CBackLogScreen& Open() {
    auto screen = std::make_unique<CBackLogScreen>(nullptr);
    screen_ = screen.get();
    manager_->PushScene(std::move(screen));
    return *screen_;
  }
  // The way out and the scroll buttons as recorders, after the set-up has enabled or disabled them.
  void RecordButtons() {
    for (const std::string& path : kButtons) {
      // The real node is deleted first so that the path is free for the recorder. Recorders only
      // note events and do nothing, so a pressed scroll button no longer scrolls and a pushed exit
      // no longer leaves.
      screen_->GetRoot().DeleteByPath(path);
      screen_->InsertNode(path, std::make_unique<RecorderNode>(log_));
    }
    screen_->GetRoot().DeleteByPath("Exit");
    screen_->InsertNode("Exit", std::make_unique<RecorderNode>(log_));
  }
  // The node must exist and be a CButton. The tests therefore ask this before RecordButtons puts
  // recorders in the buttons' place.
  bool Enabled(const std::string& path) {
    return dynamic_cast<CButton&>(*screen_->GetRoot().FindByPath(path)).IsEnabled();
  }
  CSlider& Slider() { return dynamic_cast<CSlider&>(*screen_->GetRoot().FindByPath("Control/Slider")); }
  CStaticText& Text() { return dynamic_cast<CStaticText&>(*screen_->GetRoot().FindByPath("Log/Node/Text")); }
  double LogY() { return screen_->GetRoot().FindByPath("Log/Node")->GetPosY(); }

  // The manager's result is passed on; the tests expect 1 for keys the screen takes.
  int Key(platform::WPARAM key, std::uint32_t message = kMsgKeyPressed) {
    return manager_->Dispatch(nullptr, message, key, 0);
  }
  int Wheel(int delta) {
    // The wheel delta travels as a signed 16-bit number in the high word. -120 becomes 0xFF88 and
    // then 0xFF880000; going through the unsigned 16-bit type keeps the sign from spreading into
    // the bits above.
    const auto high = static_cast<std::uint16_t>(static_cast<std::int16_t>(delta));
    return manager_->Dispatch(nullptr, platform::WM_MOUSEWHEEL, static_cast<platform::WPARAM>(high) << 16, 0);
  }
  // The base screen must be current again and must have been told of exactly one return.
  bool Returned() const { return manager_->GetCurrent() == base_ && base_->returns == std::vector<std::string>{""}; }
  // Empties the log as it is read, so each check sees only the events since the one before.
  std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

  // Ten episode titles: 88 pixels each (the 40-pixel border 32 down, then 16), 960 with the margin.
  static void AddTenTitles() {
    // Ten times 88 is 880, and the screen adds 80 below the last entry. At 960 the log is well
    // over the 400-pixel window and has to scroll.
    for (int i = 0; i < 10; ++i) {
      Log().AddEpisodeTitle("E" + std::to_string(i));
    }
  }

  platform::CBoxFontSystem fonts_;
  platform::IFontSystem* previousFonts_ = nullptr;
  BaseScreen* base_ = nullptr;
  CBackLogScreen* screen_ = nullptr;
  std::vector<std::string> log_;
};

using Lines = std::vector<std::string>;

TEST_F(BackLogScreenTest, MeasuringFollowsTheLayoutOfTheLog) {
  IBackLogLayout& measure = backlog::GetMeasure();
  CRect rect;
  // The result is the height used up, not the rectangle's bottom: 32 + 8 + 16 = 56.
  EXPECT_EQ(measure.MeasureSceneBorder(rect), 56);
  EXPECT_EQ(rect, (CRect{408, 32, 608, 40}));

  // The 40 x 20 title is centred on (469, 53), inside the border's rectangle; a story the tables do not hold (a
  // save from other game data) shows the border alone.
  for (const char* episode : {"E3", "Gone"}) {
    // 32 + 40 + 16 = 88. The title covers (449, 43) to (489, 63), so joining it to the border
    // would not enlarge the rectangle, and both episodes measure the same.
    EXPECT_EQ(measure.MeasureEpisodeTitle(rect, episode), 88) << episode;
    EXPECT_EQ(rect, (CRect{204, 32, 604, 72})) << episode;
  }

  for (const bool continues : {false, true}) {
    const int gap = continues ? 8 : 16;
    // A text adds no gap below itself, since the next entry brings its own above. The bottom
    // depends on the font, so it is only compared with the result and the top.
    EXPECT_EQ(measure.MeasurePlainText(continues, rect, "abc"), rect.bottom);
    EXPECT_EQ(rect.left, 194);
    EXPECT_EQ(rect.top, gap);
    EXPECT_GT(rect.bottom, gap);

    // A new spoken block joins the name image at (18, 17) to its text; a continued one has none.
    CRect entry;
    CRect text;
    EXPECT_EQ(measure.MeasureBackLogText(continues, entry, {"Hinata"}, "Default", "abc", text), entry.bottom);
    EXPECT_EQ(text.left, 194);
    EXPECT_EQ(text.top, gap);
    // The 120 x 30 name image spans (18, 17) to (138, 47) and the new text starts at (194, 16).
    // Their union takes its left from the image, its top and right from the text, and the lower of
    // the two bottoms.
    EXPECT_EQ(entry, continues ? text : (CRect{18, 16, text.right, std::max(text.bottom, 47)}));
  }

  // No picture for "None", several speakers or a character the tables no longer define.
  const struct {
    std::vector<std::string> speakers;
    const char* nameImage;
  } nameless[] = {{{"Hinata"}, "None"}, {{"Hinata", "Gone"}, "Default"}, {{"Gone"}, "Default"}};
  for (const auto& c : nameless) {
    CRect entry;
    CRect text;
    measure.MeasureBackLogText(false, entry, c.speakers, c.nameImage, "abc", text);
    // Without a name image the entry is no larger than its text.
    EXPECT_EQ(entry, text) << c.nameImage << " " << c.speakers.size();
  }
  EXPECT_TRUE(boxes_.Boxes().empty());

  CRect entry;
  CRect text;
  EXPECT_THROW(measure.MeasureBackLogText(false, entry, {"Hinata"}, "", "abc", text), CException_Abort);
  // No box was up before the call, so this one belongs to the failed measuring; its file id and
  // line tell which check raised it.
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].sourceFileId, 38177);
  EXPECT_EQ(boxes_.Boxes()[0].line, 783);
  ResetErrorReportsForTest();
}

TEST_F(BackLogScreenTest, EntriesArePlacedAtTheirStoredRectangles) {
  Log().AddText("plain");
  Log().AddSceneBorder();
  Log().AddSpokenText("Hinata", "Default", "one", "");
  Log().AddSpokenText("Hinata", "Default", "two", "");
  Log().AddSpokenText("Hinata", "None", "three", "");
  const auto& entries = Log().GetEntries();
  ASSERT_EQ(entries.size(), 5u);
  // A scene border is drawn 32 below the bottom of the entry before it.
  const std::int32_t borderTop = entries[0]->bottom + 32;
  EXPECT_EQ(entries[1]->entryRect, (CRect{408, borderTop, 608, borderTop + 8}));
  // The border's own bottom already counts 16 pixels below its picture, so this text starts 32
  // below what is drawn.
  EXPECT_EQ(entries[2]->textRect.top, entries[1]->bottom + 16);
  // "two" has the speaker and name image of "one", so it continues that block at 8 pixels. "three"
  // has the same speaker but "None" as its image, which starts a new block at 16.
  EXPECT_EQ(entries[3]->textRect.top, entries[2]->bottom + 8);
  EXPECT_EQ(entries[4]->textRect.top, entries[3]->bottom + 16);

  Open();
  // The items by kind and place: texts carry their entry's index; only a new block of "Default" has its name.
  Lines items;
  // Flattens the bands, in their order, into strings that hold kind and place, so that one
  // comparison covers the number, order and position of all items.
  for (const auto& [band, list] : Text().GetBands()) {
    for (const auto& item : list) {
      if (item->GetKind() == CStaticTextItem::kText) {
        const auto& text = static_cast<const CStaticTextTextItem&>(*item);
        items.push_back("text " + std::to_string(text.data) + " " + std::to_string(text.x) + "," +
                        std::to_string(text.y));
      } else {
        items.push_back("image " + std::to_string(item->x) + "," + std::to_string(item->y));
      }
    }
  }
  const auto at = [&](std::size_t i) { return std::to_string(entries[i]->textRect.top); };
  // The indexes jump from 0 to 2 because the border takes a place in the log but has no text. Its
  // name image sits one pixel below the text's top, as 17 is to 16.
  EXPECT_EQ(items, (Lines{"text 0 194,16", "image 408," + std::to_string(borderTop), "text 2 194," + at(2),
                          "image 18," + std::to_string(entries[2]->textRect.top + 1), "text 3 194," + at(3),
                          "text 4 194," + at(4)}));
  // The same 80 pixels follow the last entry. The total stays under the window's 400, so there is
  // nothing to scroll.
  EXPECT_EQ(screen_->GetTotalHeight(), entries[4]->bottom + 80);
  EXPECT_FALSE(screen_->IsScrollable());
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(BackLogScreenTest, ALongLogOpensAtItsEndAndScrollsByTheSlider) {
  AddTenTitles();
  Open();
  EXPECT_TRUE(screen_->IsScrollable());
  EXPECT_EQ(screen_->GetTotalHeight(), 960);
  // (960 - 400 + 26) / 27
  EXPECT_EQ(screen_->GetLastPosition(), 21);
  EXPECT_EQ(screen_->GetPosition(), 21);
  const CSliderRange& range = Slider().GetRange();
  EXPECT_EQ(range.maxValue, 21);
  EXPECT_EQ(range.page, 12);
  EXPECT_EQ(range.trackLength, 380);
  EXPECT_EQ(Slider().GetValue(), 21);
  EXPECT_TRUE(Enabled("Control/Before"));
  EXPECT_TRUE(Enabled("Control/PageBefore"));
  EXPECT_FALSE(Enabled("Control/Next"));
  EXPECT_FALSE(Enabled("Control/PageNext"));
  // The frame brings the node to the opening position: 21 x 27 = 567, a little past the 560 that
  // are needed.
  Frame(0);
  EXPECT_EQ(LogY(), -567.0);

  // A notch away from the player moves the slider one step; "Update" then scrolls 27 pixels in 100 ms.
  RecordButtons();
  EXPECT_EQ(Wheel(120), 1);
  EXPECT_EQ(Slider().GetValue(), 20);
  // The wheel has only changed the slider's value. The screen's own position follows when "Update"
  // arrives, and the target is then -20 x 27 = -540.
  screen_->OnEvent(CScriptCommand("Update"));
  EXPECT_EQ(screen_->GetPosition(), 20);
  Frame(50);
  EXPECT_GT(LogY(), -567.0);
  EXPECT_LT(LogY(), -540.0);
  Frame(50);
  EXPECT_EQ(LogY(), -540.0);
  // Position 20 is neither the start nor the end, so all four buttons are enabled.
  EXPECT_EQ(TakeLog(), (Lines{"Control/Before Enable", "Control/PageBefore Enable", "Control/Next Enable",
                              "Control/PageNext Enable"}));

  // Not at the end, a notch toward the player scrolls back down; at the end it leaves.
  EXPECT_EQ(Wheel(-120), 1);
  EXPECT_EQ(Slider().GetValue(), 21);
  // With the effect off the scroll takes no time, and a frame of 0 ms is enough to arrive.
  GetGameConfig().IsSystemEffect = false;
  screen_->OnEvent(CScriptCommand("Update"));
  Frame(0);
  EXPECT_EQ(LogY(), -567.0);
  // Drops the button events of that "Update", so that only the answer to the next notch is left.
  TakeLog();
  Wheel(-120);
  EXPECT_EQ(TakeLog(), Lines{"Exit ButtonPush"});
}

TEST_F(BackLogScreenTest, KeysScrollAndLeaveAtTheEnd) {
  AddTenTitles();
  Open();
  RecordButtons();
  // The steps share one screen and depend on their order: Home goes to 0 first, so that Down
  // presses a button there, and End comes before the last Down, so that the same key leaves. The
  // codes are Windows virtual keys: 33 and 34 page up and down, 35 End, 36 Home, 37, 38 and 40 the
  // left, up and down arrows.
  const struct {
    platform::WPARAM key;
    std::uint32_t message;
    Lines pressed;
    std::int32_t position;
  } steps[] = {
      {36,
       kMsgKeyPressed,
       {"Control/Before Disable", "Control/PageBefore Disable", "Control/Next Enable", "Control/PageNext Enable"},
       0},
      {40, kMsgKeyPressed, {"Control/Next ButtonDown"}, 0},
      {40, kMsgKeyReleased, {"Control/Next ButtonUp"}, 0},
      {34, kMsgKeyRepeated, {"Control/PageNext ButtonDown"}, 0},
      {33, kMsgKeyPressed, {"Control/PageBefore ButtonDown"}, 0},
      {38, kMsgKeyPressed, {"Control/Before ButtonDown"}, 0},
      {37, kMsgKeyPressed, {}, 0},
      {35,
       kMsgKeyPressed,
       {"Control/Before Enable", "Control/PageBefore Enable", "Control/Next Disable", "Control/PageNext Disable"},
       21},
      {40, kMsgKeyPressed, {"Exit ButtonPush"}, 21},
  };
  for (const auto& step : steps) {
    // The left arrow presses nothing and still counts as handled. The arrow and page keys leave
    // the position alone because they only press buttons, which are recorders here; Home and End
    // set it directly.
    EXPECT_EQ(Key(step.key, step.message), 1) << step.key;
    EXPECT_EQ(TakeLog(), step.pressed) << step.key;
    EXPECT_EQ(screen_->GetPosition(), step.position) << step.key;
  }
  // Home and End move the slider along.
  EXPECT_EQ(Slider().GetValue(), 21);
  Key(36);
  EXPECT_EQ(Slider().GetValue(), 0);
}

TEST_F(BackLogScreenTest, AnEmptyLogCannotScrollAndEveryWayDownLeaves) {
  // The two wheel values stand on either side of a full notch: 0xFF88 is -120 and leaves, 0xFF89
  // is -119 and does not.
  const struct {
    const char* input;
    std::uint32_t message;
    platform::WPARAM wParam;
    bool leaves;
  } inputs[] = {
      {"Down", kMsgKeyPressed, 40, true},
      {"Page Down", kMsgKeyPressed, 34, true},
      {"End", kMsgKeyPressed, 35, true},
      {"Escape", kMsgKeyRepeated, 27, true},
      {"F12", kMsgKeyPressed, 123, true},
      {"Enter", kMsgKeyPressed, 13, true},
      {"notch toward", platform::WM_MOUSEWHEEL, static_cast<platform::WPARAM>(0xFF88u) << 16, true},
      {"right button", platform::WM_RBUTTONDOWN, 0, true},
      {"Up", kMsgKeyPressed, 38, false},
      {"less than a notch", platform::WM_MOUSEWHEEL, static_cast<platform::WPARAM>(0xFF89u) << 16, false},
      {"A", kMsgKeyPressed, 'A', false},
  };
  for (const auto& input : inputs) {
    // Each input gets a fresh screen, so that nothing left by the one before can decide the
    // result.
    Open();
    EXPECT_FALSE(screen_->IsScrollable());
    EXPECT_EQ(screen_->GetLastPosition(), 0);
    for (const std::string& button : kButtons) {
      EXPECT_FALSE(Enabled(button)) << button;
    }
    EXPECT_FALSE(Slider().IsEnabled());
    RecordButtons();
    manager_->Dispatch(nullptr, input.message, input.wParam, 0);
    const Lines log = TakeLog();
    // Only the last event counts, so a key may cause other button events before it pushes the
    // exit.
    EXPECT_EQ(!log.empty() && log.back() == "Exit ButtonPush", input.leaves) << input.input;
    // The recorder in the exit's place does not close the screen, so the test does. It then has
    // the ended screen deleted and forgets the return it caused, which leaves the base as it was
    // for the next input.
    manager_->PopScene("");
    manager_->DeleteEndedScenes();
    base_->returns.clear();
  }
}

TEST_F(BackLogScreenTest, LeavingRunsTheExitLabelAndReturns) {
  Open();
  screen_->OnEvent(CScriptCommand("Exit"));
  // The "Exit" event starts the script's motion of that name; the frame lets it run to its end,
  // after which the screen returns.
  Frame(0);
  EXPECT_TRUE(Returned());
}

TEST_F(BackLogScreenTest, TextsOfOtherGameDataShowWithoutBoxes) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"abc", "abc"},
      {"a.b,c", "a.b,c"},
      {"a<RUBY text='x'>b</RUBY>c", "a<RUBY text='x'>b</RUBY>c"},
      // The inline objects of the message text, quotes and all.
      {"a<OBJECT src=Obj()>b", "ab"},
      {"a<object src=Obj(s = \"<x>\")>b<OBJECT src=Two(n = 1)>", "ab"},
      {"&<OBJECT", "&<OBJECT"},
      // Mark-up the log cannot read shows as the characters written.
      {"<FOO>x", "&<FOO&>x"},
      {"a.b(", "a&.b&("},
      {"ab\x82", "ab"},
  };
  // Readable mark-up passes unchanged apart from inline objects, which are cut out, and "&<" is
  // already a written character. Text that cannot be read gets an & before each special character,
  // even the full stop that passes in "a.b,c". A last byte 0x82 without a second one is dropped.
  for (const auto& c : cases) {
    EXPECT_EQ(backlog::DisplayText(c.stored), c.shown) << c.stored;
    WriteCorpusSeed("BackLogText", c.stored, c.stored);
  }
  EXPECT_TRUE(boxes_.Boxes().empty());

  Log().AddText("<FOO>x<OBJECT src=Obj()>");
  // The speaker is not in the tables, so the entry shows its text without a name image.
  Log().AddSpokenText("Gone", "Default", "(broken", "");
  Open();
  Frame(0);
  EXPECT_TRUE(boxes_.Boxes().empty());
  // Laid out when the log opened (both are in view), each as the characters it holds.
  std::vector<int> glyphs;
  // Counts the characters shown: "<FOO>x" gives 6 once its object is cut, and "(broken" gives 7.
  // The added & signs are mark-up and do not count.
  for (const auto& [band, list] : Text().GetBands()) {
    for (const auto& item : list) {
      if (item->GetKind() == CStaticTextItem::kText) {
        EXPECT_TRUE(item->laidOut);
        const auto& text = static_cast<const CStaticTextTextItem&>(*item);
        glyphs.push_back(static_cast<int>(std::count_if(text.elements.begin(), text.elements.end(),
                                                        [](const CTextElement& e) { return e.IsGlyph(); })));
      }
    }
  }
  EXPECT_EQ(glyphs, (std::vector<int>{6, 7}));
}

TEST_F(BackLogScreenTest, BadEntryIndexesEndTheRun) {
  // One entry makes 0 the only valid index, so -1 and 1 are just outside on either side.
  Log().AddText("plain");
  Open();
  const struct {
    const char* event;
    const char* argument;
    std::int32_t index;
    int line;
  } cases[] = {
      {"OnStaticText_FocusText", "data", -1, 204},
      {"OnStaticText_FocusText", "data", 1, 204},
      {"PlayVoice", "number", 1, 242},
      {"PlayVoice", "number", 0, 245},
  };
  for (const auto& c : cases) {
    // Boxes of the case before must go, since each case expects exactly one.
    boxes_.Clear();
    CScriptCommand event(c.event);
    event.AddInt(c.argument, c.index);
    EXPECT_THROW(screen_->OnEvent(event), CException_Abort) << c.event << " " << c.index;
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].sourceFileId, 38177);
    // The line tells the two voice failures apart: index 1 is outside the log, while index 0 is
    // inside it but is a plain text with no voice to play.
    EXPECT_EQ(boxes_.Boxes()[0].line, c.line);
    ResetErrorReportsForTest();
  }
  // A plain entry under the cursor makes no button.
  CScriptCommand focus("OnStaticText_FocusText");
  // The same index 0 that voice playing refuses is accepted for focus, which merely adds no node.
  focus.AddInt("data", 0);
  screen_->OnEvent(focus);
  EXPECT_EQ(screen_->GetRoot().FindByPath("Log/Node/Voice0000"), nullptr);
}

}  // namespace
}  // namespace screentest
