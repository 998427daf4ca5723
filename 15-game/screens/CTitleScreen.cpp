/*
 * Plays the opening (logo, demo, title) and then serves the main menu, pushing the load and
 * configuration screens or starting the game. Update steps through the opening as each script
 * falls idle, while PreDispatch turns clicks, wheel and keys into the event "Next", which OnEvent
 * answers with a skip. Menu events stop the script and change the state, and OnEnterState does the
 * work of the new state. A pushed screen comes back through AfterReturn, which uses the unchanged
 * state to choose the return label.
 */
#include "15-game/screens/CTitleScreen.h"

#include <memory>

#include "01-platform/WindowMessages.h"
#include "01-platform/WindowSystem.h"
#include "03-image/core/PixelBuffer.h"
#include "07-app/Application.h"
#include "07-app/ProgramMessages.h"
#include "07-app/Window.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/data/save/CShareData.h"
#include "15-game/screens/CConfigScreen.h"
#include "15-game/screens/CSaveLoadScreen.h"
#include "15-game/screens/GameScreenMakers.h"
#include "15-game/screens/GoToGameFlow.h"
#include "15-game/screens/ScreenReturn.h"

namespace {

constexpr const char* kTitleScreenScriptPath = "ZAZazadoz/Script/Title.txt";
constexpr platform::WPARAM kCtrlKey = 17;

// The menu's events, their labels and the states they lead to.
struct MenuChoice {
  const char* event;
  std::int32_t state;
};
// The event name doubles as the script label, so each entry needs a label of the same name in the
// title script.
constexpr MenuChoice kMenuChoices[] = {
    {"Start", CTitleScreen::kNewGame}, {"Load", CTitleScreen::kLoad}, {"Gallery", CTitleScreen::kGallery},
    {"Config", CTitleScreen::kConfig}, {"Exit", CTitleScreen::kExit},
};

}  // namespace

CTitleScreen::CTitleScreen(bool startWithLogo)
    : CScreen(CPath(kTitleScreenScriptPath), CScriptCommand("Main")), startWithLogo_(startWithLogo) {}

CTitleScreen::~CTitleScreen() { CScreen::End(); }

std::unique_ptr<CScene> CTitleScreen::Clone() const { return std::make_unique<CTitleScreen>(startWithLogo_); }

void CTitleScreen::Activate(CSceneManager& manager) {
  CScreen::Activate(manager);
  skipAllowed_ = true;
  // Keeps OnEnterState from acting on the forced state. Without it, starting at kTitle would run
  // "TitleLong" there, although "TitleShort" is wanted.
  activating_ = true;
  ForceState(startWithLogo_ ? kLogo : kTitle);
  activating_ = false;
  RunStateLabelByName(startWithLogo_ ? "Logo" : "TitleShort");
}

bool CTitleScreen::IsOpening() const {
  const std::int32_t state = GetState();
  return state == kLogo || state == kDemo || state == kTitle;
}

bool CTitleScreen::MaySkip() const { return GetShareData().IsTitleReached() && skipAllowed_; }

void CTitleScreen::Update(std::uint32_t ms) {
  CScreen::Update(CtrlScaledTime(ms, GetState() != kMenu));
  if (IsOpening() && IsScriptIdle()) {
    // Relies on kLogo, kDemo, kTitle and kMenu having consecutive values in this order; a state
    // put between them would become part of the opening.
    SetState(GetState() + 1);
  }
}

void CTitleScreen::ChangeAfterStop(std::int32_t state, const char* label) {
  StopScript();
  SetStateWithScript(state, label);
}

void CTitleScreen::OnEvent(const CScriptCommand& event) {
  const std::string& name = event.GetName();
  if (name == "NoSkip") {
    skipAllowed_ = false;
  }
  const std::int32_t state = GetState();
  if (name == "Next" && IsOpening()) {
    // The event is used up even when skipping is not allowed.
    if (!MaySkip()) {
      return;
    }
    if (state == kLogo) {
      ChangeAfterStop(kDemo, "SkipLogo");
    } else if (state == kDemo) {
      ChangeAfterStop(kTitle, "SkipDemo");
    } else if (startWithLogo_) {
      // Started without the logo, the short title cannot be skipped and runs to its end.
      ChangeAfterStop(kMenu, "SkipReady");
    }
    return;
  }
  if (state == kMenu) {
    for (const MenuChoice& choice : kMenuChoices) {
      if (name == choice.event) {
        ChangeAfterStop(choice.state, choice.event);
        return;
      }
    }
  }
  CScreen::OnEvent(event);
}

void CTitleScreen::AfterReturn(CScene& /*leaving*/, const std::string& argument) {
  // The play has been loaded, so the game takes over and no menu label runs.
  if (argument == "Load") {
    GoToGameFlow(*this);
    return;
  }
  switch (GetState()) {
    case kLoad:
      SetStateWithScript(kMenu, "ReturnLoad");
      break;
    case kGallery:
      SetStateWithScript(kMenu, "ReturnGallery");
      break;
    case kConfig:
      SetStateWithScript(kMenu, "ReturnConfig");
      break;
    default:
      break;
  }
}

int CTitleScreen::PreDispatch(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                              platform::LPARAM lParam) {
  // The base sees every message first, but its result is not used: outside the opening this
  // returns 0 whatever the base answered.
  CScreen::PreDispatch(window, message, wParam, lParam);
  if (!IsOpening()) {
    return 0;
  }
  switch (message) {
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_MBUTTONDOWN:
      break;
    case platform::WM_MOUSEWHEEL:
      if (platform::WheelNotches(wParam) == 0) {
        // Used up without a skip, as is Ctrl below, which speeds the opening up instead.
        return 1;
      }
      break;
    case kMsgKeyPressed:
      if (wParam == kCtrlKey) {
        return 1;
      }
      break;
    default:
      return 0;
  }
  OnEvent(CScriptCommand("Next"));
  return 1;
}

void CTitleScreen::StartNewGame() {
  // The play is reset before the flow screen is made, so that screen starts from fresh variables.
  GetPlayData().Reset(&GetGameDatabase(), &GetShareData());
  // Until the story flow installs its maker there is no game to start: the title stays.
  if (std::unique_ptr<CScene> flow = MakeGameFlowScreen()) {
    ChangeScene(std::move(flow));
  }
}

std::int32_t CTitleScreen::OnEnterState(std::int32_t state) {
  if (activating_) {
    return state;
  }
  switch (state) {
    case kDemo:
      StopScript();
      RunStateLabelByName("Demo");
      break;
    case kTitle:
      StopScript();
      RunStateLabelByName("TitleLong");
      break;
    case kMenu:
      // Reaching the menu once is what lets MaySkip allow skips in later openings; until then
      // "Next" has no effect.
      GetShareData().SetTitleReached();
      StopScript();
      RunStateLabelByName("TitleMain");
      break;
    case kNewGame:
      StartNewGame();
      break;
    case kLoad:
      PushScene(std::make_unique<CSaveLoadScreen>(CaptureScreen(), false));
      break;
    case kConfig:
      PushScene(std::make_unique<CConfigScreen>(CaptureScreen()));
      break;
    case kExit:
      if (CWindow* window = GetCurrentWindow()) {
        // Posted, not sent, so this state change finishes before the window handles the close.
        platform::GetWindowSystem().PostMessage(window->GetHWND(), platform::WM_CLOSE, 0, 0);
      }
      break;
    default:
      break;
  }
  return state;
}
