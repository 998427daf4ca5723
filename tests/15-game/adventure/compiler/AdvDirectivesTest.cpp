/*
 * Compiles short adventure scripts and checks what their "#" lines leave behind: the folders in
 * force, effect and skip definitions in the host's tables, and instructions, constants and voice
 * counters in the compiler itself. Results are read as listed statements, as table contents, or as
 * the error boxes of a failed compile. Tests that name a character load the game database from a
 * written tree before they compile; the others do without it.
 */
#include <gtest/gtest.h>

#include "02-base/path/ProgramFolder.h"
#include "tests/15-game/adventure/compiler/AdvCompilerTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Returns the part after the base directory, so the expected strings do not depend on where the
// tests run. A folder outside that directory comes back whole.
std::string Relative(const std::string& folder) {
  const std::string& root = GetBaseDirectory();
  return folder.starts_with(root) ? folder.substr(root.size()) : folder;
}

// `back`: the folders in force, relative to the program folder.
void FoldersStandIn(CAdvCompiler& compiler, CLineLexer&, CScriptCommand&, CCompiledBlock& block) {
  CScriptCommand folders("Folders");
  folders.AddString("base", Relative(compiler.GetBasePath()));
  folders.AddString("back", Relative(compiler.GetBasePathBack()));
  folders.AddString("voice", Relative(compiler.GetBasePathVoice()));
  folders.AddString("log", Relative(compiler.GetBasePathLogName()));
  AppendFarCall(block, "folders", folders);
}

// A database with the characters "Hinata" and "Kaito".
const DataTree kDatabase = {
    {"VPSystem/FilePath.txt",
     "\"Data\", \"[ID].txt\"\n\"Voice\", \"[ID].txt\"\n\"Style\", \"[ID].txt\"\n\"Char\", \"[ID].txt\"\n"
     "\"ResourceSE\", \"Empty.txt\"\n\"ResourceBGM\", \"Empty.txt\"\n\"Window\", \"Empty.txt\"\n"
     "\"Episode\", \"Empty.txt\"\n"},
    {"VPSystem/Empty.txt", ""},
    {"VPSystem/Data.txt", ""},
    {"VPSystem/Voice.txt",
     "#base_path \"../Voice\"\ngroup { \"Female\", \"V.ogg\" }\nunit { \"V\", \"Female\", 100%, \"V\", \"V.ogg\" }\n"},
    {"Voice/V.ogg", "v"},
    {"VPSystem/H.png", "p"},
    {"VPSystem/Style.txt", "\"Text\", \"size = 20\"\n"},
    {"VPSystem/Char.txt",
     "\"Hinata\", \"V\", \"Text\", \"Text\", \"Text\", \"Ellipse\", \"H.png\", \"H.png\"\n"
     "\"Kaito\", \"V\", \"Text\", \"Text\", \"Text\", \"Ellipse\", \"H.png\", \"H.png\"\n"},
};

class AdvDirectivesTest : public AdvCompilerTest {
 protected:
  // Boxes, database and pack table are emptied before the tree is written, so nothing from an
  // earlier load can answer for this one. A CException from the load does not leave the method:
  // each recorded box becomes a test failure and the caller goes on.
  void LoadDatabase(const DataTree& tree) {
    boxes_.Clear();
    GetGameDatabase().Reset();
    GetPackTable().Clear();
    WriteTree(tree);
    try {
      GetGameDatabase().Load(nullptr, nullptr, nullptr, nullptr);
    } catch (const CException&) {
      for (const std::string& box : Cascade()) {
        ADD_FAILURE() << box;
      }
    }
  }

  ScopedHandler back_{MainCommandMap(), "back", FoldersStandIn};
};

TEST_F(AdvDirectivesTest, BasePathOfAnIncludeEndsWithItButKindFoldersStay) {
  const Lines lines = Compiled({{kMain, "#include \"sub/inc.txt\"\n@back\n"},
                                {"script/sub/inc.txt", "#base_path \"img\"\n#base_path_log_name \"\"\n@back\n"}},
                               "base-path");
  EXPECT_EQ(lines[3],
            "far \"folders\" @Folders(base=\"script\\sub\\img\", back=\"script\\sub\\img\", "
            "voice=\"script\\sub\\img\", log=\"script\\sub\\\")");
  EXPECT_EQ(lines[7],
            "far \"folders\" @Folders(base=\"script\\\", back=\"script\\sub\\img\", voice=\"script\\sub\\img\", "
            "log=\"script\\sub\\\")");
  // Kind folders one by one, "." and ".." resolved.
  EXPECT_EQ(Compiled({{kMain, "#base_path_back \"../bg/./day\"\n#base_path_voice \"\"\n@back\n"}})[1],
            "far \"folders\" @Folders(base=\"script\\\", back=\"bg\\day\", voice=\"script\\\", log=\"script\\\")");
}

