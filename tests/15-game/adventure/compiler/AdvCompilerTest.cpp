/*
 * Compiles small script trees and checks the statements of the "Main" block or, for scripts that
 * must fail, the boxes shown. The statement tests follow how labels, includes and version changes
 * cut the code into steps, each framed by a begin and an end marker with version and step number.
 * The failure tests follow how one fault is reported again by every file that was being compiled.
 * The rest cover where scripts are read from and what a compiler object keeps after a compile.
 */
#include <gtest/gtest.h>

#include "tests/15-game/adventure/compiler/AdvCompilerTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// An instruction that shows where each command line went.
constexpr const char* kDefineMark = "#define_instruction \"fx.txt\", @mark, call, @Mark()\n";

TEST_F(AdvCompilerTest, EmptyFileIsOneStepEndingInPageWait) {
  EXPECT_EQ(Compiled({{kMain, ""}}), (Lines{"begin 100 0", kPageWait, "end 100 0"}));
  EXPECT_EQ(Compiled({{kMain, "// only comments\n\n  /* and\n blanks */  \n\t\n"}}),
            (Lines{"begin 100 0", kPageWait, "end 100 0"}));
}

TEST_F(AdvCompilerTest, StepMarkersCarryTheScriptPath) {
  const auto module = Compile({{kMain, ""}});
  // The cast is to a reference, so it throws and fails the test if the first statement is no step
  // begin.
  const auto& begin = dynamic_cast<const CStepBeginAction&>(*Main(*module).GetEntryAt(0)->GetAction());
  EXPECT_TRUE(begin.GetScriptPath().Equals(module->GetPath()));
  EXPECT_EQ(begin.GetCategory(), 41);
  // The code has its top bit set, so it is compared as unsigned.
  EXPECT_EQ(static_cast<unsigned>(begin.GetTypeCode()), 0x80000003u);
  // A clone stands alone.
  std::unique_ptr<CAction> clone = begin.Clone();
  EXPECT_EQ(clone->DescribeFields(), begin.DescribeFields());
}

TEST_F(AdvCompilerTest, LabelCutsTheStepAndNamesItsMarker) {
  const auto module = Compile({{kMain, std::string(kDefineMark) + "@mark n=1\n*here\n@mark n=2\n"}});
  const CCompiledBlock& block = Main(*module);
  EXPECT_EQ(Statements(block), (Lines{"begin 100 0", "far \"script\\fx.txt\" @Mark(n=1)", "end 100 0", "label 1",
                                      "begin 100 1", "far \"script\\fx.txt\" @Mark(n=2)", kPageWait, "end 100 1"}));
  // The label leads to its marker's place among the statements: begin is 0, the call 1, end 2 and
  // the marker 3. A jump thus lands in front of the new step's begin.
  EXPECT_EQ(block.FindLocal("here"), 3);
}

TEST_F(AdvCompilerTest, IncludeIsFramedByStepsOfItsOwn) {
  // The including file closes step 0 before the include, and goes on afterwards in a new step 2
  // instead of reopening the old one. The included file ends in a page wait like any other.
  const Lines expected{"begin 100 0",
                       "far \"script\\fx.txt\" @Mark(n=1)",
                       "end 100 0",
                       "begin 100 1",  // the included file's own frame
                       "far \"script\\fx.txt\" @Mark(n=2)",
                       kPageWait,
                       "end 100 1",
                       "begin 100 2",
                       "far \"script\\fx.txt\" @Mark(n=3)",
                       kPageWait,
                       "end 100 2"};
  EXPECT_EQ(Compiled({{kMain, std::string(kDefineMark) + "@mark n=1\n#include \"sub.txt\"\n@mark n=3\n"},
                      {"script/sub.txt", "@mark n=2\n"}},
                     "include"),
            expected);

  // Two deep: the step count runs on through both.
  EXPECT_EQ(Compiled({{kMain, "#include \"a.txt\"\n"}, {"script/a.txt", "#include \"b.txt\"\n"}, {"script/b.txt", ""}}),
            (Lines{"begin 100 0", "end 100 0", "begin 100 1", "end 100 1", "begin 100 2", kPageWait, "end 100 2",
                   "begin 100 3", kPageWait, "end 100 3", "begin 100 4", kPageWait, "end 100 4"}));
}

TEST_F(AdvCompilerTest, VersionChangesTheFollowingSteps) {
  // The open step is closed with the version it began with, so its end still says 100. The step
  // number runs on and does not restart with the new version.
  EXPECT_EQ(Compiled({{kMain, std::string(kDefineMark) + "@mark\n#version 7\n@mark\n"}}),
            (Lines{"begin 100 0", "far \"script\\fx.txt\" @Mark()", "end 100 0", "begin 7 1",
                   "far \"script\\fx.txt\" @Mark()", kPageWait, "end 7 1"}));
}

