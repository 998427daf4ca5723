/*
 * Drives the whole settings dialog from opening to its result, with message boxes and the dialog
 * view replaced by headless ones. A test queues the player's steps and box answers first, then
 * calls Run, which plays them and records a view of the pages at opening and after each step. The
 * checks compare those views, the returned button id and the dialog's edited records. The
 * processor flags and the last tab shown outlive a dialog, so tests that change them put them
 * back.
 */
#include <gtest/gtest.h>

#include "01-platform/headless/HeadlessControlDialog.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/system/ShellServices.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/settings/GameSettingsDialog.h"
#include "tests/07-app/settings/SettingsTestSupport.h"

namespace {

class SettingsDialogTest : public testing::Test {
 protected:
  void SetUp() override { boxes.SetEcho(false); }
  // The two processor flags are process-wide and some tests clear them, so they are set again here
  // for whichever test runs next.
  void TearDown() override {
    IsUseMMX = true;
    IsUseSSE = true;
  }

  platform::ScopedHeadlessMessageBoxes boxes;
  platform::ScopedHeadlessControlDialog view;
  CSystemConfig system;
};

TEST_F(SettingsDialogTest, TheDialogHasFiveTabsAndThreeButtons) {
  CGameSettingsDialog dialog(nullptr);
  // Steps must be queued before Run, which does not return until the dialog ends. Id 2 is the
  // cancel button, 1 confirms and 3 resets.
  view.QueuePress(2);
  EXPECT_EQ(dialog.Run(system, nullptr), platform::IDCANCEL);
  // One view for the opening and one for the single press.
  ASSERT_EQ(view.Views().size(), 2u);
  EXPECT_EQ(view.Views()[0].pages.size(), 5u);
  // From here to the end of the test this backend takes the place of the headless view, so the
  // body must open the model itself before reading the template and the page titles.
  InsideDialog inside([](platform::IControlDialogModel& model) {
    model.Open();
    EXPECT_EQ(model.Template().caption, Sjis("詳細設定"));
    std::vector<std::string> titles;
    for (int page = 0; page < model.PageCount(); ++page) {
      titles.push_back(model.PageTitle(page));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{Sjis("基本設定"), Sjis("ボイス詳細設定"), Sjis("拡張設定"),
                                                Sjis("操作設定"), Sjis("システム設定")}));
    std::vector<int> buttons;
    for (const platform::DialogItem& item : model.Template().items) {
      if (item.kind == platform::ControlKind::PushButton) {
        buttons.push_back(item.id);
      }
    }
    EXPECT_EQ(buttons, (std::vector<int>{3, 2, 1}));
    return platform::IDCANCEL;
  });
  dialog.Run(system, nullptr);
}

TEST_F(SettingsDialogTest, TheTabShownLastIsShownOnTheNextOpening) {
  CGameSettingsDialog first(nullptr);
  view.QueueSelectPage(2);
  view.QueuePress(2);
  EXPECT_EQ(first.Run(system, nullptr), platform::IDCANCEL);
  EXPECT_EQ(view.Views().back().page, 2);

  // A new object is used on purpose: the tab has to be remembered outside the dialog instance.
  CGameSettingsDialog second(nullptr);
  view.QueuePress(1);
  EXPECT_EQ(second.Run(system, nullptr), platform::IDOK);
  EXPECT_EQ(view.Views().front().page, 2);

  // Back to the first tab for the other tests.
  CGameSettingsDialog third(nullptr);
  view.QueueSelectPage(0);
  // No press is queued, so the dialog closes when the script runs out, and the chosen tab is
  // remembered even then.
  third.Run(system, nullptr);
}

TEST_F(SettingsDialogTest, CancelAndTheCloseBoxKeepTheCallersRecords) {
  system.SEVolume = 40;
  CGameSettingsDialog dialog(nullptr);
  view.QueueTrackbar(0, 1227, 90);
  // With the script used up the window is closed: IDCANCEL.
  EXPECT_EQ(dialog.Run(system, nullptr), platform::IDCANCEL);
  EXPECT_EQ(system.SEVolume, 40);
  // The dialog edits its own copy: the bar moved to 90 shows in the edited record while the
  // caller's stays at 40.
  EXPECT_EQ(dialog.EditedSystemConfig().SEVolume, 90);
}

