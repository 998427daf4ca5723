/*
 * Binds the system page's controls to the edited system configuration through two tables, one of
 * check boxes and one of number edits. Loading writes the record to the controls and sets which
 * edits are enabled; handling a message changes the record and returns true, which makes the
 * dialog load the page again. Confirming reads the edits and the mode list once more. A new flag
 * or number needs a table entry here and a control with the same id in the page's template.
 */
#include "01-platform/CodePage.h"
#include "07-app/settings/GameSettingsDialog.h"
#include "07-app/settings/SettingsPages.h"
#include "07-app/settings/SettingsResources.h"

namespace {

enum : int {
  kUseSound = 1015,
  kLockWindowSize = 1016,
  kVirtualMode = 1489,
  // Must equal the data value of the last entry in InitSystemPage's mode list; it decides whether
  // the virtual rectangle can be edited.
  kDetailedVirtualMode = 5,
};

struct FlagBox {
  // A pointer to member names the field, not an object, so one constant table serves whichever
  // record is passed in.
  int id;
  bool CSystemConfig::*flag;
};

// The check boxes; "サウンドを無効にする" shows IsUseSound inverted. The SSE and MMX boxes edit the record's
// choices, which go to the process-wide flags when the dialog is applied.
constexpr FlagBox kFlags[] = {
    {1013, &CSystemConfig::IsDiagnosis},
    {1012, &CSystemConfig::IsAutoPause},
    {1011, &CSystemConfig::IsAutoMute},
    {1010, &CSystemConfig::IsCancelScreenSave},
    {1009, &CSystemConfig::IsCancelMonitorOff},
    {1008, &CSystemConfig::IsCancelSleep},
    {1006, &CSystemConfig::IsValidExitDialog},
    {1364, &CSystemConfig::IsSmoothScreen},
    {kLockWindowSize, &CSystemConfig::IsLockWindowSize},
    {kUseSound, &CSystemConfig::IsUseSound},
    {1014, &CSystemConfig::IsNoiseCut},
    {1003, &CSystemConfig::IsUseSSE},
    {1004, &CSystemConfig::IsUseMMX},
    {1005, &CSystemConfig::IsReadyable},
    {1007, &CSystemConfig::IsSyncable},
};

// An edit of a number with its spin bar, its limits and the setting it edits.
struct NumberEdit {
  int edit;
  int spin;
  int minimum;
  int maximum;
  int textLimit;
  int CSystemConfig::*value;
  bool virtualRectangle;  // enabled only with the detailed virtual full-screen mode
};

// The first two entries are the window size and the rest the virtual rectangle, a split
// StoreSystemPage relies on. A text limit of 5 leaves room for the minus sign in -9999.
constexpr NumberEdit kEdits[] = {
    {1289, 1290, 0, 9999, 4, &CSystemConfig::Width, false},
    {1226, 1224, 0, 9999, 4, &CSystemConfig::Height, false},
    {1292, 1293, -9999, 9999, 5, &CSystemConfig::FullVirtualX, true},
    {1227, 1225, -9999, 9999, 5, &CSystemConfig::FullVirtualY, true},
    {1294, 1295, 0, 9999, 4, &CSystemConfig::FullVirtualW, true},
    {1228, 1229, 0, 9999, 4, &CSystemConfig::FullVirtualH, true},
};

void ReadEdit(const NumberEdit& number, CSystemConfig& system, SettingsPageWindow& page) {
  ReadEditInt(number.edit, page, number.maximum, number.minimum, system.*number.value);
}

void InitSystemPage(SettingsPageWindow& page) {
  for (const NumberEdit& number : kEdits) {
    SetTextLimit(number.edit, page, number.textLimit);
  }
  // The number beside each text is what the record stores, not the entry's position in the list.
  const std::pair<const char*, int> modes[] = {
      {"フィットさせる", 1}, {"カットする", 2}, {"全体に広げる", 3}, {"拡大しない", 4}, {"詳細指定", 5}};
  for (const auto& [utf8, mode] : modes) {
    AddComboItem(kVirtualMode, page, platform::Utf8ToCp932(utf8), mode);
  }
}

void LoadSystemPage(const CSystemConfig& system, SettingsPageWindow& page) {
  for (const FlagBox& box : kFlags) {
    // The comparison inverts the sound box alone: with IsUseSound true, true != true leaves it
    // unticked, while another flag that is true gives true != false and a tick.
    SetCheck(box.id, page, (system.*box.flag) != (box.id == kUseSound));
  }
  SelectComboByData(kVirtualMode, page, system.FullVirtualMode);
  for (const NumberEdit& number : kEdits) {
    SetDlgItemTextFormat(number.edit, page, "%d", system.*number.value);
    // The rectangle edits depend on the mode, the window size edits on the size lock. The spin bar
    // follows its edit, so a disabled number can't be stepped either.
    const bool enabled =
        number.virtualRectangle ? system.FullVirtualMode == kDetailedVirtualMode : !system.IsLockWindowSize;
    EnableControl(number.edit, page, enabled);
    EnableControl(number.spin, page, enabled);
  }
}

bool HandleSystemPage(CSystemConfig& system, SettingsPageWindow& page, const platform::ControlEvent& event) {
  if (event.message == platform::ControlMessage::VScroll) {
    // The event isn't matched to a spin bar here; each is offered it in turn, and the first that
    // reports a change ends the search.
    for (const NumberEdit& number : kEdits) {
      if (StepSpinValue(number.spin, page, number.minimum, system.*number.value, event, number.maximum)) {
        return true;
      }
    }
    return false;
  }
  if (event.message != platform::ControlMessage::Command) {
    return false;
  }
  for (const FlagBox& box : kFlags) {
    if (box.id == event.id) {
      // The stored flag is toggled and the box is not read, so the inverted sound box needs no
      // special case: the reload works out its tick from the new flag.
      system.*box.flag = !(system.*box.flag);
      return true;
    }
  }
  // A text that does not read as a number keeps the stored value, which the reload puts back at once.
  for (const NumberEdit& number : kEdits) {
    if (number.edit == event.id) {
      ReadEdit(number, system, page);
      return true;
    }
  }
  // Other notifications from the list return false, so they neither change the record nor reload
  // the page.
  if (event.id == kVirtualMode && event.code == platform::CBN_SELCHANGE) {
    system.FullVirtualMode = GetComboSelectedData(kVirtualMode, page);
    return true;
  }
  return false;
}

// Check boxes are missing here because each click has already changed the record.
void StoreSystemPage(CSystemConfig& system, SettingsPageWindow& page) {
  ReadEdit(kEdits[0], system, page);
  ReadEdit(kEdits[1], system, page);
  system.FullVirtualMode = GetComboSelectedData(kVirtualMode, page);
  for (std::size_t i = 2; i < std::size(kEdits); ++i) {
    ReadEdit(kEdits[i], system, page);
  }
}

}  // namespace

CSettingsPage MakeSystemPage(CGameSettingsDialog& dialog) {
  CSettingsPage page;
  page.templateId = kSystemPageId;
  page.title = platform::Utf8ToCp932("システム設定");
  page.InitPage = InitSystemPage;
  // The handlers hold a reference to the dialog, so it must outlive the page. They fetch the
  // record at each call and so see the copy that Run refreshed.
  page.LoadPage = [&dialog](SettingsPageWindow& window) { LoadSystemPage(dialog.EditedSystemConfig(), window); };
  page.StorePage = [&dialog](SettingsPageWindow& window) { StoreSystemPage(dialog.EditedSystemConfig(), window); };
  page.HandlePageCommand = [&dialog](SettingsPageWindow& window, const platform::ControlEvent& event) {
    return HandleSystemPage(dialog.EditedSystemConfig(), window, event);
  };
  return page;
}