TEST_F(AdvDirectivesTest, EffectDefinitionsGoToTheHostsTables) {
  Compile({{kMain,
            "#define_effect \"fx/e.txt\", @Wipe, @WipeLabel(time=500)\n"
            "#define_effect \"fx/e.txt\", @action-Wipe, @ActionWipe()\n"
            "#define_effect \"fx/e.txt\", @flip-Slide, @Slide()\n"
            "#define_skip \"fx/s.txt\", Quick, @QuickSkip(time=1)\n"}},
          "effects");
  // Four directives give two entries here, Wipe without a level and flip-Slide. The action-level
  // Wipe is no duplicate, because it lands in a table of its own.
  ASSERT_EQ(host_.GetFlipEffects().size(), 2u);
  const CAdvCallDef& wipe = *host_.GetFlipEffects().at("Wipe");
  EXPECT_EQ(wipe.path.GetRelativePath(), "script\\fx\\e.txt");
  EXPECT_EQ(wipe.command.ToSource(), "@WipeLabel(time=500)");
  EXPECT_EQ(host_.GetActionEffects().at("Wipe")->command.GetName(), "ActionWipe");
  EXPECT_EQ(host_.GetSkipEffects().at("Quick")->command.ToSource(), "@QuickSkip(time=1)");

  // The next compile starts with empty effect tables; skip effects stay until the view drops them.
  EXPECT_EQ(Compiled({{kMain, "#define_effect \"e.txt\", @Wipe, @W()\n"}}).size(), 3u);
  EXPECT_EQ(host_.GetFlipEffects().size(), 1u);
  // The host still holds Quick from the first compile, so defining it again counts as a duplicate.
  EXPECT_EQ(Fails({{kMain, "#define_skip \"s.txt\", Quick, @Q()\n"}}),
            (Lines{"Sintax Error 38145-189", "Script Error 38140-80"}));
}

TEST_F(AdvDirectivesTest, OperandFaults) {
  // `box` is the first box of the failed compile; the box after it is the same for every case.
  struct Case {
    const char* line;
    const char* box;
  };
  // Duplicates need two directives, hence the entries with two lines. An effect without a level
  // counts as a flip effect, so @W clashes with @flip-W. An instruction may not be a `thread` on
  // the flip level or without a level. 2147483648 is one past the largest 32-bit int, and a far
  // longer number ends in the same box.
  const Case cases[] = {
      {"#define_effect \"e.txt\", @W, @A()\n#define_effect \"e.txt\", @W, @B()", "Sintax Error 38145-142"},
      {"#define_effect \"e.txt\", @W, @A()\n#define_effect \"e.txt\", @flip-W, @B()", "Sintax Error 38145-142"},
      {"#define_effect \"e.txt\", @other-W, @A()", "Sintax Error 38145-134"},
      {"#define_effect \"e.txt\", W, @A()", "Sintax Error 38145-132"},
      {"#define_effect \"e.txt\" @W, @A()", "Sintax Error 38145-130"},
      {"#define_effect \"e.txt\", @W, \"A\"", "Sintax Error 38145-138"},
      {"#define_effect e.txt, @W, @A()", "Sintax Error 38140-1402"},
      {"#define_instruction \"i.txt\", @flip-go, thread, @Go()", "Sintax Error 38145-164"},
      {"#define_instruction \"i.txt\", @go, thread, @Go()", "Sintax Error 38145-164"},
      {"#define_instruction \"i.txt\", @go, run, @Go()", "Sintax Error 38145-160"},
      {"#define_instruction \"i.txt\", @go, call, @Go()\n#define_instruction \"i.txt\", @go, call, @Go()",
       "Sintax Error 38145-171"},
      {"#define_skip \"s.txt\", @Sk, @S()", "Sintax Error 38145-182"},
      {"#define_skip \"s.txt\", Sk, 1", "Sintax Error 38145-186"},
      {"#define_constant @back\n#define_constant @back", "Sintax Error 38145-201"},
      {"#define_constant @back x={\"a\"=1}\n#define_constant @back y={\"b\"=2}", "Sintax Error 38145-201"},
      {"#base_path 1", "Sintax Error 38145-264"},
      {"#version x", "Sintax Error 38145-296"},
      {"#version 2147483648", "Sintax Error 38145-297"},
      {"#version 99999999999999999999999", "Sintax Error 38145-297"},
      {"#voice_char_set \"Hinata\", 2147483648", "Sintax Error 38145-310"},
      {"#voice_char_set \"Nobody\", 1", "Sintax Error 38145-305"},
      {"#voice_char_inc \"Nobody\"", "Sintax Error 38145-316"},
      {"#voice_scene Scene", "Sintax Error 38145-324"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    DataTree tree = kDatabase;
    tree[kMain] = std::string(c.line) + "\n";
    // Loading has to come before the compile: with "Hinata" known, its case gets past the name and
    // fails on the number 2147483648, while "Nobody" fails on the name.
    LoadDatabase(tree);
    EXPECT_EQ(Fails(tree, "directive"), (Lines{c.box, "Script Error 38140-80"}));
    GetGameDatabase().Reset();
  }
}

TEST_F(AdvDirectivesTest, ConstantTableFaultsAreReportedTwice) {
  // Each operand breaks the form name={"key"=value} at another point: no table, an empty table, an
  // unquoted key, no equals sign, no closing brace, no comma between groups.
  for (const char* line : {"#define_constant @back x", "#define_constant @back x={}", "#define_constant @back x={a=1}",
                           "#define_constant @back x={\"a\" 1}", "#define_constant @back x={\"a\"=1",
                           "#define_constant @back x={\"a\"=1} y={\"b\"=2}"}) {
    SCOPED_TRACE(line);
    const Lines boxes = Fails({{kMain, std::string(line) + "\n"}});
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1], "Sintax Error 38140-245");
  }
  EXPECT_EQ(Fails({{kMain, "#base_instruction @back x=\n"}}).size(), 4u);  // the expression's own box first
}

