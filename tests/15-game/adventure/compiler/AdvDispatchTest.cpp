#include <gtest/gtest.h>

#include "02-base/text/LineLexer.h"
#include "tests/15-game/adventure/compiler/AdvCompilerTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// -1 stands until a block has been read, since 0 is a real result for a block without lines.
int lastActionCount = -1;

// `action`: its block into the page, and the count it read.
void CountingActionStandIn(CAdvCompiler& compiler, CLineLexer& lexer, CScriptCommand&, CCompiledBlock& block) {
  lastActionCount = compiler.ParseActionBlock(lexer, block);
}

// `flip`: the instant changes, then the messages.
void FarCallFlipStandIn(CAdvCompiler& compiler, CLineLexer& lexer, CScriptCommand&, CCompiledBlock& block) {
  CCompiledBlock instant;
  CCompiledBlock messages;
  compiler.ParseFlipBlock(lexer, instant, messages);
  block.AppendStatements(instant);
  // The count is used as the command's name, so two messages list as "@2()" and the line marks
  // where the instant changes end.
  AppendFarCall(block, "messages", CScriptCommand(std::to_string(messages.GetStatementCount())));
  block.AppendStatements(messages);
}

class AdvDispatchTest : public AdvCompilerTest {
 protected:
  // The page without its frame (first step begin, closing call and step end).
  Lines Body(const std::string& script) {
    Lines lines = Compiled({{kMain, script}}, "dispatch");
    // Needs the three frame lines to be there; a page without commands has just those and gives an
    // empty list.
    return Lines(lines.begin() + 1, lines.end() - 2);
  }

  ScopedHandler action_{MainCommandMap(), "action", CountingActionStandIn};
  ScopedHandler flip_{MainCommandMap(), "flip", FarCallFlipStandIn};
  ScopedHandler back_{MainCommandMap(), "back", BuiltinStandIn};
  ScopedHandler actionBack_{ActionCommandMap(), "back", BuiltinStandIn};
  ScopedHandler instantBack_{InstantCommandMap(), "back", BuiltinStandIn};
  ScopedHandler message_{InstantCommandMap(), "message", BuiltinStandIn};
};

TEST_F(AdvDispatchTest, MapsHoldEveryName) {
  BuildCommandMaps();
  EXPECT_EQ(MainCommandMap().GetHandlers().size(), 48u);
  EXPECT_EQ(ActionCommandMap().GetHandlers().size(), 30u);
  EXPECT_EQ(InstantCommandMap().GetHandlers().size(), 21u);
  EXPECT_EQ(DirectiveMap().size(), 20u);
  AdvCommandHandler handler = nullptr;
  EXPECT_TRUE(ActionCommandMap().Find("wait", handler));
  EXPECT_FALSE(InstantCommandMap().Find("wait", handler));
  EXPECT_TRUE(InstantCommandMap().Find("hxm", handler));
  EXPECT_FALSE(ActionCommandMap().Find("message_back", handler));
}

TEST_F(AdvDispatchTest, DefinedInstructionWinsOnItsLevelOnly) {
  // The first @back comes before the definition and stays built-in. The second, with a blank after
  // "@", finds the definition: b=3 replaces b=2 and c=4 is appended. The -back line is on the
  // action level, where nothing was defined.
  EXPECT_EQ(
      Body("@back\n"
           "#define_instruction \"fx/b.txt\", @back, call, @Back(a=1, b=2)\n"
           "@ back b=3, c=4\n"
           "@action\n"
           "-back\n"),
      (Lines{"far \"builtin\" @back()", "far \"script\\fx\\b.txt\" @Back(a=1, b=3, c=4)", "far \"builtin\" @back()"}));
}

// The line's arguments merge into the definition's: a name it has takes the line's value, a new name comes after,
// and a name written twice keeps its later value in the place of its first.
TEST_F(AdvDispatchTest, DefinedCallsMergeTheLineIntoTheDefaults) {
  // Defaults from #base_instruction join in the other order: @r x=1 lists x first and the default
  // w=9 after it, while the definition's own x and z keep their places before a new y.
  EXPECT_EQ(Body("#define_instruction \"a.txt\", @p, call, @P()\n"
                 "#define_instruction \"sub/b.txt\", @q, call, @Q(x=1, z=0)\n"
                 "#base_instruction @r w=9\n"
                 "#define_instruction \"a.txt\", @r, call, @R()\n"
                 "@p\n"
                 "@p y=\"s\", x=1\n"
                 "@p x=1, y=2, x=3\n"
                 "@q y=2, x=5, y=3\n"
                 "@q\n"
                 "@r x=1\n"
                 "@r w=1, w=\"=\"\n"),
            (Lines{"far \"script\\a.txt\" @P()", "far \"script\\a.txt\" @P(y=\"s\", x=1)",
                   "far \"script\\a.txt\" @P(x=3, y=2)", "far \"script\\sub\\b.txt\" @Q(x=5, z=0, y=3)",
                   "far \"script\\sub\\b.txt\" @Q(x=1, z=0)", "far \"script\\a.txt\" @R(x=1, w=9)",
                   "far \"script\\a.txt\" @R(w=\"=\")"}));
}

