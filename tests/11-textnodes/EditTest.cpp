// The edit control in a stage, driven by window messages as the window delivers them: clicks, typed characters
// (258), the text input's results (271) and keys (32778); what its labels log and what its "Text" child holds.
#include <gtest/gtest.h>

#include <string>

#include "01-platform/WindowMessages.h"
#include "01-platform/WindowSystem.h"
#include "01-platform/headless/HeadlessWindowSystem.h"
#include "09-scene/control/ControlStageTest.h"
#include "11-textnodes/CDynamicText.h"
#include "11-textnodes/CEdit.h"
#include "tests/support/SjisLiteral.h"

namespace {

const char* const kBoxClass = R"(
class EditBox {
  method OnEdit_Focus() { operate $log = $log + "focus,"; }
  method OnEdit_UnFocus() { operate $log = $log + "unfocus,"; }
  method OnEdit_Begin() { operate $log = $log + "begin,"; }
  method OnEdit_End() { operate $log = $log + "end,"; }
  method OnEdit_CaretMove() { operate $log = $log + "caret,"; }
}
)";

class EditTest : public controltest::ControlStageTest {
 protected:
  CStage& StartEdit(const std::string& settings) {
    WriteScript("string $log = \"\";\n" + std::string(kBoxClass) +
                "motion Main() {\n  CreateEdit(name = \"edit\", class = @EditBox(), x = 100, y = 100, w = 200, h = 40" +
                settings + ");\n  wait 100000;\n}\n");
    CStage& stage = Start("Main");
    Log(stage);
    return stage;
  }
  static CEdit& Edit(CStage& stage) { return dynamic_cast<CEdit&>(*stage.GetRoot().FindByPath("edit")); }
  static CDynamicText& Text(CStage& stage) { return *Edit(stage).GetTextNode(); }
  static void Char(CStage& stage, char c) {
    stage.HandleMessage(nullptr, platform::WM_CHAR, static_cast<platform::WPARAM>(c), 0);
  }
  // The text input finishes a text; the window's message for it reaches the stage.
  static int Compose(CStage& stage, const std::string& text) {
    auto& windows = dynamic_cast<platform::HeadlessWindowSystem&>(platform::GetWindowSystem());
    windows.InjectTextInput(nullptr, text);
    platform::WindowMessage queued;
    while (windows.PeekMessage(queued)) {
    }
    return stage.HandleMessage(nullptr, platform::WM_IME_COMPOSITION, 0, platform::GCS_RESULTSTR);
  }
};

TEST_F(EditTest, TypedTextShowsLiterallyWithinTheLimit) {
  CStage& stage = StartEdit(", limit = 5");
  ASSERT_NE(Edit(stage).GetTextNode(), nullptr);
  Char(stage, 'a');  // not editing yet: ignored
  EXPECT_EQ(Mouse(stage, platform::WM_LBUTTONDOWN, 110, 110), 1);
  EXPECT_TRUE(Edit(stage).IsEditing());
  EXPECT_TRUE(platform::GetWindowSystem().IsTextInputOn());
  EXPECT_EQ(Log(stage), "begin,caret,");
  Char(stage, 'a');
  Char(stage, '<');
  Char(stage, 'b');
  Char(stage, '\x07');  // not printable
  EXPECT_EQ(Text(stage).GetAccumulatedSource(), "a&<b");
  EXPECT_EQ(Log(stage), "caret,caret,caret,");
  EXPECT_EQ(Compose(stage, Sjis("漢字です")), -1);
  EXPECT_EQ(Text(stage).GetCharacterCount(), 5);  // two of the four fit
  EXPECT_EQ(Text(stage).GetAccumulatedSource(), "a&<b" + Sjis("漢字"));
  Compose(stage, "z");
  EXPECT_EQ(Text(stage).GetCharacterCount(), 5);
  // Backspace clears the whole text.
  Key(stage, 8);
  EXPECT_EQ(Text(stage).GetCharacterCount(), 0);
  Log(stage);
  // Enter without line breaks ends the edit; a click outside while not editing is not the edit's.
  Key(stage, 13);
  EXPECT_FALSE(Edit(stage).IsEditing());
  EXPECT_FALSE(platform::GetWindowSystem().IsTextInputOn());
  EXPECT_EQ(Log(stage), "end,");
  EXPECT_EQ(Mouse(stage, platform::WM_LBUTTONDOWN, 10, 10), 0);
}

