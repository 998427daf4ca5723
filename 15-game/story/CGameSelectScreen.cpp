/*
 * Lets the player choose a favor on the map or a rest, and stores the confirmed choice in the
 * current progress before the scene is popped. Script events drive the states: the choosing state
 * has a confirmation or the menu pushed on top of it, a cancel pops back, and an OK leads to a
 * start state that records the choice and leaves. In the confirmations, mouse and keys press the
 * panel's cancel button instead of changing the state themselves, so that a cancel has one path
 * through OnEvent.
 */
#include "15-game/story/CGameSelectScreen.h"

#include "01-platform/WindowMessages.h"
#include "07-app/ProgramMessages.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/GoToGameFlow.h"
#include "15-game/screens/InGameSaving.h"
#include "15-game/screens/ScreenReturn.h"
#include "15-game/screens/Thumbnail.h"
#include "15-game/story/CGameProgress.h"
#include "15-game/story/CGameRules.h"
#include "15-game/story/GameScreenEntry.h"

namespace {

constexpr const char* kCancelButton = "Detail/Panel/Cancel";
constexpr std::int32_t kAutoSaveCount = 15;

// The keys that cancel a confirmation: the ways out of a pushed screen, Enter, Space and the page keys.
bool IsCancelKey(platform::WPARAM key) {
  return IsWayOutKey(key) || key == platform::VK_RETURN || key == platform::VK_SPACE || key == platform::VK_PRIOR ||
         key == platform::VK_NEXT;
}

CScriptCommand PointLabel(const char* label, std::int32_t x, std::int32_t y) {
  CScriptCommand command(label);
  command.AddInt("x", x);
  command.AddInt("y", y);
  return command;
}

}  // namespace

CGameSelectScreen::CGameSelectScreen(bool resumed)
    : CScreen(CPath("ZAZazadoz/Script/GameSelect.txt"), CScriptCommand("Main")), resumed_(resumed) {}

CGameSelectScreen::~CGameSelectScreen() { CScreen::End(); }

// The flag goes along, so that a copy of a screen rebuilt after a load does not write the
// auto-save either.
std::unique_ptr<CScene> CGameSelectScreen::Clone() const { return std::make_unique<CGameSelectScreen>(resumed_); }

void CGameSelectScreen::Activate(CSceneManager& manager) {
  // Cleared ahead of the base activation, so that each visit can save once, whenever the choosing
  // state is entered.
  autoSaved_ = false;
  CScreen::Activate(manager);
  CreateMap();
  EnterGameScreen(*this);
}

void CGameSelectScreen::CreateMap() {
  const CGameRules& rules = GetGameRules();
  for (const auto& [name, node] : rules.GetMap().nodes) {
    // Nodes that name no favor are start points and get no label of their own.
    if (rules.FindByName(name) != nullptr) {
      CScriptCommand command = PointLabel("CreateMap_Favor", node->x, node->y);
      command.AddString("id", name);
      RunStateLabel(command);
    }
  }
  for (const auto& link : rules.GetMap().links) {
    // One label call goes out per point of the path, so a link with an empty path draws nothing.
    for (const CMapPoint& point : link->path) {
      RunStateLabel(PointLabel("CreateMap_Link", point.x, point.y));
    }
  }
}

bool CGameSelectScreen::IsChoosing() const {
  return GetState() == kChoosing || (IsDeferred() && GetPreviousState() == kChoosing);
}

void CGameSelectScreen::Update(std::uint32_t ms) { CScreen::Update(CtrlScaledTime(ms, !IsChoosing())); }