TEST_F(AdvDispatchTest, ThreadInstructionsAreNumbered) {
  // Neither the blank line nor the indentation ends the block. Each call gets the next number,
  // even for the same instruction, and b=2 from the first call does not carry over to the second.
  EXPECT_EQ(Body("#define_instruction \"fx.txt\", @action-fx, thread, @Fx(a=1)\n"
                 "@action\n"
                 "-fx b=2\n"
                 "\n"
                 "  -fx\n"),
            (Lines{"thread \"@Instruction0000\" @Fx(a=1, b=2) \"script\\fx.txt\"",
                   "thread \"@Instruction0001\" @Fx(a=1) \"script\\fx.txt\""}));
  EXPECT_EQ(lastActionCount, 2);
}

TEST_F(AdvDispatchTest, ActionBlockEndsAtTheFirstOtherLine) {
  // The indented @back is a main command, so it closes the block with a count of 0 and then runs
  // on the main level.
  EXPECT_EQ(Body("@action\n  @back\n"), (Lines{"far \"builtin\" @back()"}));
  EXPECT_EQ(lastActionCount, 0);
  EXPECT_EQ(Fails({{kMain, "@action\n-back\n@back\n-back\n"}}),
            (Lines{"Sintax Error 38140-105", "Script Error 38140-80"}));
  // A "-" line with no block open gives the same box as one after a closed block.
  EXPECT_EQ(Fails({{kMain, "@back\n-back\n"}}), (Lines{"Sintax Error 38140-105", "Script Error 38140-80"}));
  EXPECT_EQ(Fails({{kMain, "@action\n-back x\n"}}),
            (Lines{"Sintax Error 38140-653", "Sintax Error 38140-674", "Script Error 38140-80"}));
  EXPECT_EQ(Fails({{kMain, "@action\n-flip\n"}}), (Lines{"Sintax Error 38140-631", "Script Error 38140-80"}));
}

TEST_F(AdvDispatchTest, DefaultsAndConstants) {
  // The second directive adds to the first: y=3 replaces y=2, z=4 is new and x=1 remains, until
  // the line's own x=5 overrides it.
  EXPECT_EQ(Body("#base_instruction @back x=1, y=2\n"
                 "#base_instruction @back y=3, z=4\n"
                 "@back x=5\n"),
            (Lines{"far \"builtin\" @back(x=5, y=3, z=4)"}));
  // A string with an entry becomes the stored value, whatever its kind; other kinds are never replaced; defaults
  // are replaced too.
  EXPECT_EQ(Body("#define_constant @back x={\"one\"=1, \"red\"=RGB(255,0,0)}, y={\"3\"=\"three\"}\n"
                 "#base_instruction @back y=\"3\"\n"
                 "@back x=\"one\"\n"
                 "@back x=\"red\", y=3\n"
                 "@back x=\"two\"\n"),
            (Lines{"far \"builtin\" @back(x=1, y=\"three\")", "far \"builtin\" @back(x=RGBA(255,0,0,255), y=3)",
                   "far \"builtin\" @back(x=\"two\", y=\"three\")"}));
  // Each level has its own tables.
  EXPECT_EQ(Body("#base_instruction @action-back x=1\n"
                 "#define_constant @flip-back x={\"a\"=2}\n"
                 "@back x=\"a\"\n@action\n-back\n@flip\n-back x=\"a\"\n"),
            (Lines{"far \"builtin\" @back(x=\"a\")", "far \"builtin\" @back(x=1)", "far \"builtin\" @back(x=2)",
                   "far \"messages\" @0()"}));
}

TEST_F(AdvDispatchTest, MessagesComeLastInAFlipBlock) {
  EXPECT_EQ(Body("@flip\n-back\n-message a=1\n-message a=2\n"),
            (Lines{"far \"builtin\" @back()", "far \"messages\" @2()", "far \"builtin\" @message(a=1)",
                   "far \"builtin\" @message(a=2)"}));
  // An instant change may not follow a message, so this order is refused rather than rearranged.
  EXPECT_EQ(Fails({{kMain, "@flip\n-message\n-back\n"}}), (Lines{"Sintax Error 38140-584", "Script Error 38140-80"}));
  // A defined flip-block `message` is an instant change like any other.
  EXPECT_EQ(Body("#define_instruction \"m.txt\", @flip-message, call, @M()\n@flip\n-message\n-back\n"),
            (Lines{"far \"script\\m.txt\" @M()", "far \"builtin\" @back()", "far \"messages\" @0()"}));
}

}  // namespace
