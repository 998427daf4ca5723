#include <gtest/gtest.h>

#include "05-script/RuntimeStandIns.h"
#include "09-scene/threads/CScriptThread.h"
#include "10-action/flow/CWaitThreadAction.h"
#include "10-action/flow/ThreadActions.h"

namespace {

using namespace standin;

CScriptExpr CallOf(const char* label) { return MakeLiteralExpr(MakeCommandValue(CScriptCommand(label))); }

class ThreadActionsTest : public ScriptBoxTest {
 protected:
  ThreadActionsTest() : main_(host_.modules.Add("Z:\\game\\main.s")) { host_.labelScope = &main_.scope; }

  std::unique_ptr<CAction> Mark(std::string mark) {
    return Do([this, mark](CScriptContext&) { marks_.push_back(mark + "@" + std::to_string(frame_)); });
  }
  std::unique_ptr<CAction> Create(const char* name, const char* label) {
    return std::make_unique<CThreadCreateAction>(name, CallOf(label), MakeLiteralExpr(MakeStringValue("")));
  }
  void Frame(std::uint32_t ms) {
    ++frame_;
    host_.threads.Update(ms);
  }

  Host host_;
  Module& main_;
  std::vector<std::string> marks_;
  int frame_ = 0;
};

TEST_F(ThreadActionsTest, WaitThreadHoldsUntilTheNamedThreadsEnd) {
  AddLabel(main_.scope, "Load", Actions(std::make_unique<Delay>(100), Mark("loaded")));
  AddLabel(main_.scope, "Spin", Actions(std::make_unique<Delay>(1000), Mark("spun")));
  AddLabel(main_.scope, "Main",
           Actions(Create("load_1", "Load"), Create("", "Spin"), std::make_unique<CWaitThreadAction>("load_*"),
                   Mark("after")));
  // Main starts as soon as it is added: load_1 already exists on the next line, before a frame has
  // run.
  host_.threads.AddNamed(std::make_unique<CScriptThread>(host_, CPath(), CScriptCommand("Main")), "main");
  EXPECT_NE(host_.threads.Find("load_1"), nullptr);
  Frame(50);
  EXPECT_TRUE(marks_.empty());
  // The anonymous thread does not hold the wait. The loader runs after the waiting thread in list order: the wait
  // sees it gone in the next pass, and a thread whose waiter ends at the end of its pass fetches again in the one
  // after.
  for (int i = 0; i < 4 && marks_.size() < 2; ++i) {
    Frame(50);
  }
  // Two frames of 50 ms use up the loader's delay of 100, hence frame 2. Spin needs 1000 ms, and
  // at most five frames run here.
  EXPECT_EQ(marks_, (std::vector<std::string>{"loaded@2", "after@4"}));
}

TEST_F(ThreadActionsTest, ANameReplacesItsThreadAndDeleteTakesExactNames) {
  AddLabel(main_.scope, "Spin", Actions(std::make_unique<Delay>(1000), Mark("spun")));
  AddLabel(main_.scope, "Main", Actions(Create("worker", "Spin"), Create("worker", "Spin"), Mark("made")));
  host_.threads.Add(std::make_unique<CScriptThread>(host_, CPath(), CScriptCommand("Main")));
  EXPECT_EQ(host_.threads.GetNamed().size(), 1u);
  CScriptThread* thread = host_.threads.Find("worker");
  ASSERT_NE(thread, nullptr);
  // The pattern finds nothing, although the wait action matches load_* against load_1. The second
  // deletion also shows that the host serves as context as well as a thread does.
  CThreadDeleteAction("work*").Execute(*thread);
  EXPECT_NE(host_.threads.Find("worker"), nullptr);
  CThreadDeleteAction("worker").Execute(host_);
  EXPECT_EQ(host_.threads.Find("worker"), nullptr);
}

}  // namespace
