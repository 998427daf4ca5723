#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "05-script/CStatement.h"
#include "10-action/flow/CCallAction.h"
#include "13-stage/CCompiledBlock.h"
#include "14-compiler/ModuleListing.h"
#include "15-game/adventure/actions/ActionBracketActions.h"
#include "15-game/adventure/runtime/AdventureTrace.h"
#include "tests/15-game/adventure/runtime/AdventureViewTestSupport.h"

using namespace advtest;

namespace {

// Writes each event as a line while it is the sink in use.
class RecordingTrace final : public IAdventureTrace {
 public:
  RecordingTrace() { SetAdventureTrace(this); }
  ~RecordingTrace() override { SetAdventureTrace(nullptr); }
  RecordingTrace(const RecordingTrace&) = delete;
  RecordingTrace& operator=(const RecordingTrace&) = delete;

  void OnStepBegin(const CPath&, std::int32_t step) override { lines.push_back("begin " + std::to_string(step)); }
  void OnStepEnd(const CPath&, std::int32_t step) override { lines.push_back("end " + std::to_string(step)); }
  void OnAction(const CAction& action) override { lines.push_back("action " + ActionClassName(action)); }
  void OnHelperLabel(HelperRun how, const CScriptCommand& command) override {
    lines.push_back(std::string(how == HelperRun::kAtOnce ? "now " : "thread ") + command.GetName());
  }
  void OnWorkPage(const CCompiledBlock& page) override {
    std::string line = "page";
    for (const std::unique_ptr<CStatement>& statement : page.GetStatements()) {
      if (const auto* call = dynamic_cast<const CFarCallAction*>(statement->GetAction())) {
        line += " " + call->DescribeFields();
      }
    }
    lines.push_back(line);
  }
  void OnHostCall(const CScriptCommand& command) override { lines.push_back("host " + command.ToSource()); }
  void OnReplayStart(const CSavePosition& position) override {
    lines.push_back("replay " + std::to_string(position.messageNumber));
  }
  void OnReplayStop(std::int64_t frames) override { lines.push_back("stop " + std::to_string(frames)); }

  std::vector<std::string> lines;
};

}  // namespace

// Without a sink of its own the runtime reports to the silent one.
TEST(AdventureTraceSinkTest, TheSilentSinkIsInUseUnlessOneIsSet) {
  EXPECT_FALSE(IsAdventureTraceOn());
  {
    RecordingTrace trace;
    EXPECT_TRUE(IsAdventureTraceOn());
    EXPECT_EQ(&AdventureTrace(), &trace);
  }
  EXPECT_FALSE(IsAdventureTraceOn());
}

// The page's actions reach the sink as the view executes them, each before what it does: step markers, the label
// marker, a back-log line, then the host call of the helper's "PageWait".
TEST_F(AdventureViewTest, ThePageReportsItsEventsInOrder) {
  RecordingTrace trace;
  Start("*One\n@log_text text=\"hi\"\n");
  EXPECT_EQ(trace.lines,
            (std::vector<std::string>{"action CStepBeginAction", "begin 0", "action CStepEndAction", "end 0",
                                      "action CLabelMarkerAction", "action CStepBeginAction", "begin 1",
                                      "action CAddLogTextAction", "host @Trace(label=\"PageWait\")"}));
}

// A label run at once and a work page are reported before they run, the page with the calls it holds.
TEST_F(AdventureViewTest, HelperLabelsReportHowTheyRun) {
  Start("*One\n");
  RecordingTrace trace;
  view_->CallHelperNow(CScriptCommand("Clear"));
  CActionEndAction end(false, CScriptCommand("Fade"));
  view_->ExecuteStatement(MakeStringValue(""), end);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"now Clear", "action CActionEndAction",
                                                   "page \"ZAZazadoz/Script/AdventureSub.txt\" @ActionEnd()"}));
}

// A replay reports its start with the position and its stop with the frames it ran, also when the page ends it.
TEST_F(AdventureViewTest, AReplayReportsItsStartAndStop) {
  Start("*One\n@wait time=100\n*Two\n");
  RecordingTrace trace;
  CSavePosition none;
  mode_->ReplayTo(none, false);
  ASSERT_GE(trace.lines.size(), 2u);
  EXPECT_EQ(trace.lines.front(), "replay -1");
  // 100 ms of waiting at 17 ms a frame: the page ends in the sixth.
  EXPECT_EQ(trace.lines.back(), "stop 6");
}

// Mode 1 reports what mode 2 reports: the page's steps, its adventure statements and its host calls.
TEST_F(AdventureViewTest, ThePageHostReportsItsEvents) {
  DataTree tree = AdventureDataTree("*One\n");
  tree["Script/Page.txt"] = "motion Main() { LogBorder(); System(order = @Note()); WaitVoice(); WaitKey(); }\n";
  RecordingTrace trace;
  TraceScreen& screen = PushScreen(tree, "Script\\Page.txt", 1);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"begin 0", "action CLogBorderAction", "host @Note()", "end 0"}));
  // WaitVoice runs once its wait for the voices and a click is over.
  CSubStage* page = screen.GetGameLayer();
  ASSERT_NE(page, nullptr);
  page->SkipKeyWait();
  Frame();
  ASSERT_GE(trace.lines.size(), 5u);
  EXPECT_EQ(trace.lines[4], "action CWaitVoiceAction");
}
