// The save/load screen's mouse and key shortcuts: paging, the ways out, the dialogs' No.
#include "01-platform/WindowMessages.h"
#include "07-app/ProgramMessages.h"
#include "15-game/screens/CSaveLoadScreen.h"
#include "15-game/screens/ScreenReturn.h"

namespace {

// Wheel notches past the first or last page that do nothing; the next one leaves.
constexpr std::int32_t kOverrunAllowance = 3;
constexpr const char* kSaveLoadInputCaution = "Caution";

constexpr platform::WPARAM kPageUp = 33;
constexpr platform::WPARAM kPageDown = 34;

}  // namespace

// Relies on the order of the state values: everything from kDeleteChoose to kCopyTo counts as a
// step to cancel, while kChoose leaves the screen. In other states nothing is pressed.
void CSaveLoadScreen::PressWayOut() {
  const std::int32_t state = GetState();
  if (state == kChoose) {
    FireButtonPush("Exit");
  } else if (state >= kDeleteChoose && state <= kCopyTo) {
    FireButtonPush("Control/Cancel");
  }
}

void CSaveLoadScreen::StepPage(std::int32_t step, bool byWheel) {
  const std::int32_t page = GetCurrentPage() + step;
  if (page < 0 || page >= kPageCount) {
    // Key steps count here too, but leave at once. By wheel, overruns 1 to 3 are swallowed and the
    // 4th leaves; only a step that lands on a real page resets the count.
    ++overrun_;
    if (!byWheel || overrun_ > kOverrunAllowance) {
      PressWayOut();
    }
    return;
  }
  overrun_ = 0;
  if (page != GetCurrentPage()) {
    // Pages count from 0, button names from 1: page 2 presses "Page/3".
    FireButtonPush("Page/" + std::to_string(page + 1));
  }
}

int CSaveLoadScreen::PreDispatch(platform::WindowHandle /*window*/, std::uint32_t message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) {
  // Runs before the state checks, so mouse moves are recorded even in states that take no input
  // here.
  RecordMouseMove(message, lParam);
  const std::int32_t state = GetState();
  if (state >= kChoose && state <= kCopyTo) {
    return OnChooseInput(message, wParam);
  }
  if (state >= kDeleteCaution && state <= kSaveCaution) {
    return OnCautionInput(message, wParam);
  }
  return 0;
}

int CSaveLoadScreen::OnChooseInput(std::uint32_t message, platform::WPARAM wParam) {
  switch (message) {
    case platform::WM_RBUTTONDOWN:
      PressWayOut();
      return 1;
    case platform::WM_MOUSEWHEEL: {
      const std::int32_t notches = platform::WheelNotches(wParam);
      if (notches == 0) {
        return 0;
      }
      // Scrolling down goes to the next page. One message turns one page, however many notches it
      // carries.
      StepPage(notches < 0 ? 1 : -1, true);
      return 1;
    }
    case kMsgKeyPressed:
    case kMsgKeyRepeated:
      if (wParam == kPageUp || wParam == kPageDown) {
        StepPage(wParam == kPageUp ? -1 : 1, false);
        return 1;
      }
      // A held key keeps turning pages, but the way out and the digits below answer only to the
      // first press.
      if (message != kMsgKeyPressed) {
        return 0;
      }
      if (IsWayOutKey(wParam)) {
        PressWayOut();
        return 1;
      }
      if ((wParam >= '1' && wParam <= '9') || (wParam >= 97 && wParam <= 105)) {
        // 97 to 105 are the numpad digits 1 to 9: 99 gives 3, as does '3'. This jump bypasses
        // StepPage, so the overrun count stays.
        const auto page = static_cast<std::int32_t>(wParam >= 97 ? wParam - 96 : wParam - '0');
        FireButtonPush("Page/" + std::to_string(page));
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

int CSaveLoadScreen::OnCautionInput(std::uint32_t message, platform::WPARAM wParam) {
  bool answerNo = false;
  switch (message) {
    case platform::WM_RBUTTONDOWN:
      answerNo = true;
      break;
    case platform::WM_MOUSEWHEEL:
      // Only scrolling down answers No; scrolling up or less than a whole notch is passed on with
      // 0.
      answerNo = platform::WheelNotches(wParam) < 0;
      break;
    case kMsgKeyPressed:
      answerNo = IsWayOutKey(wParam) || wParam == kPageUp || wParam == kPageDown;
      break;
    case platform::WM_LBUTTONDOWN:
      // A left click counts as No only when it misses the dialog; a hit returns 0 and is left to
      // other handling.
      answerNo = !IsHitUnder(kSaveLoadInputCaution, false);
      break;
    default:
      break;
  }
  if (!answerNo) {
    return 0;
  }
  FireButtonPush("Caution/Back/No");
  return 1;
}
