/*
 * Finds the running program's file and derives two folders from it, each looked up on first
 * request and then kept. The base folder falls back on the program folder, which is cut from the
 * program file path, so one call can run the whole chain down to asking the player for the file.
 * An empty string marks a value as not found yet. The kept texts live in one global slot and are
 * returned by reference, so a caller's reference shows later changes.
 */
#include "02-base/path/ProgramFolder.h"

#include <cstdlib>

#include "01-platform/CodePage.h"
#include "01-platform/FileDialog.h"
#include "01-platform/FileSystem.h"
#include "01-platform/MessageBox.h"
#include "01-platform/SystemError.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/path/PathText.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/system/ShellServices.h"
#include "02-base/text/SjisString.h"

namespace {

constexpr int kProgramFolderFileId = 10159;

struct ProgramFolders {
  std::string programFile;
  std::string programDirectory;
  std::string baseDirectory;
  // When set, replaces the system's answer; an empty text is a value too and acts as a failed
  // lookup.
  std::optional<std::string> moduleOverride;
};

constinit CGlobalSlot<ProgramFolders> gFolders;

}  // namespace

constinit const CGlobalInit kProgramFolderTextsGlobal =
    GlobalSlotInit<gFolders>("base folder, program file path, program folder texts");

namespace {

ProgramFolders& Folders() { return gFolders.Get(); }

void ShowErrorBox(std::string text) {
  platform::BoxRequest request;
  request.owner = GetMainWindowHandle();
  request.text = std::move(text);
  request.title = platform::Utf8ToCp932("エラー");
  request.style = platform::MB_OK | platform::MB_ICONERROR | platform::MB_SETFOREGROUND;
  platform::ShowMessageBox(request);
}

// The module path names no file: the player points at the program file, or the program ends.
std::string AskForProgramFile(const std::string& fullPath) {
  std::string text = platform::Utf8ToCp932(
      "プログラムファイルの位置の取得に失敗しました。\n\nプログラムは下記の位置に現在実行中のプログラムファイルがあると"
      "\n"
      "認識しましたが、該当するプログラムファイルは存在しません。\n\n%s\n\n"
      "お手数ですが現在実行中のプログラムファイルを指定してください。\n\n問題が解決しない場合は、サポートまでご連絡くだ"
      "さい。\n");
  // Plain text substitution, not formatting, so percent signs in the path do no harm.
  text.replace(text.find("%s"), 2, fullPath);
  ShowErrorBox(std::move(text));

  platform::FileDialogRequest request;
  request.owner = GetMainWindowHandle();
  request.title = platform::Utf8ToCp932("現在実行中のプログラムファイルの指定");
  request.filters = {{"Program File(*.exe)", "*.exe"}, {"All Files(*.*)", "*.*"}};
  request.defaultExtension = "exe";
  request.flags = platform::OFN_LONGNAMES | platform::OFN_FILEMUSTEXIST;
  std::optional<platform::FileDialogChoice> choice = platform::ShowFileDialog(request);
  // A closed dialog and an empty choice both end the process, since no folder can be derived
  // without this path.
  if (!choice || choice->path.empty()) {
    ShowErrorBox(platform::Utf8ToCp932(
        "プログラムファイルの位置が指定されていません。\n処理の続行が不可能なため強制終了します。"));
    std::exit(1);
  }
  return choice->path;
}

}  // namespace

std::uint32_t GetModuleFileNameCompat(CPath& path) {
  const std::string name = Folders().moduleOverride ? *Folders().moduleOverride : platform::GetExecutablePath();
  path = CPath(name);
  // The length in bytes, so a two-byte character counts as 2.
  return static_cast<std::uint32_t>(name.size());
}

std::uint32_t GetFileAttributesCompat(const CPath& path) { return platform::GetFileAttributes(path.GetFullPath()); }

const std::string& GetProgramFilePath() {
  ProgramFolders& folders = Folders();
  if (folders.programFile.empty()) {
    CPath module;
    if (GetModuleFileNameCompat(module) == 0) {
      RaiseFatalError(platform::Utf8ToCp932("ファイル処理中に不正な処理を行いました"), kProgramFolderFileId, 250,
                      platform::LastSystemError(), "FileI/O Error");
    }
    const std::uint32_t attributes = GetFileAttributesCompat(module);
    // A folder of that name is as useless as a missing file, so both lead to the question.
    if (attributes == platform::INVALID_FILE_ATTRIBUTES || (attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0) {
      // The answer is kept like a found path, so the player is asked once; its attributes are not
      // checked here.
      folders.programFile = AskForProgramFile(module.GetFullPath());
    } else {
      folders.programFile = module.GetFullPath();
    }
  }
  return folders.programFile;
}

const std::string& GetProgramDirectory() {
  ProgramFolders& folders = Folders();
  if (folders.programDirectory.empty()) {
    folders.programDirectory = GetFolderPart(GetProgramFilePath()) + '\\';
  }
  return folders.programDirectory;
}

const std::string& GetBaseDirectory() {
  ProgramFolders& folders = Folders();
  if (folders.baseDirectory.empty()) {
    // Copies the text, so a later SetBaseDirectory leaves the program folder as it was.
    folders.baseDirectory = GetProgramDirectory();
  }
  return folders.baseDirectory;
}

void SetBaseDirectory(const std::string& folder) {
  std::string text = folder;
  // Compares the last character, not the last byte: in Shift-JIS a two-byte character can end in
  // 0x5C, the code of '\'. "D:\data" becomes "D:\data\", while "D:/data/" stays.
  const std::string last = GetLastChar(text);
  if (last != "\\" && last != "/") {
    text += '\\';
  }
  Folders().baseDirectory = std::move(text);
}

// Leaves the module override in place, so the next lookup still uses it.
void ResetProgramFolderForTest() {
  ProgramFolders& folders = Folders();
  folders.programFile.clear();
  folders.programDirectory.clear();
  folders.baseDirectory.clear();
}

// GetProgramFilePath notices a new override only after ResetProgramFolderForTest if a path was
// already found.
void OverrideModuleFileNameForTest(std::optional<std::string> path) { Folders().moduleOverride = std::move(path); }
