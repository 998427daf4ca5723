/*
 * Checks where the program finds the user's folders and settings under different environments.
 * Each test sets the variables through scoped objects and points the home folder, or the settings
 * store, at a temporary folder or a made-up path, so the real user's files play no part. The
 * folder lookups read the environment anew on each call, which lets one test go through several
 * setups. The overrides of the folder root and of the settings store hold for the whole process,
 * so a test that sets one has to clear it at its end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "01-platform/SettingsStore.h"
#include "01-platform/SpecialFolders.h"
#include "support/CallInChild.h"
#include "support/CorpusSeeds.h"
#include "support/ScopedEnvironment.h"
#include "support/SjisLiteral.h"
#include "support/TempFolder.h"

namespace {

TEST(SpecialFoldersTest, DesktopFoldersFollowTheXdgRules) {
  TempFolder temp;
  const std::string home = temp.Host().string();
  {
    // A desktop session with the XDG variables unset: everything under the home folder.
    ScopedEnvironment env({{"MOONQUILL_HEADLESS", "0"},
                           {"DISPLAY", ":0"},
                           {"HOME", home},
                           {"XDG_DATA_HOME", std::nullopt},
                           {"XDG_CONFIG_HOME", std::nullopt}});
    EXPECT_EQ(platform::GetSpecialFolderPath(platform::SpecialFolder::ApplicationData), home + "/.local/share");
    // No user-dirs.dirs exists yet, so the plain name under the home folder is the fallback.
    EXPECT_EQ(platform::GetSpecialFolderPath(platform::SpecialFolder::Documents), home + "/Documents");
    EXPECT_EQ(platform::GetSpecialFolderPath(platform::SpecialFolder::SavedGames), home + "/.local/share/games");
    // The folder was not made by the test: asking for its path creates it.
    EXPECT_TRUE(std::filesystem::is_directory(home + "/.local/share/games")) << "made as the known folder is";
    EXPECT_EQ(platform::SettingsStoreFolder(), home + "/.config/moonquill");
  }
  {
    // Lies in the folder XDG_CONFIG_HOME names below. The lookup has to skip the comment and the
    // desktop entry, take off the quotes and put the home folder in place of $HOME.
    temp.Write("cfg/user-dirs.dirs",
               "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
               "XDG_DOCUMENTS_DIR=\"$HOME/文書\"\n");
    // A Wayland display alone makes a desktop session too, with the headless variable unset. The
    // slash at the end of XDG_DATA_HOME must not show up doubled or trailing in the results.
    ScopedEnvironment env({{"MOONQUILL_HEADLESS", std::nullopt},
                           {"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", "wayland-0"},
                           {"HOME", home},
                           {"XDG_DATA_HOME", home + "/data/"},
                           {"XDG_CONFIG_HOME", home + "/cfg"}});
    EXPECT_EQ(platform::GetSpecialFolderPath(platform::SpecialFolder::ApplicationData), home + "/data");
    EXPECT_EQ(platform::GetSpecialFolderPath(platform::SpecialFolder::Documents), home + "/文書");
    EXPECT_EQ(platform::GetSpecialFolderPath(platform::SpecialFolder::SavedGames), home + "/data/games");
    EXPECT_EQ(platform::SettingsStoreFolder(), home + "/cfg/moonquill");
  }
  {
    // A relative XDG value is ignored, as the XDG rules say.
    ScopedEnvironment env(
        {{"MOONQUILL_HEADLESS", "0"}, {"DISPLAY", ":0"}, {"HOME", home}, {"XDG_DATA_HOME", "relative"}});
    EXPECT_EQ(platform::GetSpecialFolderPath(platform::SpecialFolder::ApplicationData), home + "/.local/share");
  }
}

// HOME is set here, so a path that contained it would show that the headless run had looked at it.
TEST(SpecialFoldersTest, HeadlessRunsNeverSeeTheUsersFolders) {
  ScopedEnvironment env({{"MOONQUILL_HEADLESS", "1"}, {"HOME", "/home/someone"}});
  const std::optional<std::string> appData = platform::GetSpecialFolderPath(platform::SpecialFolder::ApplicationData);
  ASSERT_TRUE(appData);
  EXPECT_EQ(appData->find("/home/someone"), std::string::npos);
  // An empty folder means that there is no store, so the read below finds nothing.
  EXPECT_EQ(platform::SettingsStoreFolder(), "");
  EXPECT_EQ(platform::ReadSettingString("Software\\A", "UserData"), std::nullopt);

  // The override works in a headless run as well, and its trailing slash is not doubled in the
  // result.
  platform::OverrideSpecialFolderRoot("/pretend/");
  EXPECT_EQ(platform::GetSpecialFolderPath(platform::SpecialFolder::Documents), "/pretend/Documents");
  // Without this, later tests in the same process would still get paths under /pretend.
  platform::OverrideSpecialFolderRoot(std::nullopt);
}

TEST(SettingsStoreTest, ValuesAreFoundByKeyAndNameCaseBlind) {
  TempFolder temp;
  platform::OverrideSettingsStoreFolder(temp.Host().string());
  // Each section holds one difficulty: A has spaces round the equals sign, B has backslashes at
  // both ends of its key, CRLF line ends, a lower-case name and padding round the value, and C has
  // a line without an equals sign before an empty value.
  const std::string settings =
      "; comment\n[Software\\A]\nUserData = first\nOther=x\n\n[\\Software\\B\\]\r\nuserdata=  日本語  \r\n"
      "[Software\\C]\nNoEquals\nUserData=\n";
  temp.Write("settings.ini", settings);
  WriteCorpusSeed("SettingsStore", "settings.ini", settings);
  EXPECT_EQ(platform::ReadSettingString("Software\\A", "UserData"), "first");
  EXPECT_EQ(platform::ReadSettingString("SOFTWARE\\a", "USERDATA"), "first");
  // The file is UTF-8, but values are handed to the program in Shift-JIS.
  EXPECT_EQ(platform::ReadSettingString("Software\\B", "UserData"), Sjis("日本語"));
  // A name with nothing after the equals sign is an empty string, which differs from the nullopt
  // of a missing name or key below.
  EXPECT_EQ(platform::ReadSettingString("Software\\C", "UserData"), "");
  EXPECT_EQ(platform::ReadSettingString("Software\\A", "Missing"), std::nullopt);
  EXPECT_EQ(platform::ReadSettingString("Software\\D", "UserData"), std::nullopt);
  // The same key was found a moment ago, so nullopt here shows that no value is kept from the
  // earlier folder.
  platform::OverrideSettingsStoreFolder((temp.Host() / "none").string());
  EXPECT_EQ(platform::ReadSettingString("Software\\A", "UserData"), std::nullopt);
  platform::OverrideSettingsStoreFolder(std::nullopt);
}

// A FIFO in place of "user-dirs.dirs" or of the settings store's file reads as no file, at once: reading it waited
// for a writer for good, before the game's first frame. Each call runs in a child process, so that one that waits
// fails instead of hanging the test.
TEST(SettingsStoreTest, AFifoInPlaceOfAFileReadsAsNoFileWithoutWaiting) {
  TempFolder temp;
  const std::string home = temp.Host().string();
  std::filesystem::create_directories(temp.Host() / "cfg");
  // Nobody opens these for writing, so an ordinary blocking open for reading would wait without
  // end.
  ASSERT_EQ(mkfifo((temp.Host() / "cfg/user-dirs.dirs").c_str(), 0666), 0);
  ASSERT_EQ(mkfifo((temp.Host() / "settings.ini").c_str(), 0666), 0);
  // The session has to count as a desktop one, or user-dirs.dirs would not be looked up at all.
  // Environment and override are both set before the children start.
  ScopedEnvironment env(
      {{"MOONQUILL_HEADLESS", "0"}, {"DISPLAY", ":0"}, {"HOME", home}, {"XDG_CONFIG_HOME", home + "/cfg"}});
  platform::OverrideSettingsStoreFolder(home);
  // The child's comparison comes back as 1 when it held. A child that gave no answer leaves the
  // optional empty, which is not equal to 1 either.
  const std::optional<int> documents = CallInChild(
      [&] { return platform::GetSpecialFolderPath(platform::SpecialFolder::Documents) == home + "/Documents"; });
  EXPECT_EQ(documents, 1);
  const std::optional<int> setting =
      CallInChild([] { return platform::ReadSettingString("Software\\A", "UserData") == std::nullopt; });
  EXPECT_EQ(setting, 1);
  platform::OverrideSettingsStoreFolder(std::nullopt);
}

}  // namespace
