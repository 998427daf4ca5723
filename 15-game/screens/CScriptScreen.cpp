/*
 * Runs one script on a pushed screen and leaves when the script falls idle or the player skips it.
 * Activate moves the state to kRunning, Update watches for the end, and PostDispatch turns input
 * into Skip; both ways lead to kLeaving, which EnterPushedScreenState handles.
 */
#include "15-game/screens/CScriptScreen.h"

#include <utility>

#include "01-platform/WindowMessages.h"
#include "07-app/ProgramMessages.h"
#include "15-game/screens/ScreenReturn.h"

CScriptScreen::CScriptScreen(CPath scriptPath, CScriptCommand startCommand)
    : CScreen(std::move(scriptPath), std::move(startCommand)) {}

std::unique_ptr<CScene> CScriptScreen::Clone() const {
  auto copy = std::make_unique<CScriptScreen>(GetScriptPath(), GetStartCommand());
  // The flags are set after construction, so they are carried over by hand; the running state is
  // not, and the copy starts from its start label.
  copy->skippable_ = skippable_;
  copy->fastForward_ = fastForward_;
  return copy;
}

void CScriptScreen::Activate(CSceneManager& manager) {
  CScreen::Activate(manager);
  ForceState(kStarting);
  SetState(kRunning);
}

void CScriptScreen::Update(std::uint32_t ms) {
  // Only kRunning is sped up, so the way out keeps its normal pace.
  CScreen::Update(CtrlScaledTime(ms, fastForward_ && GetState() == kRunning));
  if (GetState() == kLeaving || IsDeferred() || GetState() == kStateChanging) {
    return;
  }
  if (IsIdle()) {
    SetState(kLeaving);
  }
}

int CScriptScreen::PostDispatch(platform::WindowHandle /*window*/, std::uint32_t message, platform::WPARAM wParam,
                                platform::LPARAM /*lParam*/) {
  if (!skippable_ || GetState() != kRunning) {
    return 0;
  }
  switch (message) {
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_MBUTTONDOWN:
      Skip();
      return 1;
    case platform::WM_MOUSEWHEEL:
      if (platform::WheelNotches(wParam) != 0) {
        Skip();
      }
      return 1;
    case kMsgKeyPressed:
      // With fast-forward on, Ctrl is used up without skipping; with it off, Ctrl skips like other
      // keys.
      if (!(fastForward_ && wParam == platform::VK_CONTROL)) {
        Skip();
      }
      return 1;
    default:
      return 0;
  }
}

void CScriptScreen::Skip() {
  StopScript();
  SetStateWithScript(kLeaving, "Skip");
}

std::int32_t CScriptScreen::OnEnterState(std::int32_t state) { return EnterPushedScreenState(*this, state); }

void CScriptScreen::LoadModule(const CPath& modulePath) { LoadScript(*this, modulePath, false, false); }
