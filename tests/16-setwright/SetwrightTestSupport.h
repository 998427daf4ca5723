#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "01-platform/SettingsStore.h"
#include "01-platform/SpecialFolders.h"
#include "01-platform/headless/HeadlessControlDialog.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "01-platform/headless/HeadlessUserDataDialog.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/text/SjisString.h"
#include "07-app/userdata/UserDataFolder.h"
#include "16-setwright/CToolDescription.h"
#include "16-setwright/ToolProgram.h"
#include "tests/02-base/pack/PackTestSupport.h"
#include "tests/support/SjisLiteral.h"
#include "tests/support/TempFolder.h"

// "Folder/Name" -> content; ".txt" files are UTF-8 with LF here and stored CP932 with CR LF.
using DataFiles = std::map<std::string, std::string>;

// The game's data beside the programs: the file-path list names the voice file, whose five units are the ones the
// configuration goldens list.
inline DataFiles GameData() {
  return {
      {"VPSystem/FilePath.txt", "// every other definition file\n\"Voice\", \"[ID].txt\"\n"},
      {"VPSystem/Voice.txt",
       "#base_path \"../Voice\"\n"
       "group { \"Female\", \"Sample.ogg\" }\n"
       "unit { \"Hinata\", \"Female\", 80%, \"ひなた\", \"Sample.ogg\"\n"
       "       \"Hinata_Extra\", \"Female\", 100%, \"ひなた(別)\", \"Sample.ogg\"\n"
       "       \"楓\", \"Female\", 100%, \"楓\", \"Sample.ogg\" }\n"
       "unit { \"A\", \"Male\", 50%, \"エー\", \"Sample.ogg\"\n"
       "       \"VeryLongUnitName18\", \"Other\", 100%, \"長い名前\", \"Sample.ogg\" }\n"},
      {"Voice/Sample.ogg", "OggS"},
  };
}

// Writes one pack per folder of the files, as the pack tool does.
inline void WritePacks(const TempFolder& temp, const std::string& folder, const DataFiles& files) {
  std::map<std::string, std::vector<TestPackEntry>> packs;
  for (const auto& [path, content] : files) {
    std::string bytes = content;
    if (path.ends_with(".txt")) {
      bytes = Sjis(content);
      ReplaceAll(bytes, "\n", "\r\n");
    }
    const std::size_t slash = path.rfind('/');
    packs[path.substr(0, slash)].push_back({path.substr(slash + 1), {bytes.begin(), bytes.end()}, true});
  }
  for (const auto& [pack, entries] : packs) {
    const std::vector<std::uint8_t> bytes = BuildTestPack(pack + ".dat", entries);
    temp.Write(folder + pack + ".dat", std::string(bytes.begin(), bytes.end()));
  }
}

// The tool run in this process: its program file lives in bin/ of a fresh folder with the game's packs beside it,
// the per-user folders and the settings store are fresh too, and boxes and dialogs are the test's.
class SetwrightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    OverrideModuleFileNameForTest(temp.Engine() + "bin\\setwright");
    temp.Write("bin/setwright", "");
    platform::OverrideSpecialFolderRoot(temp.Host().string() + "/home");
    platform::OverrideSettingsStoreFolder((temp.Host() / "config").string());
    WritePacks(temp, "bin/", GameData());
    boxes.SetEcho(false);
  }
  void TearDown() override {
    platform::OverrideSettingsStoreFolder(std::nullopt);
    platform::OverrideSpecialFolderRoot(std::nullopt);
    OverrideModuleFileNameForTest(std::nullopt);
    Reset();
  }

  static void Reset() {
    ResetErrorReportsForTest();
    ResetProgramFolderForTest();
    GetPackTable().Clear();
    ClearDataFolderTable(kSystemDataTable);
    ClearDataFolderTable(kGameDataTable);
    SetUserDataKind(kUserDataNone);
  }

  int Run() { return RunToolProgram(description); }

  // A file of the user-data folder next to the program, "" when there is none.
  std::string UserFile(const std::string& name) const { return temp.Read("bin/UserData/" + name); }
  bool HasUserFile(const std::string& name) const {
    return std::filesystem::exists(temp.Host() / "bin" / "UserData" / name);
  }

  // The titles of the boxes shown so far.
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const platform::BoxRequest& box : boxes.Boxes()) {
      titles.push_back(box.title);
    }
    return titles;
  }

  const CToolDescription description;
  TempFolder temp;
  platform::ScopedHeadlessMessageBoxes boxes;
  platform::ScopedHeadlessControlDialog dialog;
  platform::ScopedHeadlessUserDataDialog folders;
};
