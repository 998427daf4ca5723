#include <gtest/gtest.h>

#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/actions/ActionBracketActions.h"
#include "15-game/adventure/actions/BackLogActions.h"
#include "15-game/adventure/compiler/AdvCommandMaps.h"
#include "15-game/adventure/compiler/AdvStatements.h"
#include "tests/15-game/adventure/compiler/AdvCompilerTestSupport.h"
#include "tests/15-game/adventure/runtime/AdventureViewTestSupport.h"

using namespace advtest;

namespace {

std::string StringArg(const CScriptCommand& arguments, const char* name) {
  const CScriptArg* arg = arguments.FindArg(name);
  return arg != nullptr ? arg->GetValue().GetString() : std::string();
}

// Stand-in `action`: the bracket around a block that (with busy=1) starts a thread of the helper script that runs
// for a second, so that it still runs at the block's end; skippable=0 and skip as the real command gives them.
void RuntimeActionStandIn(CAdvCompiler&, CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  block.AppendStatement(std::make_unique<CActionBeginAction>());
  const CScriptArg* busy = arguments.FindArg("busy");
  if (busy != nullptr && busy->GetValue().GetInt() != 0) {
    AppendThreadCreate(block, "@Action-Space/Field/Back", std::string(kAdvHelperScript), CScriptCommand("Busy"));
  }
  const CScriptArg* skippable = arguments.FindArg("skippable");
  const CScriptArg* skip = arguments.FindArg("skip");
  block.AppendStatement(
      std::make_unique<CActionEndAction>(skippable == nullptr || skippable->GetValue().GetInt() != 0,
                                         skip != nullptr ? *skip->GetValue().GetCommand() : CScriptCommand("Fade")));
}

void LogTitleStandIn(CAdvCompiler&, CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  block.AppendStatement(std::make_unique<CAddLogTitleAction>(StringArg(arguments, "id")));
}
void LogBorderStandIn(CAdvCompiler&, CLineLexer&, CScriptCommand&, CCompiledBlock& block) {
  block.AppendStatement(std::make_unique<CAddLogBorderAction>());
}
void LogTextStandIn(CAdvCompiler&, CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  block.AppendStatement(std::make_unique<CAddLogTextAction>(StringArg(arguments, "id"), StringArg(arguments, "text")));
}
void LogClearStandIn(CAdvCompiler&, CLineLexer&, CScriptCommand&, CCompiledBlock& block) {
  block.AppendStatement(std::make_unique<CClearLogAction>());
}

// The adventure tests' tree with a script thread label and a defined skip effect's label.
class AdventureActionsTest : public AdventureViewTest {
 protected:
  CAdventureView& Play(const std::string& adventure) { return AdventureViewTest::Play(Tree(adventure)); }
  static DataTree Tree(const std::string& adventure) {
    DataTree tree = AdventureDataTree(adventure);
    tree["ZAZazadoz/Script/AdventureSub.txt"] += "motion Busy() { wait 1000; }\n";
    tree["VPSystem/Episode.txt"] = "#base_path \"../Story\"\n\"Prologue\", \"\", \"title1.png\"\n";
    tree["Story/title1.png"] = "p";
    tree["Script/Skip.txt"] =
        "motion QuickSkip(string $skip = \"\", int $time = 0) {\n"
        "  System(order = @Trace(label = \"QuickSkip\", skip = $skip, time = $time));\n"
        "}\n";
    return tree;
  }
  std::vector<std::string> Traces() const { return Lines("trace"); }

  ScopedHandler action_{MainCommandMap(), "action", RuntimeActionStandIn};
  ScopedHandler title_{MainCommandMap(), "log_title", LogTitleStandIn};
  ScopedHandler border_{MainCommandMap(), "log_border", LogBorderStandIn};
  ScopedHandler text_{MainCommandMap(), "log_text", LogTextStandIn};
  ScopedHandler clear_{MainCommandMap(), "log_clear", LogClearStandIn};
};

std::vector<std::string> Labels(std::initializer_list<const char*> labels) {
  std::vector<std::string> lines;
  for (const char* label : labels) {
    lines.push_back(std::string("trace label=\"") + label + "\"");
  }
  return lines;
}

}  // namespace

