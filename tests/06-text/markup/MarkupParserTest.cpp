// The mark-up of the typing texts: the element list of every tag and short form, what FONT does to the style, the
// closing rule, the differences of the dynamic text's rules, every error, and the mark-up written back for the back
// log (which must parse back to the same text).
#include <memory>
#include <string>
#include <vector>

#include "06-text/markup/MarkupParser.h"
#include "06-text/markup/MarkupWriter.h"
#include "06-text/style/TextEffect.h"
#include "tests/06-text/TextTestSupport.h"

namespace {

// Feeds short mark-up strings to the parser and compares the resulting element list with a compact
// text form, so that one table row can check a whole tag, short form or rule. The helpers chain:
// settings go into a fresh parser, its elements into a description or into a copied style. Since
// the description shows a style change as a bare mark, tests that care about the style's contents
// look into the elements themselves. Errors are checked by the title of the fatal report, and the
// written form by parsing it again. Style tables and the font list are set up before the parse
// that reads them.
class MarkupParserTest : public TextTest {
 protected:
  // The version decides which forms are accepted: with the default rules the short ruby form is
  // plain text at 300 and a ruby at 400, and TYPE is a tag at 499 but an error at 500. The folder
  // is put before resource paths, so "a.png" comes out as "Z:\game\a.png".
  static CMarkupSettings Settings(std::int32_t version = 700) {
    CMarkupSettings settings;
    settings.version = version;
    settings.resourceFolder = "Z:\\game\\";
    return settings;
  }

  // Each call builds its own parser, so open tags and glyph counts do not carry over between rows.
  // The rules default to those of the typing text; the dynamic and static tests pass their own.
  static std::vector<CTextElement> Parse(const std::string& source, std::int32_t version = 700,
                                         CMarkupRules rules = CMarkupRules{}) {
    std::vector<CTextElement> elements;
    CMarkupParser(Settings(version), rules).ParseText(source, true, elements);
    return elements;
  }

  // A compact line per element list: characters as they stand, other kinds in brackets.
  static std::string Describe(const std::vector<CTextElement>& elements) {
    std::string out;
    for (const CTextElement& e : elements) {
      switch (e.kind) {
        case TextElementKind::kChar:
          out += e.text;
          break;
        // Only the place of a style change is recorded, so two lists that differ just in colour or
        // size give the same description.
        case TextElementKind::kStyle:
          out += "[S]";
          break;
        case TextElementKind::kWait:
          out += "[W" + std::to_string(e.value) + "]";
          break;
        case TextElementKind::kBreak:
          out += "[BR]";
          break;
        case TextElementKind::kImage:
          out += "[IMG " + e.path.GetText() + "]";
          break;
        case TextElementKind::kSound:
          out += "[SND " + e.path.GetText() + "]";
          break;
        case TextElementKind::kRubyOpen:
          // Shows the ruby's text but not the number of its bases; the base glyphs follow as
          // ordinary characters up to the closing mark.
          out += "[R:" + e.text + "]";
          break;
        case TextElementKind::kRubyClose:
          out += "[/R]";
          break;
        case TextElementKind::kSpace:
          out += "[SP" + std::to_string(e.value) + "]";
          break;
        default:
          // A kind without a case of its own still leaves a mark, so an unexpected element makes
          // the comparison fail instead of going unnoticed.
          out += "[?]";
          break;
      }
    }
    return out;
  }

  // The style of the last Style element.
  static CTextStyle LastStyle(const std::vector<CTextElement>& elements) {
    // Searches from the back and returns a copy, because callers pass a temporary list whose
    // styles die with it. A list without a style gives the default style.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
      if (it->kind == TextElementKind::kStyle) {
        return *it->style;
      }
    }
    return CTextStyle{};
  }
};