void CGameSelectScreen::OnEvent(const CScriptCommand& event) {
  const std::string& name = event.GetName();
  switch (GetState()) {
    case kChoosing:
      if (name == "Favor") {
        // Emptied first, so that no name from an earlier choice is left if the event brings no
        // "id".
        selectedFavor_.clear();
        event.GetArgs({CArgEntry::String("id", selectedFavor_)});
        // Pushed rather than changed to, because kChoosing has to stay underneath for the cancel
        // to pop back to.
        PushState(kFavorConfirm, FavorLabel("Action_FavorSelect", selectedFavor_));
        return;
      }
      if (name == "Rest") {
        PushStateWithScript(kRestConfirm, "Action_RestSelect");
        return;
      }
      if (name == "Menu") {
        PushStateWithScript(kMenu, "Action_MenuBegin");
        return;
      }
      break;
    case kMenu:
      if (name == "Cancel") {
        PopStateWithScript("Action_MenuEnd");
        return;
      }
      break;
    case kFavorConfirm:
      if (name == "OK") {
        ChangeStateWithScript(FavorLabel("Action_FavorStart", selectedFavor_), kFavorStart);
        return;
      }
      if (name == "Cancel") {
        PopStateWithScriptObj(FavorLabel("Action_FavorCancel", selectedFavor_));
        return;
      }
      break;
    case kRestConfirm:
      if (name == "OK") {
        SetStateWithScript(kRestStart, "Action_RestStart");
        return;
      }
      if (name == "Cancel") {
        PopStateWithScript("Action_RestCancel");
        return;
      }
      break;
    default:
      break;
  }
  // Events that the current state has no use for, such as "Rest" while the menu is open, end up
  // with the base class.
  CScreen::OnEvent(event);
}

void CGameSelectScreen::AfterReturn(CScene& /*leaving*/, const std::string& argument) {
  if (argument == "Load") {
    GoToGameFlow(*this);
  }
}

int CGameSelectScreen::PreDispatch(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                                   platform::LPARAM lParam) {
  // The base class sees the message in every state, even when it is then used up as a cancel.
  CScreen::PreDispatch(window, message, wParam, lParam);
  const bool cancels =
      message == platform::WM_RBUTTONDOWN || (message == platform::WM_MOUSEWHEEL && platform::WheelNotches(wParam) < 0);
  if (!IsConfirming() || !cancels) {
    return 0;
  }
  // Acts as a press of the panel's button. The 1 marks the message as handled, while the other
  // paths return 0.
  FireButtonPush(kCancelButton);
  return 1;
}

int CGameSelectScreen::PostDispatch(platform::WindowHandle /*window*/, std::uint32_t message, platform::WPARAM wParam,
                                    platform::LPARAM /*lParam*/) {
  if (!IsConfirming() || message != kMsgKeyPressed || !IsCancelKey(wParam)) {
    return 0;
  }
  FireButtonPush(kCancelButton);
  return 1;
}

std::int32_t CGameSelectScreen::OnEnterState(std::int32_t state) {
  switch (state) {
    case kChoosing:
      // The choosing state may be entered more than once in a visit; autoSaved_ keeps the later
      // entries from writing again.
      AutoSave();
      break;
    case kFavorStart:
      // Stored before the pop, so that the choice is in place when the game flow goes on.
      GetCurrentProgress().SetChoice(CGameProgress::kChoiceFavor, selectedFavor_);
      PopScene("FavorStart");
      break;
    case kRestStart:
      GetCurrentProgress().SetChoice(CGameProgress::kChoiceRest, "");
      PopScene("RestStart");
      break;
    default:
      break;
  }
  return state;
}

void CGameSelectScreen::AutoSave() {
  if (resumed_ || autoSaved_) {
    return;
  }
  CPlayData& play = GetPlayData();
  // The picture goes into the play data before the slot is written, so that the save does not go
  // out with an earlier one.
  MakeThumbnail(GetRoot(), play.GetThumbnail(), CPlayData::kThumbnailWidth, CPlayData::kThumbnailHeight);
  // A failed write has shown its box; the play goes on without trying again in this visit.
  SaveToSlot(kAutoSaveCount, kAutoSaveFormat, 1);
  autoSaved_ = true;
}
