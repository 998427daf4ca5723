/*
 * Builds the settings dialog and its six resources in code, as templates of nested items placed by
 * row and column. Small helpers make single controls, the page functions combine them into grids
 * and groups, and FindDialogResource builds the whole set once and looks templates up by id.
 * Control ids have meaning only together with their page: 1226 is the music volume bar on the
 * basic page and the height edit on the system page. The page handlers address controls by these
 * same numbers, so an id has to change in both places.
 */
#include "07-app/settings/SettingsResources.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "01-platform/CodePage.h"
#include "07-app/config/KeyMap.h"
#include "07-app/settings/VoiceRows.h"
#include "07-app/settings/VoiceTable.h"

namespace {

using platform::ControlKind;
using platform::DialogItem;
using platform::DialogTemplate;

// Texts are written here in UTF-8 and kept in the engine's code page.
DialogItem Item(ControlKind kind, int id, std::string_view utf8, int row, int column, int span = 1) {
  // Row and column count within the enclosing Grid or Group, so nested items start again at 0.
  DialogItem item;
  item.kind = kind;
  item.id = id;
  item.text = platform::Utf8ToCp932(utf8);
  item.row = row;
  item.column = column;
  item.columnSpan = span;
  return item;
}

DialogItem Static(std::string_view utf8, int row, int column, int span = 1) {
  // The id -1 marks text that no handler looks up; a label whose text changes at run time needs
  // Label and a real id.
  return Item(ControlKind::Label, -1, utf8, row, column, span);
}

DialogItem Label(int id, std::string_view utf8, int row, int column) {
  return Item(ControlKind::Label, id, utf8, row, column);
}

DialogItem Check(int id, std::string_view utf8, int row, int column, int span = 1) {
  return Item(ControlKind::Check, id, utf8, row, column, span);
}

DialogItem Trackbar(int id, int row, int column) { return Item(ControlKind::Trackbar, id, "", row, column); }

DialogItem Edit(int id, int row, int column) { return Item(ControlKind::Edit, id, "", row, column); }

DialogItem SpinBar(int id, int row, int column) { return Item(ControlKind::SpinBar, id, "", row, column); }

// Style 0x103 keeps the entries sorted by text, style 0x3 in the order they were added.
DialogItem Combo(int id, int row, int column, bool sorted, int span = 1) {
  // The id and position come from Item, which leaves the sort flag untouched, so it is set here
  // afterwards.
  DialogItem item = Item(ControlKind::Combo, id, "", row, column, span);
  item.sorted = sorted;
  return item;
}

DialogItem Grid(int row, int column, std::vector<DialogItem> children, int span = 1) {
  DialogItem item = Item(ControlKind::Grid, -1, "", row, column, span);
  // The children are taken by value and moved in, so callers can hand over a finished list without
  // copying its items.
  item.children = std::move(children);
  return item;
}

DialogItem Group(std::string_view utf8, int row, int column, std::vector<DialogItem> children, int span = 1) {
  DialogItem item = Item(ControlKind::Group, -1, utf8, row, column, span);
  item.children = std::move(children);
  return item;
}

DialogTemplate SettingsDialog() {
  DialogTemplate dialog;
  dialog.caption = platform::Utf8ToCp932("詳細設定");
  // The tab control spans the three columns that the buttons below it occupy singly. Ids 1, 2 and
  // 3 arrive in CSettingsDialog::Command as confirm, cancel and reset.
  dialog.items = {
      Item(ControlKind::Tab, kSettingsTabId, "Tab1", 0, 0, 3),
      Item(ControlKind::PushButton, kResetButtonId, "初期設定に戻す", 1, 0),
      Item(ControlKind::PushButton, 2, "キャンセル", 1, 1),
      Item(ControlKind::PushButton, 1, "適用", 1, 2),
  };
  return dialog;
}

// A trackbar row: the name, the bar and its value label.
void AddTrackbarRow(std::vector<DialogItem>& rows, std::string_view name, int trackbar, int label,
                    std::string_view labelText) {
  // Each call adds three items, so the size gives the next row: with 6 items present the new row
  // is 2. The list must hold nothing but such triples until the last trackbar row is added.
  const int row = static_cast<int>(rows.size() / 3);
  rows.push_back(Static(name, row, 0));
  rows.push_back(Trackbar(trackbar, row, 1));
  rows.push_back(Label(label, labelText, row, 2));
}

DialogTemplate BasicPage() {
  std::vector<DialogItem> bars;
  AddTrackbarRow(bars, "音楽の音量", 1226, 1251, "100%");
  AddTrackbarRow(bars, "効果音の音量", 1227, 1252, "100%");
  AddTrackbarRow(bars, "操作音の音量", 1228, 1253, "100%");
  AddTrackbarRow(bars, "音声の音量", 1239, 1256, "100%");
  AddTrackbarRow(bars, "メッセージ速度", 1229, 1262, "×1.0");
  AddTrackbarRow(bars, "アクション速度", 1230, 1254, "×1.0");
  AddTrackbarRow(bars, "オート待ち時間", 1231, 1255, "×1.0");
  // Rows here are numbered by hand, independently of the bars, because the two lists go into
  // separate grids. The check boxes span both columns, name and list.
  std::vector<DialogItem> options = {
      Static("スクリーンモード", 0, 0),
      Combo(1232, 0, 1, true),
      Static("音声再生", 1, 0),
      Combo(1236, 1, 1, true),
      Static("音声待ち", 2, 0),
      Combo(1234, 2, 1, true),
      Check(1233, "システム画面の演出を省略する", 3, 0, 2),
      Check(1235, "アドベンチャー画面の演出を省略する", 4, 0, 2),
      Check(1237, "未読箇所もスキップ可能にする", 5, 0, 2),
      Check(1238, "既読個所を自動的にスキップする", 6, 0, 2),
      Check(1278, "クリックで全ての演出をとばす", 7, 0, 2),
      Check(1272, "音声をキーウェイト後も継続する", 8, 0, 2),
  };
  // Pages leave the caption empty; the text on the tab comes from CSettingsPage::title.
  return {{}, {Grid(0, 0, std::move(bars)), Grid(0, 1, std::move(options))}};
}

// A group of the voice page: the group's general trackbar, then one row per unit the group can show.
DialogItem VoiceGroup(std::string_view title, int column, int generalTrackbar, int generalLabel, int group,
                      std::string_view rowName) {
  // The general bar takes row 0, which leaves row n free for the n-th unit.
  std::vector<DialogItem> items = {
      Static("全般", 0, 0),
      Trackbar(generalTrackbar, 0, 1),
      Label(generalLabel, "100%", 0, 2),
  };
  // HasVoiceRow sets the length, so the template and InitVoicePage agree on which rows exist: 4
  // for the male group and 10 for the female group. The id lookups below raise an internal error
  // for a row outside that range.
  for (int row = 1; HasVoiceRow(row, group); ++row) {
    // A placeholder such as "Female1"; InitVoicePage puts the unit's name over it when a unit
    // takes the row.
    items.push_back(Label(VoiceNameLabelId(row, group), std::string(rowName) + std::to_string(row), row, 0));
    items.push_back(Trackbar(VoiceSliderId(row, group), row, 1));
    items.push_back(Label(VoicePercentLabelId(row, group), "0%", row, 2));
  }
  return Group(title, 0, column, std::move(items));
}

DialogTemplate VoicePage() {
  // The last number before the row name is the group whose id table supplies the rows. The two ids
  // before it, general bar and label, must match the constants in the voice page's handlers.
  return {{},
          {VoiceGroup("女性", 0, 1248, 246, IVoiceTable::kGroupFemale, "Female"),
           VoiceGroup("男性", 1, 1249, 1283, IVoiceTable::kGroupMale, "Male")}};
}

DialogTemplate ExtendedPage() {
  std::vector<DialogItem> left;
  AddTrackbarRow(left, "ベースFPS", 1239, 1365, "60FPS");
  AddTrackbarRow(left, "ウィンドウ\n不透明度", 1253, 1030, "100%");
  const std::pair<int, std::string_view> checks[] = {
      {1240, "マウスを一定時間操作しなかったら\nマウスカーソルを消去する"},
      {1241, "アドベンチャー画面で一定時間\n操作しなかったらコントロールを消去する"},
      {1251, "オート・スキップ時に矢印を表示しない"},
      {1269, "オート状態を維持する"},
      {1270, "バックログで再生される音声の音量に\nボイス詳細設定を反映する"},
      {1271, "操作設定をメニュー画面にも適用する"},
      {1272, "オート中もショートスキップを可能にする"},
  };
  // The two trackbar rows above fill rows 0 and 1, so the seven check boxes take rows 2 to 8. A
  // further trackbar row would have to raise this start value.
  int row = 2;
  for (const auto& [id, text] : checks) {
    left.push_back(Check(id, text, row++, 0, 3));
  }
  // The order of this table is the order on screen, rows 0 to 12; the ids don't follow it, so
  // entries can be moved without renumbering.
  const std::pair<int, std::string_view> cautions[] = {
      {1242, "ゲームを終了する"},   {1243, "タイトルへ戻る"},     {1320, "シーンの冒頭に戻る"},
      {1321, "前のシーンに戻る"},   {1322, "前の選択肢に戻る"},   {1250, "クイックロードする"},
      {1244, "データをセーブする"}, {1245, "データを上書きする"}, {1246, "データをロードする"},
      {1247, "データを削除する"},   {1248, "シーンを閲覧する"},   {1249, "ギャラリーへ戻る"},
      {1254, "設定を初期化する"},
  };
  std::vector<DialogItem> cautionItems;
  row = 0;
  for (const auto& [id, text] : cautions) {
    cautionItems.push_back(Check(id, text, row++, 0));
  }
  return {{}, {Grid(0, 0, std::move(left)), Group("確認メッセージの表示", 0, 1, std::move(cautionItems))}};
}

DialogTemplate KeyAssignPage() {
  // A name and its combo box are paired by slot index alone, so this list and kKeySlotCombos must
  // keep the same order.
  constexpr std::string_view kSlotNames[CKeyMap::kSlotCount] = {
      "左クリック", "中クリック", "右クリック", "ﾎｲｰﾙ奥", "ﾎｲｰﾙ前", "Enter",  "Space",     "Ctrl", "Shift",
      "PageUp",     "PageDown",   "Home",       "End",    "Insert", "Delete", "BackSpace", "ESC",  "Application",
      "F1",         "F2",         "F3",         "F4",     "F5",     "F6",     "F7",        "F8",   "F9",
      "F10",        "F11",        "F12",        "↑",      "↓",      "←",      "→",
  };
  // Three columns of name and list, filled top to bottom.
  constexpr int kRows = 12;
  std::vector<DialogItem> items;
  for (int slot = 0; slot < CKeyMap::kSlotCount; ++slot) {
    // Slot 13 gives row 1 and column 2, with its combo box in column 3; the last slot, 33, gives
    // row 9 and columns 4 and 5.
    const int row = slot % kRows;
    const int column = slot / kRows * 2;
    items.push_back(Static(kSlotNames[slot], row, column));
    items.push_back(Combo(kKeySlotCombos[static_cast<std::size_t>(slot)], row, column + 1, false));
  }
  return {{}, std::move(items)};
}

// An edit with its spin bar after a name.
void AddSpinEdit(std::vector<DialogItem>& items, std::string_view name, int edit, int spin, int row, int column) {
  // Takes three neighbouring columns, so two edits fit on one row when they start at columns 0 and
  // 3.
  items.push_back(Static(name, row, column));
  items.push_back(Edit(edit, row, column + 1));
  items.push_back(SpinBar(spin, row, column + 2));
}

DialogTemplate SystemPage() {
  const std::pair<int, std::string_view> leftChecks[] = {
      {1013, "起動時にシステム診断を行う"},
      {1012, "非アクティブ時にシステムを一時停止する"},
      {1011, "非アクティブ時にサウンドをミュートする"},
      {1010, "自動的にスクリーンセーバーが起動しないようにする"},
      {1009, "自動的にモニターの電源が落ちないようにする"},
      {1008, "自動的にサスペンドが行われないようにする"},
      {1006, "ウィンドウを閉じる時に終了確認を行う"},
      {1364, "画面拡縮時に画面を滑らかに補間する"},
      {1016, "ウィンドウサイズを固定する"},
  };
  std::vector<DialogItem> left;
  // After the nine check boxes the counter is 9: width and height share row 9, and the
  // virtual-screen grid goes to row 10. The check boxes span 6 columns to cover both edits.
  int row = 0;
  for (const auto& [id, text] : leftChecks) {
    left.push_back(Check(id, text, row++, 0, 6));
  }
  AddSpinEdit(left, "横幅", 1289, 1290, row, 0);
  AddSpinEdit(left, "縦幅", 1226, 1224, row, 3);
  ++row;
  // This grid has its own rows 0 to 2. The combo box is unsorted, so the modes stay in the order
  // in which InitSystemPage adds them.
  std::vector<DialogItem> virtualScreen = {Static("仮想フルスクリーン方式", 0, 0, 3), Combo(1489, 0, 3, false, 3)};
  AddSpinEdit(virtualScreen, "左", 1292, 1293, 1, 0);
  AddSpinEdit(virtualScreen, "上", 1227, 1225, 1, 3);
  AddSpinEdit(virtualScreen, "横幅", 1294, 1295, 2, 0);
  AddSpinEdit(virtualScreen, "縦幅", 1228, 1229, 2, 3);
  left.push_back(Grid(row, 0, std::move(virtualScreen), 6));

  const std::pair<int, std::string_view> rightChecks[] = {
      {1015, "サウンドを無効にする\n(ゲームの再起動が必要)"},
      {1014, "ノイズ対策処理を行う"},
      {1003, "SSE命令を使用する"},
      {1004, "MMX命令を使用する"},
      {1005, "部品の非同期生成機能を使用する"},
      {1007, "音楽と演出の同期機能を使用する"},
  };
  std::vector<DialogItem> right;
  row = 0;
  for (const auto& [id, text] : rightChecks) {
    right.push_back(Check(id, text, row++, 0));
  }
  return {{}, {Grid(0, 0, std::move(left)), Grid(0, 1, std::move(right))}};
}

}  // namespace

