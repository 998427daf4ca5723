/*
 * Checks the string helpers that work on Shift-JIS text, where a character takes one or two bytes
 * and the second byte can equal an ASCII sign such as a backslash or slash. Offsets are in bytes,
 * but counting, picking, searching, splitting and replacing go by whole characters. The remaining
 * tests fix the limits of number parsing, rounding and formatting. Reading a character beyond the
 * text is treated as a program error, with a report and an exception, whereas picks and searches
 * answer with an empty text or -1.
 */
#include <gtest/gtest.h>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/text/SjisString.h"

namespace {

// "ソ" is 0x83 0x5C and "ポ" is 0x83 0x7C; 0x88 0x2F has a '/' as trail byte.
const std::string kSjisStringSo = "\x83\x5C";
const std::string kSlashTrail = "\x88\x2F";

TEST(SjisStringTest, CharacterCountsAndPicks) {
  const std::string text = "a" + kSjisStringSo + "b";
  EXPECT_EQ(CountChars(text), 3);
  EXPECT_EQ(CountChars("a\x83"), 2) << "a lone lead byte at the end counts one";
  EXPECT_EQ(GetCharAt(text, 1), kSjisStringSo);
  // An index beyond the text gives its last character. If the text ends in a lone lead byte, that
  // byte is the last character and yields an empty string, so "ab\x83" gives "" at 5 but still "b"
  // at 1.
  EXPECT_EQ(GetCharAt(text, 99), "b");
  EXPECT_EQ(GetCharAt("", 0), "");
  EXPECT_EQ(GetCharAt("ab\x83", 5), "");
  EXPECT_EQ(GetCharAt("ab\x83", 1), "b");
  EXPECT_EQ(GetLastChar(text), "b");
  EXPECT_EQ(GetLastChar("a" + kSjisStringSo), kSjisStringSo);
  EXPECT_EQ(GetLastChar("a\x83"), "");
  EXPECT_EQ(GetLastChar(""), "");
}

TEST(SjisStringTest, CharCodes) {
  // The high byte comes first in the string: 0x835C becomes 0x83 0x5C. Code 0 gives an empty
  // string, not one with a 0 byte.
  EXPECT_EQ(CharCodeToString(0x835C), kSjisStringSo);
  EXPECT_EQ(CharCodeToString(0x0041), "A");
  EXPECT_EQ(CharCodeToString(0x0000), "");
  EXPECT_EQ(CharCodeToString(0x4142), "B") << "a high byte that is no lead byte is dropped";

  // One 16-bit element holds one character and a zero element ends the array, so three elements
  // here make four bytes.
  const std::uint16_t chars[] = {'a', 0x835C, 'z', 0};
  EXPECT_EQ(StringFromChars(chars), "a" + kSjisStringSo + "z");
  EXPECT_TRUE(StringEquals("a" + kSjisStringSo + "z", chars));
  EXPECT_FALSE(StringEquals("a" + kSjisStringSo, chars));

  std::uint16_t code = 0;
  // The result is the offset after the character: a two-byte one at 1 ends at 3. The caller can
  // feed it back in to walk through a text.
  EXPECT_EQ(ReadCharCode("a" + kSjisStringSo, 1, code), 3);
  EXPECT_EQ(code, 0x835C);
  // Room for two bytes and the closing zero.
  char buf[3];
  EXPECT_EQ(ReadChar("a" + kSjisStringSo, 0, buf), 1);
  EXPECT_STREQ(buf, "a");
}

TEST(SjisStringTest, ReadingPastTheEndIsAnInternalError) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  struct Case {
    // Lambdas without captures turn into plain function pointers, which lets two functions with
    // different outputs share one table.
    int (*call)(const std::string&, int);
    std::string text;
    int pos;
    // Tells the two checks of each function apart: a position at or past the end, and a lead byte
    // whose second byte is missing.
    int line;
  };
  const Case cases[] = {
      {[](const std::string& t, int p) {
         char b[3];
         return ReadChar(t, p, b);
       },
       "ab", 2, 740},
      {[](const std::string& t, int p) {
         char b[3];
         return ReadChar(t, p, b);
       },
       "a\x83", 1, 746},
      {[](const std::string& t, int p) {
         std::uint16_t c;
         return ReadCharCode(t, p, c);
       },
       "ab", 5, 765},
      {[](const std::string& t, int p) {
         std::uint16_t c;
         return ReadCharCode(t, p, c);
       },
       "a\x83", 1, 771},
  };
  for (const Case& c : cases) {
    // Without this the boxes of earlier cases would add up and the count of one would fail.
    boxes.Clear();
    EXPECT_THROW(c.call(c.text, c.pos), CException_Abort);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].title, "Internal Error");
    EXPECT_EQ(boxes.Boxes()[0].sourceFileId, 10236);
    EXPECT_EQ(boxes.Boxes()[0].line, c.line);
  }
  ResetErrorReportsForTest();
}

TEST(SjisStringTest, SearchesSkipTrailBytes) {
  // Byte 1 is also a slash, but it is the second half of a character, so the search goes on to
  // byte 3.
  EXPECT_EQ(FindChar('/', kSlashTrail + "x/"), 3);
  EXPECT_EQ(FindChar('/', kSlashTrail), -1);
  EXPECT_EQ(FindChar('\\', kSjisStringSo + "\\"), 2);
  EXPECT_EQ(FindChar('a', ""), -1);
  // The result counts from the start of the text and not from the given offset. An offset equal to
  // the length finds nothing.
  EXPECT_EQ(FindCharFrom(2, '/', "a/b/"), 3);
  EXPECT_EQ(FindCharFrom(4, '/', "a/b/"), -1);
  EXPECT_EQ(FindLastChar("a/" + kSlashTrail, '/'), 1);
  EXPECT_EQ(FindLastChar("a/b/", '/'), 3);
  EXPECT_EQ(FindString("x" + kSjisStringSo + "\\y", "\\y", 0), 3);
  EXPECT_EQ(FindString(kSjisStringSo + "x", "\\x", 0), -1) << "a match starting on a trail byte is not one";
  // An empty pattern is never found, and a pattern that would run over the end is no match.
  EXPECT_EQ(FindString("abc", "", 0), -1);
  EXPECT_EQ(FindString("abc", "c", 3), -1);
  EXPECT_EQ(FindString("abc", "bcd", 0), -1);
}