TEST_F(AdvDirectivesTest, VoiceCounters) {
  DataTree tree = kDatabase;
  tree[kMain] =
      "#voice_char_set \"Hinata\", 10\n#voice_char_inc \"Hinata\"\n#voice_char_inc \"Kaito\"\n"
      "#voice_char_set \"Kaito\", 2147483647\n#voice_scene \"S01\"\n";
  LoadDatabase(tree);
  ASSERT_TRUE(boxes_.Boxes().empty());
  CAdvCompiler compiler;
  CompileWith(compiler, tree, "voice");
  // Hinata is set to 10 and advanced to 11. Kaito is advanced first and set afterwards, so the set
  // value stands. The total below counts the two increments and not the sets.
  EXPECT_EQ(compiler.VoiceCounters().at("Hinata"), 11);
  EXPECT_EQ(compiler.VoiceCounters().at("Kaito"), 2147483647);
  EXPECT_EQ(compiler.VoiceTotal(), 2);
  EXPECT_EQ(compiler.GetVoiceScene(), "S01");

  // A counter at the top of its range cannot advance.
  tree[kMain] += "#voice_char_inc \"Kaito\"\n";
  EXPECT_EQ(Fails(tree), (Lines{"Sintax Error 38145-318", "Script Error 38140-80"}));
}

TEST_F(AdvDirectivesTest, DefinitionsAndConstantsLiveWithTheCompiler) {
  CAdvCompiler compiler;
  CompileWith(compiler, {{kMain,
                          "#define_instruction \"i.txt\", @action-go, thread, @Go(a=1)\n"
                          "#define_constant @flip-back\n"
                          "#define_constant @back x={\"a\"=1, \"b\"=2, \"a\"=3}, x={\"c\"=4}, y={\"d\"=5}\n"}});
  // The level only selects the table; the key is the bare name "go".
  EXPECT_TRUE(compiler.GetInstructions(kAdvLevelAction).at("go")->runAsThread);
  // A constant directive without groups still makes an entry, otherwise at() would throw here.
  EXPECT_TRUE(compiler.GetConstants(kAdvLevelFlip).at("back").empty());
  const auto& groups = compiler.GetConstants(kAdvLevelMain).at("back");
  // A repeated group replaces the earlier one.
  EXPECT_EQ(groups.at("x").size(), 1u);
  EXPECT_EQ(groups.at("x").at("c").GetInt(), 4);
  EXPECT_EQ(groups.at("y").at("d").GetInt(), 5);
}

}  // namespace