// The block's begin runs its label at once; its end builds the work page: the skip sequence only while an effect
// of the block still runs, the screen does not replay and the block may be skipped.
TEST_F(AdventureActionsTest, ActionBlockEndSkipsOnlyRunningEffects) {
  const std::string skipLine = "trace label=\"QuickSkip\" skip=\"Space/SnapshotSkip\" time=250";
  struct Case {
    const char* name;
    std::string line;
    bool replaying;
    std::vector<std::string> traces;
  };
  const std::vector<Case> cases = {
      {"nothing running", "@action busy=0", false, Labels({"ActionBegin", "ActionEnd"})},
      {"running", "@action busy=1", false, Labels({"ActionBegin", "SkipBegin", "SkipEffect", "SkipEnd", "ActionEnd"})},
      {"running, replaying", "@action busy=1", true, Labels({"ActionBegin", "ActionEnd"})},
      {"running, not skippable", "@action busy=1, skippable=0", false, Labels({"ActionBegin", "ActionEnd"})},
      {"defined skip",
       "@action busy=1, skip=@Quick(time=250)",
       false,
       {"trace label=\"ActionBegin\"", "trace label=\"SkipBegin\"", skipLine, "trace label=\"SkipEnd\"",
        "trace label=\"ActionEnd\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    ReplayOnStart() = c.replaying;
    Play("#define_skip \"Skip.txt\", Quick, @QuickSkip(time=1, skip=\"Space/Mine\")\n" + c.line + "\n");
    std::vector<std::string> traces = Traces();
    ASSERT_FALSE(traces.empty());
    EXPECT_EQ(traces.back(), Labels({"PageWait"})[0]);
    traces.pop_back();
    EXPECT_EQ(traces, c.traces);
  }
  ReplayOnStart() = false;
}

TEST_F(AdventureActionsTest, UndefinedSkipOtherThanFadeStops) {
  EXPECT_THROW(Play("@action busy=1, skip=@Wipe(time=250)\n"), CException_Abort);
  EXPECT_EQ(Cascade(), (std::vector<std::string>{"Internal Error 38068-97"}));
}

// The back-log actions act on the play's back log at once; only the text line stays out of a replay.
TEST_F(AdventureActionsTest, BackLogActions) {
  struct Case {
    const char* name;
    std::string page;
    bool replaying;
    std::vector<std::int32_t> kinds;
  };
  const std::vector<Case> cases = {
      {"plain text", "@log_text text=\"hello\"", false, {102}},
      {"spoken text", "@log_text id=\"Kaede\", text=\"hello\"", false, {103}},
      {"text while replaying", "@log_text id=\"Kaede\", text=\"hello\"", true, {}},
      {"title while replaying", "@log_title id=\"Prologue\"", true, {100}},
      {"border while replaying", "@log_text text=\"a\"\n@log_border", true, {101}},
      {"two borders leave one", "@log_text text=\"a\"\n@log_border\n@log_border", false, {102, 101}},
      {"clear while replaying", "@log_text text=\"a\"\n@log_clear", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReplayOnStart() = c.replaying;
    Play(c.page + "\n");
    std::vector<std::int32_t> kinds;
    for (const auto& entry : GetPlayData().GetBackLog().GetEntries()) {
      kinds.push_back(entry->kind);
    }
    EXPECT_EQ(kinds, c.kinds);
    GetPlayData().GetBackLog().Clear();
  }
  ReplayOnStart() = false;
  Play("@log_text id=\"Kaede\", text=\"hello\"\n@log_clear\n");
  EXPECT_EQ(GetPlayData().GetBackLog().GetEntryCounter(), 0);
  Play("@log_text id=\"Kaede\", text=\"hello\"\n");
  const CBackLogEntry& spoken = *GetPlayData().GetBackLog().GetEntries().back();
  EXPECT_EQ(spoken.speakers, std::vector<std::string>{"Kaede"});
  EXPECT_EQ(spoken.nameImage, "Default");
  EXPECT_EQ(spoken.text, "hello");
  EXPECT_TRUE(spoken.voices.empty());
}

// Each action with an effect empties the one work page and fills it anew; the page before has returned by then.
TEST_F(AdventureActionsTest, TwoEffectActionsInARowShareOneWorkPage) {
  Play("@action busy=0\n@action busy=0\n");
  EXPECT_EQ(Traces(), Labels({"ActionBegin", "ActionEnd", "ActionBegin", "ActionEnd", "PageWait"}));
  CCompiledModule* work = view_->GetModules().FindCompiled(CPath(CAdventureView::kWorkScript));
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(work->GetScope().GetMotions().size(), 1u);
  const CCompiledBlock* page = work->GetScope().FindMotion(CAdventureView::kWorkPage);
  ASSERT_NE(page, nullptr);
  // The far call of "ActionEnd" and the return.
  EXPECT_EQ(page->GetStatementCount(), 2);
}

// The host state empties the effect tables whenever the view starts again; a script found compiled gets the
// definitions of its compile back (else a defined skip would become a fatal error).
TEST_F(AdventureActionsTest, StartingAgainOnTheCompiledScriptKeepsItsDefinitions) {
  Play("#define_skip \"Skip.txt\", Quick, @QuickSkip(time=1)\n");
  ASSERT_EQ(view_->GetSkipEffects().count("Quick"), 1u);
  view_->ResetHostState();
  EXPECT_TRUE(view_->GetSkipEffects().empty());
  view_->RemoveAllChildren();
  view_->RunScript(CPath(kAdventurePath), CScriptCommand("Main"));
  ASSERT_EQ(view_->GetSkipEffects().count("Quick"), 1u);
  EXPECT_EQ(view_->GetSkipEffects().at("Quick")->command.GetName(), "QuickSkip");
}
