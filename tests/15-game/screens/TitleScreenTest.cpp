// The title screen: the opening and when it may be skipped, Ctrl, and the menu's choices with the screens they
// push and the game flow they hand over to.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "01-platform/WindowMessages.h"
#include "05-script/ScriptEngineServices.h"
#include "07-app/ProgramMessages.h"
#include "15-game/data/save/CShareData.h"
#include "15-game/screens/CConfigScreen.h"
#include "15-game/screens/CSaveLoadScreen.h"
#include "15-game/screens/CTitleScreen.h"
#include "15-game/screens/GameScreenMakers.h"
#include "tests/15-game/screens/GameScreenTestSupport.h"
#include "tests/15-game/screens/HeldCtrlKey.h"
#include "tests/15-game/screens/PushedScreenScripts.h"

namespace screentest {
namespace {

using Lines = std::vector<std::string>;

// Every label of the title waits a second.
std::string TitleScript() {
  std::string script = "motion Main() { }\n";
  for (const char* label :
       {"Logo", "Demo", "TitleLong", "TitleShort", "TitleMain", "SkipLogo", "SkipDemo", "SkipReady", "Start", "Load",
        "Gallery", "Config", "Exit", "ReturnLoad", "ReturnGallery", "ReturnConfig"}) {
    script += std::string("motion ") + label + "() { wait 1000; }\n";
  }
  return script;
}

// The title with the labels it runs and the states it enters written to the log.
class TracedTitle final : public CTitleScreen {
 public:
  TracedTitle(Lines& log, bool withLogo) : CTitleScreen(withLogo), log_(log) {}
  bool RunStateLabel(const CScriptCommand& command) override {
    log_.push_back(command.GetName());
    return CTitleScreen::RunStateLabel(command);
  }
  std::int32_t OnEnterState(std::int32_t state) override {
    log_.push_back(std::to_string(state));
    return CTitleScreen::OnEnterState(state);
  }

 private:
  Lines& log_;
};

struct Input {
  const char* name;
  std::uint32_t message;
  platform::WPARAM wParam;
};
const Input kLeft{"left", platform::WM_LBUTTONDOWN, 0};

class TitleScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    WriteTitleTree(TitleScript());
    SetGameFlowMaker([this]() -> std::unique_ptr<CScene> {
      log_.push_back("game flow");
      return std::make_unique<BaseScreen>();
    });
  }
  void TearDown() override {
    manager_.reset();
    SetGameFlowMaker(nullptr);
    ScreenTest::TearDown();
  }

  void WriteTitleTree(const std::string& title) {
    DataTree tree = ScreenDataTree("motion Main() { }\n");
    tree["ZAZazadoz/Script/Title.txt"] = title;
    tree["ZAZazadoz/Script/Config.txt"] = kConfigScript;
    tree["ZAZazadoz/Script/SaveLoad.txt"] = kSaveLoadScript;
    WriteTree(tree);
  }

  // On a fresh scene manager each time.
  TracedTitle& Start(bool withLogo = true) {
    manager_.reset();
    manager_ = std::make_unique<CSceneManager>();
    auto screen = std::make_unique<TracedTitle>(log_, withLogo);
    title_ = screen.get();
    manager_->StartScene(std::move(screen));
    return *title_;
  }
  void Send(const Input& input) { manager_->Dispatch(nullptr, input.message, input.wParam, 0); }
  void Event(const char* name) { title_->OnEvent(CScriptCommand(name)); }
  Lines TakeLog() { return std::exchange(log_, {}); }
  // Runs to the menu without skipping.
  void ToMenu() {
    Frames(3, 1000);
    ASSERT_EQ(title_->GetState(), CTitleScreen::kMenu);
    TakeLog();
  }

  Lines log_;
  TracedTitle* title_ = nullptr;
  CtrlKey ctrl_;
};

