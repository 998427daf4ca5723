/*
 * Checks folder resolution, the settings store value and the start-up choice on real files in a
 * temporary folder. The fixture points the base directory, the special folders and the settings
 * store into it; files are written by host paths, while expected folders are engine paths with
 * backslashes. The two tables and the chosen kind are global: GetSystemDataFolder and
 * GetGameDataFolder look up the current kind in their own table, so tables must be filled and the
 * kind set before they return a folder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>

#include "01-platform/SettingsStore.h"
#include "01-platform/SpecialFolders.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "01-platform/headless/HeadlessUserDataDialog.h"
#include "02-base/path/ProgramFolder.h"
#include "07-app/userdata/UserDataChoice.h"
#include "07-app/userdata/UserDataFolder.h"
#include "support/SjisLiteral.h"
#include "support/TempFolder.h"

namespace {

// The test below writes this section in lower case too, and it still matches.
const std::string kKey = "Software\\Thornbeacon cobalt\\Vesprin Rezoz";

class UserDataFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    // The base directory takes an engine path ending in a backslash, the two overrides take host
    // paths.
    SetBaseDirectory(temp.Engine() + "game\\");
    platform::OverrideSpecialFolderRoot((temp.Host() / "home").string());
    platform::OverrideSettingsStoreFolder((temp.Host() / "config").string());
  }
  void TearDown() override {
    ClearDataFolderTable(kSystemDataTable);
    ClearDataFolderTable(kGameDataTable);
    // The kind is reset along with both tables, or the next test would start with this one's
    // choice.
    SetUserDataKind(kUserDataNone);
    platform::OverrideSpecialFolderRoot(std::nullopt);
    platform::OverrideSettingsStoreFolder(std::nullopt);
    ResetProgramFolderForTest();
  }

  TempFolder temp;
};

TEST_F(UserDataFolderTest, ResolvingJoinsTheKindsBaseFolder) {
  const std::string base = temp.Engine() + "game\\";
  EXPECT_EQ(ResolveUserDataFolder(kUserDataBaseFolder, "UserData"), base + "UserData\\");
  // Slashes become backslashes and "b/.." cancels out, leaving "a\\c\\".
  EXPECT_EQ(ResolveUserDataFolder(kUserDataBaseFolder, "a/b/../c"), base + "a\\c\\");
  // The registry kind has no base folder: the path stands as given and gains a closing backslash
  // if it lacks one. An empty path stays empty and doesn't become "\\".
  EXPECT_EQ(ResolveUserDataFolder(kUserDataRegistry, "Z:\\data"), "Z:\\data\\");
  EXPECT_EQ(ResolveUserDataFolder(kUserDataRegistry, "Z:\\data\\"), "Z:\\data\\");
  // A trail byte 0x5C is not a separator: the folder still gains its own.
  EXPECT_EQ(ResolveUserDataFolder(kUserDataRegistry, Sjis("Z:\\表")), Sjis("Z:\\表") + "\\");
  EXPECT_EQ(ResolveUserDataFolder(kUserDataRegistry, ""), "");
  EXPECT_EQ(ResolveUserDataFolder(kUserDataSavedGames, "X"), temp.Engine() + "home\\SavedGames\\X\\");
  // The desktop's data folders live under dot folders ("~/.local/share"): the dot stays.
  platform::OverrideSpecialFolderRoot((temp.Host() / ".local").string());
  EXPECT_EQ(ResolveUserDataFolder(kUserDataSavedGames, "X"), temp.Engine() + ".local\\SavedGames\\X\\");
  EXPECT_EQ(ResolveUserDataFolder(kUserDataAppData, ".vp/UserData"),
            temp.Engine() + ".local\\AppData\\.vp\\UserData\\");
  platform::OverrideSpecialFolderRoot((temp.Host() / "home").string());

  SetUserDataFolder(kGameDataTable, kUserDataAppData, "Y");
  EXPECT_EQ(GetUserDataFolder(kGameDataTable, kUserDataAppData), temp.Engine() + "home\\AppData\\Y\\");
  // Table and kind together name an entry: setting it in the game table leaves the system table
  // empty, and table number 3 gives an empty text.
  EXPECT_EQ(GetUserDataFolder(kSystemDataTable, kUserDataAppData), "");
  EXPECT_EQ(GetUserDataFolder(3, kUserDataAppData), "");
  SetUserDataKind(kUserDataAppData);
  EXPECT_EQ(GetGameDataFolder(), temp.Engine() + "home\\AppData\\Y\\");
  EXPECT_EQ(GetSystemDataFolder(), "");
  ClearDataFolderTable(kGameDataTable);
  EXPECT_EQ(GetGameDataFolder(), "");
}

TEST_F(UserDataFolderTest, TheSettingsStoreNamesAFolderOfThePlayersChoice) {
  // No settings file has been written yet, which gives 1.
  EXPECT_EQ(ReadUserDataRegistry(kKey, kSystemDataTable), 1);
  // The value under "Other" must be passed over. The wanted section and its key match regardless
  // of case, blanks around the value are dropped, and the host path comes back as a Shift-JIS
  // engine path on Z:.
  temp.Write("config/settings.ini",
             "# the player's own folder\n[Software\\Thornbeacon cobalt\\Other]\nUserData=/elsewhere\n"
             "[software\\thornbeacon cobalt\\vesprin rezoz]\n  userdata = /srv/games/ヴェスプリン/  \n");
  EXPECT_EQ(ReadUserDataRegistry(kKey, kSystemDataTable), 0);
  EXPECT_EQ(GetUserDataFolder(kSystemDataTable, kUserDataRegistry), Sjis("Z:\\srv\\games\\ヴェスプリン\\"));

  // The file is replaced between two reads, so the second must see the new value. A path that
  // already has a drive keeps it.
  temp.Write("config/settings.ini", "[Software\\Thornbeacon cobalt\\Vesprin Rezoz]\nUserData=Z:\\data\\vp\n");
  EXPECT_EQ(ReadUserDataRegistry(kKey, kGameDataTable), 0);
  EXPECT_EQ(GetUserDataFolder(kGameDataTable, kUserDataRegistry), "Z:\\data\\vp\\");
}

TEST_F(UserDataFolderTest, StartUpChoiceOnTheDisk) {
  RegisterUserDataFolders(kSystemDataTable);
  RegisterUserDataFolders(kGameDataTable);
  platform::ScopedHeadlessUserDataDialog dialog;
  platform::ScopedHeadlessMessageBoxes boxes;

  // A first start: next to the program.
  ASSERT_EQ(ChooseUserDataLocation("VPShare.dat", "Game"), 0);
  EXPECT_EQ(GetUserDataKind(), kUserDataBaseFolder);
  EXPECT_EQ(GetSystemDataFolder(), temp.Engine() + "game\\UserData\\");
  EXPECT_EQ(GetGameDataFolder(), GetSystemDataFolder());

  // Data next to the program and under Application Data, the latter's key file newer: the dialog offers both.
  temp.Write("game/UserData/VPShare.dat", "old");
  temp.Write("home/AppData/Thornbeacon cobalt/ヴェスプリン 体験版/UserData/VPShare.dat", "new");
  const std::string appData = (temp.Host() / "home/AppData/Thornbeacon cobalt/ヴェスプリン 体験版/UserData").string();
  const char* savedTz = std::getenv("TZ");
  // Copied because setenv may invalidate the text getenv points to; savedTz is afterwards compared
  // with null and not read.
  const std::string oldTz = savedTz != nullptr ? savedTz : "";
  // The dialog shows local time, so a fixed zone makes the expected text the same on any machine.
  setenv("TZ", "UTC0", 1);
  tzset();
  // The first entry is the access time, the second the modification time.
  const timespec older[2] = {{1709622489, 0}, {1709622489, 0}};  // 2024-03-05 07:08:09 UTC
  const timespec newer[2] = {{1709708889, 0}, {1709708889, 0}};  // a day later
  ASSERT_EQ(utimensat(AT_FDCWD, (temp.Host() / "game/UserData/VPShare.dat").c_str(), older, 0), 0);
  ASSERT_EQ(utimensat(AT_FDCWD, (appData + "/VPShare.dat").c_str(), newer, 0), 0);
  ASSERT_EQ(ChooseUserDataLocation("VPShare.dat", "Game"), 0);
  if (savedTz != nullptr) {
    setenv("TZ", oldTz.c_str(), 1);
  } else {
    // A variable that was unset is removed again, since an empty TZ doesn't mean the same as none.
    unsetenv("TZ");
  }
  tzset();

  ASSERT_EQ(dialog.Views().size(), 1u);
  EXPECT_EQ(dialog.Views()[0].items,
            (std::vector<std::string>{Sjis("インストールフォルダ"), Sjis("Application Dataフォルダ<最新>")}));
  // Month, day and hour are not padded, minutes and seconds are. No action was queued, so OK took
  // this newest entry.
  EXPECT_EQ(dialog.Views()[0].time, "2024/3/6 7:08:09");
  EXPECT_EQ(GetUserDataKind(), kUserDataAppData);
  EXPECT_EQ(GetGameDataFolder(),
            temp.Engine() + Sjis("home\\AppData\\Thornbeacon cobalt\\ヴェスプリン 体験版\\UserData\\"));
  EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
