// Scripts that run scripts inside themselves on the native stack (a function recursing, a label calling itself, a
// button's create or destroy label making another such button, an object requesting itself, a thread starting its
// successor, a sub-stage whose script makes another sub-stage): each path runs to the nesting bound and ends in the
// "Script Error" box one level past it, never in a signal; a thread with the default stack ends in the same box.
// The box ends the program: the scene's end after it runs no script, and a path that the scene's end starts (from a
// destroy label) ends in one box too.
#include <functional>

#include "01-platform/ThreadStack.h"
#include "02-base/errors/CException.h"
#include "05-script/ScriptNesting.h"
#include "13-stage/CSubStage.h"
#include "ScriptNestingPaths.h"
#include "StageTestSupport.h"

namespace {

using nestingpaths::kPaths;
using nestingpaths::NestingPath;
using stagetest::StageTest;

// To reach the bound the paths start below a chain of label calls that takes all but their last levels: the tree
// they leave stays small, and the deepest stack stays within what the instrumented build unwinds cleanly (64 MB).
constexpr int kShallowLevels = 256;

// Runs the main script (and the sub-stages' when given) from Main on a thread of the given stack and ends the scene
// there, as the program does after its last frame or its box.
class SceneEndTest : public StageTest {
 protected:
  struct Outcome {
    int depth = 0;
    std::vector<std::string> boxes;
    // When the scene has ended too.
    std::vector<std::string> endBoxes;
  };

  // depth: what the run reached, asked before the scene ends.
  Outcome RunAndEnd(const std::string& main, const std::string& sub, std::size_t stack,
                    const std::function<int()>& depth) {
    if (!sub.empty()) {
      WritePack(temp_, "Script", {{"main.txt", Crlf(main)}, {"sub.txt", Crlf(sub)}});
    } else {
      WriteScript(main);
    }
    GetPackTable().Clear();
    boxes_.Clear();
    // A box ends the program: every run starts as a program of its own.
    ResetErrorReportsForTest();
    Outcome outcome;
    platform::RunWithStack(stack, [&] {
      try {
        Start("Main");
      } catch (const CException_Abort&) {
      }
      outcome.depth = depth();
      outcome.boxes = BoxTitles();
      // The nodes go while the thread's stack is there.
      manager_.reset();
      outcome.endBoxes = BoxTitles();
    });
    manager_ = std::make_unique<CSceneManager>();
    GetSharedModuleCache().Purge();
    return outcome;
  }
};

class ScriptNestingTest : public SceneEndTest, public testing::WithParamInterface<NestingPath> {
 protected:
  // Starts the path's script with the limit, below that many label calls, on a thread of the given stack; the
  // levels entered and the boxes.
  Outcome Run(int limit, int calls, std::size_t stack) {
    return RunMain(limit, "call @Deep(n = " + std::to_string(calls) + ");", stack);
  }

  // Runs Main with the statements given (then a long wait) and ends the scene. The script also has the button
  // class K, whose destroy label starts the path.
  Outcome RunMain(int limit, const std::string& statements, std::size_t stack) {
    const NestingPath& path = GetParam();
    return RunAndEnd(nestingpaths::MainScript(path, limit, statements), path.sub, stack, [this] { return Depth(); });
  }

  int Depth() {
    CStage* stage = dynamic_cast<CStage*>(manager_->GetCurrent());
    if (stage == nullptr) {
      return -1;
    }
    if (*GetParam().sub == '\0') {
      return Variable(*stage, "depth").GetInt();
    }
    // The sub-stages whose script ran, each with its module of its own.
    int depth = 0;
    for (const auto& [name, node] : stage->GetRoot().GetChildren()) {
      auto* sub = dynamic_cast<CSubStage*>(node.get());
      CCompiledModule* module = sub != nullptr ? sub->GetModules().FindCompiled(sub->GetScriptPath()) : nullptr;
      depth += module != nullptr && module->GetVariables().at("ran").GetValue().GetInt() == 1 ? 1 : 0;
    }
    return depth;
  }

