/*
 * Checks each settings page by acting as the player from inside the running dialog. A test sets up
 * the records, calls the fixture's Run with a body, and the body changes a control's state and
 * then sends the matching event to the model, which reads its controls and updates the edited
 * records and the labels. Most values take effect at once, while key slots wait for the confirming
 * command. Records set on the dialog must be in place before Run, because the pages are filled
 * when the model opens.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/system/ShellServices.h"
#include "07-app/config/GameConfig.h"
#include "07-app/config/KeyMap.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/settings/GameSettingsDialog.h"
#include "tests/07-app/settings/SettingsTestSupport.h"

namespace {

using platform::ControlEvent;
using platform::ControlMessage;
using platform::IControlDialogModel;

// The values are the tab positions that PageControls and ControlUsed take, so they must keep the
// order of the dialog's tabs.
enum Page { kBasic = 0, kVoice = 1, kExtended = 2, kKeys = 3, kSystem = 4 };

// Runs the game's dialog with the test body playing the player; the pages are open when the body starts.
class SettingsPagesTest : public testing::Test {
 protected:
  // The dialog takes its processor choices from these process-wide flags, so they need a known
  // value before each test.
  void SetUp() override {
    IsUseMMX = true;
    IsUseSSE = true;
    boxes.SetEcho(false);
  }
  void TearDown() override {
    IsUseMMX = true;
    IsUseSSE = true;
    ResetErrorReportsForTest();
  }

  // The backend is installed only for this call. It closes the model once the body has returned
  // and hands the body's result back through dialog.Run. The edited records belong to the dialog
  // object, so a test can still check them afterwards.
  int Run(CGameSettingsDialog& dialog, const std::function<int(IControlDialogModel&)>& body) {
    InsideDialog inside([&](IControlDialogModel& model) {
      model.Open();
      return body(model);
    });
    return dialog.Run(system, nullptr);
  }

  // The page is part of the lookup because ids repeat between pages: 1227 is a volume bar on the
  // basic page and an edit on the system page.
  static platform::ControlState& Control(IControlDialogModel& model, int page, int id) {
    platform::ControlState* control = model.PageControls(page).Find(id);
    EXPECT_NE(control, nullptr) << "page " << page << " id " << id;
    return *control;
  }
  // The position is changed before the event is sent, as with a real control, because the model
  // reads the value from the control and the event carries only the id and code.
  static void Drag(IControlDialogModel& model, int page, int id, int position) {
    Control(model, page, id).position = position;
    model.ControlUsed(page, ControlEvent{ControlMessage::HScroll, id, platform::TB_THUMBTRACK});
  }
  // The check is turned over here, before the event, so the model sees the new state and does not
  // toggle it itself.
  static void Click(IControlDialogModel& model, int page, int id) {
    Control(model, page, id).checked = !Control(model, page, id).checked;
    model.ControlUsed(page, ControlEvent{ControlMessage::Command, id, platform::BN_CLICKED});
  }
  // The index is the place in the list, not the entry's data; the two differ in several combos.
  static void Pick(IControlDialogModel& model, int page, int id, int index) {
    Control(model, page, id).selection = index;
    model.ControlUsed(page, ControlEvent{ControlMessage::Command, id, platform::CBN_SELCHANGE});
  }
  static void Type(IControlDialogModel& model, int page, int id, const std::string& text) {
    Control(model, page, id).text = text;
    model.ControlUsed(page, ControlEvent{ControlMessage::Command, id, platform::EN_CHANGE});
  }
  // Unlike the other helpers this one changes no control first: a step works on the stored number,
  // and the model then rewrites the edit.
  static void Spin(IControlDialogModel& model, int page, int id, int code) {
    model.ControlUsed(page, ControlEvent{ControlMessage::VScroll, id, code});
  }
  static std::vector<std::string> ItemTexts(const platform::ControlState& combo) {
    std::vector<std::string> texts;
    for (const platform::ComboItem& item : combo.items) {
      texts.push_back(item.text);
    }
    return texts;
  }

  platform::ScopedHeadlessMessageBoxes boxes;
  CSystemConfig system;
};

TEST_F(SettingsPagesTest, SpeedTrackbarsConvertAndLabelTheirValues) {
  CGameSettingsDialog dialog(nullptr);
  Run(dialog, [&](IControlDialogModel& model) {
    // Bar positions are tenths of the speed: 1.0 stands at 10, 35 gives 3.5, and 100 gives 10.0,
    // which is labelled "MAX".
    EXPECT_EQ(Control(model, kBasic, 1229).position, 10);
    EXPECT_EQ(Control(model, kBasic, 1262).text, Sjis("×1.0"));
    Drag(model, kBasic, 1229, 100);
    EXPECT_EQ(dialog.EditedGameConfig().MessageSpeed, 10.0f);
    EXPECT_EQ(Control(model, kBasic, 1262).text, "MAX");
    Drag(model, kBasic, 1229, 35);
    EXPECT_EQ(dialog.EditedGameConfig().MessageSpeed, 3.5f);
    EXPECT_EQ(Control(model, kBasic, 1262).text, Sjis("×3.5"));
    // Below 0.5 the speed is raised to 0.5, and the bar follows.
    Drag(model, kBasic, 1229, 2);
    EXPECT_EQ(dialog.EditedGameConfig().MessageSpeed, 0.5f);
    EXPECT_EQ(Control(model, kBasic, 1262).text, Sjis("×0.5"));
    EXPECT_EQ(Control(model, kBasic, 1229).position, 5);
    // The auto wait may be 0 and shows no "MAX".
    Drag(model, kBasic, 1231, 0);
    EXPECT_EQ(dialog.EditedGameConfig().AutoWait, 0.0f);
    Drag(model, kBasic, 1231, 100);
    EXPECT_EQ(Control(model, kBasic, 1255).text, Sjis("×10.0"));
    // Volumes are percent; every bar is read on any bar's move.
    Drag(model, kBasic, 1227, 35);
    EXPECT_EQ(dialog.EditedSystemConfig().SEVolume, 35);
    EXPECT_EQ(Control(model, kBasic, 1252).text, "35%");
    // After six drags the bar still has 11 ticks, so handling a move leaves no extra ones behind.
    EXPECT_EQ(Control(model, kBasic, 1229).ticks.size(), 11u);
    return platform::IDOK;
  });
}

TEST_F(SettingsPagesTest, BaseFpsAndWindowOpacityTrackbars) {
  // The bar counts in steps of 15 frames, from 1 to 4: 45 stands at position 3, and position 1
  // gives 15.
  system.BaseFPS = 45;
  CGameSettingsDialog dialog(nullptr);
  // The opacity is a fraction shown in percent, so 0.35 puts the bar at 35 and dragging it to 80
  // stores 0.8.
  dialog.EditedGameConfig().WindowOpaque = 0.35f;
  Run(dialog, [&](IControlDialogModel& model) {
    EXPECT_EQ(Control(model, kExtended, 1239).position, 3);
    EXPECT_EQ(Control(model, kExtended, 1239).ticks, (std::vector<int>{2, 3, 1, 4}));
    EXPECT_EQ(Control(model, kExtended, 1365).text, "45FPS");
    EXPECT_EQ(Control(model, kExtended, 1253).position, 35);
    EXPECT_EQ(Control(model, kExtended, 1030).text, "35%");
    Drag(model, kExtended, 1239, 1);
    EXPECT_EQ(dialog.EditedSystemConfig().BaseFPS, 15);
    EXPECT_EQ(Control(model, kExtended, 1365).text, "15FPS");
    Drag(model, kExtended, 1253, 80);
    EXPECT_EQ(dialog.EditedGameConfig().WindowOpaque, 0.8f);
    return platform::IDOK;
  });
}

TEST_F(SettingsPagesTest, CheckBoxesToggleTheirFlagsSomeShownInverted) {
  CGameSettingsDialog dialog(nullptr);
  Run(dialog, [&](IControlDialogModel& model) {
    struct Case {
      int page;
      int id;
      std::function<bool()> flag;
      // True where the box shows the opposite of the flag. Comparing with != then gives the
      // expected check: a flag that is true with inverted true means an unchecked box.
      bool inverted;
    };
    // These are references into the dialog's records, so the lambdas below see a change as soon as
    // the click has been handled.
    const CGameConfig& game = dialog.EditedGameConfig();
    const CSystemConfig& edited = dialog.EditedSystemConfig();
    const std::vector<Case> cases = {
        {kBasic, 1233, [&] { return game.IsSystemEffect; }, true},
        {kBasic, 1235, [&] { return game.IsADVEffect; }, true},
        {kBasic, 1237, [&] { return game.IsFullSkip; }, false},
        {kBasic, 1272, [&] { return game.IsVoiceContinue; }, false},
        {kExtended, 1240, [&] { return edited.IsHideCursor; }, false},
        {kExtended, 1322, [&] { return game.IsCautionReturn; }, false},
        {kExtended, 1254, [&] { return game.IsCautionInitialize; }, false},
        {kSystem, 1015, [&] { return edited.IsUseSound; }, true},
        {kSystem, 1004, [&] { return edited.IsUseMMX; }, false},
        {kSystem, 1013, [&] { return edited.IsDiagnosis; }, false},
    };
    for (const Case& c : cases) {
      const bool before = c.flag();
      EXPECT_EQ(Control(model, c.page, c.id).checked, before != c.inverted) << c.id;
      Click(model, c.page, c.id);
      EXPECT_EQ(c.flag(), !before) << c.id;
      EXPECT_EQ(Control(model, c.page, c.id).checked, !before != c.inverted) << c.id;
    }
    return platform::IDOK;
  });
  // The single click in the loop turned the sound off, and the edited record keeps that after the
  // dialog has closed.
  EXPECT_FALSE(dialog.EditedSystemConfig().IsUseSound);
}

TEST_F(SettingsPagesTest, VoiceCombosOfferTheirEntriesSortedByText) {
  CGameSettingsDialog dialog(nullptr);
  dialog.EditedGameConfig().VoicePlay = 1;
  Run(dialog, [&](IControlDialogModel& model) {
    const platform::ControlState& play = Control(model, kBasic, 1236);
    EXPECT_EQ(ItemTexts(play),
              (std::vector<std::string>{Sjis("再生しない"), Sjis("常に再生"), Sjis("等速の時だけ再生")}));
    // The selected entry is found by its data: the value 1 belongs to the entry that sorting put
    // first.
    EXPECT_EQ(play.selection, 0);
    Pick(model, kBasic, 1234, 0);
    // Picking index 0 stores 3, the data of that entry, so sorting the texts does not disturb the
    // stored values.
    EXPECT_EQ(dialog.EditedGameConfig().VoiceWait, 3);
    return platform::IDOK;
  });
}

TEST_F(SettingsPagesTest, ScreenModesFollowTheDisplayAndAnUnofferedModeIsKept) {
  // Mode 3 is missing from the list that the options below produce, so no entry can be selected
  // for it.
  system.ScreenMode = 3;
  system.FullMode = 3;
  CGameSettingsDialog dialog(nullptr, SettingsDialogOptions{false, true, false, true});
  const int result = Run(dialog, [&](IControlDialogModel& model) {
    const platform::ControlState& modes = Control(model, kBasic, 1232);
    EXPECT_EQ(ItemTexts(modes),
              (std::vector<std::string>{Sjis("ウィンドウ"), Sjis("フルスクリーン(16bpp)"),
                                        Sjis("フルスクリーン(32bpp)"), Sjis("フルスクリーン(仮想)")}));
    EXPECT_EQ(modes.selection, -1);
    // Another combo's notification reads the screen-mode combo too.
    Pick(model, kBasic, 1236, 1);
    // The empty selection must not be written back, or choosing something in another combo would
    // lose the stored mode.
    EXPECT_EQ(dialog.EditedSystemConfig().ScreenMode, 3);
    // Sending the OK command, rather than just returning IDOK, runs the model's own confirmation,
    // which must keep the stored mode as well.
    return *model.Command(platform::IDOK);
  });
  EXPECT_EQ(result, platform::IDOK);
  EXPECT_EQ(dialog.EditedSystemConfig().ScreenMode, 3);
  EXPECT_EQ(dialog.EditedSystemConfig().FullMode, 3);

  // The settings tool offers five modes even with the display options false. Mode n is at index n
  // - 1 there, so mode 3 is selected at 2 and picking index 4 gives mode 5.
  CGameSettingsDialog tool(nullptr, SettingsDialogOptions{true, false, false, false});
  Run(tool, [&](IControlDialogModel& model) {
    EXPECT_EQ(Control(model, kBasic, 1232).items.size(), 5u);
    EXPECT_EQ(Control(model, kBasic, 1232).selection, 2);
    Pick(model, kBasic, 1232, 4);
    EXPECT_EQ(tool.EditedSystemConfig().ScreenMode, 5);
    return *model.Command(platform::IDOK);
  });
}

TEST_F(SettingsPagesTest, SystemPageEditsParseAtOnceAndRestoreBadText) {
  // Mode 5 is the one in which the virtual screen's edits apply.
  system.FullVirtualMode = 5;
  system.FullVirtualX = -9998;
  CGameSettingsDialog dialog(nullptr);
  Run(dialog, [&](IControlDialogModel& model) {
    EXPECT_EQ(Control(model, kSystem, 1292).text, "-9998");
    // Five characters hold a sign and four digits, enough for -9999; the width has no sign and
    // needs four.
    EXPECT_EQ(Control(model, kSystem, 1292).textLimit, 5);
    EXPECT_EQ(Control(model, kSystem, 1289).textLimit, 4);
    // An empty text and a lone sign do not parse, so the stored number is put back into the edit
    // at once.
    Type(model, kSystem, 1292, "");
    EXPECT_EQ(Control(model, kSystem, 1292).text, "-9998");
    Type(model, kSystem, 1292, "-");
    EXPECT_EQ(Control(model, kSystem, 1292).text, "-9998");
    // A plus sign is accepted on input, but the edit is rewritten from the stored number and loses
    // it.
    Type(model, kSystem, 1292, "+120");
    EXPECT_EQ(dialog.EditedSystemConfig().FullVirtualX, 120);
    EXPECT_EQ(Control(model, kSystem, 1292).text, "120");
    // A number over the limit is clamped, not refused: 99999 is stored as 9999.
    Type(model, kSystem, 1294, "99999");
    EXPECT_EQ(dialog.EditedSystemConfig().FullVirtualW, 9999);
    // The upper arrow lowers the value, down to the limit.
    Type(model, kSystem, 1292, "-9998");
    Spin(model, kSystem, 1293, platform::SB_LINEUP);
    Spin(model, kSystem, 1293, platform::SB_LINEUP);
    EXPECT_EQ(dialog.EditedSystemConfig().FullVirtualX, -9999);
    EXPECT_EQ(Control(model, kSystem, 1292).text, "-9999");
    // The lower arrow raises the value, here from the default width of 800.
    Spin(model, kSystem, 1290, platform::SB_LINEDOWN);
    EXPECT_EQ(dialog.EditedSystemConfig().Width, 801);
    // The height stops at 0, unlike the virtual position, which may go down to -9999.
    Type(model, kSystem, 1226, "0");
    Spin(model, kSystem, 1224, platform::SB_LINEUP);
    EXPECT_EQ(dialog.EditedSystemConfig().Height, 0);
    return platform::IDOK;
  });
}

TEST_F(SettingsPagesTest, EditsAndSpinBarsAreEnabledOnlyWhereTheyApply) {
  system.IsLockWindowSize = true;
  system.FullVirtualMode = 1;
  system.FullVirtualW = 640;
  CGameSettingsDialog dialog(nullptr);
  Run(dialog, [&](IControlDialogModel& model) {
    // The first four ids are the window size's edits and spin bars, disabled by the lock. The
    // other eight belong to the virtual screen and are disabled because its mode is not 5.
    for (int id : {1289, 1290, 1226, 1224, 1292, 1293, 1227, 1225, 1294, 1295, 1228, 1229}) {
      EXPECT_FALSE(Control(model, kSystem, id).enabled) << id;
    }
    // A disabled edit still shows its stored number.
    EXPECT_EQ(Control(model, kSystem, 1294).text, "640");
    // This box is the window size lock; turning it off enables the first four controls only.
    Click(model, kSystem, 1016);
    EXPECT_TRUE(Control(model, kSystem, 1289).enabled);
    EXPECT_TRUE(Control(model, kSystem, 1224).enabled);
    // The mode is the index plus 1: index 4 gives mode 5, which enables the virtual screen's
    // controls, and index 1 gives mode 2, which disables them again.
    Pick(model, kSystem, 1489, 4);
    EXPECT_EQ(dialog.EditedSystemConfig().FullVirtualMode, 5);
    EXPECT_TRUE(Control(model, kSystem, 1228).enabled);
    EXPECT_TRUE(Control(model, kSystem, 1229).enabled);
    Pick(model, kSystem, 1489, 1);
    EXPECT_FALSE(Control(model, kSystem, 1294).enabled);
    return *model.Command(platform::IDOK);
  });
  EXPECT_EQ(dialog.EditedSystemConfig().FullVirtualMode, 2);
  // The width survives confirmation although its edit was disabled at that moment.
  EXPECT_EQ(dialog.EditedSystemConfig().FullVirtualW, 640);
}

TEST_F(SettingsPagesTest, AnUnhandledMessageCausesNoReload) {
  CGameSettingsDialog dialog(nullptr);
  Run(dialog, [&](IControlDialogModel& model) {
    // The text is planted without an event, so it works as a probe: a reload of the page would
    // replace it with the stored width.
    Control(model, kSystem, 1289).text = "abc";
    // Only a selection change of the virtual-mode list counts.
    model.ControlUsed(kSystem, ControlEvent{ControlMessage::Command, 1489, 7});
    EXPECT_EQ(Control(model, kSystem, 1289).text, "abc");
    // Choices on the key page are not read until confirmation, so this event is left unhandled
    // too.
    model.ControlUsed(kKeys, ControlEvent{ControlMessage::Command, 1113, platform::CBN_SELCHANGE});
    model.ControlUsed(kSystem, ControlEvent{ControlMessage::HScroll, 1289, 0});
    EXPECT_EQ(Control(model, kSystem, 1289).text, "abc");
    // The one handled message reloads the page, which shows that the probe would have caught an
    // earlier reload.
    model.ControlUsed(kSystem, ControlEvent{ControlMessage::Command, 1489, platform::CBN_SELCHANGE});
    EXPECT_EQ(Control(model, kSystem, 1289).text, "800");
    return platform::IDCANCEL;
  });
}

TEST_F(SettingsPagesTest, KeySlotsAreTakenOnConfirmation) {
  CGameSettingsDialog dialog(nullptr);
  // The list has 20 entries, so 21 matches none of them and the combo opens without a selection.
  dialog.EditedKeyMap().slots[5] = 21;
  Run(dialog, [&](IControlDialogModel& model) {
    const platform::ControlState& left = Control(model, kKeys, 1113);
    EXPECT_EQ(left.items.size(), 20u);
    // A failed EXPECT does not stop the body, so this return keeps the indexing below within the
    // list. The cast gives this return the type int, as the lambda's returns must all deduce the
    // same type.
    if (left.items.size() != 20u) {
      return static_cast<int>(platform::IDCANCEL);
    }
    EXPECT_EQ(left.items[8].text, Sjis("メッセージ消去"));
    // An entry's data is not simply its index plus 1: index 8 carries 10 and index 11 carries 9.
    EXPECT_EQ(left.items[8].data, 10);
    EXPECT_EQ(left.items[11].data, 9);
    EXPECT_EQ(left.selection, 1);
    EXPECT_EQ(Control(model, kKeys, 1120).selection, -1);
    Pick(model, kKeys, 1119, 19);  // cursor right: quick load
    // The slot still has its old value here; only the OK command below reads the combos, and index
    // 19 then gives 20.
    EXPECT_EQ(dialog.EditedKeyMap().slots[33], 1);
    return *model.Command(platform::IDOK);
  });
  EXPECT_EQ(dialog.EditedKeyMap().slots[33], 20);
  EXPECT_EQ(dialog.EditedKeyMap().slots[0], 2);
  // A slot outside the list has no selection, which reads as -1.
  EXPECT_EQ(dialog.EditedKeyMap().slots[5], -1);
}

TEST_F(SettingsPagesTest, VoiceRowsShowTheUnitsOfEachGroup) {
  FakeVoiceTable voices;
  voices.Add(1, "m1", "男一");
  voices.Add(1, "m2", "男二");
  voices.Add(1, "m3", "男三");
  voices.Add(2, "f1", "女一");
  voices.Add(2, "f2", "女二");
  CGameSettingsDialog dialog(&voices);
  // Reset gives the units their default volumes, so it must come before the changes below, which
  // it would otherwise overwrite.
  dialog.EditedGameConfig().Reset(&voices);
  dialog.EditedGameConfig().VoiceVolumes["m2"] = 0.25f;
  dialog.EditedGameConfig().VoiceVolumes.erase("f2");
  dialog.EditedGameConfig().VoiceFemale = 0.5f;
  Run(dialog, [&](IControlDialogModel& model) {
    EXPECT_EQ(Control(model, kVoice, 1348).text, Sjis("男一"));
    EXPECT_EQ(Control(model, kVoice, 1344).text, Sjis("男三"));
    // Three male units leave the fourth row unused, and it keeps the text it had in the template.
    EXPECT_EQ(Control(model, kVoice, 1346).text, "Male4");
    EXPECT_EQ(Control(model, kVoice, 1356).text, Sjis("女一"));
    EXPECT_EQ(Control(model, kVoice, 1362).text, Sjis("女二"));
    // The label ids do not run in row order, so they are listed from row 3 to row 10.
    const int unusedFemaleNames[] = {1355, 1361, 1354, 1360, 1353, 1359, 1352, 1358};
    for (int row = 3; row <= 10; ++row) {
      EXPECT_EQ(Control(model, kVoice, unusedFemaleNames[row - 3]).text, "Female" + std::to_string(row));
    }
    EXPECT_EQ(Control(model, kVoice, 1285).position, 25);
    EXPECT_EQ(Control(model, kVoice, 1275).text, "25%");
    EXPECT_EQ(Control(model, kVoice, 1248).position, 50);
    EXPECT_EQ(Control(model, kVoice, 246).text, "50%");
    // A unit the settings did not know starts at 0.
    EXPECT_EQ(Control(model, kVoice, 1241).position, 0);
    // Opening the page also adds the erased unit to the record, so it is there before any bar has
    // moved.
    EXPECT_EQ(dialog.EditedGameConfig().VoiceVolumes.at("f2"), 0.0f);
    // Rows without a unit are not set up and never move.
    EXPECT_TRUE(Control(model, kVoice, 1286).ticks.empty());
    // A position is planted on an unused row. The next drag reads the bars, and the 70 must not
    // reach the record, which still has five units afterwards.
    Control(model, kVoice, 1286).position = 70;
    Drag(model, kVoice, 1280, 40);
    EXPECT_EQ(dialog.EditedGameConfig().VoiceVolumes.at("m1"), 0.4f);
    Drag(model, kVoice, 1249, 30);
    EXPECT_EQ(dialog.EditedGameConfig().VoiceMale, 0.3f);
    EXPECT_EQ(dialog.EditedGameConfig().VoiceVolumes.size(), 5u);
    EXPECT_EQ(Control(model, kVoice, 1274).text, "0%");
    return platform::IDOK;
  });
}

TEST_F(SettingsPagesTest, VoiceUnitsWithoutARowAreLeftOff) {
  // The page has four male and ten female rows, so the fifth male unit, the eleventh female unit
  // and the one in group 3 get no row.
  FakeVoiceTable voices;
  for (int i = 1; i <= 5; ++i) {
    voices.Add(1, "m" + std::to_string(i), "M");
  }
  for (int i = 1; i <= 11; ++i) {
    voices.Add(2, "f" + std::to_string(i), "F");
  }
  voices.Add(3, "narrator", "N");
  CGameSettingsDialog dialog(&voices);
  dialog.EditedGameConfig().Reset(&voices);
  // This differs from the 1.0 that Reset gives, so a volume overwritten by mistake would be
  // noticed.
  dialog.EditedGameConfig().VoiceVolumes["m5"] = 0.75f;
  Run(dialog, [&](IControlDialogModel& model) {
    EXPECT_EQ(Control(model, kVoice, 1346).text, "M");
    EXPECT_EQ(Control(model, kVoice, 1358).text, "F");
    Drag(model, kVoice, 1280, 10);
    return platform::IDOK;
  });
  // Setting up a control the page lacks would raise an internal error box, so an empty list shows
  // that the extra units were never matched to a control.
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(dialog.EditedGameConfig().VoiceVolumes.at("m5"), 0.75f);
  EXPECT_EQ(dialog.EditedGameConfig().VoiceVolumes.at("f11"), 1.0f);
  EXPECT_EQ(dialog.EditedGameConfig().VoiceVolumes.at("narrator"), 1.0f);
}

}  // namespace