TEST(SjisStringTest, Numbers) {
  int v = -1;
  EXPECT_TRUE(ParseUInt("0", v));
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(ParseUInt("007", v));
  EXPECT_FALSE(ParseUInt("", v));
  // The value is 2 to the power of 32 plus 1, so 1 is what remains in 32 bits.
  EXPECT_TRUE(ParseUInt("4294967297", v));
  EXPECT_EQ(v, 1) << "wraps silently";
  EXPECT_FALSE(ParseUIntChecked("12a", v));
  EXPECT_TRUE(ParseUIntChecked("123", v));
  EXPECT_EQ(v, 123);
  EXPECT_FALSE(ParseUIntChecked("00", v));
  // A run of zeros counts as 0 here, though ParseUIntChecked refuses "00"; a zero before other
  // digits is refused.
  EXPECT_TRUE(ParseUIntC("000", v));
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(ParseUIntC("012", v));
  EXPECT_FALSE(ParseUIntC("", v));
  EXPECT_FALSE(ParseUIntC("-1", v));
  std::int64_t big = 0;
  EXPECT_TRUE(ParseUInt64("12345678901", big));
  EXPECT_EQ(big, 12345678901);
  double f = 0;
  // The digits are those after a decimal point: "25" stands for 0.25.
  EXPECT_TRUE(ParseFraction("25", f));
  EXPECT_DOUBLE_EQ(f, 0.25);
  EXPECT_FALSE(ParseFraction("", f));
  // Halves go up towards the larger number, so 2.5 gives 3 and -2.5 gives -2. A value too large
  // for an int ends at the largest one.
  EXPECT_EQ(RoundToInt(2.5), 3);
  EXPECT_EQ(RoundToInt(-2.5), -2);
  EXPECT_EQ(RoundToInt(1e300), 2147483647);
}

TEST(SjisStringTest, Formatting) {
  EXPECT_EQ(IntToString(-42), "-42");
  const std::string long5000(5000, 'q');
  const std::string formatted = FormatString("%s", long5000.c_str());
  // The result is cut at 4095 bytes without an error.
  EXPECT_EQ(formatted, long5000.substr(0, 4095));
  char small[4];
  // A negative result means the text was cut. The buffer is still closed with a zero, which leaves
  // three characters of the four bytes.
  EXPECT_LT(FormatText(small, sizeof small, "%s", "abcdef"), 0);
  EXPECT_STREQ(small, "abc");
  EXPECT_EQ(FormatText(small, sizeof small, "%d", 7), 1);
}

TEST(SjisStringTest, SplitTable) {
  struct Case {
    std::string text;
    char separator;
    std::vector<std::string> pieces;
  };
  // Blanks around a piece are removed, inner ones stay. A closing separator adds no piece, so "a,"
  // gives one, but in "a, " a blank still follows the comma and makes a second, empty piece.
  // Likewise "" gives no piece and "   " gives one empty piece.
  const Case cases[] = {
      {"a, b c ,d", ',', {"a", "b c", "d"}},
      {",a", ',', {"", "a"}},
      {"a,,b", ',', {"a", "", "b"}},
      {"a,", ',', {"a"}},
      {"a, ", ',', {"a", ""}},
      {"   ", ',', {""}},
      {"", ',', {}},
      {"a\f\rb", ',', {"a\f\rb"}},
      {"\f\ra\tb\f\r,c", ',', {"a\tb", "c"}},
      {"a\fb", ',', {"a\fb"}},
      {kSjisStringSo + "x,y", '\\', {kSjisStringSo + "x,y"}},
      {kSjisStringSo + "\\y", '\\', {kSjisStringSo, "y"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> pieces;
    SplitString(c.text, c.separator, pieces);
    EXPECT_EQ(pieces, c.pieces) << "text: " << c.text;
  }
  std::set<std::string> set;
  SplitStringTo("b,a,b", ',', set);
  EXPECT_EQ(set, (std::set<std::string>{"a", "b"}));
  std::set<std::string> chars;
  SplitChars("a" + kSjisStringSo + "a", chars);
  EXPECT_EQ(chars, (std::set<std::string>{"a", kSjisStringSo}));
}

TEST(SjisStringTest, JoinAndReplace) {
  EXPECT_EQ(JoinStrings({"a", "b", "c"}, ", "), "a, b, c");
  EXPECT_EQ(JoinStrings({}, ","), "");
  struct Case {
    std::string text, pattern, replacement, expected;
  };
  // Matches are taken from left to right without overlap: in "aaa" the first two letters become b
  // and the last stays, giving "ba". Replaced text is not searched again, otherwise "." to ".."
  // would never finish. An empty pattern changes nothing.
  const Case cases[] = {
      {"aaa", "aa", "b", "ba"},        {"abc", "", "x", "abc"},
      {"ab", "abc", "x", "ab"},        {kSjisStringSo + "\\", "\\", "/", kSjisStringSo + "/"},
      {"a.b.c", ".", "..", "a..b..c"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    ReplaceAll(text, c.pattern, c.replacement);
    EXPECT_EQ(text, c.expected);
  }
}

}  // namespace
