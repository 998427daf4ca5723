/*
 * Builds the settings page for volumes, speeds, screen mode, voice playback and skipping.
 * MakeBasicPage wraps the functions here in callbacks that work on the dialog's edited
 * configurations: Init fills ranges and lists, Load shows the values, and Handle carries each
 * change back. Init has to run before Load, because positions are clamped to the ranges and
 * selections are looked up among the entries that Init sets. The callbacks hold the dialog by
 * reference, so it must outlive the page.
 */
#include <algorithm>
#include <array>

#include "01-platform/CodePage.h"
#include "07-app/settings/GameSettingsDialog.h"
#include "07-app/settings/SettingsPages.h"
#include "07-app/settings/SettingsResources.h"

namespace {

// Control ids are unique only within one page: 1239 is the voice volume here and the frame rate on
// the extended page. An id the page lacks ends in GetControl's internal error.
enum : int {
  kBgmVolume = 1226,
  kSeVolume = 1227,
  kSystemVolume = 1228,
  kVoiceVolume = 1239,
  kMessageSpeed = 1229,
  kActionSpeed = 1230,
  kAutoWait = 1231,
  kBgmLabel = 1251,
  kSeLabel = 1252,
  kSystemLabel = 1253,
  kVoiceLabel = 1256,
  kMessageSpeedLabel = 1262,
  kActionSpeedLabel = 1254,
  kAutoWaitLabel = 1255,
  kScreenMode = 1232,
  kVoicePlay = 1236,
  kVoiceWait = 1234,
  kSkipSystemEffect = 1233,
  kSkipAdvEffect = 1235,
  kFullSkip = 1237,
  kAutoSkip = 1238,
  kShortSkipAll = 1278,
  kVoiceContinue = 1272,
};

constexpr std::array<int, 7> kTrackbars = {kBgmVolume,    kSeVolume,    kSystemVolume, kVoiceVolume,
                                           kMessageSpeed, kActionSpeed, kAutoWait};

// The flags behind the check boxes; the two effect boxes show the negation.
bool* CheckFlag(CGameConfig& game, int id) {
  // Returns the address of the edited flag, so one lookup serves both showing and toggling. Null
  // means the id is no check box of this page, which HandleBasicPage uses to let other commands
  // go.
  switch (id) {
    case kSkipSystemEffect:
      return &game.IsSystemEffect;
    case kSkipAdvEffect:
      return &game.IsADVEffect;
    case kFullSkip:
      return &game.IsFullSkip;
    case kAutoSkip:
      return &game.IsAutoSkip;
    case kShortSkipAll:
      return &game.IsShortSkipAll;
    case kVoiceContinue:
      return &game.IsVoiceContinue;
    default:
      return nullptr;
  }
}

bool IsInverted(int id) { return id == kSkipSystemEffect || id == kSkipAdvEffect; }

void AddEntries(SettingsPageWindow& page, int id, std::initializer_list<std::pair<const char*, int>> entries) {
  for (const auto& [utf8, data] : entries) {
    AddComboItem(id, page, platform::Utf8ToCp932(utf8), data);
  }
}

// "×%3.1f" of a speed; the two speeds show "MAX" at exactly 10.
void SetSpeedLabel(SettingsPageWindow& page, int id, float value, bool showMax) {
  static const std::string times = platform::Utf8ToCp932("×");
  // The exact comparison holds for the bar's right end: position 100 times 0.1 is 10.0. A value of
  // 9.9 still shows as a number.
  if (showMax && value == 10.0f) {
    SetDlgItemTextFormat(id, page, "MAX");
  } else {
    SetDlgItemTextFormat(id, page, "%s%3.1f", times.c_str(), static_cast<double>(value));
  }
}

// The screen mode in the combo box. With no entry selected (a stored full-screen mode this display does not
// offer) the mode stays as it was: the selection's -1 would become the screen mode and the last full-screen mode.
void TakeScreenMode(SettingsPageWindow& page, CSystemConfig& system) {
  const int mode = GetComboSelectedData(kScreenMode, page);
  if (mode != kNoComboSelection) {
    system.ScreenMode = mode;
  }
}

// Reads all three lists whichever of them changed, so the same function serves a list's command
// and the page's StorePage.
void TakeCombos(SettingsPageWindow& page, CGameSettingsDialog& dialog) {
  TakeScreenMode(page, dialog.EditedSystemConfig());
  dialog.EditedGameConfig().VoicePlay = GetComboSelectedData(kVoicePlay, page);
  dialog.EditedGameConfig().VoiceWait = GetComboSelectedData(kVoiceWait, page);
}

void InitBasicPage(CGameSettingsDialog& dialog, SettingsPageWindow& page) {
  for (int id : kTrackbars) {
    // Each bar runs from 0 to 100 with a tick every 10. Volumes use the position as a percentage;
    // speeds and the auto wait store tenths, so 100 stands for 10.0.
    SetupTrackbar(id, page, 10, 0, 100, 1, 10);
  }
  const SettingsDialogOptions& options = dialog.Options();
  AddComboItem(kScreenMode, page, platform::Utf8ToCp932("ウィンドウ"), 1);
  // The item data, 1 to 5, is the ScreenMode value itself. Because it does not depend on the place
  // in the list, leaving out a mode does not shift the others: with no 16 and 24 bpp entries, 32
  // bpp is second but still stores 4.
  if (options.settingsTool || options.fullScreen16) {
    AddComboItem(kScreenMode, page, platform::Utf8ToCp932("フルスクリーン(16bpp)"), 2);
  }
  if (options.settingsTool || options.fullScreen24) {
    AddComboItem(kScreenMode, page, platform::Utf8ToCp932("フルスクリーン(24bpp)"), 3);
  }
  if (options.settingsTool || options.fullScreen32) {
    AddComboItem(kScreenMode, page, platform::Utf8ToCp932("フルスクリーン(32bpp)"), 4);
  }
  AddComboItem(kScreenMode, page, platform::Utf8ToCp932("フルスクリーン(仮想)"), 5);
  AddEntries(page, kVoicePlay, {{"常に再生", 3}, {"等速の時だけ再生", 2}, {"再生しない", 1}});
  AddEntries(page, kVoiceWait, {{"常に待つ", 3}, {"等速の時だけ待つ", 2}, {"待たない", 1}});
}

void LoadBasicPage(CGameSettingsDialog& dialog, SettingsPageWindow& page) {
  const CSystemConfig& system = dialog.EditedSystemConfig();
  CGameConfig& game = dialog.EditedGameConfig();
  const std::pair<int, int> volumes[] = {{kBgmVolume, system.BGMVolume},
                                         {kSeVolume, system.SEVolume},
                                         {kSystemVolume, system.SystemVolume},
                                         {kVoiceVolume, system.VoiceVolume}};
  for (const auto& [id, volume] : volumes) {
    SetTrackbarPos(id, page, volume);
  }
  // Scale 10 turns a speed into tenths: 1.5 becomes position 15.
  SetTrackbarPos(kMessageSpeed, page, TrackbarPosFromValue(game.MessageSpeed, 10));
  SetTrackbarPos(kActionSpeed, page, TrackbarPosFromValue(game.ActionSpeed, 10));
  SetTrackbarPos(kAutoWait, page, TrackbarPosFromValue(game.AutoWait, 10));
  const std::pair<int, int> percentLabels[] = {
      {kBgmLabel, kBgmVolume}, {kSeLabel, kSeVolume}, {kSystemLabel, kSystemVolume}, {kVoiceLabel, kVoiceVolume}};
  for (const auto& [label, trackbar] : percentLabels) {
    // The text is read back from the bar, so the positions must be set first. A stored volume of
    // 120 is clamped by the bar and shows "100%".
    SetDlgItemTextFormat(label, page, "%d%%", GetTrackbarPos(trackbar, page));
  }
  // These labels show the stored value, not the bar's position, so a speed between two positions
  // is formatted from its own value.
  SetSpeedLabel(page, kMessageSpeedLabel, game.MessageSpeed, true);
  SetSpeedLabel(page, kActionSpeedLabel, game.ActionSpeed, true);
  SetSpeedLabel(page, kAutoWaitLabel, game.AutoWait, false);
  for (int id : {kSkipSystemEffect, kSkipAdvEffect, kFullSkip, kAutoSkip, kShortSkipAll, kVoiceContinue}) {
    // For the two inverted boxes the comparison negates: IsSystemEffect true gives true != true,
    // an unchecked box. For the others it compares with false and yields the flag unchanged.
    SetCheck(id, page, *CheckFlag(game, id) != IsInverted(id));
  }
  // When the list has no entry for the stored mode the selection is left alone; if nothing was
  // selected, TakeScreenMode later keeps the stored mode.
  SelectComboByData(kScreenMode, page, system.ScreenMode);
  SelectComboByData(kVoicePlay, page, game.VoicePlay);
  SelectComboByData(kVoiceWait, page, game.VoiceWait);
}

bool HandleBasicPage(CGameSettingsDialog& dialog, SettingsPageWindow& page, const platform::ControlEvent& event) {
  CSystemConfig& system = dialog.EditedSystemConfig();
  CGameConfig& game = dialog.EditedGameConfig();
  if (event.message == platform::ControlMessage::Command) {
    if (event.id == kScreenMode || event.id == kVoicePlay || event.id == kVoiceWait) {
      TakeCombos(page, dialog);
      return true;
    }
    // The flag is flipped without reading the box. That works for the inverted boxes too, since
    // flag and box change together, but it relies on LoadBasicPage having matched them beforehand.
    if (bool* flag = CheckFlag(game, event.id)) {
      *flag = !*flag;
      return true;
    }
    return false;
  }
  if (event.message == platform::ControlMessage::HScroll) {
    // The event's id is not examined: a scroll of one bar reads back all seven. Values therefore
    // settle on the bars' steps; a stored speed of 1.25 was shown at position 13 and becomes 1.3.
    system.BGMVolume = GetTrackbarPos(kBgmVolume, page);
    system.SEVolume = GetTrackbarPos(kSeVolume, page);
    system.SystemVolume = GetTrackbarPos(kSystemVolume, page);
    system.VoiceVolume = GetTrackbarPos(kVoiceVolume, page);
    game.MessageSpeed = static_cast<float>(GetTrackbarPos(kMessageSpeed, page) * 0.1);
    game.ActionSpeed = static_cast<float>(GetTrackbarPos(kActionSpeed, page) * 0.1);
    game.AutoWait = static_cast<float>(GetTrackbarPos(kAutoWait, page) * 0.1);
    // Positions 0 to 4 lie below the slowest speed, so position 2 gives 0.2 and is stored as 0.5.
    // AutoWait has no such floor and may be 0.
    game.MessageSpeed = std::clamp(game.MessageSpeed, 0.5f, 10.0f);
    game.ActionSpeed = std::clamp(game.ActionSpeed, 0.5f, 10.0f);
    return true;
  }
  return false;
}

}  // namespace

CSettingsPage MakeBasicPage(CGameSettingsDialog& dialog) {
  CSettingsPage page;
  page.templateId = kBasicPageId;
  page.title = platform::Utf8ToCp932("基本設定");
  page.InitPage = [&dialog](SettingsPageWindow& window) { InitBasicPage(dialog, window); };
  page.LoadPage = [&dialog](SettingsPageWindow& window) { LoadBasicPage(dialog, window); };
  // Only the lists are read again here; bars and check boxes have written their values as their
  // events came in.
  page.StorePage = [&dialog](SettingsPageWindow& window) { TakeCombos(window, dialog); };
  page.HandlePageCommand = [&dialog](SettingsPageWindow& window, const platform::ControlEvent& event) {
    return HandleBasicPage(dialog, window, event);
  };
  return page;
}
