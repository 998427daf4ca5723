/*
 * Compiles small script sources and compares the result with recorded text: a listing of the whole
 * module for sources that must compile, a cascade of message boxes for those that must fail. Each
 * box is a title, a file id and a line, and a cascade shows the fault first and closes with the
 * Script box 20552/166. Statements in a listing carry an index and a type code; the same codes
 * recur across the tests, so a change to one kind of statement shows up in several of them. The
 * table of bad sources runs through one parameterised test.
 */
#include "CompilerTestSupport.h"

namespace {

// Spelled as the box's title is; titles are compared character for character, so a corrected
// spelling would fail the tests that expect it.
const std::string kSintax = "Sintax Error";
const std::string kScript = "Script Error";
const std::string kInternal = "Internal Error";

// Variables are listed by name, not in source order: $table is declared third and listed last.
// Initial values are worked out while compiling, so 2 + 3 is stored as 5, and a variable or member
// without one gets an empty container or zero. A derived struct lists its base's members before
// its own, x=1 and y=0 and then z=7 for Point3, and repeats the inherited Sum in full.
TEST_F(CompilerTest, DeclarationsStructsArraysAndTypes) {
  const std::string listing = Listing(R"(#version 300
int $count = 2 + 3;
string $names[2];
map<string,vector<int>> $table;
list<set<float>> $nested;
struct Point {
  int $x = 1;
  int $y;
  function int Sum() { return $x + $y; }
}
struct Point3 : Point {
  int $z = 7;
}
Point3 $origin;
)");
  EXPECT_EQ(listing, R"(version 300
variable int $count = 5
variable vector<string> $names = vector<string>{}
variable list<set<float>> $nested = list<set<float>>{}
variable Point3 $origin = Point3{x=1, y=0, z=7}
variable map<string,vector<int>> $table = map<string, vector<int>>{}
struct Point
  member int $x = 1
  member int $y = 0
  function int Sum()
    0: 30026 25 - 1 0
    1: 30044 25 - ($x+$y)
    2: 10005 26 -
struct Point3
  member int $x = 1
  member int $y = 0
  member int $z = 7
  function int Sum()
    0: 30026 25 - 1 0
    1: 30044 25 - ($x+$y)
    2: 10005 26 -
)");
}

// Scopes show as 30026: 1 opens a body and 2 closes it, 3 and 4 do the same for locals inside it,
// and the next number is the depth. A block gets its pair when it declares a local, so { operate
// $b = $b + 1; } leaves just a 30023, while the block with $c is framed by 3 2 and 4 2. Scopes
// close from the inside out: main ends with 4 2, 4 1, 2 0.
TEST_F(CompilerTest, MotionsMethodsAndFunctionsWithScopes) {
  const std::string listing = Listing(R"(
motion main(int $a = 4, int $grid[2][3]) {
  int $b = $a * 2;
  wait 100;
  wait $b;
  { operate $b = $b + 1; }
  { int $c = 1; operate $c = $c + $b; }
}
function int twice(int $v) { int $w = $v * 2; return $w; }
class Button {
  int $state = 0;
  method Button() { operate $state = 1; }
  method OnClick() { return; }
}
)");
  // A return writes the closing pair 30026 2 0 and 30012, and the end of the body writes it again,
  // so OnClick lists it twice. In twice the 30044 comes before 4 1 because it still reads the
  // local $w. The parameter $grid[2][3] becomes two vectors of three zeros.
  EXPECT_EQ(listing, R"(version 100
class Button
  member int $state = 0
  method Button()
    0: 30026 25 - 1 0
    1: 30023 25 - ($state=1)
    2: 30026 25 - 2 0
    3: 30012 25 -
  method OnClick()
    0: 30026 25 - 1 0
    1: 30026 25 - 2 0
    2: 30012 25 -
    3: 30026 25 - 2 0
    4: 30012 25 -
motion main(int $a = 4, vector<vector<int>> $grid = vector<vector<int>>{vector<int>{0, 0, 0}, vector<int>{0, 0, 0}})
  0: 30026 25 - 1 0
  1: 30026 25 - 3 1
  2: 30027 25 - int $b = ($a*2)
  3: 10000 26 - 100
  4: 30001 25 - $b
  5: 30023 25 - ($b=($b+1))
  6: 30026 25 - 3 2
  7: 30027 25 - int $c = 1
  8: 30023 25 - ($c=($c+$b))
  9: 30026 25 - 4 2
  10: 30026 25 - 4 1
  11: 30026 25 - 2 0
  12: 30012 25 -
function int twice(int $v = 0)
  0: 30026 25 - 1 0
  1: 30026 25 - 3 1
  2: 30027 25 - int $w = ($v*2)
  3: 30044 25 - $w
  4: 30026 25 - 4 1
  5: 10005 26 -
)");
}

// The second argument turns the pass markers on; main above waits twice and shows none without it.
// In m both waits fall in section 0, opened by 30028 and ended by 30029, and 30039 already carries
// the next number, 1. The unpass motion u gets none of the three.
TEST_F(CompilerTest, PassMarkersFrameSectionsAndDropEmptyOnes) {
  // Markers only in motions; a section that ends empty loses its begin marker; nothing begins after a return.
  EXPECT_EQ(Listing("motion m() { wait 1; wait 2; }\nunpass motion u() { wait 1; }\n", true), R"(version 100
motion m()
  0: 30026 25 - 1 0
  1: 30028 25 - m 0 v100
  2: 10000 26 - 1
  3: 10000 26 - 2
  4: 30029 25 - m 0 v100
  5: 30039 25 - m 1 v100
  6: 30026 25 - 2 0
  7: 30012 25 -
motion u()
  0: 30026 25 - 1 0
  1: 10000 26 - 1
  2: 30026 25 - 2 0
  3: 30012 25 -
)");
  // The return ends section 0 before it leaves. The body's own closing pair follows at 7 and 8
  // without markers, as no section is open there.
  EXPECT_EQ(Listing("motion m() { wait 1; return; }\n", true), R"(version 100
motion m()
  0: 30026 25 - 1 0
  1: 30028 25 - m 0 v100
  2: 10000 26 - 1
  3: 30029 25 - m 0 v100
  4: 30039 25 - m 1 v100
  5: 30026 25 - 2 0
  6: 30012 25 -
  7: 30026 25 - 2 0
  8: 30012 25 -
)");
}

TEST_F(CompilerTest, NamesResolveInnermostFirstAndQualifiedToTheModule) {
  // In f, $a is the parameter, $::a passes over it to the global, and $b finds no local of that
  // name and falls through to the global.
  const std::string listing = Listing(R"(
int $a = 1;
int $b = $a + 1;
function int f(int $a) { return $a + $::a + $b; }
)");
  // $b folds to 2 because $a is already known to be 1; inside f the same $b stays a variable.
  EXPECT_NE(listing.find("variable int $b = 2\n"), std::string::npos);
  EXPECT_NE(listing.find("30044 25 - (($a+$<global>::a)+$b)"), std::string::npos);
  // A function declared later is not visible yet; one declared earlier is, with its result type.
  EXPECT_EQ(Cascade("function int g() { return later(); }\nfunction int later() { return 1; }\n"),
            (std::vector<Box>{{kSintax, 20561, 470}, {kScript, 20552, 166}}));
  EXPECT_NO_THROW(Compile("function int one() { return 1; }\nfunction int two() { return one() + one(); }\n"));
  // A local shadows the global; in a nested block the same name may be declared again.
  EXPECT_NO_THROW(Compile("string $a;\nmotion m() { int $a = 1; { int $a = 2; } wait $a; }\n"));
}

struct BadSnippet {
  const char* text;
  // Several pairs mean that an outer step added its own box after the fault: motion m(void $a)
  // gives 20555/479, then the 20555/566 that the other bad motion parameters in the table end with
  // too.
  std::vector<std::pair<int, int>> boxes;  // (file id, line) of each Sintax box before the file's Script box
};

class BadSnippetTest : public CompilerTest, public testing::WithParamInterface<BadSnippet> {};

// Expands a row to the full cascade: {20559, 176} becomes a Sintax box 20559/176 and the closing
// Script box. Number and order of the boxes count, so one box too many fails like a wrong line.
TEST_P(BadSnippetTest, ShowsTheRecordedCascade) {
  std::vector<Box> expected;
  for (const auto& [fileId, line] : GetParam().boxes) {
    expected.push_back({kSintax, fileId, line});
  }
  expected.push_back({kScript, 20552, 166});
  EXPECT_EQ(Cascade(GetParam().text), expected) << GetParam().text;
}

// gtest names these tests by position from 0, so a row put in the middle renames those after it.
// Similar rows pin different checks: vector<5> stops at 20552/422, vector<thing> at 425. A break
// in a ready block does not reach the while around it and gets 20556/801, the box of a break with
// no loop at all; in a select inside a while it gets 556. In a constructor, 20559/291 refuses a
// command, while 139 means that the name is no command there.
INSTANTIATE_TEST_SUITE_P(
    Snippets, BadSnippetTest,
    testing::Values(
        // Top level and directives.
        BadSnippet{"#version 1\n#version 2\n", {{20552, 710}}}, BadSnippet{"#version x\n", {{20552, 717}}},
        BadSnippet{"#define X\n", {{20552, 679}}}, BadSnippet{"#undef X\n", {{20552, 683}}},
        BadSnippet{"#pragma\n", {{20552, 787}}}, BadSnippet{"#embed \"a.txt\"\n", {{20552, 644}}},
        BadSnippet{"@\n", {{20552, 573}}}, BadSnippet{"5\n", {{20552, 610}}},
        BadSnippet{"unpass function f() {}\n", {{20552, 588}}}, BadSnippet{"thing $a;\n", {{20552, 605}}},
        BadSnippet{"#module a, \"a.txt\"\n#module a, \"b.txt\"\n", {{20552, 701}}},
        // Types, arrays and declarations.
        BadSnippet{"vector<int,int> $a;\n", {{20552, 446}}}, BadSnippet{"vector $a;\n", {{20552, 446}}},
        BadSnippet{"list $a;\n", {{20552, 450}}}, BadSnippet{"set<int,int> $a;\n", {{20552, 454}}},
        BadSnippet{"map<int> $a;\n", {{20552, 458}}}, BadSnippet{"int<int> $a;\n", {{20552, 462}}},
        BadSnippet{"vector<thing> $a;\n", {{20552, 425}}}, BadSnippet{"vector<5> $a;\n", {{20552, 422}}},
        BadSnippet{"int $a[3;\n", {{20552, 497}}}, BadSnippet{"int $a[2000][2000];\n", {{20552, 497}}},
        BadSnippet{"int a;\n", {{20561, 501}}}, BadSnippet{"int $5;\n", {{20561, 503}}},
        BadSnippet{"int $a = 1\n", {{20561, 528}}}, BadSnippet{"void $a;\n", {{20561, 544}}},
        BadSnippet{"int $a;\nint $a;\n", {{20561, 546}}}, BadSnippet{"int $a = \"x\";\n", {{20561, 554}}},
        // Structs and classes.
        BadSnippet{"struct B : A { }\nstruct A { }\n", {{20552, 922}}},
        BadSnippet{"struct A { function int f() { return 1; } }\nstruct B : A { function int f() { return 2; } }\n",
                   {{20552, 1076}}},
        BadSnippet{"struct A { }\nstruct A { }\n", {{20552, 902}}}, BadSnippet{"struct A {\n", {{20552, 938}}},
        BadSnippet{"class C { motion m() { } }\n", {{20552, 853}}},
        BadSnippet{"class C { select $a; }\n", {{20552, 861}}}, BadSnippet{"class C { 5 }\n", {{20552, 873}}},
        BadSnippet{"class C { }\nclass C { }\n", {{20552, 803}}},
        // Motions, functions and their parameters.
        BadSnippet{"motion m() { }\nmotion m() { }\n", {{20552, 1015}}},
        BadSnippet{"motion m(void $a) { }\n", {{20555, 479}, {20555, 566}}},
        BadSnippet{"motion m(int $a = \"s\") { }\n", {{20555, 506}, {20555, 566}}},
        BadSnippet{"motion m(int a) { }\n", {{20555, 485}, {20555, 566}}},
        BadSnippet{"motion m(int $a; { }\n", {{20555, 552}, {20555, 566}}},
        BadSnippet{"function int f(int $a[3]) { return 1; }\n", {{20555, 632}, {20555, 674}}},
        BadSnippet{"function int f() { }\n", {{20552, 1138}}},
        BadSnippet{"function void f() { return 1; }\n", {{20556, 762}}},
        BadSnippet{"function int f() { return; }\n", {{20556, 745}}},
        BadSnippet{"function int f() { return \"x\"; }\n", {{20556, 750}}},
        BadSnippet{"motion m() { return 1; }\n", {{20556, 773}}}, BadSnippet{"motion m() {\n", {{20552, 1283}}},
        // The statement parser and the keyword tables.
        BadSnippet{"motion m() { 5; }\n", {{20559, 176}}}, BadSnippet{"motion m() { ++$a; }\n", {{20559, 57}}},
        BadSnippet{"motion m() { Hover(time = 1); }\n", {{20559, 139}}},
        BadSnippet{"class C { method m() { select { } } }\n", {{20559, 209}}},
        BadSnippet{"class C { method C() { wait 1; } }\n", {{20559, 224}}},
        BadSnippet{"function void f() { quit; }\n", {{20559, 239}}},
        BadSnippet{"class C { method m() { label; } }\n", {{20559, 209}}},
        BadSnippet{"motion m() { wait \"x\"; }\n", {{20556, 953}}},
        BadSnippet{"motion m() { int $a; int $a; }\n", {{20561, 593}}},
        BadSnippet{"motion m() { int $a = \"x\"; }\n", {{20561, 597}}},
        BadSnippet{"motion m() { void $a; }\n", {{20561, 591}}},
        // Command calls and their named arguments.
        BadSnippet{"motion m() { Wait(speed = 1); }\n", {{20555, 743}, {20555, 757}}},
        BadSnippet{"motion m() { Wait(time = 1; }\n", {{20555, 419}, {20555, 437}}},
        BadSnippet{"motion m() { Wait time = 1); }\n", {{20555, 344}, {20555, 437}}},
        BadSnippet{"motion m() { Wait(time = \"x\"); }\n", {{20555, 938}, {20555, 757}}},
        BadSnippet{"int $t;\nmotion m() { Wait(time = $t > 1); }\n", {{20555, 837}, {20555, 757}}},
        BadSnippet{"motion m() { WaitDecor(to = \"a;b\"); }\n", {{20561, 114}, {20555, 757}}},
        BadSnippet{"motion m() { WaitSound(to = \"BGMx\"); }\n", {{20561, 278}, {20555, 757}}},
        BadSnippet{"motion m() { WaitThread(to = \"a b\"); }\n", {{20561, 371}}},
        BadSnippet{"motion m() { WaitDecor(action = \"move\"); }\n", {{20556, 987}}},
        BadSnippet{"motion m() { WaitSound(action = \"Loud\"); }\n", {{20556, 1015}}},
        BadSnippet{"motion m() { Wait(decor_action = \"x\"); }\n", {{20556, 1067}}},
        BadSnippet{"motion m() { Wait(sound_action = \"x\"); }\n", {{20556, 1079}}},
        BadSnippet{"motion m() { WaitKey(limit = \"Never\"); }\n", {{20556, 1117}}},
        BadSnippet{"class C { method m() { WaitKey(); } }\n", {{20559, 209}}},
        BadSnippet{"class C { method C() { WaitThread(); } }\n", {{20559, 139}}},
        BadSnippet{"class C { method C() { WaitDecor(); } }\n", {{20559, 291}}},
        // The thread commands are no commands of a constructor: not refused, absent.
        BadSnippet{"class C { method C() { ThreadCreate(name = \"t\", call = @M()); } motion M() { } }\n",
                   {{20559, 139}}},
        BadSnippet{"class C { method C() { ThreadDelete(to = \"t\"); } }\n", {{20559, 139}}},
        // A key wait's limit is fixed while compiling: a variable is refused, never frozen at its compile-time value.
        BadSnippet{"motion m() { int $t = 500; WaitKey(limit = $t); }\n", {{20561, 438}}},
        BadSnippet{"int $t = 500;\nmotion m() { WaitKey(limit = $t + 1); }\n", {{20561, 438}}},
        BadSnippet{"motion m() { if (true) Wait() }\n", {{20552, 1322}}},
        // Control statements.
        BadSnippet{"motion m() { break; }\n", {{20556, 801}}}, BadSnippet{"motion m() { continue; }\n", {{20556, 814}}},
        BadSnippet{"motion m() { do { } until (true) }\n", {{20556, 163}}},
        BadSnippet{"motion m() { for (; true; ) }\n", {{20552, 1181}}},
        BadSnippet{"motion m() { switch (1) { } }\n", {{20556, 375}}},
        BadSnippet{"motion m() { switch (1) { case 1: wait 1; case 2: wait 1; case 1: wait 2; } }\n", {{20556, 333}}},
        BadSnippet{"motion m() { switch (1) { default: wait 1; default: wait 2; } }\n", {{20556, 351}}},
        BadSnippet{"motion m() { while (true) { switch (1) { case 1: continue; } } }\n", {{20556, 64}}},
        BadSnippet{"motion m() { select { } }\n", {{20556, 521}}},
        BadSnippet{"motion m() { select { default: wait 1; } }\n", {{20556, 505}}},
        BadSnippet{"motion m() { select { case \"a\": wait 1; case \"a\": wait 2; } }\n", {{20556, 491}}},
        BadSnippet{"motion m() { while (true) { select { case \"a\": break; } } }\n", {{20556, 556}}},
        BadSnippet{"motion m() { pass(a = 1) { } }\n", {{20556, 890}}},
        BadSnippet{"motion m() { unpass(a = 1) { } }\n", {{20556, 936}}},
        BadSnippet{"motion m() { ready(time = \"x\") { } }\n", {{20556, 865}}},
        BadSnippet{"motion m() { ready(speed = 1) { } }\n", {{20555, 805}, {20555, 821}}},
        BadSnippet{"motion m() { while (true) ready(time = 1) { break; } }\n", {{20556, 801}}},
        BadSnippet{"motion m() { global_call 1; }\n", {{20556, 652}}},
        BadSnippet{"motion m() { far_call 1, @a(); }\n", {{20556, 711}}}));

// 599 and 600 are the two sides of the change, and Compile's last argument picks the level. Sub is
// declared after m in both sources, so a call may name a later motion, where a function has to be
// declared before its use.
TEST_F(CompilerTest, CallFormsFollowTheLanguageLevel) {
  // Below 600 a call names its label with an argument record; from 600 it is an expression of the command type.
  EXPECT_NO_THROW(
      Compile("motion m() { call Sub(a = 1); far_call \"x.txt\", Sub(); }\nmotion Sub(int $a) { }\n", false, 599));
  EXPECT_NO_THROW(Compile("motion m() { call @Sub(a = 1); far_call \"x.txt\", @Sub(); }\nmotion Sub(int $a) { }\n"));
  EXPECT_EQ(Cascade("motion m() { call 5; }\n"), (std::vector<Box>{{kSintax, 20556, 623}, {kScript, 20552, 166}}));
}

// One open brace alone shows 20552/1283, the 400 here show 1280: the depth is refused before the
// end of the text matters. One box appears, not one for each level.
TEST_F(CompilerTest, BlocksNestedWithoutEndAreRefused) {
  std::string text = "motion m() ";
  text.append(400, '{');
  EXPECT_EQ(Cascade(text), (std::vector<Box>{{kSintax, 20552, 1280}, {kScript, 20552, 166}}));
  // With the loop's 100 this makes 101 open levels. They end in the box of a bad element type,
  // 20552/425, shown once.
  std::string types = "vector<";
  for (int i = 0; i < 100; ++i) {
    types += "vector<";
  }
  EXPECT_EQ(Cascade(types + "int"), (std::vector<Box>{{kSintax, 20552, 425}, {kScript, 20552, 166}}));
}

TEST_F(CompilerTest, StyleDefinitionsFillTheModulesOwnTable) {
  const std::unique_ptr<CCompiledModule> module =
      Compile("style Big { size = 30 }\nstyle Bold : Big { bold = true }\n");
  EXPECT_NE(module->GetTextStyles().Find("Big"), nullptr);
  EXPECT_NE(module->GetTextStyles().Find("Bold"), nullptr);
  EXPECT_EQ(ListModule(*module), "version 100\nstyle Big\nstyle Bold\n");
  // The count is asserted first because the lines below index both boxes. Of the first box just
  // the title is fixed; its file and line stay open.
  const std::vector<Box> boxes = Cascade("style Big { size = }\n");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, kSintax);
  EXPECT_EQ(boxes[1], (Box{kScript, 20552, 166}));
}

// An expression may stand alone in a function and becomes the same 30023 that operate gives in a
// motion, where a bare ++$a; is refused with 20559/57. The literal shows that it need not change
// anything to be kept.
TEST_F(CompilerTest, FunctionModeTakesExpressionStatements) {
  const std::string listing = Listing("function void f() { int $a = 1; $a = 2; ++$a; \"text\"; }\n");
  EXPECT_NE(listing.find("30023 25 - ($a=2)"), std::string::npos);
  EXPECT_NE(listing.find("30023 25 - (++$a)"), std::string::npos);
  EXPECT_NE(listing.find("30023 25 - \"text\""), std::string::npos);
}

}  // namespace
