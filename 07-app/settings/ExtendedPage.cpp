/*
 * Builds the settings page for the frame rate, the window opacity, cursor hiding and a table of
 * on/off options, most of them confirmations. Load copies the dialog's edited configurations into
 * the controls, and Handle writes each scroll or click straight back, so the page sets no
 * StorePage. Its callbacks refer to the dialog, which must outlive them.
 */
#include "01-platform/CodePage.h"
#include "07-app/settings/GameSettingsDialog.h"
#include "07-app/settings/SettingsPages.h"
#include "07-app/settings/SettingsResources.h"

namespace {

enum : int {
  kBaseFps = 1239,
  kWindowOpaque = 1253,
  kBaseFpsLabel = 1365,
  kWindowOpaqueLabel = 1030,
  kHideCursor = 1240,
};

// Ties a check box to a CGameConfig member through a pointer to member. Loading and toggling both
// walk the table, so a new option of that configuration needs only a row in it and the control in
// the page's resource.
struct GameFlagBox {
  int id;
  bool CGameConfig::*flag;
};

// The game-configuration check boxes; 1240 edits the system configuration's IsHideCursor.
constexpr GameFlagBox kGameFlags[] = {
    {1241, &CGameConfig::IsHideControl},       {1251, &CGameConfig::IsHideArrow},
    {1269, &CGameConfig::IsSaveAuto},          {1270, &CGameConfig::IsReflectLogVolume},
    {1271, &CGameConfig::IsMenuControl},       {1272, &CGameConfig::IsAutoShortSkip},
    {1242, &CGameConfig::IsCautionEndGame},    {1243, &CGameConfig::IsCautionGoTitle},
    {1320, &CGameConfig::IsCautionRestart},    {1321, &CGameConfig::IsCautionBefore},
    {1322, &CGameConfig::IsCautionReturn},     {1250, &CGameConfig::IsCautionQuickLoad},
    {1244, &CGameConfig::IsCautionSave},       {1245, &CGameConfig::IsCautionOverwrite},
    {1246, &CGameConfig::IsCautionLoad},       {1247, &CGameConfig::IsCautionDelete},
    {1248, &CGameConfig::IsCautionPlayScene},  {1249, &CGameConfig::IsCautionGoGallery},
    {1254, &CGameConfig::IsCautionInitialize},
};

// Null means the id belongs to no check box here, and the command goes unhandled.
bool* ExtendedCheckFlag(CGameSettingsDialog& dialog, int id) {
  if (id == kHideCursor) {
    return &dialog.EditedSystemConfig().IsHideCursor;
  }
  for (const GameFlagBox& box : kGameFlags) {
    if (box.id == id) {
      return &(dialog.EditedGameConfig().*box.flag);
    }
  }
  return nullptr;
}

void InitExtendedPage(SettingsPageWindow& page) {
  // Positions 1 to 4 stand for 15, 30, 45 and 60 frames per second.
  SetupTrackbar(kBaseFps, page, 1, 1, 4, 1, 1);
  SetupTrackbar(kWindowOpaque, page, 10, 0, 100, 1, 10);
}

void LoadExtendedPage(CGameSettingsDialog& dialog, SettingsPageWindow& page) {
  const int fps = dialog.EditedSystemConfig().BaseFPS;
  // Integer division: 60 gives position 4, while 50 gives 3. The label still says "50FPS", and the
  // next scroll on the page stores 45.
  SetTrackbarPos(kBaseFps, page, fps / 15);
  SetDlgItemTextFormat(kBaseFpsLabel, page, "%dFPS", fps);
  // Scale 100 turns the fraction into a percentage: 0.75 becomes position 75, and
  // HandleExtendedPage multiplies by 0.01 to return.
  SetTrackbarPos(kWindowOpaque, page, TrackbarPosFromValue(dialog.EditedGameConfig().WindowOpaque, 100));
  SetDlgItemTextFormat(kWindowOpaqueLabel, page, "%d%%", GetTrackbarPos(kWindowOpaque, page));
  SetCheck(kHideCursor, page, dialog.EditedSystemConfig().IsHideCursor);
  for (const GameFlagBox& box : kGameFlags) {
    SetCheck(box.id, page, dialog.EditedGameConfig().*box.flag);
  }
}

bool HandleExtendedPage(CGameSettingsDialog& dialog, SettingsPageWindow& page, const platform::ControlEvent& event) {
  if (event.message == platform::ControlMessage::HScroll) {
    // Either bar's scroll rewrites both values.
    dialog.EditedSystemConfig().BaseFPS = GetTrackbarPos(kBaseFps, page) * 15;
    dialog.EditedGameConfig().WindowOpaque = static_cast<float>(GetTrackbarPos(kWindowOpaque, page) * 0.01);
    return true;
  }
  if (event.message == platform::ControlMessage::Command) {
    if (bool* flag = ExtendedCheckFlag(dialog, event.id)) {
      *flag = !*flag;
      return true;
    }
  }
  return false;
}

}  // namespace

CSettingsPage MakeExtendedPage(CGameSettingsDialog& dialog) {
  CSettingsPage page;
  page.templateId = kExtendedPageId;
  page.title = platform::Utf8ToCp932("拡張設定");
  page.InitPage = InitExtendedPage;
  page.LoadPage = [&dialog](SettingsPageWindow& window) { LoadExtendedPage(dialog, window); };
  page.HandlePageCommand = [&dialog](SettingsPageWindow& window, const platform::ControlEvent& event) {
    return HandleExtendedPage(dialog, window, event);
  };
  return page;
}
