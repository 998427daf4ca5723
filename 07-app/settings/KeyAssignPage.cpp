/*
 * Builds the page that assigns a function to each key slot, with one combo box per slot. Every
 * list is filled from the same table of functions; Load selects the entry for the slot's code, and
 * Store reads the selected codes back into the dialog's edited key map. Init must come before
 * Load, which can select only entries that exist.
 */
#include <array>
#include <utility>

#include "01-platform/CodePage.h"
#include "07-app/settings/GameSettingsDialog.h"
#include "07-app/settings/SettingsPages.h"
#include "07-app/settings/SettingsResources.h"

namespace {

// The index is the slot number: the combo box at index n edits keyMap.slots[n], so the order here
// decides which key a list changes.
const std::array<int, CKeyMap::kSlotCount>& kSlotCombos = kKeySlotCombos;

// The functions a slot can hold, in the order the lists offer them.
constexpr std::pair<const char*, int> kFunctions[] = {
    {"なし", 1},
    {"送り", 2},
    {"キャンセル", 3},
    {"オート", 4},
    {"オート(×32)", 5},
    {"オート(減速)", 6},
    {"スキップ", 7},
    {"メニュー", 8},
    {"メッセージ消去", 10},
    {"セーブ", 11},
    {"ロード", 12},
    {"バックログ", 9},
    {"コンフィグ", 13},
    {"タイトルに戻る", 14},
    {"ゲーム終了", 15},
    {"シーンの頭に戻る", 16},
    {"前のシーンに戻る", 17},
    {"前の選択肢に戻る", 18},
    {"クイックセーブ", 19},
    {"クイックロード", 20},
};

void InitKeyAssignPage(SettingsPageWindow& page) {
  for (int combo : kSlotCombos) {
    for (const auto& [utf8, function] : kFunctions) {
      // The function code travels as item data, apart from the list order: "バックログ" stands twelfth
      // but stores 9.
      AddComboItem(combo, page, platform::Utf8ToCp932(utf8), function);
    }
  }
}

// A slot holding a code outside the list leaves its list as it was.
void LoadKeyAssignPage(const CKeyMap& keyMap, SettingsPageWindow& page) {
  for (std::size_t slot = 0; slot < kSlotCombos.size(); ++slot) {
    SelectComboByData(kSlotCombos[slot], page, keyMap.slots[slot]);
  }
}

// A list without selection stores -1 in its slot.
void StoreKeyAssignPage(CKeyMap& keyMap, SettingsPageWindow& page) {
  for (std::size_t slot = 0; slot < kSlotCombos.size(); ++slot) {
    keyMap.slots[slot] = GetComboSelectedData(kSlotCombos[slot], page);
  }
}

}  // namespace

CSettingsPage MakeKeyAssignPage(CGameSettingsDialog& dialog) {
  CSettingsPage page;
  page.templateId = kKeyAssignPageId;
  page.title = platform::Utf8ToCp932("操作設定");
  page.InitPage = InitKeyAssignPage;
  page.LoadPage = [&dialog](SettingsPageWindow& window) { LoadKeyAssignPage(dialog.EditedKeyMap(), window); };
  page.StorePage = [&dialog](SettingsPageWindow& window) { StoreKeyAssignPage(dialog.EditedKeyMap(), window); };
  // Commands are left unhandled, since the lists are read only when the page is stored.
  page.HandlePageCommand = [](SettingsPageWindow&, const platform::ControlEvent&) { return false; };
  return page;
}