TEST_F(TitleScreenTest, TheFirstRunPlaysTheWholeOpeningWhateverThePlayerDoes) {
  Start();
  EXPECT_EQ(TakeLog(), (Lines{"101", "Logo"}));
  EXPECT_TRUE(title_->IsSkipAllowed());
  const Lines parts[] = {{"102", "Demo"}, {"103", "TitleLong"}, {"104", "TitleMain"}};
  for (const Lines& part : parts) {
    Send(kLeft);
    Send({"key", kMsgKeyPressed, 'A'});
    Frame(500);
    EXPECT_EQ(TakeLog(), Lines{});
    Frame(500);
    EXPECT_EQ(TakeLog(), part);
  }
  EXPECT_TRUE(GetShareData().IsTitleReached());
  // The menu takes no skip input.
  Send(kLeft);
  EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(TitleScreenTest, OnceTheMenuWasReachedEachPartCanBeSkipped) {
  Start();
  GetShareData().SetTitleReached();
  TakeLog();
  const Lines skips[] = {
      {"SkipLogo", "102", "Demo"}, {"SkipDemo", "103", "TitleLong"}, {"SkipReady", "104", "TitleMain"}};
  for (const Lines& skip : skips) {
    Send(kLeft);
    Frame(1000);
    EXPECT_EQ(TakeLog(), skip);
  }

  const struct {
    Input input;
    bool skips;
  } inputs[] = {
      {kLeft, true},
      {{"right", platform::WM_RBUTTONDOWN, 0}, true},
      {{"middle", platform::WM_MBUTTONDOWN, 0}, true},
      {{"notch away", platform::WM_MOUSEWHEEL, static_cast<platform::WPARAM>(120) << 16}, true},
      {{"notch toward", platform::WM_MOUSEWHEEL, static_cast<platform::WPARAM>(0xFF88u) << 16}, true},
      {{"less than a notch", platform::WM_MOUSEWHEEL, static_cast<platform::WPARAM>(119) << 16}, false},
      {{"key", kMsgKeyPressed, 'A'}, true},
      {{"Ctrl", kMsgKeyPressed, 17}, false},
  };
  for (const auto& c : inputs) {
    Start();
    TakeLog();
    Send(c.input);
    EXPECT_EQ(TakeLog(), c.skips ? Lines{"SkipLogo"} : Lines{}) << c.input.name;
  }
}

TEST_F(TitleScreenTest, NoSkipAndTheShortTitleKeepTheOpening) {
  Start();
  GetShareData().SetTitleReached();
  Event("NoSkip");
  EXPECT_FALSE(title_->IsSkipAllowed());
  Send(kLeft);
  EXPECT_EQ(TakeLog(), (Lines{"101", "Logo"}));

  // Without the logo the short title plays; "Next" is taken and does nothing.
  Start(false);
  EXPECT_EQ(TakeLog(), (Lines{"103", "TitleShort"}));
  Send(kLeft);
  EXPECT_EQ(TakeLog(), Lines{});
  Frame(1000);
  EXPECT_EQ(TakeLog(), (Lines{"104", "TitleMain"}));
}

TEST_F(TitleScreenTest, CtrlRunsTheOpeningFasterButNotTheMenu) {
  Start();
  GetShareData().SetTitleReached();
  TakeLog();
  ctrl_.down = true;
  Send({"Ctrl", kMsgKeyPressed, 17});
  Frame(16);
  EXPECT_EQ(TakeLog(), Lines{});
  Frame(16);
  EXPECT_EQ(TakeLog(), (Lines{"102", "Demo"}));
  Frames(4, 16);
  ASSERT_EQ(title_->GetState(), CTitleScreen::kMenu);
  // The menu's label of a second takes its second.
  Frame(500);
  EXPECT_FALSE(title_->IsScriptIdle());
  Frame(500);
  EXPECT_TRUE(title_->IsScriptIdle());
}

TEST_F(TitleScreenTest, TheMenuPushesScreensAndComesBackThroughItsLabels) {
  Start();
  ToMenu();
  Event("Load");
  Frame(1000);
  EXPECT_EQ(TakeLog(), (Lines{"Load", "106"}));
  EXPECT_NE(dynamic_cast<CSaveLoadScreen*>(manager_->GetCurrent()), nullptr);
  manager_->PopScene("");
  Frame(1000);
  EXPECT_EQ(TakeLog(), (Lines{"ReturnLoad", "104", "TitleMain"}));

  Event("Config");
  Frame(1000);
  EXPECT_NE(dynamic_cast<CConfigScreen*>(manager_->GetCurrent()), nullptr);
  manager_->PopScene("");
  Frame(1000);
  EXPECT_EQ(TakeLog(), (Lines{"Config", "108", "ReturnConfig", "104", "TitleMain"}));

  Event("Gallery");
  Frame(1000);
  title_->AfterReturn(*title_, "");
  Frame(1000);
  EXPECT_EQ(TakeLog(), (Lines{"Gallery", "107", "ReturnGallery", "104", "TitleMain"}));

  Event("Exit");
  Frame(1000);
  EXPECT_EQ(TakeLog(), (Lines{"Exit", "109"}));
}

TEST_F(TitleScreenTest, ALoadedSaveAndANewGameGoToTheGameFlow) {
  Start();
  ToMenu();
  Event("Load");
  Frame(1000);
  manager_->PopScene("Load");
  EXPECT_EQ(TakeLog(), (Lines{"Load", "106", "game flow"}));
  manager_->DeleteEndedScenes();
  EXPECT_NE(dynamic_cast<BaseScreen*>(manager_->GetCurrent()), nullptr);

  Start();
  ToMenu();
  GetPlayData().GetBackLog().AddText("an old play");
  Event("Start");
  Frame(1000);
  EXPECT_EQ(TakeLog(), (Lines{"Start", "105", "game flow"}));
  EXPECT_TRUE(GetPlayData().GetBackLog().GetEntries().empty());
  manager_->DeleteEndedScenes();
  EXPECT_NE(dynamic_cast<BaseScreen*>(manager_->GetCurrent()), nullptr);
}

TEST_F(TitleScreenTest, AScriptsSystemOrderIsTheScreensEvent) {
  // As a menu button raises its choice.
  std::string script = TitleScript();
  const std::string menu = "motion TitleMain() { wait 1000; }";
  script.replace(script.find(menu), menu.size(), "motion TitleMain() { System(order = @Config()); }");
  WriteTitleTree(script);
  Start();
  Frames(3, 1000);
  Frame(1000);
  EXPECT_EQ(TakeLog(), (Lines{"101", "Logo", "102", "Demo", "103", "TitleLong", "104", "TitleMain", "Config", "108"}));
  EXPECT_NE(dynamic_cast<CConfigScreen*>(manager_->GetCurrent()), nullptr);
}

TEST_F(TitleScreenTest, MenuEventsDoNothingDuringTheOpening) {
  Start();
  TakeLog();
  for (const char* event : {"Start", "Load", "Gallery", "Config", "Exit"}) {
    Event(event);
  }
  EXPECT_EQ(TakeLog(), Lines{});
  EXPECT_EQ(title_->GetState(), CTitleScreen::kLogo);
}

}  // namespace
}  // namespace screentest
