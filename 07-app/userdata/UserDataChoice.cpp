/*
 * Decides at start-up which user-data folder the program uses and records its kind process-wide.
 * ChooseUserDataLocation runs ChooseUserDataKind against the real disk; that function filters the
 * folders of the system-data table, settles the case of no folder or one folder itself, and
 * otherwise hands a filled model to the dialog. The model takes its AddEntry calls first and Fill
 * after them, since the marks depend on the newest time of all entries. The dialog then works with
 * list positions, which the model translates to kinds. The table must be registered beforehand:
 * with an empty table the result is kind 2.
 */
#include "07-app/userdata/UserDataChoice.h"

#include <optional>
#include <set>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/FileTimes.h"
#include "01-platform/FolderAccess.h"
#include "01-platform/MessageBox.h"
#include "02-base/fs/Folders.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/system/ShellServices.h"
#include "02-base/text/SjisString.h"
#include "07-app/userdata/UserDataFolder.h"

namespace {

// Texts are written here in UTF-8 and shown in the engine's code page.
std::string Sjis(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

// Covers the kinds in kOfferedKinds; another kind, such as kUserDataProgramFolder, gets an empty
// label.
std::string KindLabel(int kind) {
  switch (kind) {
    case kUserDataBaseFolder:
      return Sjis("インストールフォルダ");
    case kUserDataProgramFiles:
      return Sjis("Program Filesフォルダ");
    case kUserDataAppData:
      return Sjis("Application Dataフォルダ");
    case kUserDataMyDocuments:
      return Sjis("My Documentsフォルダ");
    case kUserDataSavedGames:
      return Sjis("Saved Gamesフォルダ");
    case kUserDataRegistry:
      return Sjis("ユーザー指定フォルダ");
    default:
      return {};
  }
}

// Fills the "%s" of a constant text with data text (never used as a format).
std::string FillPlaceholder(const std::string& text, const std::string& value) {
  std::string out = text;
  ReplaceAll(out, "%s", value);
  return out;
}

// Kinds offered, in list order.
constexpr int kOfferedKinds[] = {kUserDataBaseFolder,  kUserDataProgramFiles, kUserDataAppData,
                                 kUserDataMyDocuments, kUserDataSavedGames,   kUserDataRegistry};

}  // namespace

// Version 5 gives the base folder, version 6 gives Saved Games.
int RecommendedUserDataKind(int windowsMajorVersion) {
  return windowsMajorVersion >= 6 ? kUserDataSavedGames : kUserDataBaseFolder;
}

// The probe is kept by reference, so it must outlive the model.
CUserDataChoiceModel::CUserDataChoiceModel(IUserDataProbe& probe, std::string keyFileName, std::string productTitle,
                                           int recommendedKind)
    : probe_(probe),
      keyFileName_(std::move(keyFileName)),
      productTitle_(std::move(productTitle)),
      recommendedKind_(recommendedKind) {}

// Marks nothing itself: it records the entry and raises newest_, and Fill compares the entries
// with the final newest_.
void CUserDataChoiceModel::AddEntry(int kind, const std::string& folder) {
  Entry entry;
  entry.label = KindLabel(kind);
  entry.kind = kind;
  entry.folder = folder;
  entry.recommended = kind == recommendedKind_;
  // The two parts are joined without a separator, so the folder must end in "\", as the folders
  // stored in the table do.
  const KeyFileTime keyFile = probe_.ReadKeyFileTime(folder + keyFileName_);
  switch (keyFile.state) {
    case KeyFileTime::State::Read:
      entry.time = keyFile.written.stamp;
      entry.timeText =
          FormatString("%d/%d/%d %d:%02d:%02d", keyFile.written.year, keyFile.written.month, keyFile.written.day,
                       keyFile.written.hour, keyFile.written.minute, keyFile.written.second);
      // Stamps of 100, 300 and 300 leave newest_ at 300, and Fill then marks both later entries as
      // newest.
      if (entry.time > newest_) {
        newest_ = entry.time;
      }
      break;
    // Here and for a missing key file the time stays 0, which keeps the entry in the list but bars
    // it from being the newest.
    case KeyFileTime::State::Unreadable:
      entry.timeText = Sjis("不明 (日付を取得できません)");
      break;
    case KeyFileTime::State::Missing:
      entry.timeText = FillPlaceholder(Sjis("不明 (キーファイル %s が存在しません)"), keyFileName_);
      break;
  }
  // The map is keyed by kind, so Fill lists the entries in ascending kind whatever the order of
  // the AddEntry calls.
  entries_[kind] = std::move(entry);
}

// Starts the lists and the default afresh, so a second call does not double the items. It also
// resets the selection to the default.
void CUserDataChoiceModel::Fill() {
  itemTexts_.clear();
  itemKinds_.clear();
  defaultKind_ = 0;
  defaultLevel_ = -1;
  for (const auto& [kind, entry] : entries_) {
    // Without the test for 0, a set of entries with no readable key file would all equal newest_,
    // itself still 0, and all be marked.
    const bool newest = entry.time != 0 && entry.time == newest_;
    std::string text = entry.label;
    if (newest) {
      text += Sjis("<最新>");
    }
    if (entry.recommended) {
      text += Sjis("(推奨)");
    }
    itemTexts_.push_back(std::move(text));
    itemKinds_.push_back(kind);
    // Newest and recommended beats newest, which beats recommended, which beats the first entry.
    const int level = newest && entry.recommended ? 3 : newest ? 2 : entry.recommended ? 1 : 0;
    // The level starts at -1, so even an unmarked first entry becomes the default, and a tie keeps
    // the lower kind. With the base folder at stamp 300, My Documents at 200 and a recommended
    // Saved Games at 100, the levels are 2, 0 and 1 and the base folder wins. With Saved Games at
    // 300 too, it reaches level 3 and wins.
    if (level > defaultLevel_) {
      defaultLevel_ = level;
      defaultKind_ = kind;
    }
  }
  // The folder and date texts, and an OK without a change of selection, need a kind from the
  // beginning.
  selectedKind_ = defaultKind_;
}

platform::IUserDataDialogModel::Texts CUserDataChoiceModel::DialogTexts() const {
  Texts texts;
  texts.title = Sjis("ユーザーデータの選択");
  texts.message = Sjis(
      "[AppName] の\nユーザーデータが複数の異なる場所に存在しています。\n使用するユーザーデータを選んでください。");
  // The title goes in after the message was converted, so it must already be in the engine's code
  // page.
  ReplaceAll(texts.message, "[AppName]", productTitle_);
  texts.group = Sjis("ユーザーデータの指定");
  texts.location = Sjis("場所");
  texts.date = Sjis("更新日");
  texts.open = Sjis("開く");
  texts.ok = "OK";
  texts.cancel = Sjis("キャンセル");
  return texts;
}

std::vector<std::string> CUserDataChoiceModel::Items() const { return itemTexts_; }

// Looks up the list position of the default kind; -1 means the list is empty.
int CUserDataChoiceModel::DefaultItem() const {
  for (std::size_t i = 0; i < itemKinds_.size(); ++i) {
    if (itemKinds_[i] == defaultKind_) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// An index outside the list, such as -1 for no selection, leaves the earlier selection in place.
void CUserDataChoiceModel::SelectItem(int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < itemKinds_.size()) {
    selectedKind_ = itemKinds_[static_cast<std::size_t>(index)];
  }
}

// The error text appears when the selected kind has no entry, as before Fill or with an empty
// list, where the kind is 0.
std::string CUserDataChoiceModel::FolderText() const {
  const auto entry = entries_.find(selectedKind_);
  return entry != entries_.end() ? entry->second.folder : Sjis("エラー");
}

std::string CUserDataChoiceModel::TimeText() const {
  const auto entry = entries_.find(selectedKind_);
  return entry != entries_.end() ? entry->second.timeText : Sjis("エラー");
}

// Looks the folder up in the table again instead of using the entry, so the entries must come from
// the system-data table. Kind 0 means nothing is selected and opens nothing.
void CUserDataChoiceModel::OpenFolder() {
  if (selectedKind_ != 0) {
    probe_.OpenFolder(GetUserDataFolder(kSystemDataTable, selectedKind_));
  }
}

// The second button, No, is the default, so a stray Enter does not abandon the start.
bool CUserDataChoiceModel::ConfirmCancel() {
  platform::BoxRequest request;
  request.owner = GetMainWindowHandle();
  request.text = FillPlaceholder(Sjis("%s の起動を中断しますか？"), productTitle_);
  request.title = Sjis("中断確認");
  request.style = platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2 | platform::MB_SETFOREGROUND;
  // Told to end, the start stops: nothing has been written yet.
  request.terminationAnswer = platform::IDYES;
  return platform::ShowMessageBox(request) == platform::IDYES;
}

// Works in two passes: the first counts different existing folders to see whether the player must
// be asked, the second fills the dialog. The kind is left untouched when the player cancels.
int ChooseUserDataKind(IUserDataProbe& probe, const std::string& keyFileName, const std::string& productTitle,
                       int& kind) {
  std::vector<int> candidates;
  std::set<std::string> seen;
  for (int offered : kOfferedKinds) {
    const std::string folder = GetUserDataFolder(kSystemDataTable, offered);
    // The insertion comes last so that just existing folders enter the set. If kind 7 names the
    // same folder as kind 2, its insertion fails, kind 2 stays the one candidate and no dialog
    // appears.
    if (!folder.empty() && probe.FolderExists(folder) && seen.insert(folder).second) {
      candidates.push_back(offered);
    }
  }
  if (candidates.empty()) {
    // A first start. The folder next to the program is the place, unless it cannot be made there (a program
    // installed read-only): then every save would fail, so the data goes to Saved Games instead.
    kind = kUserDataBaseFolder;
    const std::string savedGames = GetUserDataFolder(kSystemDataTable, kUserDataSavedGames);
    // An empty Saved Games folder means the table has no entry for it; the base folder then stays
    // the answer even if it cannot be created.
    if (!probe.CanCreateFolder(GetUserDataFolder(kSystemDataTable, kUserDataBaseFolder)) && !savedGames.empty()) {
      kind = kUserDataSavedGames;
    }
    return 0;
  }
  if (candidates.size() == 1) {
    kind = candidates.front();
    return 0;
  }

  CUserDataChoiceModel model(probe, keyFileName, productTitle, RecommendedUserDataKind(kPlatformWindowsMajorVersion));
  // Works from the offered kinds, not from the candidates, so two kinds that share a folder each
  // get an entry here.
  for (int offered : kOfferedKinds) {
    const std::string folder = GetUserDataFolder(kSystemDataTable, offered);
    if (!folder.empty() && probe.FolderExists(folder)) {
      model.AddEntry(offered, folder);
    }
  }
  model.Fill();
  switch (platform::RunUserDataDialog(GetMainWindowHandle(), model)) {
    case platform::kUserDataDialogCancel:
      return 1;
    case platform::kUserDataDialogOk:
      kind = model.SelectedKind();
      return 0;
    // A dialog that could not be shown does not stop the start: the result is 0 with
    // kUserDataNone, for which the tables normally hold no folder.
    default: {
      platform::BoxRequest request;
      request.owner = GetMainWindowHandle();
      request.text = Sjis("ダイアログの生成に失敗しました。");
      request.title = Sjis("エラー");
      request.style = platform::MB_OK | platform::MB_ICONERROR;
      platform::ShowMessageBox(request);
      kind = kUserDataNone;
      return 0;
    }
  }
}

namespace {

// The choice against the real disk and desktop.
class DiskUserDataProbe : public IUserDataProbe {
 public:
  bool FolderExists(const std::string& folder) override { return DirectoryExists(CPath(folder)); }

  // Tells a missing key file from one whose time cannot be read, because the dialog words the two
  // differently. A folder with the key file's name counts as missing.
  KeyFileTime ReadKeyFileTime(const std::string& path) override {
    KeyFileTime result;
    const std::uint32_t attributes = GetFileAttributesCompat(CPath(path));
    if (attributes == platform::INVALID_FILE_ATTRIBUTES || (attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0) {
      result.state = KeyFileTime::State::Missing;
      return result;
    }
    const std::optional<platform::FileWriteTime> time = platform::ReadFileWriteTime(CPath(path).GetFullPath());
    if (!time) {
      result.state = KeyFileTime::State::Unreadable;
      return result;
    }
    result.state = KeyFileTime::State::Read;
    result.written = *time;
    // 0 means "no time" to the dialog; a file of 1970-01-01 00:00:00 still has one.
    if (result.written.stamp == 0) {
      result.written.stamp = 1;
    }
    return result;
  }

  bool CanCreateFolder(const std::string& folder) override {
    return platform::CanCreateFolder(CPath(folder).GetFullPath());
  }

  void OpenFolder(const std::string& folder) override { OpenFolderInExplorer(CPath(folder)); }
};

}  // namespace

int ChooseUserDataLocation(const std::string& keyFileName, const std::string& productTitle) {
  DiskUserDataProbe probe;
  int kind = kUserDataNone;
  // On a cancel the function returns before SetUserDataKind, so the stored kind keeps its earlier
  // value.
  if (ChooseUserDataKind(probe, keyFileName, productTitle, kind) != 0) {
    return 1;
  }
  SetUserDataKind(kind);
  return 0;
}
