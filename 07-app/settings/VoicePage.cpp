#include <memory>
#include <string>
#include <vector>

#include "01-platform/CodePage.h"
#include "07-app/settings/GameSettingsDialog.h"
#include "07-app/settings/SettingsPages.h"
#include "07-app/settings/SettingsResources.h"
#include "07-app/settings/VoiceRows.h"
#include "07-app/settings/VoiceTable.h"

namespace {

enum : int {
  kFemaleVolume = 1248,
  kMaleVolume = 1249,
  kFemaleLabel = 246,
  kMaleLabel = 1283,
};

// A voice unit shown on the page and the ids of its row.
struct VoiceRow {
  std::string unitId;
  int slider = 0;
  int percentLabel = 0;
};

using VoiceRows = std::vector<VoiceRow>;

// Walks the units of each group in the table's order (row n for the n-th unit) and gives each its row. A unit
// without a row (any unit of group 3, a fifth male or an eleventh female unit) is left off the page: the page has
// nowhere to show it, and its volume keeps its stored value.
void InitVoicePage(const IVoiceTable* voices, VoiceRows& rows, SettingsPageWindow& page) {
  SetupTrackbar(kFemaleVolume, page, 10, 0, 100, 1, 10);
  SetupTrackbar(kMaleVolume, page, 10, 0, 100, 1, 10);
  rows.clear();
  if (voices == nullptr) {
    return;
  }
  for (int group : {IVoiceTable::kGroupMale, IVoiceTable::kGroupFemale, IVoiceTable::kGroupOther}) {
    int row = 0;
    for (const std::string& id : voices->GetGroupUnitIds(group)) {
      ++row;
      const IVoiceTable::Unit unit = voices->FindUnit(id);
      if (!HasVoiceRow(row, unit.group)) {
        continue;
      }
      const int slider = VoiceSliderId(row, unit.group);
      SetupTrackbar(slider, page, 10, 0, 100, 1, 10);
      SetWindowTextIfChanged(unit.name, GetControl(VoiceNameLabelId(row, unit.group), page));
      rows.push_back({id, slider, VoicePercentLabelId(row, unit.group)});
    }
  }
}

void LoadVoicePage(CGameConfig& game, const VoiceRows& rows, SettingsPageWindow& page) {
  SetTrackbarPos(kFemaleVolume, page, TrackbarPosFromValue(game.VoiceFemale, 100));
  SetDlgItemTextFormat(kFemaleLabel, page, "%d%%", GetTrackbarPos(kFemaleVolume, page));
  SetTrackbarPos(kMaleVolume, page, TrackbarPosFromValue(game.VoiceMale, 100));
  SetDlgItemTextFormat(kMaleLabel, page, "%d%%", GetTrackbarPos(kMaleVolume, page));
  for (const VoiceRow& row : rows) {
    // A unit the stored settings do not know starts silent.
    const float volume = game.VoiceVolumes.try_emplace(row.unitId, 0.0f).first->second;
    SetTrackbarPos(row.slider, page, TrackbarPosFromValue(volume, 100));
    SetDlgItemTextFormat(row.percentLabel, page, "%d%%", GetTrackbarPos(row.slider, page));
  }
}

bool HandleVoicePage(CGameConfig& game, const VoiceRows& rows, SettingsPageWindow& page,
                     const platform::ControlEvent& event) {
  if (event.message != platform::ControlMessage::HScroll) {
    return false;
  }
  game.VoiceFemale = static_cast<float>(GetTrackbarPos(kFemaleVolume, page) * 0.01);
  game.VoiceMale = static_cast<float>(GetTrackbarPos(kMaleVolume, page) * 0.01);
  for (const VoiceRow& row : rows) {
    game.VoiceVolumes[row.unitId] = static_cast<float>(GetTrackbarPos(row.slider, page) * 0.01);
  }
  return true;
}

}  // namespace

CSettingsPage MakeVoicePage(CGameSettingsDialog& dialog) {
  auto rows = std::make_shared<VoiceRows>();
  CSettingsPage page;
  page.templateId = kVoicePageId;
  page.title = platform::Utf8ToCp932("ボイス詳細設定");
  page.InitPage = [&dialog, rows](SettingsPageWindow& window) { InitVoicePage(dialog.VoiceTable(), *rows, window); };
  page.LoadPage = [&dialog, rows](SettingsPageWindow& window) {
    LoadVoicePage(dialog.EditedGameConfig(), *rows, window);
  };
  page.HandlePageCommand = [&dialog, rows](SettingsPageWindow& window, const platform::ControlEvent& event) {
    return HandleVoicePage(dialog.EditedGameConfig(), *rows, window, event);
  };
  return page;
}