TEST_F(AdvCompilerTest, FaultCascades) {
  const std::string sintax = "Sintax Error 38140-";
  struct Case {
    const char* name;
    DataTree tree;
    Lines boxes;
  };
  // The fault's own boxes come first, then one "Script Error 38140-80" for each file open at that
  // point: three when b.txt fails inside a.txt inside main. A missing include adds none of its
  // own, as it was never opened. Labels are shared across includes, so a repeat in a.txt fails.
  // The cycle check sees through "../script/" and through a different case in "Main.TXT".
  const Case cases[] = {
      {"two includes deep",
       {{kMain, "#include \"a.txt\"\n"}, {"script/a.txt", "#include \"b.txt\"\n"}, {"script/b.txt", "x\n"}},
       {sintax + "105", "Script Error 38140-80", "Script Error 38140-80", "Script Error 38140-80"}},
      {"argument without \"=\"", {{kMain, "@back x 1\n"}}, {sintax + "653", sintax + "674", "Script Error 38140-80"}},
      {"argument not constant",
       {{kMain, "@back x=y\n"}},
       {"Sintax Error 20674-708", sintax + "659", sintax + "674", "Script Error 38140-80"}},
      {"missing comma", {{kMain, "@back x=1 y=2\n"}}, {sintax + "670", sintax + "674", "Script Error 38140-80"}},
      {"label repeated in an include",
       {{kMain, "*a\n#include \"a.txt\"\n"}, {"script/a.txt", "*a\n"}},
       {sintax + "120", "Script Error 38140-80", "Script Error 38140-80"}},
      {"include cycle",
       {{kMain, "#include \"a.txt\"\n"}, {"script/a.txt", "#include \"../script/main.txt\"\n"}},
       {"Sintax Error 38145-118", "Script Error 38140-80", "Script Error 38140-80"}},
      {"self include", {{kMain, "#include \"Main.TXT\"\n"}}, {"Sintax Error 38145-118", "Script Error 38140-80"}},
      {"unknown command", {{kMain, "@Back\n"}}, {sintax + "631", "Script Error 38140-80"}},
      {"text line at the top", {{kMain, "hello\n"}}, {sintax + "105", "Script Error 38140-80"}},
      {"block line at the top", {{kMain, "-back\n"}}, {sintax + "105", "Script Error 38140-80"}},
      {"terminator at the top", {{kMain, "\\\n"}}, {sintax + "105", "Script Error 38140-80"}},
      {"label with more", {{kMain, "*a b\n"}}, {sintax + "123", "Script Error 38140-80"}},
      {"no label name", {{kMain, "* 1\n"}}, {sintax + "117", "Script Error 38140-80"}},
      {"no command name", {{kMain, "@ 1\n"}}, {sintax + "523", "Script Error 38140-80"}},
      {"unknown directive", {{kMain, "#nothing\n"}}, {sintax + "601", "Script Error 38140-80"}},
      {"directive with more", {{kMain, "#voice_scene \"a\" \"b\"\n"}}, {sintax + "605", "Script Error 38140-80"}},
      {"missing include", {{kMain, "#include \"none.txt\"\n"}}, {"Load Error 38140-31", "Script Error 38140-80"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Fails(c.tree, c.name), c.boxes);
  }
  // A name of the map without a handler.
  const ScopedHandler unbuilt(MainCommandMap(), "finish", nullptr);
  // The name is still found in the map, so the box is 635 and not the 631 of an unknown command.
  EXPECT_EQ(Fails({{kMain, "@finish\n"}}), (Lines{sintax + "635", "Script Error 38140-80"}));
}

// A script is read from disk, else from the pack of its folder: a loose file stands in front of a packed one.
TEST_F(AdvCompilerTest, ScriptsComeFromDiskFirstThenFromThePack) {
  // The two copies of loose.txt carry different labels, so the label that ends up in the module
  // tells which copy was read.
  temp_.Write("script/loose.txt", "*from_disk\r\n");
  const auto module = Compile({{kMain, "#include \"loose.txt\"\n#include \"packed.txt\"\n"},
                               {"script/loose.txt", "*from_pack\n"},
                               {"script/packed.txt", "*packed\n"}});
  std::vector<std::string> labels;
  for (const auto& [name, index] : Main(*module).GetLocals()) {
    labels.push_back(name);
  }
  EXPECT_EQ(labels, (Lines{"from_disk", "packed"}));
}

TEST_F(AdvCompilerTest, SucceededCompileEmptiesTheBaseInstructions) {
  // OnParsed runs inside Compile while the base instructions are still there, so counting them at
  // that moment proves that the directive was stored. Without it, the empty list afterwards could
  // also mean that nothing was ever added.
  class CKeeper final : public CAdvCompiler {
   public:
    std::size_t seen = 0;

   protected:
    void OnParsed() override { seen = GetBaseInstructions(kAdvLevelMain).size(); }
  };
  WriteTree({{kMain, "#base_instruction @back x=1\n"}});
  const CPath path(temp_.Engine() + "script\\main.txt");
  CCompiledModule module(path);
  CKeeper compiler;
  compiler.Compile(path, module, nullptr, &host_);
  EXPECT_EQ(compiler.seen, 1u);
  EXPECT_TRUE(compiler.GetBaseInstructions(kAdvLevelMain).empty());
}

TEST_F(AdvCompilerTest, EmptyPathIsAnInternalError) {
  // Braces are needed: with round brackets this line would declare a function.
  CCompiledModule module{CPath()};
  CAdvCompiler compiler;
  EXPECT_THROW(compiler.Compile(CPath(), module, nullptr, &host_), CException_Abort);
  // No "Script Error 38140-80" follows, since no script file was being compiled yet.
  EXPECT_EQ(Cascade(), (Lines{"Internal Error 38140-44"}));
}

}  // namespace