  std::string Refusal() const {
    return "Script Error " + std::to_string(GetParam().fileId) + "-" + std::to_string(GetParam().line);
  }
};

TEST_P(ScriptNestingTest, RunsToTheBoundAndEndsInTheBoxPastIt) {
  const int calls = kMaxScriptNesting - kShallowLevels;
  // Past the bound: the box of the run that refused, the levels the stage's own runs and the calls leave, and
  // nothing else.
  const Outcome past = Run(1000000, calls, kScriptStackBytes);
  EXPECT_EQ(past.boxes, std::vector<std::string>{Refusal()});
  EXPECT_LE(past.depth, kMaxScriptNesting - calls);
  EXPECT_GE(past.depth, kMaxScriptNesting - calls - 4);
  EXPECT_EQ(CScriptNestingGuard::GetDepth(), 0);
  // At the bound: as many levels as fitted run without a box.
  const Outcome at = Run(past.depth, calls, kScriptStackBytes);
  EXPECT_EQ(at.boxes, std::vector<std::string>{});
  EXPECT_EQ(at.depth, past.depth);
}

TEST_P(ScriptNestingTest, AThreadWithTheDefaultStackEndsInTheSameBoxSooner) {
  const Outcome outcome = Run(1000000, 0, std::size_t{8} << 20);
  EXPECT_EQ(outcome.boxes, std::vector<std::string>{Refusal()});
  EXPECT_GT(outcome.depth, 100);
  EXPECT_LT(outcome.depth, kMaxScriptNesting);
}

// After the refusal's box the program is ending: the scene's end runs no script, so the destroy label that would
// start the path again shows no second box.
TEST_P(ScriptNestingTest, AfterTheBoxTheScenesEndRunsNoScript) {
  const Outcome outcome =
      RunMain(1000000, "CreateButton(name = \"k\", class = @K()); call @Begin();", std::size_t{8} << 20);
  EXPECT_EQ(outcome.boxes, std::vector<std::string>{Refusal()});
  EXPECT_EQ(outcome.endBoxes, std::vector<std::string>{Refusal()});
  EXPECT_EQ(CScriptNestingGuard::GetDepth(), 0);
}

// The path started by a destroy label while the scene ends: one box, and the rest of the end runs no script and
// passes no error on.
TEST_P(ScriptNestingTest, ARecursionTheScenesEndStartsEndsInOneBox) {
  const Outcome outcome = RunMain(1000000, "CreateButton(name = \"k\", class = @K());", std::size_t{8} << 20);
  EXPECT_EQ(outcome.boxes, std::vector<std::string>{});
  ASSERT_EQ(outcome.endBoxes.size(), 1u);
  EXPECT_EQ(outcome.endBoxes[0].rfind("Script Error ", 0), 0u) << testing::PrintToString(outcome.endBoxes);
  EXPECT_TRUE(IsErrorShown());
  EXPECT_EQ(CScriptNestingGuard::GetDepth(), 0);
}

// A button class whose destroy label makes a button of its own class. Made under the dying button, each new one is
// finalised inside the finalisation of the last: the recursion ends in the object's nesting box within the bound,
// with a tree that the end destroys. Made beside it, every end of the tree makes one more: what the destroy labels
// make while the scene ends goes without running its scripts.
TEST_F(SceneEndTest, ADestroyLabelThatMakesAButtonOfItsOwnClassEndsInAtMostOneBox) {
  const std::string refusal = "Script Error 20083-118";
  struct Form {
    const char* name;
    const char* created;  // the new button's name, from the dying one
    bool deleted;         // Main deletes the first button; else the scene's end finalises it
    std::vector<std::string> boxes;
    std::vector<std::string> endBoxes;
  };
  const Form forms[] = {
      {"under itself, deleted by the script", "\"b\"", true, {refusal}, {refusal}},
      {"under itself, at the scene's end", "\"b\"", false, {}, {refusal}},
      {"beside itself, deleted by the script", "\"../b\" + String($n)", true, {}, {}},
      {"beside itself, at the scene's end", "\"../b\" + String($n)", false, {}, {}},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    const std::string main = std::string("int $n = 0;\nclass C {\n  method OnButton_Destroy() {\n") +
                             "    operate $n = $n + 1;\n    CreateButton(name = " + form.created +
                             ", class = @C());\n  }\n}\nmotion Main() { CreateButton(name = \"b\", class = @C()); " +
                             (form.deleted ? "Delete(to = \"b\"); " : "") + "wait 100000; }\n";
    const Outcome outcome = RunAndEnd(main, "", std::size_t{8} << 20, [this] {
      auto* stage = dynamic_cast<CStage*>(manager_->GetCurrent());
      return stage != nullptr ? Variable(*stage, "n").GetInt() : -1;
    });
    EXPECT_EQ(outcome.boxes, form.boxes);
    EXPECT_EQ(outcome.endBoxes, form.endBoxes);
    EXPECT_LE(outcome.depth, kMaxScriptNesting);
    EXPECT_EQ(CScriptNestingGuard::GetDepth(), 0);
  }
}

TEST_F(StageTest, FunctionsAThousandDeepAndLabelCallsTenThousandDeepRunOnTheDefaultStack) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the instrumented build's frames are several times larger";
#endif
  WriteScript(R"(int $depth = 0;
int $r = 0;
function int f(int $n) { if ($n <= 0) { return 0; } return f($n - 1) + 1; }
motion A(int $n = 0) { operate $depth = $depth + 1; if ($n > 0) { call @A(n = $n - 1); } }
motion Main() { operate $r = f(1000); call @A(n = 10000); wait 100000; }
)");
  platform::RunWithStack(std::size_t{8} << 20, [&] {
    CStage& stage = Start("Main");
    EXPECT_EQ(Variable(stage, "r").GetInt(), 1000);
    EXPECT_EQ(Variable(stage, "depth").GetInt(), 10001);
    manager_.reset();
  });
  manager_ = std::make_unique<CSceneManager>();
  EXPECT_EQ(BoxTitles(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Paths, ScriptNestingTest, testing::ValuesIn(kPaths),
                         [](const testing::TestParamInfo<NestingPath>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             c = c == ' ' || c == '-' ? '_' : c;
                           }
                           return name;
                         });

}  // namespace
