/*
 * Checks how one user data folder is picked from the candidates in kSystemDataTable, and what the
 * dialog shows when several exist. The fixture sets global overrides and registers the folders,
 * then a test marks folders as existing with Holds, queues dialog and message box answers, and
 * calls Choose, which runs ChooseUserDataKind against the fake probe. Answers must be queued
 * before Choose, because the dialog runs inside that call. The last two tests drive
 * CUserDataChoiceModel directly, with folders of their own and no dialog.
 */
#include <gtest/gtest.h>

#include "01-platform/SettingsStore.h"
#include "01-platform/SpecialFolders.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "01-platform/headless/HeadlessUserDataDialog.h"
#include "02-base/path/ProgramFolder.h"
#include "07-app/userdata/UserDataChoice.h"
#include "07-app/userdata/UserDataFolder.h"
#include "support/SjisLiteral.h"
#include "tests/07-app/userdata/FakeUserDataProbe.h"

namespace {

const std::string kKeyFile = "VPShare.dat";

// Table 1 holds the game's candidate folders under a pretend program folder and user; the disk is a fake.
class UserDataChoiceTest : public testing::Test {
 protected:
  // The overrides come before the registration, so whatever it derives from them already belongs
  // to the pretend program and user.
  void SetUp() override {
    SetBaseDirectory("Z:\\games\\vesprin\\");
    // A host path; the candidates under it read "Z:\\home\\player\\...".
    platform::OverrideSpecialFolderRoot("/home/player");
    platform::OverrideSettingsStoreFolder(std::nullopt);
    RegisterUserDataFolders(kSystemDataTable);
  }
  // The table and the overrides are global and outlive the fixture, so they are undone here. The
  // settings store override is already nullopt from SetUp.
  void TearDown() override {
    ClearDataFolderTable(kSystemDataTable);
    platform::OverrideSpecialFolderRoot(std::nullopt);
    ResetProgramFolderForTest();
  }

  static std::string Folder(int kind) { return GetUserDataFolder(kSystemDataTable, kind); }

  // Marks the kind's folder as holding user data, with a key file of the given day (0: none).
  void Holds(int kind, int day) {
    // With day 0 just the folder is added: the probe then finds no entry for the key file and
    // returns a default KeyFileTime. The key file's name is appended directly, which relies on the
    // folder text ending in a backslash.
    probe.folders.insert(Folder(kind));
    if (day != 0) {
      probe.keyFiles[Folder(kind) + kKeyFile] = FakeUserDataProbe::WrittenOn(day);
    }
  }

  // Resets kind first, so a result left by an earlier call in the same test can't satisfy an
  // expectation. Returns 0 when the start goes on and 1 when the player ended it.
  int Choose() {
    kind = -1;
    return ChooseUserDataKind(probe, kKeyFile, Sjis("ヴェスプリン 体験版"), kind);
  }

