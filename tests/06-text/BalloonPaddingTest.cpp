// Balloon shape names and size classes, and the paddings of "System/BalloonPadding.def".
#include <set>
#include <string>
#include <vector>

#include "02-base/text/ScriptLexer.h"
#include "06-text/balloon/BalloonShapes.h"
#include "tests/06-text/TextTestSupport.h"

namespace {

// Feeds definition text to the shared padding table and reads single shapes back from it.
class BalloonPaddingTest : public TextTest {
 protected:
  // Goes straight to the parser, without a pack or the file loader.
  static void Parse(const std::string& text) {
    CScriptLexer lexer(text, true);
    GetBalloonPaddings().Parse(lexer);
  }
  // An empty vector means the shape has no entry, which differs from an entry of four zeros. The
  // order given here is left, top, right, bottom.
  static std::vector<std::int32_t> Padding(const char* shape) {
    const BalloonPadding* p = GetBalloonPaddings().Find(BalloonShapeFromName(shape));
    return p == nullptr ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{p->left, p->top, p->right, p->bottom};
  }
};

TEST_F(BalloonPaddingTest, ShapeNamesAndSizeClasses) {
  const std::vector<std::string>& names = GetBalloonShapeNames();
  EXPECT_EQ(names.size(), 92u);
  // A set drops duplicates, so the same size again proves the names distinct.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 92u);
  const struct {
    const char* name;
    int id;
    // The class depends on the version passed in: among these cases only "FatStar" and "Gas"
    // differ, round at 100 and star at 700.
    BalloonSizeClass atVersion100;
    BalloonSizeClass later;
  } cases[] = {
      {"None", 1, kBalloonSizeNone, kBalloonSizeNone},      {"Ellipse", 2, kBalloonSizeRound, kBalloonSizeRound},
      {"Rectangle", 9, kBalloonSizeBox, kBalloonSizeBox},   {"Star", 51, kBalloonSizeStar, kBalloonSizeStar},
      {"FatStar", 52, kBalloonSizeRound, kBalloonSizeStar}, {"Punch", 53, kBalloonSizePunch, kBalloonSizePunch},
      {"Gas", 89, kBalloonSizeRound, kBalloonSizeStar},     {"Urchin", 90, kBalloonSizeRound, kBalloonSizeRound},
      {"Mist", 92, kBalloonSizeRound, kBalloonSizeRound}};
  for (const auto& c : cases) {
    EXPECT_EQ(BalloonShapeFromName(c.name), c.id) << c.name;
    EXPECT_EQ(GetBalloonSizeClass(c.id, 100), c.atVersion100) << c.name;
    EXPECT_EQ(GetBalloonSizeClass(c.id, 700), c.later) << c.name;
  }
  // Names match by exact case, and an unknown or empty one gives 0, which is no shape's id here.
  EXPECT_EQ(BalloonShapeFromName("ellipse"), 0);
  EXPECT_EQ(BalloonShapeFromName(""), 0);
  // 93 is one past the last id and 0 is the answer for an unknown name, so a failed name lookup
  // must not be passed on to the size class.
  ExpectFatal([] { GetBalloonSizeClass(93, 700); }, {"Internal Error"});
  ExpectFatal([] { GetBalloonSizeClass(0, 700); }, {"Internal Error"});
}

TEST_F(BalloonPaddingTest, PatternsGiveShapesTheirPaddingLaterEntriesWinning) {
  // One string may list several patterns, with blanks around them and empty ones ignored. Signs
  // and comments are accepted between the numbers, entries need no line break between them, and a
  // pattern that matches no shape is not an error.
  Parse(
      "// paddings\r\n"
      "\"*Rect, Polygon\", 4, 4, 0, 8\r\n"
      "\"Round*\" ,+1,-2,3 , 4 /* override */ \"RoundRect\", 9, 9, 9, 9\r\n"
      "\"Nothing*, , Ellipse\", 1, 2, 3, 4\r\n"
      "\"Noth\", 5, 5, 5, 5\r\n"
      "// trailing comment\r\n");
  // The file gives left, right, top, bottom, so 4, 4, 0, 8 reads back here as 4, 0, 4, 8.
  EXPECT_EQ(Padding("LackRect"), (std::vector<std::int32_t>{4, 0, 4, 8}));
  EXPECT_EQ(Padding("Polygon"), (std::vector<std::int32_t>{4, 0, 4, 8}));
  // Three entries match this name, "*Rect", "Round*" and "RoundRect", and the last one decides.
  EXPECT_EQ(Padding("RoundRect"), (std::vector<std::int32_t>{9, 9, 9, 9}));
  EXPECT_EQ(Padding("Ellipse"), (std::vector<std::int32_t>{1, 3, 2, 4}));
  // "*Rect" must match to the end of the name, so "Rectangle" stays without padding.
  EXPECT_EQ(Padding("Rectangle"), (std::vector<std::int32_t>{}));
  EXPECT_EQ(Padding("Star"), (std::vector<std::int32_t>{}));
  Parse("\"*\", 1, 1, 1, 1");
  EXPECT_EQ(GetBalloonPaddings().GetPaddings().size(), 92u);
}

TEST_F(BalloonPaddingTest, TheFileLoadsFromItsPackAndMalformedEntriesAreFatal) {
  WritePack("System", {{"BalloonPadding.def", FileBytes("\"Star\", 1, 2, 3, 4\r\n")},
                       {"Empty.def", FileBytes(" \r\n// only a comment\r\n")}});
  LoadBalloonPaddings(CPath("System\\BalloonPadding.def"));
  EXPECT_EQ(Padding("Star"), (std::vector<std::int32_t>{1, 3, 2, 4}));
  // A file of blanks and comments is valid: it raises no box, and the load still discards the
  // "Star" entry of the file before.
  LoadBalloonPaddings(CPath("System\\Empty.def"));
  EXPECT_TRUE(GetBalloonPaddings().GetPaddings().empty());
  EXPECT_TRUE(boxes_.Boxes().empty());

  const std::string cases[] = {
      "Star, 1, 2, 3, 4",        // not a string
      "\"Star\" 1, 2, 3, 4",     // no comma after the string
      "\"Star\", 1 2, 3, 4",     // nor after a number
      "\"Star\", 1, 2, 3",       // three numbers
      "\"Star\", 1, 2.5, 3, 4",  // not an integer
      "\"Star\", 1, 2, 3, 4%",  "\"Star\", 1, \"2\", 3, 4", "\"Star\", 1, 2, 3, 4 5",
      "\"Star, 1, 2, 3, 4",  // unterminated string
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    // Drops the pack of the previous case, so that each load reads its own text.
    GetPackTable().Clear();
    WritePack("System", {{"BalloonPadding.def", FileBytes(text)}});
    ExpectFatal([] { LoadBalloonPaddings(CPath("System\\BalloonPadding.def")); }, {"Sintax Error", "Script Error"});
  }
}

}  // namespace
