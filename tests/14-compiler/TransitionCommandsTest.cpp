// The commands of the transitions and draw effects: their statements and the checks of their arguments.
#include <gtest/gtest.h>

#include <string>

#include "14-compiler/CompilerTestSupport.h"

namespace {

using TransitionCommandsTest = CompilerTest;

// First gives the statement without its index, starting at the action's code. Percentages are
// stored as fractions, 10% as 0.100000, and a call without to shows - for its target. Left-out
// arguments take their defaults: time 0, begin 0, end 1 and step Linear.
TEST_F(TransitionCommandsTest, EachCommandBuildsItsActionForTheTargets) {
  EXPECT_EQ(First("Transform(to = \"bg\", effect = \"FanTop\", time = 500, begin = 10%, end = 50%, step = \"Acc2\");"),
            "50016 3 \"bg\" effect=FanTop time=500 begin=0.100000 end=0.500000 step=Acc2");
  EXPECT_EQ(First("Transform(effect = \"Mosaic\");"),
            "50016 3 - effect=Mosaic time=0 begin=0.000000 end=1.000000 step=Linear");
  // A picture name with a dot is a file under the script's folder; others are node paths, kept as written.
  const std::string file = First("Transit(to = \"bg\", image = \"cg/next.png\", image_x = 4, image_y = -2, time = 9);");
  // rfind from position 0 can match just at the start, so this is a prefix test; the folder that
  // follows is not fixed here. The next two checks cover the tail with its backslashes and make
  // sure that the name as written is gone.
  EXPECT_EQ(file.rfind("50017 3 \"bg\" time=9 image=\"", 0), 0u) << file;
  EXPECT_NE(file.find("\\cg\\next.png\" at=4,-2 begin=0.000000 end=1.000000 step=Linear"), std::string::npos) << file;
  EXPECT_EQ(file.find("\"cg/next.png\""), std::string::npos) << file;
  EXPECT_EQ(First("Transit(image = \"layer/pic\");"),
            "50017 3 - time=0 image=\"layer/pic\" at=0,0 begin=0.000000 end=1.000000 step=Linear");
  EXPECT_EQ(First("UniversalTransit(image = \"a\", mask = \"m\", mask_x = 1, mask_y = 2, fade = 64, end = 80%);"),
            "50018 3 - time=0 image=\"a\" at=0,0 begin=0.000000 end=0.800000 step=Linear mask=\"m\" at=1,2 fade=64");
  const std::string map = First("MapTransform(to = \"bg\", begin = \"a.map\", end = \"b.map\", time = 300);");
  EXPECT_EQ(map.rfind("50019 3 \"bg\" time=300 begin=", 0), 0u) << map;
  EXPECT_NE(map.find("a.map end="), std::string::npos) << map;
  // w_end and h_end set the far end of a range whose start stays 0, hence w=0..8 and h=0..4. The
  // type is stored as a number: \"Gaus\" is 3, and the default below is 1.
  EXPECT_EQ(First("Blur(to = \"bg\", w_end = 8, h_end = 4, type = \"Gaus\", overflow = true, time = 200);"),
            "50020 3 \"bg\" time=200 type=3 overflow=true w=0..8 h=0..4 step=Linear");
  EXPECT_EQ(First("Blur();"), "50020 3 - time=0 type=1 overflow=false w=0..0 h=0..0 step=Linear");
}

TEST_F(TransitionCommandsTest, BadArgumentsStopTheCompile) {
  struct Bad {
    const char* body;
    // A line of 0 means that the line is not compared, just the title and the file id.
    Box first;
  };
  // Wrong kinds of value stop in the command's handler, 20554, and values out of range in the
  // action itself: end = 101% in 20401, begin = -1% in 20403, fade = 0 in 20405. Transform()
  // without an effect ends in the same box as the unknown effect \"Fade\".
  const Bad bad[] = {
      {"Blur(type = \"box\");", {"Sintax Error", 20554, 1088}},
      {"Transit(image = 3);", {"Internal Error", 20554, 938}},
      {"UniversalTransit(image = 1.5);", {"Internal Error", 20554, 998}},
      {"UniversalTransit(mask = true);", {"Internal Error", 20554, 1018}},
      {"Transform(effect = \"Fade\");", {"Internal Error", 20401, 64}},
      {"Transform();", {"Internal Error", 20401, 64}},
      {"Transform(effect = \"FanTop\", end = 101%);", {"Internal Error", 20401, 58}},
      {"Transit(begin = -1%);", {"Internal Error", 20403, 52}},
      {"UniversalTransit(fade = 0);", {"Internal Error", 20405, 67}},
      {"Transform(effect = \"FanTop\", size = 2);", {"Sintax Error", 20555, 0}},
  };
  for (const Bad& b : bad) {
    const std::vector<Box> boxes = Cascade(std::string("motion m() { ") + b.body + " }\n");
    // Ends the test on an empty cascade, since the checks below read the first box.
    ASSERT_FALSE(boxes.empty()) << b.body;
    EXPECT_EQ(boxes[0].title, b.first.title) << b.body;
    EXPECT_EQ(boxes[0].fileId, b.first.fileId) << b.body;
    if (b.first.line != 0) {
      EXPECT_EQ(boxes[0].line, b.first.line) << b.body;
    }
  }
}

// With $t as the time the command is kept whole as a 30000 statement and no 50016 is built. That
// is why the effect \"Nothing\" compiles here, while \"Fade\" with constant arguments is refused
// above.
TEST_F(TransitionCommandsTest, ArgumentsKnownOnlyAtRunTimeAreCheckedThenDeferred) {
  // The action's own checks wait until the command is compiled again with the values.
  const std::string listing = Listing("int $t;\nmotion m() { Transform(effect = \"Nothing\", time = $t); }\n");
  EXPECT_NE(listing.find("30000 25 - @Transform("), std::string::npos) << listing;
  EXPECT_EQ(listing.find("50016"), std::string::npos) << listing;
  // The keyword checks run on what the handler holds.
  const std::vector<Box> boxes = Cascade("int $t;\nmotion m() { Blur(type = \"Fuzzy\", time = $t); }\n");
  // The variable does not put this check off: \"Fuzzy\" gets the same box as the constant call
  // with \"box\".
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0], (Box{"Sintax Error", 20554, 1088}));
}

// Both calls fail in a constructor, but with different boxes: 291 for Transform, which is refused,
// and 139 for Blur, which is not found among the constructor's commands.
TEST_F(TransitionCommandsTest, ConstructorsRefuseTheTransitionsAndDoNotKnowBlur) {
  EXPECT_EQ(Cascade("class C { method C() { Transform(effect = \"FanTop\"); } }\n")[0],
            (Box{"Sintax Error", 20559, 291}));
  EXPECT_EQ(Cascade("class C { method C() { Blur(); } }\n")[0], (Box{"Sintax Error", 20559, 139}));
}

}  // namespace