// A click on a check box turns its check over and its setting with it, on every page; a click that names no check
// box changes nothing.
TEST_F(SettingsDialogTest, AClickOnACheckBoxTurnsItsCheckAndItsSetting) {
  CGameSettingsDialog dialog(nullptr);
  view.QueueCheck(0, 1233);  // "システム画面の演出を省略する", the inverse of IsSystemEffect
  view.QueueCheck(2, 1251);  // "オート・スキップ時に矢印を表示しない"
  view.QueueCheck(2, 1253);  // the window opacity's trackbar
  view.QueuePress(2);
  dialog.Run(system, nullptr);
  const auto& views = view.Views();
  // Four queued steps give five views: index 0 is the opening, and index n shows the pages after
  // step n.
  ASSERT_EQ(views.size(), 5u);
  const bool skipEffects = views[0].pages[0].Find(1233)->checked;
  const bool hideArrow = views[0].pages[2].Find(1251)->checked;
  EXPECT_EQ(views[1].pages[0].Find(1233)->checked, !skipEffects);
  EXPECT_EQ(views[2].pages[2].Find(1251)->checked, !hideArrow);
  // The third step names a trackbar, so the control must be equal in the views before and after
  // it.
  EXPECT_EQ(*views[3].pages[2].Find(1253), *views[2].pages[2].Find(1253));
  EXPECT_EQ(views[3].pages[2].Find(1251)->checked, !hideArrow);
  // The box shows the inverse of the flag. If it was unchecked at opening, the flag was true, and
  // one click makes it false, which is the value skipEffects had.
  EXPECT_EQ(dialog.EditedGameConfig().IsSystemEffect, skipEffects);
  EXPECT_EQ(dialog.EditedGameConfig().IsHideArrow, !hideArrow);
}

TEST_F(SettingsDialogTest, TheProcessorChoicesComeFromTheProcessWideFlags) {
  IsUseMMX = false;
  IsUseSSE = true;
  // The record is given the opposite of both flags, so the checks can only pass if the dialog
  // takes its values from the flags and not from the record.
  system.IsUseMMX = true;
  system.IsUseSSE = false;
  CGameSettingsDialog dialog(nullptr);
  view.QueuePress(1);
  dialog.Run(system, nullptr);
  EXPECT_FALSE(view.Views().front().pages[4].Find(1004)->checked);
  EXPECT_TRUE(view.Views().front().pages[4].Find(1003)->checked);
  EXPECT_FALSE(dialog.EditedSystemConfig().IsUseMMX);
  EXPECT_TRUE(dialog.EditedSystemConfig().IsUseSSE);
}

TEST_F(SettingsDialogTest, ResetAskedNoChangesNothing) {
  system.BGMVolume = 30;
  CGameSettingsDialog dialog(nullptr);
  // The answer is queued before the press that brings up the question, since the box is answered
  // while Run is still going on.
  boxes.QueueAnswer(platform::IDNO);
  view.QueuePress(3);
  // The dialog stays open after a refused reset, so a second press is needed to end it.
  view.QueuePress(1);
  EXPECT_EQ(dialog.Run(system, nullptr), platform::IDOK);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  const platform::BoxRequest& box = boxes.Boxes()[0];
  EXPECT_EQ(box.text, Sjis("すべての設定を初期設定に戻します。\nよろしいですか？"));
  EXPECT_EQ(box.title, Sjis("初期化確認"));
  // With MB_DEFBUTTON2 the preselected answer is No, so pressing Enter by reflex does not lose the
  // settings.
  EXPECT_EQ(box.style,
            platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2 | platform::MB_SETFOREGROUND);
  EXPECT_EQ(dialog.EditedSystemConfig().BGMVolume, 30);
}

