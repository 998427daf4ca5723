// The font list of "System/Font.def": System and Custom entries, character images, what counts as known, and every
// syntax error with its boxes.
#include <string>
#include <vector>

#include "tests/06-text/RasterFontFixtures.h"
#include "tests/06-text/TextTestSupport.h"

namespace {

class FontListTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    WritePack("font", {{"f.fnt", WriteRasterFont(SmallFixedFont())},
                       {"heart.png", PictureFile("heart.png", 2, 3, 0xFF00FF00u)},
                       {"broken.bmp", {'B', 'M'}}});
  }

  void Load(const std::string& text) {
    GetPackTable().Clear();
    WritePack("System", {{"Font.def", FileBytes(text)}});
    LoadFontList(CPath("System\\Font.def"));
  }
};

TEST_F(FontListTest, EntriesAndCharacterImages) {
  EXPECT_TRUE(IsKnownFont("Anything"));  // no list loaded yet
  Load(
      Sjis("// fonts\r\n"
           "\"Body\", \"System\", \"ＭＳ ゴシック\"\r\n"
           "\"Title\", \"Custom\", \"font\\\\f.fnt\" {\r\n"
           "  char \"★\", \"font\\\\heart.png\", true, false, true, 2\r\n"
           "  12 \"loose\" 'c'\r\n"
           "  char \"A\", \"font\\\\broken.bmp\", false, true, false, -1\r\n"
           "}\r\n"
           "\"Other\", \"Custom\", \"font\\\\f.fnt\" { char \"★\", \"font\\\\heart.png\", false, false, false, 0 }"));
  EXPECT_TRUE(GetFontList().IsLoaded());
  ASSERT_NE(FindFont("Body"), nullptr);
  EXPECT_FALSE(FindFont("Body")->custom);
  EXPECT_EQ(FindFont("Body")->face, Sjis("ＭＳ ゴシック"));
  EXPECT_TRUE(IsCustomFont("Title"));
  EXPECT_FALSE(IsCustomFont("Body"));
  EXPECT_FALSE(IsCustomFont("None"));
  EXPECT_TRUE(IsKnownFont("Body"));
  EXPECT_FALSE(IsKnownFont("M"));

  CFontEntry& title = *FindFont("Title");
  EXPECT_EQ(title.charImages.size(), 2u);
  CCharImage* heart = FindCharImage(title, 0x819A);
  ASSERT_NE(heart, nullptr);
  EXPECT_TRUE(heart->scale);
  EXPECT_FALSE(heart->tint);
  EXPECT_TRUE(heart->decorate);
  EXPECT_EQ(heart->descent, 2);
  ASSERT_NE(heart->GetImage(), nullptr);
  EXPECT_EQ(heart->GetImage()->GetHeight(), 3);
  // A picture that does not decode counts as no picture.
  EXPECT_EQ(FindCharImage(title, 'A')->GetImage(), nullptr);
  EXPECT_EQ(FindCharImage(title, 'B'), nullptr);

  // Loading again replaces the whole list; the next load may fail and leave it empty and not loaded.
  Load("\"Only\", \"System\", \"Arial\"");
  EXPECT_EQ(FindFont("Body"), nullptr);
  EXPECT_NE(FindFont("Only"), nullptr);
  boxes_.QueueAnswer(platform::IDYES);
  LoadFontList(CPath("System\\Missing.def"));
  EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Load Error"});
  EXPECT_FALSE(GetFontList().IsLoaded());
  EXPECT_EQ(FindFont("Only"), nullptr);
  EXPECT_TRUE(IsKnownFont("Anything"));
}

TEST_F(FontListTest, MalformedListsAreSyntaxErrors) {
  // Errors of the literal reader come with its own box too.
  const std::vector<std::string> list = {"Sintax Error", "Script Error"};
  const std::vector<std::string> reader = {"Sintax Error", "Sintax Error", "Script Error"};
  const struct {
    std::string text;
    const std::vector<std::string>& boxes;
  } cases[] = {
      {"\"A\", \"System\", \"x\" \"A\", \"System\", \"y\"", list},  // a name twice
      {"\"A\", \"system\", \"x\"", list},                           // kinds are exact
      {"\"A\", \"Custom\", \"\"", list},                            // no path
      {"\"A\", \"Custom\", \"font\\\\none.fnt\"", list},            // not in the pack
      {"\"A\", \"Custom\", \"loose.fnt\"", list},                   // on disk only
      {"\"A\", \"System\"", reader},                                // two strings
      {"\"A\" \"System\", \"x\"", reader},                          // no comma
      {"\"A\", 12, \"x\"", reader},                                 // not a string
      {"\"A\", \"System\", \"x\" { char \"AB\", \"font\\\\heart.png\", true, true, true, 0 }", list},
      {"\"A\", \"System\", \"x\" { char \"\", \"font\\\\heart.png\", true, true, true, 0 }", list},
      // A lone lead byte takes the closing quote with it: the string runs on.
      {"\"A\", \"System\", \"x\" { char \"\x82\", \"font\\\\heart.png\", true, true, true, 0 }", reader},
      {"\"A\", \"System\", \"x\" { char \"A\", \"font\\\\heart.png\", true, true, true, 0 "
       "char \"A\", \"font\\\\heart.png\", true, true, true, 0 }",
       list},  // a character twice
      {"\"A\", \"System\", \"x\" { char \"A\", \"font\\\\none.png\", true, true, true, 0 }", list},
      {"\"A\", \"System\", \"x\" { char \"A\", \"font\\\\heart.png\", 1, true, true, 0 }", reader},
      {"\"A\", \"System\", \"x\" { char \"A\", \"font\\\\heart.png\", true, true, true }", reader},
      {"\"A\", \"System\", \"x\" { image \"A\" }", list},                                            // another word
      {"\"A\", \"System\", \"x\" { ; }", list},                                                      // another operator
      {"\"A\", \"System\", \"x\" { char \"A\", \"font\\\\heart.png\", true, true, true, 0 ", list},  // no "}"
      {"\"A\", \"System\", \"x\" { \"unterminated }", list},
  };
  temp_.Write("loose.fnt", "x");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ExpectFatal([&] { Load(c.text); }, c.boxes);
  }
  // The same character in two entries is fine.
  boxes_.Clear();
  Load(
      "\"A\", \"System\", \"x\" { char \"A\", \"font\\\\heart.png\", true, true, true, 0 }"
      "\"B\", \"System\", \"x\" { char \"A\", \"font\\\\heart.png\", true, true, true, 0 }");
  EXPECT_TRUE(boxes_.Boxes().empty());
}

}  // namespace
