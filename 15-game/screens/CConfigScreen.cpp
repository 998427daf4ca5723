/*
 * Runs the settings screen as a small state machine driven by script events. From kShown, an event
 * leaves the screen, opens the voice menu or asks before a reset; the voice menu and the
 * confirmation are pushed states, and popping them returns to the state beneath. Mouse and key
 * input does not change the state itself: it goes through PressWayOut, which pushes the script
 * button that fits the current state. Events that the current state does not take go on to
 * CScreen.
 */
#include "15-game/screens/CConfigScreen.h"

#include <string>
#include <utility>

#include "01-platform/WindowMessages.h"
#include "03-image/core/PixelBuffer.h"
#include "07-app/ProgramMessages.h"
#include "07-app/config/GameConfig.h"
#include "15-game/screens/ScreenReturn.h"

namespace {

constexpr const char* kConfigScreenScriptPath = "ZAZazadoz/Script/Config.txt";
constexpr const char* kCautionDialog = "Caution";

// The keys that leave, on their first press: the pushed screens' own, and Enter, Space, Page Up and Page Down.
bool LeavesConfig(platform::WPARAM key) {
  return IsWayOutKey(key) || key == platform::VK_RETURN || key == platform::VK_SPACE || key == platform::VK_PRIOR ||
         key == platform::VK_NEXT;
}

}  // namespace

CConfigScreen::CConfigScreen(std::unique_ptr<CPixelBuffer> snapshot)
    : CScreen(CPath(kConfigScreenScriptPath), CScriptCommand("Main")), snapshot_(std::move(snapshot)) {}

CConfigScreen::~CConfigScreen() = default;

// The picture has a single owner and is not copied, so a clone opens without it.
std::unique_ptr<CScene> CConfigScreen::Clone() const { return std::make_unique<CConfigScreen>(nullptr); }

void CConfigScreen::Activate(CSceneManager& manager) {
  CScreen::Activate(manager);
  // Hands the picture over to the backdrop; snapshot_ is null from here on.
  AddOldVision(*this, std::move(snapshot_));
  ForceState(kStarting);
  SetStateWithScript(kShown, "Enter");
}

void CConfigScreen::Update(std::uint32_t ms) { CScreen::Update(CtrlScaledTime(ms, true)); }

void CConfigScreen::OnEvent(const CScriptCommand& event) {
  const std::string& name = event.GetName();
  switch (GetState()) {
    case kShown:
      if (name == "Exit") {
        SetStateWithScript(kLeaving, "Exit");
        return;
      }
      if (name == "VoiceMenu") {
        PushStateWithScript(kVoiceMenu, "BeginVoiceMenu");
        return;
      }
      if (name == "Initialize") {
        // Read at the moment of asking: the script may just have changed it.
        if (GetGameConfig().IsCautionInitialize) {
          // The confirmation waits as a pushed state for Yes or No. Without it, the label runs at
          // once and the state stays kShown.
          PushStateWithScript(kResetCaution, "InitializeDialog");
        } else {
          RunStateLabelByName("InitializeInstant");
        }
        return;
      }
      break;
    case kVoiceMenu:
      if (name == "Exit") {
        PopStateWithScript("EndVoiceMenu");
        return;
      }
      break;
    case kResetCaution:
      if (name == "Yes") {
        PopStateWithScript("InitializeYes");
        return;
      }
      if (name == "No") {
        PopStateWithScript("InitializeNo");
        return;
      }
      break;
    default:
      break;
  }
  CScreen::OnEvent(event);
}

bool CConfigScreen::PressWayOut() {
  switch (GetState()) {
    case kShown:
      FireButtonPush("Exit");
      return true;
    case kVoiceMenu:
      FireButtonPush("VoiceDetailMenu/Exit");
      return true;
    case kResetCaution:
      FireButtonPush("Caution/Back/No");
      return true;
    default:
      // kStarting and kLeaving end up here, so a click while the exit script runs does not press
      // Exit a second time.
      return false;
  }
}

int CConfigScreen::PostDispatch(platform::WindowHandle /*window*/, std::uint32_t message, platform::WPARAM wParam,
                                platform::LPARAM /*lParam*/) {
  switch (message) {
    case platform::WM_LBUTTONDOWN: {
      if (GetState() != kResetCaution) {
        return 0;
      }
      // Outside the dialog answers No; a click on it belongs to its buttons.
      if (IsHitUnder(kCautionDialog, false)) {
        return 0;
      }
      FireButtonPush("Caution/Back/No");
      return 1;
    }
    case platform::WM_RBUTTONDOWN:
      return PressWayOut() ? 1 : 0;
    case platform::WM_MOUSEWHEEL:
      // A negative count is a turn towards the user; turning the other way does nothing.
      if (platform::WheelNotches(wParam) < 0) {
        return PressWayOut() ? 1 : 0;
      }
      return 0;
    case kMsgKeyPressed:
      return LeavesConfig(wParam) && PressWayOut() ? 1 : 0;
    default:
      return 0;
  }
}

std::int32_t CConfigScreen::OnEnterState(std::int32_t state) { return EnterPushedScreenState(*this, state); }
