// The stage compiles its scripts through the compiler installed at start-up, and through none other.

#include <memory>
#include <string>
#include <vector>

#include "05-script/IScriptCompilerMaker.h"
#include "13-stage/StageTestSupport.h"
#include "14-compiler/CScriptCompiler.h"

namespace {

using stagetest::StageTest;

// Makes the engine's compiler and records the language level of each one made.
class StageRecordingMaker final : public IScriptCompilerMaker {
 public:
  std::unique_ptr<IScriptCompiler> MakeCompiler(CVariableScope* outerVariables, CFunctionScope* outerFunctions,
                                                IScriptModuleHost* host, int level) const override {
    levels.push_back(level);
    return std::make_unique<CScriptCompiler>(outerVariables, outerFunctions, host, level);
  }
  mutable std::vector<int> levels;
};

// Installs a maker for one test and puts the test program's back afterwards.
class ScopedCompilerMaker {
 public:
  explicit ScopedCompilerMaker(const IScriptCompilerMaker* maker) : previous_(InstallScriptCompilerMaker(maker)) {}
  ~ScopedCompilerMaker() { InstallScriptCompilerMaker(previous_); }
  ScopedCompilerMaker(const ScopedCompilerMaker&) = delete;
  ScopedCompilerMaker& operator=(const ScopedCompilerMaker&) = delete;

 private:
  const IScriptCompilerMaker* previous_;
};

TEST_F(StageTest, TheStageCompilesItsScriptWithTheInstalledCompiler) {
  WriteScript("int $ran = 0;\nmotion Main() { operate $ran = 1; }\n");
  StageRecordingMaker maker;
  const ScopedCompilerMaker installed(&maker);
  CStage& stage = Start("Main");
  Frame(stage, 17);
  EXPECT_EQ(maker.levels, std::vector<int>{700});
  EXPECT_EQ(Variable(stage, "ran").GetInt(), 1);
}

TEST_F(StageTest, AStageWithNoCompilerInstalledIsAnInternalError) {
  WriteScript("motion Main() { }\n");
  const ScopedCompilerMaker none(nullptr);
  CStage stage(CPath(stagetest::kScriptPath), CScriptCommand("Main"));
  EXPECT_THROW(stage.LoadModule(CPath(stagetest::kScriptPath)), CException_Abort);
  EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Internal Error 20580-1365"});
}

}  // namespace