// Every expected list begins with a style mark, as the parser puts out the base style before any
// text. In "<B><I>x</B>y" the two tags add a mark each, and the single closer adds two more: one
// undoes the I, the next the B.
TEST_F(MarkupParserTest, ElementsOfEveryTagAndShortForm) {
  const struct {
    std::string source;
    std::int32_t version;
    std::string expected;
  } cases[] = {
      {"a,b.", 700, "[S]a[W500]b[W100]"},
      {"<WAIT time=30>x<WAIT>", 700, "[S][W30]x[W0]"},
      {"<SPACE size=4><BR><SPACE>", 700, "[S][SP4][BR][SP0]"},
      // "&" takes the next character as it stands; blanks and line ends are characters.
      {"&<&,&.&(&& \r\n", 700, "[S]<,.(& \r\n"},
      {"<B><I>x</B>y", 700, "[S][S][S]x[S][S]y"},       // </B> closes the I too
      {"<FONT size=20>x</RUBY>y", 700, "[S][S]x[S]y"},  // a closer without partner closes everything
      {"<B>x", 700, "[S][S]x[S]"},                      // closed at the end
      {"<RUBY text='ab'>x</RUBY>", 700, "[S][R:ab]x[/R]"},
      {"<RUBY>x", 700, "[S][R:]x[/R]"},
      {Sjis("漢字(かんじ)"), 400, Sjis("[S][R:かんじ]漢字[/R]")},
      {Sjis("漢字(かんじ)"), 300, Sjis("[S]漢字(かんじ)")},
      {Sjis("あ漢(かん)"), 700, Sjis("[S]あ[R:かん]漢[/R]")},  // only the kanji run before
      {Sjis("(漢字/かんじ)x"), 700, Sjis("[S][R:かんじ]漢字[/R]x")},
      {Sjis("(a<,/b&)c)"), 700, "[S][R:b)c]a<,[/R]"},  // "<" and "," are characters here; "&" escapes
      {"<IMG src=\"a.png\"><SOUND src='s.wav'><IMG>", 700, "[S][IMG Z:\\game\\a.png][SND Z:\\game\\s.wav][IMG ]"},
      // One quote right after the name or a value is skipped.
      {"<BR'><WAIT time=5\">", 700, "[S][BR][W5]"},
      // A longer operator that starts with ">" ends the tag at its ">".
      {"<B>=x", 700, "[S][S]=x[S]"},
      {"<TYPE style=\"Fade\" speed=50%>x</TYPE>", 400, "[S][S]x[S]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(Parse(c.source, c.version)), c.expected) << c.source;
  }
}

// The initial wait stands after the base style and before the first glyph. The count of 3 is "a",
// the kanji and the escaped comma; the ruby's own text and the wait do not count, and the escape
// keeps the comma from adding a wait of its own.
TEST_F(MarkupParserTest, InitialWaitAndGlyphCount) {
  CMarkupSettings settings = Settings();
  settings.initialWait = 40;
  std::vector<CTextElement> elements;
  CMarkupParser parser(settings, CMarkupRules{});
  parser.ParseText(Sjis("a漢(かん)&,"), true, elements);
  EXPECT_EQ(Describe(elements), Sjis("[S][W40]a[R:かん]漢[/R],"));
  EXPECT_EQ(parser.GetGlyphCount(), 3);
}

TEST_F(MarkupParserTest, FontAttributesChangeTheStyle) {
  CTextStyle style = LastStyle(Parse("<FONT color=red size=150%>x"));  // closed at the end: the base again
  std::vector<CTextElement> elements = Parse("<FONT color=red size=150%>x");
  ASSERT_GE(elements.size(), 3u);
  // Index 0 holds the base style, so the tag's own style is at index 1.
  ASSERT_EQ(elements[1].kind, TextElementKind::kStyle);
  EXPECT_EQ(elements[1].style->color, 0xFFFF0000u);
  EXPECT_EQ(elements[1].style->size, 24);  // 150 % of base_size 16
  EXPECT_EQ(style.size, CTextStyle{}.size);

  // Returns the style by value because the parsed list ends with the call. The tag must put out a
  // style as its second element, since nothing checks the index or the pointer here.
  const auto styleOf = [](const std::string& tag, std::int32_t version = 700) {
    const std::vector<CTextElement> parsed = Parse(tag, version);
    return *parsed[1].style;
  };
  EXPECT_EQ(styleOf("<FONT size=33%>").size, 5);  // 5.28 rounded
  EXPECT_EQ(styleOf("<FONT size=7>").size, 7);
  // Percentages refer to the base value and not to the current one's unit: 50 % of a base interval
  // of 100 is 50 ms.
  EXPECT_EQ(styleOf("<FONT interval=50% speed=25%>").interval, 50);
  EXPECT_EQ(styleOf("<FONT interval=50% speed=25%>").speed, 50);  // of base_speed 200
  EXPECT_EQ(styleOf("<FONT effect=\"Fade\">").effect, TextEffectFromName("Fade"));
  const CTextStyle flags = styleOf("<FONT bold=true italic=true strike=true under=true face=\"G\">");
  EXPECT_TRUE(flags.bold && flags.italic && flags.strike && flags.under);
  EXPECT_EQ(flags.face, "G");
  // The fourth number is the alpha and lands in the top byte: 1, 2, 3, 4 becomes 04 01 02 03. The
  // blanks after the commas also show that a value may run over several tokens.
  EXPECT_EQ(styleOf("<FONT shadow=#102030 rim=RGBA(1, 2, 3, 4)>").rim, 0x04010203u);
  EXPECT_EQ(styleOf("<FONT sound=\"tick.wav\">").sound.GetText(), "Z:\\game\\tick.wav");
  // In TYPE the "style" attribute names an effect, while in FONT it names an entry of the style
  // tables.
  EXPECT_EQ(styleOf("<TYPE style=\"Bang\">", 499).effect, TextEffectFromName("Bang"));
  // A repeated attribute keeps its last value.
  EXPECT_EQ(styleOf("<FONT size=10 size=12>").size, 12);
  EXPECT_TRUE(styleOf("<U>").under);
}

// Attributes take effect in the order of their names, not as written: color, then style, then
// under. So blue is replaced by the style's red, and the style's under=false is replaced by the
// tag's true.
TEST_F(MarkupParserTest, NamedStylesOverrideTheTagButNotUnder) {
  auto red = std::make_unique<CTextOptions>();
  red->color = 0xFFFF0000u;
  red->SetGiven(TextAttribute::kColor);
  red->under = false;
  red->SetGiven(TextAttribute::kUnder);
  GetGlobalTextStyles().Add("Red", std::move(red));
  const std::vector<CTextElement> elements = Parse("<FONT color=blue under=true style=\"Red\">x");
  EXPECT_EQ(elements[1].style->color, 0xFFFF0000u);  // "style" sorts after "color"
  EXPECT_TRUE(elements[1].style->under);             // "under" sorts after "style"

  // The module's table is searched first.
  CTextStyleTable module;
  auto green = std::make_unique<CTextOptions>();
  green->color = 0xFF00FF00u;
  green->SetGiven(TextAttribute::kColor);
  // The same name as in the global table, with another colour, so the result tells which table was
  // used.
  module.Add("Red", std::move(green));
  CMarkupSettings settings = Settings();
  // The settings keep only a pointer, so the table has to live until the parse is done.
  settings.moduleStyles = &module;
  std::vector<CTextElement> own;
  CMarkupParser(settings, CMarkupRules{}).ParseText("<FONT style=\"Red\">x", true, own);
  EXPECT_EQ(own[1].style->color, 0xFF00FF00u);
}

TEST_F(MarkupParserTest, ClosingRestoresTheStyleBeforeTheTag) {
  const std::vector<CTextElement> elements = Parse("<FONT size=30><B><I>x</B>y");
  // [S] [S size 30] [S bold] [S italic] x [S italic undone] [S bold undone] y [S base]
  ASSERT_EQ(elements.size(), 9u);
  EXPECT_TRUE(elements[3].style->italic && elements[3].style->bold);
  // Undoing the B leads back to the style of the enclosing FONT, still at size 30; only the
  // closing at the end of the text returns to the base size.
  EXPECT_EQ(elements[6].style->size, 30);
  EXPECT_FALSE(elements[6].style->bold);
  EXPECT_EQ(elements[8].style->size, CTextStyle{}.size);
}

// Both rules are set against the default ones: version 300 now takes the short ruby form, and the
// stray quote in "<BR'>", which the typing text skips, is an error.
TEST_F(MarkupParserTest, DynamicTextRules) {
  CMarkupRules dynamic;
  dynamic.rubyShortFormLevel = 300;
  dynamic.skipQuoteInTags = false;
  EXPECT_EQ(Describe(Parse(Sjis("漢(かん)"), 300, dynamic)), Sjis("[S][R:かん]漢[/R]"));
  ExpectFatal([&] { Parse("<BR'>", 700, dynamic); }, {"Sintax Error"});
}

TEST_F(MarkupParserTest, StaticTextRules) {
  // The static text's small language: no waits, BR FONT RUBY IMG only, int sizes, "(" forms from 600.
  CMarkupRules plain;
  plain.rubyShortFormLevel = 600;
  plain.skipQuoteInTags = false;
  plain.typingMarkup = false;
  // Some rows differ from the typing text on purpose: comma and full stop add no wait, and BR
  // accepts unknown attributes. A closer with nothing open leaves no element.
  const struct {
    std::string source;
    std::int32_t version;
    std::string elements;
  } cases[] = {
      {"a,b.c", 700, "[S]a,b.c"},
      {"A&<B&&", 700, "[S]A<B&"},
      {"<BR x=1 y=\"z\">", 700, "[S][BR]"},
      {Sjis("漢字(かんじ)"), 700, Sjis("[S][R:かんじ]漢字[/R]")},
      {Sjis("あ漢(かん)"), 700, Sjis("[S]あ[R:かん]漢[/R]")},
      {Sjis("(人々/ひとびと)"), 700, Sjis("[S][R:ひとびと]人々[/R]")},
      {Sjis("&(a)"), 700, "[S](a)"},
      {Sjis("漢(a)"), 599, Sjis("[S]漢(a)")},
      {"</FONT>x", 700, "[S]x"},
      {"<FONT size=10 size=12>x", 700, "[S][S]x[S]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(Parse(c.source, c.version, plain)), c.elements) << c.source;
  }
  std::vector<CTextElement> sized = Parse("<FONT size=10 size=12>x", 700, plain);
  EXPECT_EQ(sized[1].style->size, 12);
  // Tags, attributes and percentages that the typing text accepts are refused here. The last
  // source fails although the same word passes in the slash form above, so the two short forms do
  // not accept the same bases.
  for (const std::string& source : std::vector<std::string>{
           "<B>", "<WAIT time=1>", "<SPACE size=2>", "<SOUND src=\"a\">", "<FONT effect=\"Fade\">", "<FONT speed=1>",
           "<FONT size=50%>", "<BR/>", "<IMG src=\"a\" x=1>", Sjis("あ(か)"), Sjis("人々(ひとびと)")}) {
    ExpectFatal([&] { Parse(source, 700, plain); }, {"Sintax Error"});
  }
}

TEST_F(MarkupParserTest, NestedRubiesAreRefused) {
  // The outer ruby is a tag in each source; the inner one takes each of the three forms in turn:
  // tag, kanji run before the bracket, and slash form.
  for (const std::string& source :
       {Sjis("<RUBY text='a'><RUBY text='b'>x"), Sjis("<RUBY text='a'>漢(かん)"), Sjis("<RUBY text='a'>(漢/かん)")}) {
    ExpectFatal([&] { Parse(source); }, {"Sintax Error"});
  }
  // One after another is fine.
  EXPECT_EQ(Describe(Parse(Sjis("<RUBY text='a'>x</RUBY>漢(かん)"))), Sjis("[S][R:a]x[/R][R:かん]漢[/R]"));
}

TEST_F(MarkupParserTest, Errors) {
  // Two titles are told apart: mistakes in the mark-up give the first, while a text that ends in
  // the middle of a character, after "&" or after the first byte of a two-byte character, gives
  // "Internal Error".
  const struct {
    std::string source;
    std::int32_t version;
    const char* title;
  } cases[] = {
      {"<", 700, "Sintax Error"},
      {"<>", 700, "Sintax Error"},
      {"</>", 700, "Sintax Error"},
      {"<1>", 700, "Sintax Error"},
      {"<B", 700, "Sintax Error"},
      {"<WAIT time=1", 700, "Sintax Error"},
      {"<B x>", 700, "Sintax Error"},
      {"<B =>", 700, "Sintax Error"},
      {"<B x=1>", 700, "Sintax Error"},
      {"</B x=1>", 700, "Sintax Error"},
      {"<BR time=1>", 700, "Sintax Error"},
      {"<WAIT size=1>", 700, "Sintax Error"},
      {"<SPACE time=1>", 700, "Sintax Error"},
      {"<IMG file=\"a\">", 700, "Sintax Error"},
      {"<SOUND file=\"a\">", 700, "Sintax Error"},
      {"<RUBY txt='a'>", 700, "Sintax Error"},
      {"<FONT colour=red>", 700, "Sintax Error"},
      {"<TYPE effect=\"Fade\">", 400, "Sintax Error"},
      {"<WAIT time=\"a\">", 700, "Sintax Error"},
      {"<WAIT time=@@>", 700, "Sintax Error"},
      {"<FONT color=1>", 700, "Sintax Error"},
      {"<FONT bold=1>", 700, "Sintax Error"},
      {"<FONT size=-1>", 700, "Sintax Error"},
      {"<FONT size=-5%>", 700, "Sintax Error"},
      {"<FONT size=1.5>", 700, "Sintax Error"},
      {"<FONT speed=-1>", 700, "Sintax Error"},
      {"<FONT interval=-1%>", 700, "Sintax Error"},
      {"<FONT style=\"\">", 700, "Sintax Error"},
      {"<FONT style=\"Missing\">", 700, "Sintax Error"},
      {"<FONT effect=\"Zap\">", 700, "Sintax Error"},
      {"<TYPE>", 500, "Sintax Error"},
      {"</TYPE>", 600, "Sintax Error"},
      {"<XYZ>", 700, "Sintax Error"},
      {"</XYZ>", 700, "Sintax Error"},
      {"<b>", 700, "Sintax Error"},  // names are case-sensitive
      {"(a/b/c)", 700, "Sintax Error"},
      {"(abc", 700, "Sintax Error"},
      {"()", 700, "Sintax Error"},
      {"(/)", 700, "Sintax Error"},
      {"(a/)", 700, "Sintax Error"},
      {"(/b)", 700, "Sintax Error"},
      {"abc(x)", 700, "Sintax Error"},
      {"ab&", 700, "Internal Error"},
      {"a\x82", 700, "Internal Error"},
      {"(a&", 700, "Internal Error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    ExpectFatal([&] { Parse(c.source, c.version); }, {c.title});
  }
}

TEST_F(MarkupParserTest, FacesMustBeInTheLoadedFontList) {
  WritePack("System", {{"Font.def", FileBytes("\"Body\", \"System\", \"C\"")}});
  // The list is shared state that the parser consults by itself, so it must be loaded before the
  // parse. Without this step a face such as "G" is accepted in the attribute test above.
  LoadFontList(CPath("System\\Font.def"));
  EXPECT_EQ(Describe(Parse("<FONT face=\"Body\">")), "[S][S][S]");
  ExpectFatal([] { Parse("<FONT face=\"Other\">"); }, {"Sintax Error"});
}

TEST_F(MarkupParserTest, BackLogMarkupParsesBack) {
  const std::string source = Sjis("a&,b <IMG src=\"pic/o'k.png\"><RUBY text=\"it's\\\\\">漢</RUBY>(字/じ)<BR>end");
  CMarkupSettings settings = Settings();
  settings.resourceFolder.clear();  // paths from the base folder, as the back log writes them
  // Both passes use the same settings, so a difference between them can only come from the written
  // text.
  const auto parse = [&settings](const std::string& text) {
    std::vector<CTextElement> parsed;
    CMarkupParser(settings, CMarkupRules{}).ParseText(text, true, parsed);
    return parsed;
  };
  const std::vector<CTextElement> elements = parse(source);
  const CMarkupWriteOptions plain{true, true, false};
  const std::string written = WriteMarkup(elements, plain, kLogBracketNone);
  // The writer does not return the source as typed: the slash form becomes a RUBY tag, and ruby
  // text goes into single quotes with its quotes and backslashes escaped. The comma keeps its "&",
  // or it would gain a wait when parsed again.
  EXPECT_EQ(written, Sjis("a&,b <IMG src=\"pic/o'k.png\"><RUBY text='it\\'s\\\\'>漢</RUBY>"
                          "<RUBY text='じ'>字</RUBY><BR>end"));
  // Compares the elements rather than the strings, because the written text may differ from the
  // source and still mean the same.
  EXPECT_EQ(Describe(parse(written)), Describe(elements));

  // The rows show what the three options do, in order: write tags such as BR, keep blanks, and add
  // the bracket. With the last one off, bracket 3 changes nothing. Brackets 7 and 8 write their
  // quotes with "&" so that they read back as characters.
  const struct {
    std::int32_t bracket;
    CMarkupWriteOptions options;
    std::string expected;
  } cases[] = {
      {3, {false, true, true}, Sjis("「a b」")}, {4, {false, true, true}, Sjis("『a b』")},
      {5, {false, true, true}, Sjis("（a b）")}, {6, {false, true, true}, Sjis("［a b］")},
      {2, {false, true, true}, Sjis("　a b")},   {7, {false, true, true}, " &'a b&'"},
      {8, {false, true, true}, " &\"a b&\""},    {1, {false, true, true}, "a b"},
      {3, {false, false, false}, "ab"},          {3, {true, true, false}, "a b<BR>"},
  };
  const std::vector<CTextElement> short_ = Parse(Sjis("a b<BR>"));
  for (const auto& c : cases) {
    EXPECT_EQ(WriteMarkup(short_, c.options, c.bracket), c.expected) << c.bracket;
  }
  // The full-width blank is dropped like the ordinary one when blanks are not kept.
  EXPECT_EQ(WriteMarkup(Parse(Sjis("a　b")), {false, false, false}, 1), "ab");
}

}  // namespace
