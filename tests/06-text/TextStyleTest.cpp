// Font and text styles, partial styles and their tables, and the style definition language of "System/TextStyle.def"
// and of scripts' `style` blocks.
#include <string>
#include <vector>

#include "02-base/text/ScriptLexer.h"
#include "06-text/style/TextEffect.h"
#include "06-text/style/TextOptions.h"
#include "tests/06-text/TextTestSupport.h"

namespace {

// Checks how text styles are defined, stored, looked up and applied. Define runs definition text
// through the lexer into a table, which keeps CTextOptions by name: values together with marks for
// those that were given. Applied lays such options over a default style so that a test can read
// the outcome, while IsGiven tells a given value from a default. Tests that use the global table
// rely on the base class, which clears its styles before and after a test.
class TextStyleTest : public TextTest {
 protected:
  // Parses definition text into the table.
  static void Define(CTextStyleTable& table, const std::string& text) {
    CScriptLexer lexer(text, true);
    table.Parse(lexer);
  }
  // Starts from a default style, so an attribute that the options did not give shows its default
  // value in the result.
  static CTextStyle Applied(const CTextOptions& options) {
    CTextStyle style;
    options.Apply(style);
    return style;
  }
};

TEST_F(TextStyleTest, DefaultsPresenceAndApplyingOnlyWhatWasGiven) {
  const CTextStyle defaults;
  EXPECT_EQ(defaults.size, 16);
  EXPECT_EQ(defaults.color, 0xFF000000u);
  EXPECT_EQ(defaults.face, "M");
  EXPECT_EQ(defaults.effect, 1);
  EXPECT_EQ(defaults.interval, 100);
  EXPECT_EQ(defaults.speed, 200);
  // Presence depends on alpha alone: red with alpha 0 is absent, black with alpha 1 is present.
  EXPECT_FALSE(IsColorPresent(0x00FF0000u));
  EXPECT_TRUE(IsColorPresent(0x01000000u));

  CTextStyle target;
  target.size = 30;
  target.face = "G";
  target.interval = 7;
  CTextOptions nothing;
  // Setting the field does not mark it as given, so Apply must leave the size at 30.
  nothing.size = 99;
  nothing.Apply(target);
  EXPECT_EQ(target.size, 30);
  EXPECT_EQ(target.face, "G");
  CTextOptions onlySize;
  onlySize.size = 24;
  // The face is filled in but not marked. Apply has to go by the marks, not by whether a field
  // holds something.
  onlySize.face = "X";
  onlySize.SetGiven(TextAttribute::kSize);
  onlySize.Apply(target);
  EXPECT_EQ(target.size, 24);
  EXPECT_EQ(target.face, "G");
  EXPECT_EQ(target.interval, 7);
}

// FindTextEffect returns 0 for an unknown name, and case counts: "normal" is unknown.
// TextEffectFromName ends the run on the same name instead of returning 0.
TEST_F(TextStyleTest, EffectNamesAreExact) {
  const struct {
    const char* name;
    int id;
  } cases[] = {{"Normal", 1}, {"Spit", 2}, {"Fade", 5}, {"OffCenter", 9}, {"Splash", 13}, {"normal", 0}, {"", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(FindTextEffect(c.name), c.id) << c.name;
  }
  ExpectFatal([] { TextEffectFromName("normal"); }, {"Sintax Error"});
}

TEST_F(TextStyleTest, DefinitionsWithBasesFileTheirGivenAttributes) {
  CTextStyleTable table;
  // Relative sound paths are joined to this folder while a definition is parsed, so it has to be
  // set before Define.
  table.SetBaseFolder("Z:\\game\\System\\");
  Define(table, Sjis("// comments anywhere\r\n"
                     "style Base { size = 20, color = #ff8000, shadow = RGBA(1, 2, 3, 0) }\r\n"
                     "style Empty {}\r\n"
                     "style Derived : Base { size = 28, size = 30, bold = true, face = \"G\", /* block */\r\n"
                     "  effect = \"Fade\", interval = 40, speed = -5, sound = \"se\\\\type.wav\", rim = white,\r\n"
                     "  italic = false, strike = true, under = true }\r\n"
                     "style 太字 : Empty { bold = true }\r\n"));
  ASSERT_EQ(table.GetRegistry().GetStyles().size(), 4u);

  // The size passes through 20 from the base, then 28, then 30. #ff8000 gets full alpha, whereas
  // RGBA(1, 2, 3, 0) keeps its alpha of 0 and becomes 0x00010203.
  const CTextOptions& derived = *table.Find("Derived");
  const CTextStyle style = Applied(derived);
  EXPECT_EQ(style.size, 30);            // the last value wins
  EXPECT_EQ(style.color, 0xFFFF8000u);  // from the base
  EXPECT_EQ(style.shadow, 0x00010203u);
  EXPECT_EQ(style.rim, 0xFFFFFFFFu);
  EXPECT_TRUE(style.bold);
  EXPECT_TRUE(style.strike && style.under && !style.italic);
  EXPECT_EQ(style.face, "G");
  EXPECT_EQ(style.effect, 5);
  EXPECT_EQ(style.interval, 40);
  EXPECT_EQ(style.speed, -5);
  EXPECT_EQ(style.sound.GetText(), "Z:\\game\\System\\se\\type.wav");
  for (TextAttribute a : {TextAttribute::kSize, TextAttribute::kColor, TextAttribute::kShadow, TextAttribute::kRim,
                          TextAttribute::kFace, TextAttribute::kSound}) {
    // Attributes inherited from the base, such as the colour, count as given in the derived style
    // just like its own.
    EXPECT_TRUE(derived.IsGiven(a));
  }
  // The base gave neither bold nor effect; the empty style gives nothing; its derived style gives only bold.
  EXPECT_FALSE(table.Find("Base")->IsGiven(TextAttribute::kBold));
  EXPECT_FALSE(table.Find("Base")->IsGiven(TextAttribute::kEffect));
  const CTextOptions& bold = *table.Find(Sjis("太字"));
  EXPECT_TRUE(bold.IsGiven(TextAttribute::kBold));
  EXPECT_FALSE(bold.IsGiven(TextAttribute::kSize));
  EXPECT_EQ(table.Find("Missing"), nullptr);
}

TEST_F(TextStyleTest, ScriptTablesKeepSoundsAsWrittenAndComeFirst) {
  CTextStyleTable module;
  // ParseStyle starts at the name, after the word `style`, unlike Parse, which expects that word.
  // No base folder is set on this table, so the sound stays relative.
  const std::string text = "Own { sound = \"a.wav\", size = 1 }";
  CScriptLexer lexer(text, true);
  module.ParseStyle(lexer);
  EXPECT_EQ(module.Find("Own")->sound.GetText(), "a.wav");

  // "Own" has size 1 in the module and 2 in the global table, so the size tells which table
  // answered. The module goes first, the global table is the fallback, and a null module leaves
  // the global table alone to be searched.
  Define(GetGlobalTextStyles(), "style Own { size = 2 } style Global { size = 3 }");
  EXPECT_EQ(FindTextStyle(&module, "Own")->size, 1);
  EXPECT_EQ(FindTextStyle(&module, "Global")->size, 3);
  EXPECT_EQ(FindTextStyle(nullptr, "Own")->size, 2);
  EXPECT_EQ(FindTextStyle(&module, "None"), nullptr);
}

TEST_F(TextStyleTest, MalformedDefinitionsAreSyntaxErrors) {
  const std::string cases[] = {
      "style A { size = 1, }",          // comma after the last setting
      "style A size = 1",               // no braces
      "style A { color = 12 }",         // an integer is no colour
      "style A { bold = 1 }",           // nor a bool
      "style A { size = \"1\" }",       // nor a string an integer
      "style A { weight = 1 }",         // unknown key
      "style A : B { }",                // base not defined before
      "style A { effect = \"fade\" }",  // effect names are exact
      "style A { size = 1 ; }",         // another operator
      "style A { size 1 }",             // no "="
      "style A { size = 1",             // unterminated
      "style A {",                      // unterminated
      "style A { = 1 }",                // no key
      "style { }",                      // no name
      "font A { }",                     // not a definition
      "style A { size = @x }",          // malformed literal
      "style A { size = \"open }",      // unterminated string
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    // A fresh table for each text, because most of them define A and a name left over from an
    // earlier case could fail as a duplicate instead.
    CTextStyleTable table;
    // Parsing text directly shows one box; Load adds a second one of its own for the same kind of
    // error.
    ExpectFatal([&] { Define(table, text); }, {"Sintax Error"});
  }
}

TEST_F(TextStyleTest, DefiningANameTwiceInOneTableIsFatal) {
  CTextStyleTable table;
  Define(table, "style A {}");
  // A duplicate name is an internal error, not a syntax error. Names have to be unique within a
  // table, so another table may define A again.
  ExpectFatal([&] { Define(table, "style A {}"); }, {"Internal Error"});
  CTextStyleTable other;
  Define(other, "style A {}");
}

TEST_F(TextStyleTest, FacesMustBeKnownOnceAFontListIsLoaded) {
  CTextStyleTable table;
  // Must come before LoadFontList: with no font list any face is accepted. Style C below uses the
  // same face and is refused, since the check is made when a style is parsed.
  Define(table, "style A { face = \"Anything\" }");
  WritePack("System", {{"Font.def", FileBytes("\"Body\", \"System\", \"Arial\"")}});
  LoadFontList(CPath("System\\Font.def"));
  Define(table, "style B { face = \"Body\" }");
  ExpectFatal([&] { Define(table, "style C { face = \"Anything\" }"); }, {"Sintax Error"});
}

TEST_F(TextStyleTest, TheGlobalFileLoadsFromItsPack) {
  WritePack("System", {{"TextStyle.def", FileBytes("style Voice { sound = \"v.wav\", size = 22 }\r\n// end\r\n")},
                       {"Broken.def", FileBytes("style Voice { size = 1, }")},
                       {"Empty.def", FileBytes("/* nothing */\r\n")}});
  CTextStyleTable& global = GetGlobalTextStyles();
  global.Load(CPath("System\\TextStyle.def"));
  ASSERT_NE(global.Find("Voice"), nullptr);
  EXPECT_EQ(global.Find("Voice")->size, 22);
  // Load takes the base folder from the file it reads, which is why the sound below comes out as a
  // full path beside TextStyle.def.
  EXPECT_EQ(global.GetBaseFolder(), temp_.Engine() + "System\\");
  EXPECT_EQ(global.Find("Voice")->sound.GetText(), temp_.Engine() + "System\\v.wav");

  // Loading replaces the styles instead of adding to them: after a file with nothing but a
  // comment, Voice is gone, and no box is shown.
  global.Load(CPath("System\\Empty.def"));
  EXPECT_TRUE(global.GetRegistry().GetStyles().empty());
  EXPECT_TRUE(boxes_.Boxes().empty());

  // A syntax error in the file: its box, then the loader's.
  ExpectFatal([&] { global.Load(CPath("System\\Broken.def")); }, {"Sintax Error", "Script Error"});

  // A file that cannot be read: the player may go on with no styles.
  global.Load(CPath("System\\TextStyle.def"));
  // Drops the two boxes of the failed load above, so that the title check below sees the next load
  // alone.
  boxes_.Clear();
  // The answer has to be queued before Load, which asks its question while it runs.
  boxes_.QueueAnswer(platform::IDYES);
  global.Load(CPath("System\\Missing.def"));
  EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Load Error"});
  // Voice was loaded again just before, so an empty table shows that the failed load removed the
  // old styles.
  EXPECT_TRUE(global.GetRegistry().GetStyles().empty());
}

}  // namespace