const platform::DialogTemplate* FindDialogResource(int id) {
  // Built on the first call and never changed afterwards, so the returned pointers stay valid for
  // the rest of the run and callers don't own them.
  static const std::map<int, DialogTemplate> resources = {
      {kSettingsDialogId, SettingsDialog()}, {kBasicPageId, BasicPage()},         {kVoicePageId, VoicePage()},
      {kExtendedPageId, ExtendedPage()},     {kKeyAssignPageId, KeyAssignPage()}, {kSystemPageId, SystemPage()},
  };
  const auto found = resources.find(id);
  // An unknown id gives null, which CSettingsDialog::CanCreate turns into a failed start.
  return found == resources.end() ? nullptr : &found->second;
}

const std::array<int, 34> kKeySlotCombos = {
    1113, 1112, 1111, 1274, 1115,  // mouse buttons and wheel
    1120, 1114, 1100, 1101,        // Enter, Space, Ctrl, Shift
    1106, 1107, 1108, 1109,        // PageUp, PageDown, Home, End
    1104, 1102, 1103, 1105, 1110,  // Insert, Delete, BackSpace, ESC, Application
    1083, 1084, 1085, 1086, 1087, 1088, 1089, 1090, 1091, 1092, 1093, 1094,  // F1 to F12
    1116, 1117, 1118, 1119,                                                  // cursor up, down, left, right
};
