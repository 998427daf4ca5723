/*
 * Compiles small story sources from a temporary game folder and compares the outcome as one
 * string. Compile writes the files, runs the compiler on the first of them and returns either the
 * program's listing or "failed:" with the titles of the error boxes, so a layout and a fault are
 * checked in the same way. CompileMethod wraps a bare method body for it, while other tests hand
 * over whole files. The expected texts are exact: a changed instruction, jump distance, step name
 * or box title makes the comparison fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "02-base/errors/CException.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/story/CStoryCompiler.h"
#include "15-game/story/CStoryProgram.h"
#include "15-game/story/StoryListing.h"
#include "tests/15-game/data/save/SaveTestSupport.h"
#include "tests/15-game/story/StoryTestSupport.h"

namespace {

// Story files in the "Story" pack of a temporary game folder; the database (with the episodes "Prologue" and
// "Interlude") is loaded when a test asks for it.
class StoryCompilerTest : public SaveDataTest {
 protected:
  // Compiles the files (the first is the top one) and gives the listing, or the boxes' titles when it fails.
  std::string Compile(const DataTree& files, bool withDatabase = false) {
    // Each compile reads fresh packs and starts without boxes.
    Reset();
    boxes_.Clear();
    DataTree tree = withDatabase ? SaveDataTree() : DataTree();
    // insert does not replace an entry that is already there, so a test's file whose path is also
    // in the save tree would lose to the tree's own.
    tree.insert(files.begin(), files.end());
    WriteTree(tree);
    if (withDatabase) {
      GetGameDatabase().Load(nullptr, nullptr, nullptr, nullptr);
    }
    CStoryProgram program;
    // Without a database the compiler gets null; the tests whose sources hold an episode step ask
    // for the database.
    CStoryCompiler compiler(nullptr, nullptr, withDatabase ? &GetGameDatabase() : nullptr);
    try {
      // The top file is the first key in the tree's order, whatever order a test writes the files
      // in: "Story/Main.txt" comes before "Story/Part.txt" and "Story/Top/Part.txt". An included
      // file therefore needs a name that sorts after the including one. The keys use '/', while
      // the path given to the compiler uses '\'.
      std::string top = files.begin()->first;
      std::replace(top.begin(), top.end(), '/', '\\');
      compiler.Compile(CPath(top), program);
    } catch (const CException&) {
      // A source without declarations compiles to an empty listing, so a failure needs a word of
      // its own to be told apart from it.
      std::string text = "failed:";
      for (const std::string& title : storytest::Titles(boxes_)) {
        text += " [" + title + "]";
      }
      return text;
    }
    // Paths are shown below the game folder.
    std::string listing = ListStoryProgram(program);
    // The listing would otherwise carry the temporary folder's path, which no fixed expected text
    // could match.
    ReplaceAll(listing, temp_.Engine(), "");
    return listing;
  }
  // The default head gives the bodies a bool $b and an int $n to work with; both declarations come
  // back at the top of the listing.
  std::string CompileMethod(const std::string& body, const std::string& head = "bool $b = true;\nint $n = 0;\n") {
    return Compile({{"Story/Main.txt", head + "method M() {\n" + body + "\n}\n"}});
  }
};

// This is the listing of CompileMethod's default head, so the two must change together.
constexpr const char* kFileVariables = "var bool $b = true\nvar int $n = 0\n";

struct GoldenCase {
  const char* what;
  const char* body;
  const char* listing;  // after the file variables and the method head
};

// Control flow lays out as relative jumps that count from the instruction after the jump.
TEST_F(StoryCompilerTest, ControlFlowListings) {
  // JU jumps when its condition is false. In "while", JU 2 at 1 counts from 2 and leaves to 4, and
  // J -3 at 3 counts from 4 and returns to the condition at 1. In "for with its own variable",
  // continue closes the levels from 3 up and J 2 at 6 lands on the increment at 9; level 2 with $i
  // must stay open, as the increment reads it. Break jumps from 8 to 11, where level 2 is closed
  // as well.
  const GoldenCase cases[] = {
      {"empty method", "", "  0: OPEN FRAME\n  1: CLOSE FRAME\n"},
      {"if with else", "if ($b) finish; else finish;",
       "  0: OPEN FRAME\n  1: JU 2 ($b)\n  2: FIN\n  3: J 1\n  4: FIN\n  5: CLOSE FRAME\n"},
      {"if without else", "if ($b) finish;", "  0: OPEN FRAME\n  1: JU 1 ($b)\n  2: FIN\n  3: CLOSE FRAME\n"},
      {"while", "while ($n < 3) operate $n = $n + 1;",
       "  0: OPEN FRAME\n  1: JU 2 (($n<3))\n  2: EVAL ($n=($n+1))\n  3: J -3\n  4: CLOSE FRAME\n"},
      {"do", "do operate $n = $n + 1; while ($n < 3)",
       "  0: OPEN FRAME\n  1: EVAL ($n=($n+1))\n  2: JU 1 (($n<3))\n  3: J -3\n  4: CLOSE FRAME\n"},
      {"break and continue in while", "while ($b) { if ($n == 1) continue; break; }",
       "  0: OPEN FRAME\n  1: JU 6 ($b)\n  2: JU 2 (($n==1))\n  3: CLOSE LEVELS 2\n  4: J -4\n"
       "  5: CLOSE LEVELS 2\n  6: J 1\n  7: J -7\n  8: CLOSE FRAME\n"},
      {"continue in do goes to the body", "do { continue; } while ($b)",
       "  0: OPEN FRAME\n  1: CLOSE LEVELS 2\n  2: J -2\n  3: JU 1 ($b)\n  4: J -4\n  5: CLOSE FRAME\n"},
      {"for with its own variable", "for (int $i = 0; $i < 3; $i = $i + 1) { if ($i == 1) continue; break; }",
       "  0: OPEN FRAME\n  1: OPEN LEVEL 2\n  2: DECL int $i = 0\n  3: JU 7 (($i<3))\n  4: JU 2 (($i==1))\n"
       "  5: CLOSE LEVELS 3\n  6: J 2\n  7: CLOSE LEVELS 3\n  8: J 2\n  9: EVAL ($i=($i+1))\n  10: J -8\n"
       "  11: CLOSE LEVELS 2\n  12: CLOSE FRAME\n"},
      {"for without parts", "for (;;) break;",
       "  0: OPEN FRAME\n  1: CLOSE LEVELS 3\n  2: J 1\n  3: J -3\n  4: CLOSE FRAME\n"},
      {"switch with break", "switch ($n) { case 1: Trace(text=\"one\"); case 2: break; default: finish; }",
       "  0: OPEN FRAME\n  1: SW ($n) 1->0 2->+2 def->+5\n  2: TRACE \"one\"\n  3: J 4\n  4: CLOSE LEVELS 2\n"
       "  5: J 0\n  6: J 1\n  7: FIN\n  8: CLOSE FRAME\n"},
      {"break in a switch in a loop, continue in a loop in a switch",
       "while ($b) switch ($n) { case 1: break; default: while ($b) continue; }",
       "  0: OPEN FRAME\n  1: JU 9 ($b)\n  2: SW ($n) 1->0 def->+3\n  3: CLOSE LEVELS 2\n  4: J 0\n  5: J 4\n"
       "  6: JU 3 ($b)\n  7: CLOSE LEVELS 2\n  8: J -3\n  9: J -4\n  10: J -10\n  11: CLOSE FRAME\n"},
      {"switch without default", "switch ($n) { case 1: finish; }",
       "  0: OPEN FRAME\n  1: SW ($n) 1->0 def->+2\n  2: FIN\n  3: J 0\n  4: CLOSE FRAME\n"},
      {"block with a local", "{ int $a = 1; operate $a; }",
       "  0: OPEN FRAME\n  1: OPEN LEVEL 2\n  2: DECL int $a = 1\n  3: EVAL $a\n  4: CLOSE LEVELS 2\n"
       "  5: CLOSE FRAME\n"},
      {"local in the method body", "int $a;",
       "  0: OPEN FRAME\n  1: OPEN LEVEL 1\n  2: DECL int $a\n  3: CLOSE LEVELS 1\n  4: CLOSE FRAME\n"},
  };
  // Switch targets count from the instruction after SW in the same way: in "switch with break",
  // 1->0 is instruction 2, 2->+2 is 4 and def->+5 is 7. Cases do not fall through, as J 4 at 3
  // goes straight to 8. The break at 5 is J 0, which only reaches the case's own closing jump at
  // 6, and that one leads to 8.
  for (const GoldenCase& entry : cases) {
    EXPECT_EQ(CompileMethod(entry.body), std::string(kFileVariables) + "method M()\n" + entry.listing) << entry.what;
  }
}

// An unnamed step is called after its method with a four-digit count. Trace, episode and the step
// named by hand use up no number, so the second AdvMsg is 0002 and HXM is 0003. The two Movie
// steps list no name but take 0004 and 0005, which is why the deferred step is 0006.
TEST_F(StoryCompilerTest, StepsAreNamedAndBuiltFromLiterals) {
  const std::string listing = Compile(
      {{"Story/Main.txt",
        "#base_path \"Adv\"\n"
        "string $s = \"x.txt\";\n"
        "method Event_Rest() {\n"
        "  AdvMsg(script=\"a.txt\");\n  Trace(text=\"t\");\n  episode \"Prologue\";\n  AdvMsg(script=\"b.txt\", "
        "fade=true);\n"
        "  [Named] AdvHXM(script=\"p.txt\", call=@Start(n=2));\n  HXM(script=\"h.txt\");\n  Movie();\n"
        "  Movie(movie=\"m.mpg\", x=10, sx=50%, back=#FF000080, skip=false);\n  AdvMsg(script=$s);\n  game_end;\n"
        "}\n"}},
      true);
  // Literals are converted while compiling: 50% becomes 0.5, and #FF000080 becomes 0x80FF0000,
  // with the last two digits moved to the front. The step with script=$s depends on a variable, so
  // it stays a command behind DEFER instead of becoming a finished step.
  EXPECT_EQ(listing,
            "var string $s = \"x.txt\"\n"
            "method Event_Rest()\n"
            "  0: OPEN FRAME\n"
            "  1: STEP AdvMsg Event_Rest0001 script=Story\\Adv\\a.txt fade=false\n"
            "  2: TRACE \"t\"\n"
            "  3: STEP episode Prologue\n"
            "  4: STEP AdvMsg Event_Rest0002 script=Story\\Adv\\b.txt fade=true\n"
            "  5: STEP AdvHXM Named script=Story\\Adv\\p.txt call=Start(n=2) fade=false\n"
            "  6: STEP HXM Event_Rest0003 script=Story\\Adv\\h.txt call=Main() skip=false accel=false\n"
            "  7: STEP Movie movie= skip=true auto_scale=false x=\"Center\" y=\"Middle\" ox=\"Center\" oy=\"Middle\" "
            "sx=1 sy=1 back=0xFF000000\n"
            "  8: STEP Movie movie=Story\\Adv\\m.mpg skip=false auto_scale=false x=10 y=\"Middle\" ox=\"Center\" "
            "oy=\"Middle\" sx=0.5 sy=1 back=0x80FF0000\n"
            "  9: DEFER Event_Rest0006 @AdvMsg(script=$s)\n"
            "  10: STEP game_end\n"
            "  11: CLOSE FRAME\n");
}

TEST_F(StoryCompilerTest, MethodsParametersFileVariablesAndIncludes) {
  // The second P replaces the first, so a single P with the bool parameter is listed. The constant
  // 2 + 3 is folded to 5, and what has no initial value gets one by its type: false for $c, "" for
  // $t.
  const std::string listing = Compile({{"Story/Main.txt",
                                        "#include \"Part.txt\"\nint $n = 2 + 3;\n"
                                        "method P(int $a = 3, string $s) { operate $a; }\n"
                                        "method P(bool $c) {}\n"},
                                       {"Story/Part.txt", "string $t;\nmethod Q() {}\n"}});
  EXPECT_EQ(listing,
            "var int $n = 5\nvar string $t = \"\"\n"
            "method P(bool $c = false)\n  0: OPEN FRAME\n  1: CLOSE FRAME\n"
            "method Q()\n  0: OPEN FRAME\n  1: CLOSE FRAME\n");
  // A file without declarations is a valid, empty program and not a fault.
  EXPECT_EQ(Compile({{"Story/Empty.txt", "// nothing but a comment\n"}}), "");
}

// Base paths are taken from the top file's folder; one set inside an included file holds for the including file
// after the include too.
TEST_F(StoryCompilerTest, ABasePathSetInAnIncludeHoldsAfterIt) {
  // "Part.txt" is found in Story\Top because the base path is set before the include. The "Sub"
  // set inside it then means Story\Sub and not Story\Top\Sub, for both methods.
  const std::string listing =
      Compile({{"Story/Main.txt",
                "#base_path \"Top\"\n#include \"Part.txt\"\n"
                "method M() { HXM(script=\"h.txt\"); }\n"},
               {"Story/Top/Part.txt", "#base_path \"Sub\"\nmethod Q() { HXM(script=\"q.txt\"); }\n"}});
  EXPECT_EQ(
      listing,
      "method M()\n  0: OPEN FRAME\n  1: STEP HXM M0001 script=Story\\Sub\\h.txt call=Main() skip=false accel=false\n"
      "  2: CLOSE FRAME\n"
      "method Q()\n  0: OPEN FRAME\n  1: STEP HXM Q0001 script=Story\\Sub\\q.txt call=Main() skip=false accel=false\n"
      "  2: CLOSE FRAME\n");
}

// One faulty source and the exact text Compile gives for it; the files are a whole tree because an
// include fault can need two of them.
struct FaultCase {
  const char* what;
  DataTree files;
  const char* cascade;
};

// Each fault shows "Sintax Error" where it is found, then one "Script Error" per file level; readers that catch
// every error (argument and parameter lists) add their own "Sintax Error".
TEST_F(StoryCompilerTest, FaultCascades) {
  const std::string head = "bool $b = true;\nint $n = 0;\nmethod M() {\n";
  const auto method = [&head](const std::string& body) { return DataTree{{"Story/Main.txt", head + body + "\n}\n"}}; };
  // The deferred forms of the last two show only when the story reaches them (the story screen's tests).
  const char* twoBoxes = "failed: [Sintax Error 38161] [Script Error 38161]";
  const char* threeBoxes = "failed: [Sintax Error 38161] [Sintax Error 38161] [Script Error 38161]";
  std::string manyCases;
  // Puts 1998 int cases and 1998 text cases between the two equal ones, so the repeat must be
  // found across 3996 other values.
  for (int i = 2; i < 2000; ++i) {
    manyCases += " case " + std::to_string(i) + ": finish; case \"" + std::to_string(i) + "\": finish;";
  }
  // The number of "Script Error" boxes follows the files open at the fault. In the cycle, A and B
  // are both open when A is asked for again, which gives two; a file that includes itself is the
  // only open one, which gives one.
  const FaultCase cases[] = {
      {"do followed by a semicolon", method("do finish; while ($b);"), twoBoxes},
      {"equal case values", method("switch ($n) { case 1: finish; case 1: finish; }"), twoBoxes},
      {"equal case values far apart", method("switch ($n) { case 1: finish;" + manyCases + " case 1: finish; }"),
       twoBoxes},
      {"zero and minus zero cases", method("switch (0.0) { case 0.0: finish; case -0.0: finish; }"), twoBoxes},
      {"a case without a statement", method("switch ($n) { case 1: case 2: finish; }"), threeBoxes},
      {"continue in a switch inside a loop", method("while ($b) switch ($n) { case 1: continue; }"), twoBoxes},
      {"a switch without cases", method("switch ($n) { }"), twoBoxes},
      {"break outside loops", method("break;"), twoBoxes},
      {"a local twice in one block", method("int $a; int $a;"), twoBoxes},
      {"an int where a percent goes", method("Movie(sx = 50);"), threeBoxes},
      {"an argument no step has", method("HXM(script=\"a.txt\", foo=1);"), threeBoxes},
      {"a step word that builds nothing", method("Dance();"), twoBoxes},
      {"a condition that is no bool", method("if ($n) finish;"), twoBoxes},
      {"a block the text ends in", {{"Story/Main.txt", "method M() { finish;"}}, twoBoxes},
      {"an empty include", {{"Story/Main.txt", "#include \"\"\n"}}, twoBoxes},
      {"a file variable declared twice", {{"Story/Main.txt", "int $a;\nint $a;\n"}}, twoBoxes},
      {"an include cycle",
       {{"Story/A.txt", "#include \"B.txt\"\n"}, {"Story/B.txt", "#include \"A.txt\"\n"}},
       "failed: [Sintax Error 38161] [Script Error 38161] [Script Error 38161]"},
      {"a file including itself",
       {{"Story/Main.txt", "#include \"Main.txt\"\n"}},
       "failed: [Sintax Error 38161] [Script Error 38161]"},
  };
  for (const FaultCase& entry : cases) {
    EXPECT_EQ(Compile(entry.files), entry.cascade) << entry.what;
  }
}

// A chain of distinct files, each including the next, ends at the depth bound: one "Script Error" per open file.
TEST_F(StoryCompilerTest, IncludeChainsAreBounded) {
  // Eight files more than the bound allows, so the chain is cut off before its end.
  constexpr int kFiles = CStoryCompiler::kMaxIncludeDepth + 8;
  DataTree files;
  for (int i = 0; i < kFiles; ++i) {
    files["Story/F" + std::to_string(i) + ".txt"] = "#include \"F" + std::to_string(i + 1) + ".txt\"\n";
  }
  // The last file is valid and ends the chain, so the depth is the one thing that can make this
  // compile fail.
  files["Story/F" + std::to_string(kFiles) + ".txt"] = "method M() {}\n";
  std::string expected = "failed: [Sintax Error 38161]";
  for (int i = 0; i < CStoryCompiler::kMaxIncludeDepth; ++i) {
    expected += " [Script Error 38161]";
  }
  // "F0", the first name, is the top file.
  EXPECT_EQ(Compile(files), expected);
}

// The database is loaded here, so the step fails because the id "Nowhere" is not in it; the same
// step with "Prologue" compiles in the test of the step names.
TEST_F(StoryCompilerTest, EpisodeIdsAreCheckedAgainstTheDatabase) {
  EXPECT_EQ(Compile({{"Story/Main.txt", "method M() { episode \"Nowhere\"; }\n"}}, true),
            "failed: [Sintax Error 38161] [Script Error 38161]");
}

TEST_F(StoryCompilerTest, NestingIsBounded) {
  // The braces are balanced, so the text is well formed and the depth of 5000 blocks alone causes
  // the fault.
  const std::string deep = std::string(5000, '{') + std::string(5000, '}');
  EXPECT_EQ(Compile({{"Story/Main.txt", "method M() " + deep + "\n"}}),
            "failed: [Sintax Error 38161] [Script Error 38161]");
}

}  // namespace