TEST_F(EditTest, TypingShowsAsTypedAlsoWithTagsAndLineBreaks) {
  CStage& stage = StartEdit(", tag = true, break = true, text = \"<B>x</B>\"");
  EXPECT_EQ(Text(stage).GetAccumulatedSource(), "<B>x</B>");  // the first text is mark-up
  Mouse(stage, platform::WM_LBUTTONDOWN, 110, 110);
  // The player's typing never reaches the mark-up reader, where a stray "<" would end the game.
  Char(stage, '<');
  Compose(stage, "<B>y</B>");
  EXPECT_EQ(Text(stage).GetAccumulatedSource(), "<B>x</B>&<&<B&>y&</B&>");
  EXPECT_EQ(Text(stage).GetCharacterCount(), 10);
  EXPECT_TRUE(BoxTitles().empty());
  Key(stage, 13);
  EXPECT_TRUE(Edit(stage).IsEditing());
  EXPECT_EQ(Text(stage).GetLineCount(), 2);
  services_.shift = true;
  Log(stage);
  Key(stage, 13);
  EXPECT_FALSE(Edit(stage).IsEditing());
  EXPECT_EQ(Log(stage), "end,");
  services_.shift = false;
  // A click outside ends an edit and is taken.
  Mouse(stage, platform::WM_LBUTTONDOWN, 110, 110);
  Log(stage);
  EXPECT_EQ(Mouse(stage, platform::WM_LBUTTONDOWN, 10, 10), 1);
  EXPECT_EQ(Log(stage), "end,");
}

TEST_F(EditTest, CaretAfterTypingAndKeys) {
  // Typing and End put the caret behind the last character, where the next one appears; Home, Backspace, Delete
  // and a line break put it before the text's first element.
  CStage& stage = StartEdit(", break = true");
  Mouse(stage, platform::WM_LBUTTONDOWN, 110, 110);
  const auto caret = [&] { return std::make_pair(Edit(stage).GetCaret().index, Edit(stage).GetCaret().after); };
  const auto last = [&] {
    return Text(stage).FindPrevPlaced(static_cast<std::int32_t>(Text(stage).GetElements().size()));
  };
  Char(stage, 'a');
  Char(stage, 'b');
  EXPECT_EQ(caret(), std::make_pair(last(), true));
  Key(stage, 36);  // Home
  EXPECT_EQ(caret(), std::make_pair(0, false));
  Key(stage, 35);  // End
  EXPECT_EQ(caret(), std::make_pair(last(), true));
  Key(stage, 13);  // a line break
  EXPECT_EQ(Text(stage).GetLineCount(), 2);
  EXPECT_EQ(caret(), std::make_pair(0, false));
  Char(stage, 'c');
  EXPECT_EQ(caret(), std::make_pair(last(), true));
  Key(stage, 46);  // Delete clears the text
  EXPECT_EQ(Text(stage).GetCharacterCount(), 0);
  EXPECT_EQ(caret(), std::make_pair(0, false));
}

TEST_F(EditTest, PointerFocusAndCaretKeys) {
  CStage& stage = StartEdit(", text = \"abc\"");
  Move(stage, 150, 110);
  EXPECT_EQ(Log(stage), "focus,");
  EXPECT_TRUE(Edit(stage).IsFocused());
  Move(stage, 10, 10);
  EXPECT_EQ(Log(stage), "unfocus,");
  // Clicking the right half of "b" puts the caret after it; the arrows walk the line.
  Text(stage).Request(CScriptCommand("TypeOut"));
  Mouse(stage, platform::WM_LBUTTONDOWN, 100 + 8 + 6, 105);
  const std::int32_t b = Edit(stage).GetCaret().index;
  EXPECT_EQ(Text(stage).GetElements()[static_cast<std::size_t>(b)].text, "b");
  EXPECT_TRUE(Edit(stage).GetCaret().after);
  Log(stage);
  // The pointer does not change the focus while editing.
  Move(stage, 10, 10);
  EXPECT_EQ(Log(stage), "");
  Edit(stage).OnKeyDown(*stage.GetFocusNavigator(), 37);
  EXPECT_EQ(Edit(stage).GetCaret().index, b);
  EXPECT_FALSE(Edit(stage).GetCaret().after);
  EXPECT_EQ(Log(stage), "caret,");
  EXPECT_FALSE(Edit(stage).OnKeyDown(*stage.GetFocusNavigator(), 38));  // not an arrow of horizontal text
}

}  // namespace
