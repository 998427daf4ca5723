/*
 * Runs the whole settings tool inside the test process and checks what it leaves behind: the files
 * in the user-data folder, the boxes shown and the exit code. Button presses, box answers and
 * folder choices are queued before Run(), because the call returns only when the tool has ended
 * and nothing can be fed to it afterwards. The fixture supplies fresh folders and the game's
 * packs, and a test seeds user files or blocks paths on top of that. A test that runs the tool
 * more than once calls Reset() between runs, since the error reports, the pack table and the
 * folder tables are process-wide.
 */
#include <gtest/gtest.h>

#include "01-platform/MessageBox.h"
#include "02-base/path/CPath.h"
#include "16-setwright/CToolDialog.h"
#include "16-setwright/ToolProgram.h"
#include "tests/07-app/config/GoldenFile.h"
#include "tests/16-setwright/SetwrightTestSupport.h"

namespace {

using platform::HeadlessUserDataDialog;

// No user files exist beforehand, so the golden files stand for the defaults combined with the
// units of GameData(). Changing those units means changing the goldens too.
TEST_F(SetwrightTest, OkWritesTheThreeFilesAsTheGameWritesThem) {
  dialog.QueuePress(platform::IDOK);
  EXPECT_EQ(Run(), kToolExitDone);
  EXPECT_EQ(dialog.RunCount(), 1);
  EXPECT_TRUE(boxes.Boxes().empty());
  // The voice rows name the game's units, so the voice details list them.
  EXPECT_EQ(UserFile("Config.ini"), ReadGoldenFile("Config.ini"));
  EXPECT_EQ(UserFile("VPConfig.ini"), ReadGoldenFile("VPConfig.ini"));
  EXPECT_EQ(UserFile("VPKeyMap.dat"), ReadGoldenFile("VPKeyMap.dat"));
}

TEST_F(SetwrightTest, TheDialogEditsWhatTheFilesHeldAndOkKeepsTheChange) {
  std::string config = ReadGoldenFile("Config.ini");
  // The tabs are part of the search text: it has to match the golden's layout exactly, or the file
  // would stay at its default value.
  ReplaceAll(config, "BaseFPS\t\t\t= 60", "BaseFPS\t\t\t= 30");
  temp.Write("bin/UserData/Config.ini", config);
  std::string game = ReadGoldenFile("VPConfig.ini");
  ReplaceAll(game, "MessageSpeed\t\t= 1.00", "MessageSpeed\t\t= 2.50");
  temp.Write("bin/UserData/VPConfig.ini", game);
  dialog.QueuePress(platform::IDOK);
  EXPECT_EQ(Run(), kToolExitDone);
  // Comparing the whole text shows both that the edited value survived and that the other lines
  // came through loading and saving unchanged.
  EXPECT_EQ(UserFile("Config.ini"), config);
  EXPECT_EQ(UserFile("VPConfig.ini"), game);
}

// Nothing is written unless the dialog ends with OK, though the folder is made before it opens.
TEST_F(SetwrightTest, CancelOrADialogThatCannotBeMadeWritesNothing) {
  struct Case {
    const char* name;
    bool fail;
    int exitCode;
    std::vector<std::string> titles;
  };
  // Both cases use the same folder, so the second one finds the UserData folder that the first run
  // made. Clearing the boxes first and resetting the process state last keeps the runs apart
  // otherwise.
  for (const Case& c :
       {Case{"cancel", false, kToolExitDone, {}}, Case{"no dialog", true, kToolExitFailed, {Sjis("エラー")}}}) {
    SCOPED_TRACE(c.name);
    boxes.Clear();
    if (c.fail) {
      dialog.FailNextRun();
    } else {
      dialog.QueuePress(platform::IDCANCEL);
    }
    EXPECT_EQ(Run(), c.exitCode);
    EXPECT_EQ(Titles(), c.titles);
    EXPECT_TRUE(std::filesystem::is_directory(temp.Host() / "bin" / "UserData"));
    EXPECT_TRUE(std::filesystem::is_empty(temp.Host() / "bin" / "UserData"));
    Reset();
  }
  // The boxes were cleared at the start of the second case, so index 0 is the box of the failed
  // dialog.
  EXPECT_EQ(boxes.Boxes().at(0).text, Sjis("設定ダイアログの生成に失敗しました。"));
}

TEST_F(SetwrightTest, TheWindowHasTheToolsTitleIconsAndAboutEntry) {
  dialog.QueuePress(platform::IDCANCEL);
  Run();
  const platform::HeadlessControlDialog::Window& window = dialog.LastWindow();
  EXPECT_EQ(window.title, Sjis("ヴェスプリン 体験版 設定ツール"));
  EXPECT_EQ(window.largeIcon, 5);
  EXPECT_EQ(window.smallIcon, 195);
  ASSERT_EQ(window.menu.size(), 2u);
  EXPECT_TRUE(window.menu[0].separator);
  // The same id is sent as a system command in the About test below.
  EXPECT_EQ(window.menu[1].id, 2000);
  EXPECT_EQ(window.menu[1].caption, Sjis("バージョン情報(&A)"));
}

TEST_F(SetwrightTest, AboutShowsTheThreeLinesAndTheDialogStaysOpen) {
  // The system's own bits of the command are masked off; other system commands show nothing.
  dialog.QueueSystemCommand(0xF060);
  // The low four bits are the ones ignored: 2003 is 0x7D3 and becomes 0x7D0, which is 2000, so
  // both commands open the box. 0xF060 stays different, which makes two boxes from three commands.
  dialog.QueueSystemCommand(2000);
  dialog.QueueSystemCommand(2003);
  dialog.QueuePress(platform::IDOK);
  EXPECT_EQ(Run(), kToolExitDone);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  for (const platform::BoxRequest& box : boxes.Boxes()) {
    EXPECT_EQ(box.title, Sjis("バージョン情報"));
    EXPECT_EQ(box.text, Sjis("ヴェスプリン 体験版 設定ツール version 1.0\n") + description.aboutLine2 + "\n" +
                            description.aboutLine3 + "\n");
    EXPECT_EQ(box.style, platform::MB_USERICON | platform::MB_SETFOREGROUND);
    EXPECT_EQ(box.userIcon, 5);
  }
  EXPECT_FALSE(description.aboutLine2.empty());
  EXPECT_FALSE(description.aboutLine3.empty());
  EXPECT_TRUE(HasUserFile("Config.ini")) << "the OK after the About box ended the dialog";
}

TEST_F(SetwrightTest, ResetThenOkWritesTheDefaultScreenMode) {
  std::string config = ReadGoldenFile("Config.ini");
  ReplaceAll(config, "ScreenMode\t\t= 1", "ScreenMode\t\t= 5");
  ReplaceAll(config, "FullMode\t\t= 0", "FullMode\t\t= 5");
  temp.Write("bin/UserData/Config.ini", config);
  // Control 3 asks for confirmation before it resets, and this answer is consumed by that box. The
  // OK press then saves the reset values, so both fields go from 5 back to the golden's 1 and 0.
  boxes.QueueAnswer(platform::IDYES);
  dialog.QueuePress(3);
  dialog.QueuePress(platform::IDOK);
  EXPECT_EQ(Run(), kToolExitDone);
  EXPECT_EQ(Titles(), std::vector<std::string>{Sjis("初期化確認")});
  EXPECT_EQ(UserFile("Config.ini"), ReadGoldenFile("Config.ini"));
}

// The tool looks for "VPConfig.ini" under its own names: the settings-store value under its own key is a place of
// both tables, the game's key is not read.
TEST_F(SetwrightTest, TheToolsSettingsStoreValueIsOfferedAsAUserFolder) {
  temp.Write("config/settings.ini", "[Software\\Thornbeacon cobalt\\Vesprin]\nUserData=" + temp.Host().string() +
                                        "/chosen\n[Software\\Thornbeacon cobalt\\Vesprin Rezoz]\nUserData=" +
                                        temp.Host().string() + "/game\n");
  // Each place holds a different speed, so the value found in the written file tells which folder
  // was read: 2.50 for the tool's key, 3.00 for the game's, 4.00 for the folder beside the
  // program.
  temp.Write("chosen/VPConfig.ini", "MessageSpeed = 2.50\r\n");
  temp.Write("game/VPConfig.ini", "MessageSpeed = 3.00\r\n");
  temp.Write("bin/UserData/VPConfig.ini", "MessageSpeed = 4.00\r\n");
  folders.QueueSelect(1);
  folders.QueueAction(HeadlessUserDataDialog::Action::Ok);
  dialog.QueuePress(platform::IDOK);
  EXPECT_EQ(Run(), kToolExitDone);

  ASSERT_EQ(folders.Views().size(), 2u);
  const std::vector<std::string>& items = folders.Views().back().items;
  // Two entries, not three: the folder under the game's key is missing from the list although it
  // holds a VPConfig.ini as well.
  ASSERT_EQ(items.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(items[0].rfind(Sjis("インストールフォルダ"), 0), 0u);
  EXPECT_EQ(items[1].rfind(Sjis("ユーザー指定フォルダ"), 0), 0u);
  EXPECT_EQ(GetUserDataKind(), kUserDataRegistry);
  // Both tables name the chosen folder.
  EXPECT_TRUE(std::filesystem::exists(temp.Host() / "chosen" / "Config.ini"));
  // The seeded line has single spaces around the equals sign, the saved one has tabs. A match
  // therefore proves that the file was rewritten with the value it held.
  EXPECT_NE(temp.Read("chosen/VPConfig.ini").find("MessageSpeed\t\t= 2.50"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(temp.Host() / "chosen" / "VPKeyMap.dat"));
  EXPECT_FALSE(HasUserFile("Config.ini"));
}

TEST_F(SetwrightTest, ACancelledFolderChoiceEndsWithOneAndWritesNothing) {
  temp.Write("config/settings.ini",
             "[Software\\Thornbeacon cobalt\\Vesprin]\nUserData=" + temp.Host().string() + "/chosen\n");
  // With a VPConfig.ini in two places the tool has to ask which folder to use. The Yes below
  // confirms the question that follows the cancelled choice.
  temp.Write("chosen/VPConfig.ini", "MessageSpeed = 2.50\r\n");
  temp.Write("bin/UserData/VPConfig.ini", "MessageSpeed = 4.00\r\n");
  folders.QueueAction(HeadlessUserDataDialog::Action::Cancel);
  boxes.QueueAnswer(platform::IDYES);
  EXPECT_EQ(Run(), kToolExitCancelled);
  EXPECT_EQ(Titles(), std::vector<std::string>{Sjis("中断確認")});
  EXPECT_EQ(boxes.Boxes()[0].text, Sjis("ヴェスプリン 体験版 の起動を中断しますか？"));
  EXPECT_EQ(dialog.RunCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(temp.Host() / "chosen" / "Config.ini"));
  EXPECT_FALSE(HasUserFile("Config.ini"));
  // The text still has its seeded spacing, so the file was not even saved again with the same
  // value.
  EXPECT_EQ(UserFile("VPConfig.ini"), "MessageSpeed = 4.00\r\n");
}

// Each failed write is reported with the tool's code place, and the next is still tried.
TEST_F(SetwrightTest, AFailedWriteIsReportedAndTheNextFileIsStillWritten) {
  // Folders where the files would go: no file can replace them.
  std::filesystem::create_directories(temp.Host() / "bin" / "UserData" / "Config.ini");
  std::filesystem::create_directories(temp.Host() / "bin" / "UserData" / "VPKeyMap.dat");
  // Two files fail and each is reported twice, by the writer and by the tool, which takes four
  // answers.
  for (int i = 0; i < 4; ++i) {
    boxes.QueueAnswer(platform::IDNO);
  }
  dialog.QueuePress(platform::IDOK);
  EXPECT_EQ(Run(), kToolExitFailed);
  EXPECT_EQ(UserFile("VPConfig.ini"), ReadGoldenFile("VPConfig.ini"));
  // The writer's own report, then the tool's, for each file in the order of writing.
  std::vector<std::string> reports;
  for (const platform::BoxRequest& box : boxes.Boxes()) {
    // The leading backslash matters: without it "Config.ini" would also match inside
    // "VPConfig.ini". A report naming neither file becomes "?" and shows up in the comparison.
    const std::string file = box.text.find("\\Config.ini\n") != std::string::npos     ? "Config.ini"
                             : box.text.find("\\VPKeyMap.dat\n") != std::string::npos ? "VPKeyMap.dat"
                                                                                      : "?";
    const bool tool = box.text.find("Code: KZD01T.C-1.0-2-") != std::string::npos;
    reports.push_back(box.title + " " + file + (tool ? " tool" : " writer"));
  }
  EXPECT_EQ(reports, (std::vector<std::string>{"Save Error Config.ini writer", "Save Error Config.ini tool",
                                               "Save Error VPKeyMap.dat writer", "Save Error VPKeyMap.dat tool"}));
}

// A folder that cannot be made turns the save-error boxes off for the run; the files not written are still named,
// in one box.
TEST_F(SetwrightTest, AnUnwritableLocationIsReportedOnceWithTheFilesNotWritten) {
  // Plain files occupy both candidate paths, so neither the folder beside the program nor the one
  // under Saved Games can be created.
  temp.Write("bin/UserData", "a file where the folder would be");
  temp.Write("home/SavedGames", "a file where the folder would be");
  dialog.QueuePress(platform::IDOK);
  EXPECT_EQ(Run(), kToolExitFailed);

  ASSERT_EQ(Titles(), (std::vector<std::string>{Sjis("ヴェスプリン 体験版 設定ツール"), "Save Error"}));
  // Saved Games was the place, the folder beside the program being no folder; neither could be made.
  const std::string folder = CPath(GetSystemDataFolder()).GetFullPath();
  EXPECT_EQ(GetUserDataKind(), kUserDataSavedGames);
  EXPECT_EQ(boxes.Boxes()[0].text,
            Sjis("UserDataフォルダを作成できません。\n") + folder +
                Sjis("\n\nCDドライブなどの読取専用ドライブからプログラムを実行していないか\n"
                     "ディスクが読取専用でないか、ディスクの空き容量が充分であるか確認してください。\n"
                     "UserDataフォルダが無い場合、今後ファイルの保存に失敗する可能性があります。\n"));
  EXPECT_EQ(boxes.Boxes()[0].style, platform::MB_ICONERROR | platform::MB_SETFOREGROUND);
  const std::string& report = boxes.Boxes()[1].text;
  const auto full = [](const std::string& name) { return CPath(GetSystemDataFolder() + name).GetFullPath(); };
  // Searching for the three paths as one joined string checks their order and that nothing stands
  // between them.
  EXPECT_NE(report.find(full("Config.ini") + "\n" + full("VPConfig.ini") + "\n" + full("VPKeyMap.dat") + "\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Code: KZD01T.C-1.0-2-"), std::string::npos) << report;
  // The mask leaves only the button bits of the style, so the icon and other flags do not affect
  // the check.
  EXPECT_EQ(boxes.Boxes()[1].style & platform::MB_TYPEMASK, platform::MB_OK);
}

// The reports of the game data come first; the tool ends with code 2 and no box of its own after them.
TEST_F(SetwrightTest, AnErrorThatEndsTheRunEndsWithTwo) {
  struct Case {
    const char* name;
    DataFiles files;
    std::vector<std::string> titles;
  };
  // The first case has no VPSystem folder, so no such pack is written. The second lacks the comma
  // between the two strings, which gives two boxes, one after the other.
  const Case cases[] = {
      {"no file-path list", {{"Voice/Sample.ogg", "OggS"}}, {"Load Error"}},
      {"broken list", {{"VPSystem/FilePath.txt", "\"Voice\" \"Voice.txt\"\n"}}, {"Sintax Error", "Script Error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture has already written the complete packs here. Without removing them, the first
    // case would still find the VPSystem pack with a good list. The program file goes with the
    // folder and is put back.
    std::filesystem::remove_all(temp.Host() / "bin");
    temp.Write("bin/setwright", "");
    WritePacks(temp, "bin/", c.files);
    boxes.Clear();
    EXPECT_EQ(Run(), kToolExitFailed);
    EXPECT_EQ(Titles(), c.titles);
    // The count runs over both cases, so it stays at zero only if neither run got as far as the
    // dialog.
    EXPECT_EQ(dialog.RunCount(), 0);
    EXPECT_FALSE(HasUserFile("Config.ini"));
    // Drops the pack table and the error reports of this run, so that the next case reads its own
    // packs and reports afresh.
    Reset();
  }
}

}  // namespace