  FakeUserDataProbe probe;
  platform::ScopedHeadlessMessageBoxes boxes;
  // A run with nothing queued ends as OK on the preselected item.
  platform::ScopedHeadlessUserDataDialog dialog;
  int kind = -1;
};

TEST_F(UserDataChoiceTest, CandidateFoldersFollowTheirKinds) {
  const std::string product = Sjis("\\Thornbeacon cobalt\\ヴェスプリン 体験版\\UserData\\");
  EXPECT_EQ(Folder(kUserDataBaseFolder), "Z:\\games\\vesprin\\UserData\\");
  EXPECT_EQ(Folder(kUserDataAppData), "Z:\\home\\player\\AppData" + product);
  EXPECT_EQ(Folder(kUserDataMyDocuments), "Z:\\home\\player\\Documents" + product);
  EXPECT_EQ(Folder(kUserDataSavedGames), "Z:\\home\\player\\SavedGames" + product);
  EXPECT_EQ(Folder(kUserDataRegistry), "") << "no value stored";
  // Program Files is the folder holding the program's own folder.
  std::string programFiles = GetProgramDirectory();
  // The program directory ends in a backslash: dropping it and cutting at the one before turns
  // "Z:\\a\\bin\\" into "Z:\\a", and product brings its own leading backslash.
  programFiles.pop_back();
  programFiles.resize(programFiles.rfind('\\'));
  EXPECT_EQ(Folder(kUserDataProgramFiles), programFiles + product);
  EXPECT_EQ(Folder(kUserDataProgramFolder), GetProgramDirectory() + "UserData\\");
}

TEST_F(UserDataChoiceTest, WithoutCandidatesTheFolderNextToTheProgramIsChosen) {
  EXPECT_EQ(Choose(), 0);
  EXPECT_EQ(kind, kUserDataBaseFolder);
  // Unless nothing can be created there: then every save would fail, so Saved Games takes the data.
  probe.readOnly.insert(Folder(kUserDataBaseFolder));
  EXPECT_EQ(Choose(), 0);
  EXPECT_EQ(kind, kUserDataSavedGames);
  EXPECT_EQ(dialog.RunCount(), 0);
}

TEST_F(UserDataChoiceTest, ASingleCandidateIsTakenWithoutADialog) {
  Holds(kUserDataBaseFolder, 1);
  EXPECT_EQ(Choose(), 0);
  EXPECT_EQ(kind, kUserDataBaseFolder);

  // The key file entry of day 1 stays behind on purpose of the check: without its folder it makes
  // no candidate, while My Documents counts although it has no key file.
  probe.folders.clear();
  Holds(kUserDataMyDocuments, 0);
  EXPECT_EQ(Choose(), 0);
  EXPECT_EQ(kind, kUserDataMyDocuments);
  EXPECT_EQ(dialog.RunCount(), 0);
}

TEST_F(UserDataChoiceTest, TheSameFolderNamedTwiceCountsOnce) {
  // Given without the closing backslash, which the table adds; the two kinds then hold equal
  // texts, and the one folder on the disk is found under both.
  SetUserDataFolder(kSystemDataTable, kUserDataRegistry, "Z:\\games\\vesprin\\UserData");
  EXPECT_EQ(Folder(kUserDataRegistry), Folder(kUserDataBaseFolder));
  Holds(kUserDataBaseFolder, 1);
  EXPECT_EQ(Choose(), 0);
  EXPECT_EQ(kind, kUserDataBaseFolder);
  EXPECT_EQ(dialog.RunCount(), 0);
}

TEST_F(UserDataChoiceTest, TheDialogMarksTheNewestAndTheRecommendedLocation) {
  struct Case {
    int appDataDay;
    int savedGamesDay;
    std::vector<std::string> items;
    int preselected;
  };
  // The newest key file decides the preselection, and the recommended location breaks a tie. Days
  // 9 and 3 select item 0; days 5 and 5 mark both as newest, and no key files mark neither, so
  // both cases select item 1, Saved Games. The order of the items doesn't follow the times.
  const std::vector<Case> cases = {
      {9, 3, {Sjis("Application Dataフォルダ<最新>"), Sjis("Saved Gamesフォルダ(推奨)")}, 0},
      {3, 9, {Sjis("Application Dataフォルダ"), Sjis("Saved Gamesフォルダ<最新>(推奨)")}, 1},
      {0, 0, {Sjis("Application Dataフォルダ"), Sjis("Saved Gamesフォルダ(推奨)")}, 1},
      {5, 5, {Sjis("Application Dataフォルダ<最新>"), Sjis("Saved Gamesフォルダ<最新>(推奨)")}, 1},
  };
  for (const Case& c : cases) {
    probe.folders.clear();
    probe.keyFiles.clear();
    Holds(kUserDataAppData, c.appDataDay);
    Holds(kUserDataSavedGames, c.savedGamesDay);
    // A dialog per case, so Views() holds this run alone.
    platform::ScopedHeadlessUserDataDialog run;
    EXPECT_EQ(Choose(), 0);
    ASSERT_EQ(run.Views().size(), 1u);
    EXPECT_EQ(run.Views()[0].items, c.items);
    EXPECT_EQ(run.Views()[0].selected, c.preselected);
    EXPECT_EQ(kind, c.preselected == 0 ? kUserDataAppData : kUserDataSavedGames) << "OK takes the default";
  }
}

TEST_F(UserDataChoiceTest, TheDialogShowsEachLocationsFolderAndTime) {
  Holds(kUserDataBaseFolder, 0);
  Holds(kUserDataAppData, 12);
  probe.folders.insert(Folder(kUserDataMyDocuments));
  // operator[] creates the entry, so the key file is there but its time can't be read. That gives
  // another text than the missing key file of the base folder.
  probe.keyFiles[Folder(kUserDataMyDocuments) + kKeyFile].state = KeyFileTime::State::Unreadable;
  dialog.QueueSelect(0);
  dialog.QueueSelect(2);
  dialog.QueueAction(platform::HeadlessUserDataDialog::Action::Open);
  dialog.QueueAction(platform::HeadlessUserDataDialog::Action::Ok);
  EXPECT_EQ(Choose(), 0);
  EXPECT_EQ(kind, kUserDataMyDocuments);

  const auto& views = dialog.Views();
  // One view for the opening state and one for each QueueSelect; Open and Ok add none.
  ASSERT_EQ(views.size(), 3u);
  EXPECT_EQ(views[0].items,
            (std::vector<std::string>{Sjis("インストールフォルダ"), Sjis("Application Dataフォルダ<最新>"),
                                      Sjis("My Documentsフォルダ")}));
  // Application Data is the one entry with a readable time, so it counts as newest.
  EXPECT_EQ(views[0].selected, 1);
  EXPECT_EQ(views[0].folder, Folder(kUserDataAppData));
  EXPECT_EQ(views[0].time, "2024/3/12 10:05:09");
  EXPECT_EQ(views[1].folder, Folder(kUserDataBaseFolder));
  EXPECT_EQ(views[1].time, Sjis("不明 (キーファイル VPShare.dat が存在しません)"));
  EXPECT_EQ(views[2].time, Sjis("不明 (日付を取得できません)"));
  EXPECT_EQ(probe.opened, (std::vector<std::string>{Folder(kUserDataMyDocuments)}));

  const auto& texts = dialog.LastTexts();
  EXPECT_EQ(texts.title, Sjis("ユーザーデータの選択"));
  EXPECT_EQ(texts.message, Sjis("ヴェスプリン 体験版 の\nユーザーデータが複数の異なる場所に存在しています。\n"
                                "使用するユーザーデータを選んでください。"));
}

TEST_F(UserDataChoiceTest, CancellingAsksFirst) {
  Holds(kUserDataBaseFolder, 1);
  Holds(kUserDataSavedGames, 2);
  // Cancel, then No: the dialog stays; OK then takes the selection.
  dialog.QueueAction(platform::HeadlessUserDataDialog::Action::Cancel);
  // Saved Games is preselected, being both newest and recommended. Moving to item 0 shows that OK
  // after a No takes the current selection and not the default.
  dialog.QueueSelect(0);
  dialog.QueueAction(platform::HeadlessUserDataDialog::Action::Ok);
  boxes.QueueAnswer(platform::IDNO);
  EXPECT_EQ(Choose(), 0);
  EXPECT_EQ(kind, kUserDataBaseFolder);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, Sjis("中断確認"));
  EXPECT_EQ(boxes.Boxes()[0].text, Sjis("ヴェスプリン 体験版 の起動を中断しますか？"));
  // Type and default button are compared through their masks, which leaves other style bits open.
  // The second button of a Yes/No box is No, so a plain Enter doesn't end the start.
  EXPECT_EQ(boxes.Boxes()[0].style & platform::MB_TYPEMASK, platform::MB_YESNO);
  EXPECT_EQ(boxes.Boxes()[0].style & platform::MB_DEFMASK, platform::MB_DEFBUTTON2);

