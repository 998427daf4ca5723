/*
 * Checks the helper functions that set up, read and write single controls on a settings page. The
 * fixture builds a window from a template with one control for each kind under test, plus a sorted
 * combo, and each test calls the helpers by control id and looks at the resulting control state.
 * No real dialog is shown, so events are built by hand and passed straight in. The last test
 * covers an id the page does not hold, which ends in an exception and a message box.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "07-app/settings/SettingsControls.h"

namespace {

using platform::ControlKind;

platform::DialogItem Item(ControlKind kind, int id, bool sorted = false) {
  platform::DialogItem item;
  item.kind = kind;
  item.id = id;
  item.sorted = sorted;
  return item;
}

platform::DialogTemplate OneOfEach() {
  platform::DialogTemplate page;
  page.items = {Item(ControlKind::Trackbar, 10), Item(ControlKind::Edit, 20), Item(ControlKind::Combo, 30),
                Item(ControlKind::Combo, 31, true), Item(ControlKind::Label, 40)};
  return page;
}

class SettingsControlsTest : public testing::Test {
 protected:
  SettingsPageWindow page{OneOfEach()};
};

TEST_F(SettingsControlsTest, TrackbarTicksStandStrictlyBetweenAndAtBothEnds) {
  SetupTrackbar(10, page, 10, 0, 100, 1, 10);
  // The ticks between the ends come first and the two ends last, so the expected order is 10 to
  // 90, then 0 and 100.
  EXPECT_EQ(GetControl(10, page).ticks, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 100}));
  EXPECT_EQ(GetControl(10, page).pageSize, 10);
  // A second setup replaces the ticks of the first, and its range 1 to 4 is what later positions
  // are clamped to: 9 becomes 4 and -3 becomes 1.
  SetupTrackbar(10, page, 1, 1, 4, 1, 1);
  EXPECT_EQ(GetControl(10, page).ticks, (std::vector<int>{2, 3, 1, 4}));
  SetTrackbarPos(10, page, 9);
  EXPECT_EQ(GetTrackbarPos(10, page), 4);
  SetTrackbarPos(10, page, -3);
  EXPECT_EQ(GetTrackbarPos(10, page), 1);
}

TEST_F(SettingsControlsTest, EditNumbersParseWithSignAndClampToTheLimits) {
  struct Case {
    std::string text;
    bool parses;
    int value;
  };
  // The value starts at 7, so a 7 in the table means a refused text left it untouched. Leading
  // zeros are refused, but a lone zero is not. Numbers too long for an int must clamp rather than
  // wrap: -4294967297 would become -1 in 32 bits, yet -9999 is expected.
  const std::vector<Case> cases = {
      {"0", true, 0},
      {"42", true, 42},
      {"+42", true, 42},
      {"-42", true, -42},
      {"-0", true, 0},
      {"12000", true, 9999},
      {"-12000", true, -9999},
      {"", false, 7},
      {"-", false, 7},
      {"+", false, 7},
      {"007", false, 7},
      {"4a", false, 7},
      {" 4", false, 7},
      {"--4", false, 7},
      {"99999999999999999999", true, 9999},
      {"-4294967297", true, -9999},
  };
  for (const Case& c : cases) {
    GetControl(20, page).text = c.text;
    int value = 7;
    EXPECT_EQ(ReadEditInt(20, page, 9999, -9999, value), c.parses) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST_F(SettingsControlsTest, SpinArrowsStepOnlyForTheirOwnBar) {
  using platform::ControlEvent;
  using platform::ControlMessage;
  // Starting one above the lower limit, the first step reaches -9999 and the second stays there,
  // still returning true because the event was meant for this bar.
  int value = -9998;
  EXPECT_TRUE(
      StepSpinValue(5, page, -9999, value, ControlEvent{ControlMessage::VScroll, 5, platform::SB_LINEUP}, 9999));
  EXPECT_EQ(value, -9999);
  EXPECT_TRUE(
      StepSpinValue(5, page, -9999, value, ControlEvent{ControlMessage::VScroll, 5, platform::SB_LINEUP}, 9999));
  EXPECT_EQ(value, -9999);
  EXPECT_TRUE(
      StepSpinValue(5, page, -9999, value, ControlEvent{ControlMessage::VScroll, 5, platform::SB_LINEDOWN}, 9999));
  EXPECT_EQ(value, -9998);
  EXPECT_FALSE(
      StepSpinValue(5, page, -9999, value, ControlEvent{ControlMessage::VScroll, 6, platform::SB_LINEDOWN}, 9999));
  EXPECT_FALSE(StepSpinValue(5, page, -9999, value, ControlEvent{ControlMessage::VScroll, 5, 4}, 9999));
  EXPECT_FALSE(
      StepSpinValue(5, page, -9999, value, ControlEvent{ControlMessage::Command, 5, platform::SB_LINEDOWN}, 9999));
  EXPECT_EQ(value, -9998);
}

TEST_F(SettingsControlsTest, CombosSelectByItemDataAndReportNoSelection) {
  // Two entries share the data 2, at index 0 and 2, which tells the first match apart from a
  // selection that already shows the value.
  AddComboItem(30, page, "b", 2);
  AddComboItem(30, page, "a", 1);
  AddComboItem(30, page, "c", 2);
  EXPECT_EQ(GetComboSelectedData(30, page), kNoComboSelection);
  SelectComboByData(30, page, 2);
  EXPECT_EQ(GetControl(30, page).selection, 0);
  SelectComboByData(30, page, 9);  // no such entry: the selection stays
  EXPECT_EQ(GetControl(30, page).selection, 0);
  GetControl(30, page).selection = 2;
  SelectComboByData(30, page, 2);  // already showing that value
  EXPECT_EQ(GetControl(30, page).selection, 2);

  // A sorted list orders by text, letters without case; its selection follows its entry.
  AddComboItem(31, page, "b", 2);
  // Entry "b" is selected at index 0; inserting "a" before it must move the selection to index 1,
  // so that the data read back is still 2.
  GetControl(31, page).selection = 0;
  AddComboItem(31, page, "C", 3);
  AddComboItem(31, page, "a", 1);
  std::vector<std::string> texts;
  for (const platform::ComboItem& item : GetControl(31, page).items) {
    texts.push_back(item.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "C"}));
  EXPECT_EQ(GetComboSelectedData(31, page), 2);
}

TEST_F(SettingsControlsTest, FormattedTextsThatOverflowTheBufferBecomeEmpty) {
  SetDlgItemTextFormat(40, page, "%d%%", 35);
  EXPECT_EQ(GetControl(40, page).text, "35%");
  // The longest text that fits has 511 characters, leaving room for the terminator in 512 bytes;
  // one more gives an empty text, not a shortened one.
  SetDlgItemTextFormat(40, page, "%s", std::string(511, 'x').c_str());
  EXPECT_EQ(GetControl(40, page).text.size(), 511u);
  SetDlgItemTextFormat(40, page, "%s", std::string(512, 'x').c_str());
  EXPECT_EQ(GetControl(40, page).text, "");
}

TEST_F(SettingsControlsTest, AControlThePageLacksIsAnInternalError) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  EXPECT_THROW(SetCheck(99, page, true), CException_Abort);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "Internal Error");
  ResetErrorReportsForTest();
}

}  // namespace
