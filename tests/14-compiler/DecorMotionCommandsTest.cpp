// The decor motion and setting commands: their statements and the checks of their keyword arguments.
#include <gtest/gtest.h>

#include <string>

#include "05-script/CScriptCommand.h"
#include "14-compiler/CompilerTestSupport.h"

namespace {

using DecorMotionCommandsTest = CompilerTest;

// A row fails if either a default or a conversion changes. Omitted arguments must show their
// defaults: Exit lists time=500, Enter lists time=0, and MoveShake lists interval=50. Some values
// are listed changed: Shake turns y = -4 into 4, and MoveHoming divides by sixty, so speed 120
// gives 2 and angle_speed 30 gives 0.5. RotateDirective lists speed 90 as 0.9, so the two commands
// do not share a scale.
TEST_F(DecorMotionCommandsTest, EachCommandBuildsItsAction) {
  struct Case {
    const char* body;
    const char* line;
  };
  // One argument can set several flags: relative = true marks both axes of a Move, while "x" or
  // "y" marks just that one. MoveBSpline repeats its end points, so (0,0)(9,9) becomes seven
  // points, the first three times and the last four times.
  const Case cases[] = {
      {"Enter();", "40019 8 - effect=1 time=0 step=Linear"},
      {"Enter(to = \"a,b\", effect = \"ShakeHard\", target = \"All\", time = 300, step = \"Acc2\");",
       "40019 8 \"a,b\" effect=26 all time=300 step=Acc2"},
      {"Exit(effect = \"Tap\");", "40020 8 - effect=5 time=500 step=Linear"},
      {"Move(to = \"a\", x = \"OutRight\", y = 10%, relative = \"y\", time = 9, pitch = 3);",
       "40004 6 \"a\" x=\"OutRight\" y=10.0% relative-y time=9 step=Linear pitch=3"},
      {"Move(x = 2, relative = true, all = true);",
       "40004 6 - x=2 y=\"Intact\" relative-x relative-y all time=0 "
       "step=Linear"},
      {"Shake(x = 6, y = -4, interval = 30);", "40035 6 - x=6 y=4 interval=30"},
      {"MoveShake(x = 5, w_begin = 8, relative = \"x\", save = true, time = 100);",
       "40005 6 - x=5 y=\"Intact\" relative-x time=100 step=Linear interval=50 w=8..0 h=0..0 save"},
      {"MoveBezier(points = \"(0,0){10,0}{20,0}(30,0)\", uniform = true);",
       "40010 6 - (0,0)(10,0)(20,0)(30,0) time=0 step=Linear"},
      {"MoveHermite(points = \"(0,0){1,1}(5,5){1,1}\", relative = true);",
       "40007 6 - (0,0)(1,1)(5,5)(1,1) relative time=0 step=Linear"},
      {"MoveBSpline(points = \"(0,0)(9,9)\");", "40008 6 - (0,0)(0,0)(0,0)(9,9)(9,9)(9,9)(9,9) time=0 step=Linear"},
      {"MoveHoming(target = \"b\", speed = 120, angle = 90, angle_speed = 30);",
       "40009 6 - target=\"b\" speed=2.000000 angle=90.000000 turn=0.500000"},
      {"Zoom(sx = 200%, relative = \"sy\");", "40013 5 - sx=200.0% sy=\"Intact\" relative-y time=0 step=Linear"},
      {"Rotate(angle = 25%);", "40014 7 - angle=25.0% time=0 step=Linear"},
      {"RotateDirective(speed = 90, offset = 1.5);", "40016 7 - offset=1.500000 turn=0.900000"},
      {"RotateDirective();", "40016 7 - offset=0.000000 instant"},
      {"Opaque(alpha = 50%, relative = true);", "40017 4 - alpha=50.0% relative time=0 step=Linear"},
      {"Opaque();", "40017 4 - alpha=100.0% time=0 step=Linear"},
      {"Tempo(tempo = 50%);", "40025 10 - tempo=0.500000 time=0 step=Linear"},
      {"SetHitMode(hit = \"Rect\");", "40018 2 - 2"},
      {"SetFlip(flip_h = true);", "40033 2 - true Intact"},
      {"Lock(to = \"a\");", "40023 2 \"a\""},
      {"Unlock();", "40024 2 -"},
      {"Delete(to = \"a/b\");", "40001 2 - \"a/b\""},
      {"Rename(old = \"a\", new = \"b\");", "40002 2 - \"a\" \"b\""},
  };
  for (const Case& c : cases) {
    // A refused statement throws out of First. Catching it here turns it into an ordinary failure
    // naming the body, so the remaining rows still run.
    try {
      EXPECT_EQ(First(c.body), c.line) << c.body;
    } catch (...) {
      ADD_FAILURE() << "threw: " << c.body;
    }
  }
}

// The commands are built by hand, so a colour value and a nested command reach the compiler as
// ready values instead of as source text. The colour 0xFFFF0000 has alpha in its top byte, then
// red, green and blue, hence RGBA(255,0,0,255).
TEST_F(DecorMotionCommandsTest, ColourAndCommandArgumentsComeWithTheirValues) {
  // Run-time values: the command compiled again where it was written.
  CCompiledModule module(CPath("Z:\\data\\script\\test.txt"));
  CScriptCompiler compiler(nullptr, nullptr, nullptr, 700);
  CCompiledBlock block;
  CScriptCommand colour("Color");
  colour.AddValue("color", MakeColorValue(0xFFFF0000u));
  colour.AddBool("relative", true);
  compiler.CompileCommand(colour, {module.GetPath(), "", ""}, module, block);
  CScriptCommand request("Request");
  request.AddString("to", "t");
  request.AddCommand("order", CScriptCommand("Erase"));
  compiler.CompileCommand(request, {module.GetPath(), "", ""}, module, block);
  // Both commands were appended to the same block, so the listing holds two lines and each is
  // looked up by substring.
  const std::string listing = ListBlock(block, "");
  EXPECT_NE(listing.find("40026 9 - color=RGBA(255,0,0,255) time=0 step=Linear"), std::string::npos) << listing;
  EXPECT_NE(listing.find("30020 25 - \"t\" Erase"), std::string::npos) << listing;
}

// Keywords are matched by exact case, so "fade", "all" and "rect" are refused. Flags do not take
// numbers either: relative = 1 and flip_h = 1 fail although true is accepted.
TEST_F(DecorMotionCommandsTest, BadKeywordsStopTheCompile) {
  struct Bad {
    const char* body;
    // The box that must come first in the cascade; boxes that follow it are not compared.
    Box first;
  };
  // Kind matters as well as range: Opaque refuses the plain 50 but takes 50%. MoveShake with
  // interval 0 and Shake with interval -5 expect the same box, 20216 at 402, so a change to that
  // check shows in both rows.
  const Bad bad[] = {
      {"Enter(effect = \"fade\");", {"Sintax Error", 20554, 42}},
      {"Enter(target = \"Each\");", {"Sintax Error", 20554, 49}},
      {"Exit(effect = \"TapSoft\");", {"Sintax Error", 20554, 85}},
      {"Exit(target = \"all\");", {"Sintax Error", 20554, 94}},
      {"Move(relative = \"z\");", {"Sintax Error", 20554, 166}},
      {"Move(relative = 1);", {"Sintax Error", 20554, 173}},
      {"MoveShake(relative = \"sx\");", {"Sintax Error", 20554, 261}},
      {"MoveShake(relative = 1.5);", {"Sintax Error", 20554, 268}},
      {"Zoom(relative = \"x\");", {"Sintax Error", 20554, 450}},
      {"Zoom(relative = 2);", {"Sintax Error", 20554, 457}},
      {"RotateDirective(speed = \"Fast\");", {"Sintax Error", 20554, 516}},
      {"RotateDirective(speed = true);", {"Sintax Error", 20554, 533}},
      {"SetHitMode(hit = \"rect\");", {"Sintax Error", 20554, 631}},
      {"SetFlip(flip_h = \"Yes\");", {"Sintax Error", 20554, 719}},
      {"SetFlip(flip_h = 1);", {"Sintax Error", 20554, 731}},
      {"SetFlip(flip_v = \"No\");", {"Sintax Error", 20554, 747}},
      {"SetFlip(flip_v = 0.5);", {"Sintax Error", 20554, 759}},
      {"Move(x = \"Middle\");", {"Sintax Error", 20216, 84}},
      {"Opaque(alpha = 50);", {"Sintax Error", 20218, 61}},
      {"Rotate(angle = \"Left\");", {"Sintax Error", 20218, 61}},
      {"Move(pitch = 0);", {"Internal Error", 10344, 56}},
      {"MoveShake(interval = 0);", {"Internal Error", 20216, 402}},
      {"MoveShake(h_end = -2);", {"Internal Error", 20216, 405}},
      {"MoveBSpline(points = \"(0,0)(1,1)\", unit = false);", {"Internal Error", 20216, 611}},
      {"Shake(interval = -5);", {"Internal Error", 20216, 402}},
  };
  for (const Bad& b : bad) {
    // A command is a statement, so it is wrapped in a motion before the text is compiled.
    const std::vector<Box> boxes = Cascade(std::string("motion m() { ") + b.body + " }\n");
    // Fatal on purpose: boxes[0] below must not be read from an empty vector.
    ASSERT_FALSE(boxes.empty()) << b.body;
    EXPECT_EQ(boxes[0], b.first) << b.body;
  }
  // Point counts are the point readers'.
  const std::vector<Box> boxes = Cascade("motion m() { MoveBezier(points = \"(0,0)(1,1)(2,2)\"); }\n");
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].title, "Sintax Error");
}

// An argument that holds $t has no value yet, so its command is kept in source form under code
// 30000 with an @ before its name. Constant keywords beside it are still checked during the
// compile.
TEST_F(DecorMotionCommandsTest, ArgumentsKnownOnlyAtRunTimeAreCheckedThenDeferred) {
  const std::string listing =
      Listing("int $t;\nmotion m() { MoveBezier(points = \"(0,0)\", time = $t); Shake(interval = $t); }\n");
  EXPECT_NE(listing.find("30000 25 - @MoveBezier("), std::string::npos) << listing;
  EXPECT_NE(listing.find("30000 25 - @Shake("), std::string::npos) << listing;
  // 40010 is the code MoveBezier's action has when all its arguments are constant; finding it here
  // would mean the action was built before $t had a value.
  EXPECT_EQ(listing.find("40010"), std::string::npos) << listing;
  const std::vector<Box> boxes = Cascade("int $t;\nmotion m() { Enter(effect = \"Slide\", time = $t); }\n");
  ASSERT_FALSE(boxes.empty());
  // The same box as for "fade" in the keyword table, so the variable time does not delay the
  // refusal of a bad effect.
  EXPECT_EQ(boxes[0], (Box{"Sintax Error", 20554, 42}));
}

}  // namespace