  // Cancel, then Yes: the start ends, with no further box.
  boxes.Clear();
  dialog.QueueAction(platform::HeadlessUserDataDialog::Action::Cancel);
  boxes.QueueAnswer(platform::IDYES);
  EXPECT_EQ(Choose(), 1);
  EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(UserDataChoiceTest, ADialogThatCannotBeShownLeavesNoFolder) {
  Holds(kUserDataBaseFolder, 1);
  Holds(kUserDataAppData, 2);
  dialog.FailNextRun();
  // The result is still 0, so a caller has to look at kind to notice that no folder was chosen.
  EXPECT_EQ(Choose(), 0);
  EXPECT_EQ(kind, kUserDataNone);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, Sjis("ダイアログの生成に失敗しました。"));
  EXPECT_EQ(boxes.Boxes()[0].title, Sjis("エラー"));
}

TEST(UserDataChoiceModelTest, OlderSystemsRecommendTheFolderNextToTheProgram) {
  EXPECT_EQ(RecommendedUserDataKind(5), kUserDataBaseFolder);
  EXPECT_EQ(RecommendedUserDataKind(6), kUserDataSavedGames);
  FakeUserDataProbe probe;
  // The probe lists no folders here: the model shows what AddEntry gives it and asks just for key
  // file times. "B\\" has one and "A\\" has none, so the newest entry wins over the recommended
  // one.
  probe.keyFiles["B\\VPShare.dat"] = FakeUserDataProbe::WrittenOn(4);
  CUserDataChoiceModel model(probe, "VPShare.dat", "Game", RecommendedUserDataKind(5));
  model.AddEntry(kUserDataBaseFolder, "A\\");
  model.AddEntry(kUserDataAppData, "B\\");
  model.Fill();
  EXPECT_EQ(model.Items(),
            (std::vector<std::string>{Sjis("インストールフォルダ(推奨)"), Sjis("Application Dataフォルダ<最新>")}));
  EXPECT_EQ(model.DefaultKind(), kUserDataAppData);
  model.SelectItem(7);  // outside the list: nothing changes
  EXPECT_EQ(model.SelectedKind(), kUserDataAppData);
}

TEST(UserDataChoiceModelTest, AnEmptyListShowsErrorDetails) {
  FakeUserDataProbe probe;
  CUserDataChoiceModel model(probe, "VPShare.dat", "Game", kUserDataSavedGames);
  model.Fill();
  EXPECT_EQ(model.DefaultItem(), -1);
  EXPECT_EQ(model.FolderText(), Sjis("エラー"));
  EXPECT_EQ(model.TimeText(), Sjis("エラー"));
  // With nothing selected there is no folder to hand to the probe, so opened stays empty.
  model.OpenFolder();
  EXPECT_TRUE(probe.opened.empty());
}

}  // namespace
