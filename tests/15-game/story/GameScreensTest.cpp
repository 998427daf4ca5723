// The eye-catch, report and select screens: the rule work of the report, the select screen's choices, cancels
// and auto-save, and Ctrl.
#include "01-platform/AtomicFileWriter.h"
#include "01-platform/WindowMessages.h"
#include "02-base/errors/CException.h"
#include "05-script/ScriptEngineServices.h"
#include "07-app/ProgramMessages.h"
#include "15-game/screens/GameScreenMakers.h"
#include "15-game/story/CEyeCatchScreen.h"
#include "15-game/story/CGameReportScreen.h"
#include "15-game/story/CGameSelectScreen.h"
#include "tests/15-game/screens/HeldCtrlKey.h"
#include "tests/15-game/story/GameScreensTestSupport.h"

namespace storytest {
namespace {

using screentest::CtrlKey;

// The three numbers of a heroine's record in one comparable value, so that a test can check them
// in a single expectation.
struct HeroineValues {
  std::int32_t level;
  std::int32_t energy;
  std::int32_t gnosis;
};

// Returns a copy taken at the time of the call; an index outside the stored heroines throws from
// at().
HeroineValues ValuesOf(std::int32_t heroine) {
  const CHeroineRecord& record = GetCurrentProgress().GetState().heroines.at(static_cast<std::size_t>(heroine));
  return {record.level, record.energy, record.gnosis};
}

// This operator and PrintTo must stay in the namespace of HeroineValues: GoogleTest finds them
// through the argument's type, to compare two values and to print them when an expectation fails.
bool operator==(const HeroineValues& a, const HeroineValues& b) {
  return a.level == b.level && a.energy == b.energy && a.gnosis == b.gnosis;
}

void PrintTo(const HeroineValues& v, std::ostream* out) {
  *out << "(level " << v.level << ", energy " << v.energy << ", gnosis " << v.gnosis << ")";
}

// Runs the whole report screen on a favor turn. Its labels end at once in the test script, so all
// states from 100 to 106 pass within one frame.
TEST_F(GameScreensTest, TheReportOfAFavorTurnAppliesTheRulesStepByStep) {
  StartPlay();
  GetCurrentProgress().SetChoice(CGameProgress::kChoiceFavor, "A");
  Push<CGameReportScreen>();
  EXPECT_EQ(FramesUntilReturn(), 1);
  EXPECT_EQ(base_->returns, (Lines{""}));
  EXPECT_EQ(TakeLog(), (Lines{"100", "@Action_Enter()", "101", "@Action_MapCheck()", "102", "@Action_Calculate()",
                              "103", "@Action_LevelUp()", "104", "@Action_MapGrow()", "105", "@Action_Exit()", "106"}));
  // ミオネ pays 6 of her 10 energy and gains 9 gnosis. That reaches the 5 needed for level 2 and the
  // 8 for level 3, so she climbs twice; her energy stays at 4, with neither recovery nor a refill.
  EXPECT_EQ(ValuesOf(0), (HeroineValues{3, 4, 9}));
  // トワラ recovers 3; エルシア's 12 + 3 is held at her level's 10.
  EXPECT_EQ(ValuesOf(1), (HeroineValues{1, 7, 0}));
  EXPECT_EQ(ValuesOf(2), (HeroineValues{1, 10, 0}));
  const std::deque<CLevelUpEvent>& events = GetCurrentProgress().GetEvents();
  // Each level climbed gets an event of its own, in climbing order, even when one favor brings
  // both.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].heroine, 0);
  EXPECT_EQ(events[0].level, 2);
  EXPECT_EQ(events[1].level, 3);
  // A was cleared before the map grew, so B, linked from it, is entered in the same report.
  EXPECT_EQ(GetCurrentProgress().ClearedFavors(), (std::set<std::string>{"A"}));
  EXPECT_EQ(GetCurrentProgress().EnteredFavors(), (std::set<std::string>{"A", "B"}));
}

TEST_F(GameScreensTest, ARestRefillsEveryHeroineToHerLevelsMaximum) {
  StartPlay();
  // Level 2 selects the row (5, 12, 4), so this heroine is refilled to 12 while the others, at
  // level 1, get 10.
  GetCurrentProgress().Heroine(1).level = 2;
  GetCurrentProgress().SetChoice(CGameProgress::kChoiceRest, "");
  CGameReportScreen::Calculate(GetGameRules(), GetCurrentProgress());
  EXPECT_EQ(ValuesOf(0).energy, 10);
  EXPECT_EQ(ValuesOf(1).energy, 12);
  // She started with 12, above her level's maximum: a rest sets the energy to the maximum and so
  // can lower it too.
  EXPECT_EQ(ValuesOf(2).energy, 10);
}

// A level outside the table's rows 1 to 3, together with the choice that would refill the heroine
// or let her recover.
struct RowlessLevel {
  const char* name;
  std::int32_t level;
  std::int32_t choice;
};

class RowlessLevelTest : public GameScreensTest, public testing::WithParamInterface<RowlessLevel> {};

// Saves may hold any level: one without a row is neither refilled, nor recovers, nor climbs.
TEST_P(RowlessLevelTest, IsLeftAlone) {
  StartPlay();
  // 100 gnosis is more than any row needs, so a level wrongly matched to a row would show up as a
  // climb.
  GetCurrentProgress().Heroine(1) = {GetParam().level, 4, 100};
  GetCurrentProgress().SetChoice(GetParam().choice, GetParam().choice == CGameProgress::kChoiceFavor ? "A" : "");
  CGameReportScreen::Calculate(GetGameRules(), GetCurrentProgress());
  // Each call carries out at most one climb and returns false when nobody can climb. In the favor
  // cases ミオネ climbs twice here; in the rest cases the first call already ends the loop.
  while (CGameReportScreen::NextLevelUp(GetGameRules(), GetCurrentProgress())) {
  }
  EXPECT_EQ(ValuesOf(1), (HeroineValues{GetParam().level, 4, 100}));
}

// 2147483647 is the largest 32-bit level: adding one to it before checking the range would
// overflow.
INSTANTIATE_TEST_SUITE_P(Levels, RowlessLevelTest,
                         testing::Values(RowlessLevel{"ZeroInARest", 0, CGameProgress::kChoiceRest},
                                         RowlessLevel{"NegativeInAFavorTurn", -3, CGameProgress::kChoiceFavor},
                                         RowlessLevel{"PastTheLastRow", 4, CGameProgress::kChoiceRest},
                                         RowlessLevel{"FarPastIt", 2147483647, CGameProgress::kChoiceFavor}),
                         [](const testing::TestParamInfo<RowlessLevel>& info) { return std::string(info.param.name); });

TEST_F(GameRulesTest, AFavorOfHeroinesWithoutRulesCostsNobody) {
  DataTree tree = RulesTree();
  // The favor file accepts a heroine who has no rules, unlike the character file, so the
  // calculation has to cope with a favor whose heroine has no record to charge.
  tree["Game/Favor.txt"] += "\"C\", \"リュネ\", 5, 5, \"true\", \"\"\n";
  ReadRules(tree);
  // With 1 energy the cost of 5 would show at once. Instead she recovers 3 like everybody who
  // takes no part, which gives 4, and no gnosis is gained.
  GetCurrentProgress().Heroine(0) = {1, 1, 0};
  GetCurrentProgress().Heroine(1) = {1, 4, 0};
  GetCurrentProgress().SetChoice(CGameProgress::kChoiceFavor, "C");
  CGameReportScreen::Calculate(GetGameRules(), GetCurrentProgress());
  EXPECT_EQ(ValuesOf(0), (HeroineValues{1, 4, 0}));
  EXPECT_EQ(ValuesOf(1), (HeroineValues{1, 7, 0}));
}

TEST_F(GameScreensTest, AChosenFavorTheRulesDoNotKnowIsAnInternalError) {
  StartPlay();
  // Unlike a favor of heroines without rules, a name missing from the favor table stops the
  // calculation.
  GetCurrentProgress().SetChoice(CGameProgress::kChoiceFavor, "Z");
  EXPECT_THROW(CGameReportScreen::Calculate(GetGameRules(), GetCurrentProgress()), CException_Abort);
  EXPECT_EQ(Cascade(), (Lines{"Internal Error 38035-1118"}));
}

// Drives the select screen from outside: Event hands it the script events that its buttons would
// send, while Send and Wheel pass window messages through the scene manager. What the screen does
// in return is read from the log and from the base screen's returns.
class SelectScreenTest : public GameScreensTest {
 protected:
  // A recorder in place of the confirmation panel's cancel button.
  void AddCancelRecorder(CGameSelectScreen& screen) {
    // Parents come before children, because the panel is inserted into "Detail" and the button
    // into the panel.
    for (const char* folder : {"Detail", "Detail/Panel"}) {
      screen.InsertNode(folder, std::make_unique<CNode>(0, 0, 2000));
    }
    screen.InsertNode("Detail/Panel/Cancel", std::make_unique<screentest::RecorderNode>(log_));
  }
  void Send(std::uint32_t message, platform::WPARAM wParam) { manager_->Dispatch(nullptr, message, wParam, 0); }
  void Wheel(std::int16_t delta) {
    // The wheel delta travels in the high word of wParam. The cast to an unsigned 16-bit value
    // keeps a negative delta from spreading its sign upwards: -120 becomes 0xFF88 and the
    // parameter 0xFF880000.
    Send(platform::WM_MOUSEWHEEL, static_cast<platform::WPARAM>(static_cast<std::uint16_t>(delta)) << 16);
  }
  void Event(CGameSelectScreen& screen, const char* name, const char* id = nullptr) {
    CScriptCommand event(name);
    if (id != nullptr) {
      event.AddString("id", id);
    }
    screen.OnEvent(event);
  }
  // The favor confirmation of A, its label waited out.
  void ConfirmA(CGameSelectScreen& screen) {
    Event(screen, "Favor", "A");
    // The label waits 3,200 ms: 188 frames of 17 ms make 3,196 and fall short, 189 make 3,213.
    Frames(189, 17);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_EQ(screen.GetState(), CGameSelectScreen::kFavorConfirm);
    TakeLog();
  }
};

TEST_F(SelectScreenTest, DrawsTheMapSavesOnceAndStartsTheChosenFavor) {
  StartPlay();
  auto& screen = Push<CGameSelectScreen>(false);
  // The map is built before the first state is entered. Each favor node gets one call and each
  // path point another, so the link from s, whose path is empty, adds nothing, and the start
  // itself does not appear.
  EXPECT_EQ(TakeLog(),
            (Lines{"@CreateMap_Favor(x=10, y=20, id=\"A\")", "@CreateMap_Favor(x=30, y=40, id=\"B\")",
                   "@CreateMap_Link(x=10, y=20)", "@CreateMap_Link(x=30, y=40)", "100", "@Action_Enter()", "101"}));
  EXPECT_TRUE(screen.IsAutoSaved());
  EXPECT_TRUE(UserFileExists("VPAuto0001.dat"));

  ConfirmA(screen);
  Event(screen, "OK");
  EXPECT_EQ(TakeLog(), (Lines{"@Action_FavorStart(id=\"A\")", "104"}));
  // The label has already run, but the screen returns to the one below only with the next frame.
  Frame(17);
  EXPECT_EQ(base_->returns, (Lines{"FavorStart"}));
  EXPECT_EQ(GetCurrentProgress().GetChoice(), CGameProgress::kChoiceFavor);
  EXPECT_EQ(GetCurrentProgress().SelectedFavor(), "A");
  EXPECT_FALSE(UserFileExists("VPAuto0002.dat"));
}

TEST_F(SelectScreenTest, RestAndTheMenuGoBackAndForth) {
  StartPlay();
  auto& screen = Push<CGameSelectScreen>(false);
  TakeLog();
  // The same "Cancel" event serves the menu and the rest confirmation; the state the screen is in
  // decides which closing label runs. Both lead back to 101.
  Event(screen, "Menu");
  Event(screen, "Cancel");
  Event(screen, "Rest");
  Event(screen, "Cancel");
  Event(screen, "Rest");
  Event(screen, "OK");
  EXPECT_EQ(TakeLog(),
            (Lines{"@Action_MenuBegin()", "102", "@Action_MenuEnd()", "101", "@Action_RestSelect()", "105",
                   "@Action_RestCancel()", "101", "@Action_RestSelect()", "105", "@Action_RestStart()", "106"}));
  Frame(17);
  EXPECT_EQ(base_->returns, (Lines{"RestStart"}));
  EXPECT_EQ(GetCurrentProgress().GetChoice(), CGameProgress::kChoiceRest);
  // The choice was entered three times in this test, but only the first entry writes an auto-save.
  EXPECT_FALSE(UserFileExists("VPAuto0002.dat"));
}

// One input sent to an open confirmation. The value is the key code for a key message and the
// signed wheel delta for a wheel message.
struct CancelInput {
  const char* name;
  std::uint32_t message;
  std::int32_t value;
  bool cancels;
};

class SelectCancelTest : public SelectScreenTest, public testing::WithParamInterface<CancelInput> {};

// The input only presses the cancel button and does not cancel by itself. The recorder in the
// button's place sends no event, so the test has to send "Cancel" itself to see the confirmation
// close.
TEST_P(SelectCancelTest, PressesTheCancelButtonOfTheConfirmation) {
  StartPlay();
  auto& screen = Push<CGameSelectScreen>(false);
  AddCancelRecorder(screen);
  ConfirmA(screen);
  const CancelInput& input = GetParam();
  if (input.message == platform::WM_MOUSEWHEEL) {
    Wheel(static_cast<std::int16_t>(input.value));
  } else {
    Send(input.message, static_cast<platform::WPARAM>(input.value));
  }
  EXPECT_EQ(TakeLog(), input.cancels ? Lines{"Detail/Panel/Cancel ButtonPush"} : Lines{});
  if (input.cancels) {
    // The button's event.
    Event(screen, "Cancel");
    EXPECT_EQ(TakeLog(), (Lines{"@Action_FavorCancel(id=\"A\")", "101"}));
    EXPECT_FALSE(UserFileExists("VPAuto0002.dat"));
  }
}

// A full notch of 120 towards the player is needed, so -119 does nothing, and neither does a notch
// the other way.
INSTANTIATE_TEST_SUITE_P(Inputs, SelectCancelTest,
                         testing::Values(CancelInput{"Escape", kMsgKeyPressed, platform::VK_ESCAPE, true},
                                         CancelInput{"Space", kMsgKeyPressed, platform::VK_SPACE, true},
                                         CancelInput{"F5", kMsgKeyPressed, platform::VK_F5, true},
                                         CancelInput{"LetterKey", kMsgKeyPressed, 'A', false},
                                         CancelInput{"RightButton", platform::WM_RBUTTONDOWN, 0, true},
                                         CancelInput{"WheelTowardsThePlayer", platform::WM_MOUSEWHEEL, -120, true},
                                         CancelInput{"LessThanANotch", platform::WM_MOUSEWHEEL, -119, false},
                                         CancelInput{"WheelAway", platform::WM_MOUSEWHEEL, 120, false}),
                         [](const testing::TestParamInfo<CancelInput>& info) { return std::string(info.param.name); });

TEST_F(SelectScreenTest, TheChoiceTakesNoCancelInput) {
  StartPlay();
  auto& screen = Push<CGameSelectScreen>(false);
  AddCancelRecorder(screen);
  TakeLog();
  // The button is present but the screen is still at the choice, so the press must not reach it.
  Send(kMsgKeyPressed, platform::VK_ESCAPE);
  EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(SelectScreenTest, AResumedScreenWritesNoAutoSave) {
  StartPlay();
  // True marks the screen as resumed: it goes to the choice as usual, but neither writes the file
  // nor counts itself as saved.
  auto& screen = Push<CGameSelectScreen>(true);
  EXPECT_EQ(screen.GetState(), CGameSelectScreen::kChoosing);
  EXPECT_FALSE(screen.IsAutoSaved());
  EXPECT_FALSE(UserFileExists("VPAuto0001.dat"));
}

TEST_F(SelectScreenTest, AFailedAutoSaveIsReportedOnceAndThePlayGoesOn) {
  StartPlay();
  platform::InjectAtomicWriteFailure(0, 28);
  auto& screen = Push<CGameSelectScreen>(false);
  // The failure is only needed during the push, in which the auto-save runs; it is lifted right
  // after so that no later write fails.
  platform::InjectAtomicWriteFailure(std::nullopt, 0);
  EXPECT_EQ(screen.GetState(), CGameSelectScreen::kChoosing);
  // The attempt counts, not its success. Otherwise every return to the choice would try again and
  // show another box.
  EXPECT_TRUE(screen.IsAutoSaved());
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].title, "Save Error");
  EXPECT_FALSE(UserFileExists("VPAuto0001.dat"));
  // Leaves the choice and enters it again, the moment at which a second attempt would show.
  Event(screen, "Menu");
  Event(screen, "Cancel");
  EXPECT_EQ(boxes_.Boxes().size(), 1u);
}

TEST_F(SelectScreenTest, ALoadBelowGoesToTheGameFlow) {
  StartPlay();
  auto& screen = Push<CGameSelectScreen>(false);
  int made = 0;
  // The maker counts its calls in a local variable, so it has to be taken out again before the
  // test ends.
  SetGameFlowMaker([&made]() -> std::unique_ptr<CScene> {
    ++made;
    return std::make_unique<screentest::BaseScreen>();
  });
  screen.AfterReturn(screen, "Load");
  SetGameFlowMaker(nullptr);
  // Not the only scene: the load travels down.
  Frame(17);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(base_->returns, (Lines{"Load"}));
}

TEST_F(GameScreensTest, CtrlHurriesTheEyeCatchButNotTheChoice) {
  CtrlKey ctrl;
  Push<CEyeCatchScreen>();
  EXPECT_EQ(FramesUntilReturn(), 189);
  // The key stays down for the rest of the test, so the select screen below is also measured with
  // Ctrl held.
  ctrl.down = true;
  Push<CEyeCatchScreen>();
  EXPECT_EQ(FramesUntilReturn(), 6);
  EXPECT_EQ(base_->returns, (Lines{"", ""}));

  StartPlay();
  auto& select = Push<CGameSelectScreen>(false);
  // The lambda is called on the spot; it builds the event because the id has to be added to a
  // finished command.
  select.OnEvent([] {
    CScriptCommand favor("Favor");
    favor.AddString("id", "A");
    return favor;
  }());
  // Even with Ctrl held the full wait applies: after 188 frames, 3,196 ms, the confirmation is not
  // open yet, and the next frame opens it.
  Frames(188, 17);
  EXPECT_NE(select.GetState(), CGameSelectScreen::kFavorConfirm);
  Frame(17);
  EXPECT_EQ(select.GetState(), CGameSelectScreen::kFavorConfirm);
}

}  // namespace
}  // namespace storytest
