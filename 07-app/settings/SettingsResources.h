#pragma once

#include <array>

#include "01-platform/ControlDialog.h"

// The dialog resources of the settings dialog: dialog 2020 (caption, tab control 1076 and the push buttons 1, 2
// and 3) and its pages 2021 "基本設定", 2022 "ボイス詳細設定", 2023 "拡張設定", 2024 "操作設定" and 2007
// "システム設定". Texts are Shift-JIS.
enum : int {
  kSettingsDialogId = 2020,
  kBasicPageId = 2021,
  kVoicePageId = 2022,
  kExtendedPageId = 2023,
  kKeyAssignPageId = 2024,
  kSystemPageId = 2007,
  kSettingsTabId = 1076,
  kResetButtonId = 3,
};

// The resource of that id; nothing when the program has none (creating such a dialog fails).
const platform::DialogTemplate* FindDialogResource(int id);

// The combo box of each key-map slot on page 2024, slots 0 to 33 in order.
extern const std::array<int, 34> kKeySlotCombos;