TEST_F(SettingsDialogTest, ResetInTheGameKeepsTheScreenModeAndSetsEverythingElse) {
  IsUseMMX = false;
  IsUseSSE = false;
  system.BGMVolume = 30;
  system.IsLockWindowSize = false;
  system.ScreenMode = 4;
  system.FullMode = 4;
  FakeVoiceTable voices;
  voices.Add(2, "f1", "F");
  CGameSettingsDialog dialog(&voices);
  // These values differ from the defaults, so a reset that skipped one of the records would show
  // up below.
  dialog.EditedGameConfig().MessageSpeed = 3.0f;
  dialog.EditedGameConfig().IsCautionSave = false;
  dialog.EditedKeyMap().slots[0] = 5;
  view.QueueSelect(0, 1232, 0);  // the window mode, chosen before the reset
  boxes.QueueAnswer(platform::IDYES);
  view.QueuePress(3);
  view.QueuePress(1);
  EXPECT_EQ(dialog.Run(system, nullptr), platform::IDOK);
  const CSystemConfig& edited = dialog.EditedSystemConfig();
  // Mode 1 comes from the choice made before the reset. FullMode still being 4 shows that the
  // reset left the screen mode alone, as the settings tool's reset turns it to 0.
  EXPECT_EQ(edited.ScreenMode, 1);
  EXPECT_EQ(edited.FullMode, 4);
  EXPECT_EQ(edited.BGMVolume, 100);
  EXPECT_TRUE(edited.IsLockWindowSize);
  EXPECT_TRUE(edited.IsUseMMX);
  EXPECT_TRUE(edited.IsUseSSE);
  EXPECT_EQ(dialog.EditedGameConfig().MessageSpeed, 1.0f);
  EXPECT_TRUE(dialog.EditedGameConfig().IsCautionSave);
  EXPECT_EQ(dialog.EditedGameConfig().VoiceVolumes.at("f1"), 1.0f);
  EXPECT_EQ(dialog.EditedKeyMap().slots[0], 2);
  // Every page showed the reset values at once.
  const platform::HeadlessControlDialog::View& afterReset = view.Views()[2];
  EXPECT_EQ(afterReset.pages[0].Find(1226)->position, 100);
  EXPECT_TRUE(afterReset.pages[4].Find(1004)->checked);
  // The reset locks the window size again, which disables the width edit.
  EXPECT_FALSE(afterReset.pages[4].Find(1289)->enabled);
  EXPECT_EQ(afterReset.pages[3].Find(1113)->selection, 1);
}

TEST_F(SettingsDialogTest, ResetInTheSettingsToolResetsTheScreenModeToo) {
  system.ScreenMode = 4;
  system.FullMode = 4;
  // The first option marks the dialog as the settings tool, where the reset also covers ScreenMode
  // (4 to 1) and FullMode (4 to 0).
  CGameSettingsDialog dialog(nullptr, SettingsDialogOptions{true});
  boxes.QueueAnswer(platform::IDYES);
  view.QueuePress(3);
  view.QueuePress(1);
  dialog.Run(system, nullptr);
  EXPECT_EQ(dialog.EditedSystemConfig().ScreenMode, 1);
  EXPECT_EQ(dialog.EditedSystemConfig().FullMode, 0);
}

TEST_F(SettingsDialogTest, ADialogThatCannotBeCreatedIsReported) {
  CGameSettingsDialog dialog(nullptr);
  view.FailNextRun();
  // The result is -1, which is no button id, so a caller can tell a failed creation from a
  // cancelled dialog.
  EXPECT_EQ(dialog.Run(system, nullptr), -1);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, Sjis("設定ダイアログの生成に失敗しました。"));
  EXPECT_EQ(boxes.Boxes()[0].title, Sjis("エラー"));
  EXPECT_EQ(boxes.Boxes()[0].style, platform::MB_ICONERROR | platform::MB_SETFOREGROUND);
}

}  // namespace
