/*
 * Checks conversion between UTF-8 and CP932 and the default answers of message boxes.
 */
#include <gtest/gtest.h>

#include "01-platform/CodePage.h"
#include "01-platform/MessageBox.h"

namespace {

TEST(CodePageTest, RoundTripsAndCp932Specifics) {
  const std::string utf8 = "ソフト\\表示";
  const std::string sjis = platform::Utf8ToCp932(utf8);
  // The second byte of ソ equals an ASCII backslash, yet belongs to the character.
  EXPECT_EQ(sjis.substr(0, 2), "\x83\x5C");
  EXPECT_EQ(platform::Cp932ToUtf8(sjis), utf8);
  EXPECT_EQ(platform::Utf8ToCp932("\\~"), "\\~") << "CP932 keeps 0x5C and 0x7E as ASCII";
  // A lead byte without its trail byte is an error.
  EXPECT_FALSE(platform::Cp932ToUtf8Checked("\x83").has_value());
  // The literal is split because the hex escape would otherwise swallow the b.
  EXPECT_EQ(platform::Cp932ToUtf8("a\xFF"
                                  "b"),
            "a?b");
}

TEST(MessageBoxTest, DefaultAnswers) {
  using namespace platform;
  EXPECT_EQ(DefaultAnswer(MB_OK | MB_ICONERROR), IDOK);
  EXPECT_EQ(DefaultAnswer(MB_YESNO), IDYES);
  EXPECT_EQ(DefaultAnswer(MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(DefaultAnswer(MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
  EXPECT_EQ(DefaultAnswer(MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
}

}  // namespace
