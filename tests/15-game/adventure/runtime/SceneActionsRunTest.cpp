#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "07-app/config/GameConfig.h"
#include "10-action/lifecycle/NodeTreeActions.h"
#include "11-textnodes/CBalloon.h"
#include "11-textnodes/CText.h"
#include "13-stage/CCompiledBlock.h"
#include "13-stage/CCompiledModule.h"
#include "15-game/adventure/actions/CAddFaceAction.h"
#include "15-game/adventure/actions/FieldRemovalActions.h"
#include "15-game/adventure/actions/FlipActions.h"
#include "15-game/adventure/compiler/AdvCommandMaps.h"
#include "15-game/adventure/compiler/AdvStatements.h"
#include "tests/15-game/adventure/compiler/AdvCompilerTestSupport.h"
#include "tests/15-game/adventure/runtime/AdventureSceneTestSupport.h"

using namespace advtest;

namespace {

std::string StringArgOf(const CScriptCommand& arguments, const char* name) {
  const CScriptArg* arg = arguments.FindArg(name);
  return arg != nullptr ? arg->GetValue().GetString() : std::string();
}

std::int32_t IntArg(const CScriptCommand& arguments, const char* name, std::int32_t missing) {
  const CScriptArg* arg = arguments.FindArg(name);
  return arg != nullptr ? arg->GetValue().GetInt() : missing;
}

// Stand-ins that carry these actions with their arguments as they stand, in place of commands these tests do not
// use: "log_title" a face, "log_border" two texts and a balloon, "log_text" the text clearing, "log_clear" a flip
// start, "save_position" a flip end.
void FaceStandIn(CAdvCompiler&, CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  block.AppendStatement(std::make_unique<CAddFaceAction>(StringArgOf(arguments, "id"), StringArgOf(arguments, "face")));
}

// Two texts and a balloon on the field, beside whatever is there.
void TextsStandIn(CAdvCompiler&, CLineLexer&, CScriptCommand&, CCompiledBlock& block) {
  block.AppendStatement(
      std::make_unique<CCreateAction>("Space/Field/T1", std::make_unique<CText>(0, 0, 0, 100, 20, "a")));
  block.AppendStatement(
      std::make_unique<CCreateAction>("Space/Field/T2", std::make_unique<CText>(0, 0, 0, 100, 20, "b")));
  block.AppendStatement(std::make_unique<CCreateAction>(
      "Space/Field/B1", std::make_unique<CBalloon>(0, 120, 50, CScriptCommand("Rectangle"), false, 0, "AB", 3,
                                                   0xF5FFFFFF, 0xFF000000, 1, 0, 2, true, 1)));
}

void ClearTextsStandIn(CAdvCompiler&, CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  block.AppendStatement(std::make_unique<CClearTextsAction>("", IntArg(arguments, "time", 0), easing::Linear));
}

// A flip start with the transition command as given, and a flip end after a thread that runs for a second.
void FlipStartStandIn(CAdvCompiler&, CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  const CScriptArg* effect = arguments.FindArg("effect");
  block.AppendStatement(std::make_unique<CFlipStartAction>(
      CAdvTransition{*effect->GetValue().GetCommand(), IntArg(arguments, "time", 0), easing::Linear}));
}

void BusyFlipEndStandIn(CAdvCompiler&, CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  AppendThreadCreate(block, "@Busy", std::string(kAdvHelperScript), CScriptCommand("Busy"));
  const CScriptArg* skip = arguments.FindArg("skip");
  block.AppendStatement(std::make_unique<CFlipEndAction>(true, *skip->GetValue().GetCommand()));
}

class SceneActionsRunTest : public AdventureViewTest {
 protected:
  CAdventureView& Play(const std::string& adventure) {
    log_.clear();
    return AdventureViewTest::Play(SceneDataTree(adventure));
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      Frame();
    }
  }
  std::vector<std::string> Traces() const { return Lines("trace"); }
  // The traces of one label.
  std::vector<std::string> Traces(const std::string& label) const {
    std::vector<std::string> lines;
    for (const std::string& line : Traces()) {
      if (line.find("label=\"" + label + "\"") != std::string::npos) {
        lines.push_back(line);
      }
    }
    return lines;
  }
  const std::set<std::string>& Names(CDecorNameSets::Kind kind) const { return screen_->GetDecorNames().Get(kind); }
  CNodeBase* Node(const std::string& path) const { return view_->FindByPath(path); }
  std::string Position(const std::string& path) const {
    CNodeBase* node = Node(path);
    return node == nullptr ? "none"
                           : std::to_string(static_cast<int>(node->GetPosX())) + "," +
                                 std::to_string(static_cast<int>(node->GetPosY()));
  }
  const CCompiledBlock* WorkPage() const {
    CCompiledModule* work = view_->GetModules().FindCompiled(CPath(CAdventureView::kWorkScript));
    return work != nullptr ? work->GetScope().FindMotion(CAdventureView::kWorkPage) : nullptr;
  }
  bool HasThread(const std::string& name) const { return view_->GetThreadList()->Find(name) != nullptr; }

  ScopedHandler face_{MainCommandMap(), "log_title", FaceStandIn};
  ScopedHandler texts_{MainCommandMap(), "log_border", TextsStandIn};
  ScopedHandler clearTexts_{MainCommandMap(), "log_text", ClearTextsStandIn};
  ScopedHandler flipStart_{MainCommandMap(), "log_clear", FlipStartStandIn};
  ScopedHandler flipEnd_{MainCommandMap(), "save_position", BusyFlipEndStandIn};
};

}  // namespace

// The instant forms put the node in place at once and enter its full path in the screen's name set; a character
// already shown keeps its place and is replaced by exactly one node.
TEST_F(SceneActionsRunTest, BackgroundAndCharactersChangeAtOnce) {
  Play(
      "@back obj=\"Night\", time=0\n"
      "@char id=\"Hinata\", time=0\n"
      "@char id=\"Kaede\", x=\"L\", z=5, time=0\n"
      "@char id=\"Hinata\", obj=\"Smile\", x=\"R\", time=0\n");
  EXPECT_TRUE(Cascade().empty());
  auto* back = dynamic_cast<CColorNode*>(Node("Space/Field/Back"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetColor(), 0xFF000040u);
  EXPECT_EQ(back->GetDepth(), 0);
  EXPECT_EQ(Position("Space/Field/Kaede"), "200,600");
  EXPECT_EQ(Node("Space/Field/Kaede")->GetDepth(), 5);
  EXPECT_EQ(Position("Space/Field/Hinata"), "600,600");
  EXPECT_EQ(Node("Space/Field/Hinata")->GetDepth(), 1000);
  EXPECT_EQ(Node("Space/Field/___Temp_Char"), nullptr);
  EXPECT_EQ(Node("Space/Field")->GetChildren().size(), 3u);
  EXPECT_EQ(Names(CDecorNameSets::kBack), std::set<std::string>{"Game/Space/Field/Back"});
  EXPECT_EQ(Names(CDecorNameSets::kChar), (std::set<std::string>{"Game/Space/Field/Hinata", "Game/Space/Field/Kaede"}));

  Play("@char id=\"Hinata\", time=0\n");
  EXPECT_EQ(Position("Space/Field/Hinata"), "400,600");
}

TEST_F(SceneActionsRunTest, SpritesChangeAtOnce) {
  Play(
      "@sprite name=\"S\", obj=\"Star\", x=\"C\", time=0\n"
      "@sprite name=\"T\", obj=\"Star\", x=10, z=2, time=0\n"
      "@sprite name=\"T\", obj=\"Star\", y=20, time=0\n");
  EXPECT_EQ(Position("Space/Field/S"), "400,300");
  EXPECT_EQ(Node("Space/Field/S")->GetDepth(), 1000);
  EXPECT_EQ(Position("Space/Field/T"), "10,20");
  EXPECT_EQ(Node("Space/Field/T")->GetDepth(), 2);
  EXPECT_EQ(Node("Space/Field/___Temp_Sprite"), nullptr);
  EXPECT_EQ(Node("Space/Field")->GetChildren().size(), 2u);
  EXPECT_EQ(Names(CDecorNameSets::kSprite), (std::set<std::string>{"Game/Space/Field/S", "Game/Space/Field/T"}));
}

// The effect forms build the new node under a temporary name (or, for a new object, under its own), announce it
// and leave the change to the thread "@Action-" + the object's path.
TEST_F(SceneActionsRunTest, EffectFormsHandTheChangeToAnEffectThread) {
  Play(
      "@node name=\"___Temp_Back\"\n"
      "@action\n"
      "-back obj=\"Night\", time=100\n"
      "-char id=\"Hinata\", time=100\n"
      "-sprite name=\"S\", obj=\"Star\", time=100\n");
  EXPECT_TRUE(Cascade().empty());
  EXPECT_EQ(Traces("ActionEffect"),
            (std::vector<std::string>{
                "trace label=\"ActionEffect\" new=\"Space/Field/___Temp_Back\" old=\"Space/Field/Back\" "
                "step=\"Linear\" time=100",
                "trace label=\"ActionEffect\" new=\"Space/Field/Hinata\" old=\"\" step=\"Linear\" time=100",
                "trace label=\"ActionEffect\" new=\"Space/Field/S\" old=\"\" step=\"Linear\" time=100"}));
  for (const char* thread : {"@Action-Space/Field/Back", "@Action-Space/Field/Hinata", "@Action-Space/Field/S"}) {
    EXPECT_TRUE(HasThread(thread)) << thread;
  }
  // The leftover went first: the new background is a colour node under the temporary name.
  EXPECT_NE(dynamic_cast<CColorNode*>(Node("Space/Field/___Temp_Back")), nullptr);
  EXPECT_EQ(Position("Space/Field/Hinata"), "400,600");
  EXPECT_EQ(Names(CDecorNameSets::kChar), std::set<std::string>{"Game/Space/Field/Hinata"});
  EXPECT_EQ(Names(CDecorNameSets::kSprite), std::set<std::string>{"Game/Space/Field/S"});

  Frames(8);
  EXPECT_NE(dynamic_cast<CColorNode*>(Node("Space/Field/Back")), nullptr);
  EXPECT_EQ(Node("Space/Field/___Temp_Back"), nullptr);
  EXPECT_EQ(Names(CDecorNameSets::kBack), std::set<std::string>{"Game/Space/Field/Back"});
  // The entrances stay under their own names once their effects have ended.
  EXPECT_NE(Node("Space/Field/Hinata"), nullptr);
  EXPECT_NE(Node("Space/Field/S"), nullptr);
  EXPECT_TRUE(Cascade().empty());
}

TEST_F(SceneActionsRunTest, ReplacingASpriteThroughAnEffect) {
  Play(
      "@sprite name=\"S\", obj=\"Star\", x=10, time=0\n"
      "@action\n"
      "-sprite name=\"S\", obj=\"Star\", time=100\n");
  EXPECT_EQ(Traces("ActionEffect"),
            std::vector<std::string>{"trace label=\"ActionEffect\" new=\"Space/Field/___Temp_Sprite_S\" "
                                     "old=\"Space/Field/S\" step=\"Linear\" time=100"});
  EXPECT_TRUE(HasThread("@Action-Space/Field/S"));
  EXPECT_EQ(Position("Space/Field/___Temp_Sprite_S"), "10,300");
  EXPECT_EQ(Names(CDecorNameSets::kSprite),
            (std::set<std::string>{"Game/Space/Field/S", "Game/Space/Field/___Temp_Sprite_S"}));
  Frames(8);
  EXPECT_EQ(Position("Space/Field/S"), "10,300");
  EXPECT_EQ(Node("Space/Field/___Temp_Sprite_S"), nullptr);
  EXPECT_EQ(Node("Space/Field")->GetChildren().size(), 1u);
}

// Without a definition and without time the object goes with one delete statement; with time the helper script's
// effect takes it away; a defined effect gets the action's time over its own, and its command's "time" over that.
TEST_F(SceneActionsRunTest, RemovingAnObject) {
  Play("@sprite name=\"S\", obj=\"Star\", time=0\n@delete name=\"S\", time=0\n");
  const CCompiledBlock* page = WorkPage();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetStatementCount(), 2);
  EXPECT_EQ(page->GetStatements()[0]->GetAction()->GetTypeCode(), kActionDelete);
  EXPECT_EQ(Node("Space/Field/S"), nullptr);
  EXPECT_TRUE(Traces("ActionEffect").empty());

  struct Case {
    const char* what;
    std::string line;
    std::string trace;
  };
  const std::string define = "#define_effect \"Effect.txt\", @action-Wipe, @Sweep(time=100, edge=2)\n";
  const Case cases[] = {
      {"helper effect", "-delete name=\"S\", time=500",
       "trace label=\"ActionEffect\" new=\"\" old=\"Space/Field/S\" step=\"Linear\" time=500"},
      {"defined effect", "-delete name=\"S\", effect=\"Wipe\", time=500",
       "trace edge=2 label=\"Sweep\" new=\"\" old=\"Space/Field/S\" step=\"Linear\" time=500"},
      {"defined effect's own time", "-delete name=\"S\", effect=@Wipe(time=700, edge=3), time=500",
       "trace edge=3 label=\"Sweep\" new=\"\" old=\"Space/Field/S\" step=\"Linear\" time=700"},
      {"defined effect without time", "-delete name=\"S\", effect=\"Wipe\", time=0",
       "trace edge=2 label=\"Sweep\" new=\"\" old=\"Space/Field/S\" step=\"Linear\" time=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(define + "@sprite name=\"S\", obj=\"Star\", time=0\n@action\n" + c.line + "\n");
    Frames(2);
    const bool defined = c.trace.find("Sweep") != std::string::npos;
    EXPECT_EQ(Traces(defined ? "Sweep" : "ActionEffect"), std::vector<std::string>{c.trace});
  }
  // The helper script's effect took the object away after its time.
  Play("@sprite name=\"S\", obj=\"Star\", time=0\n@action\n-delete name=\"S\", time=100\n");
  EXPECT_NE(Node("Space/Field/S"), nullptr);
  Frames(8);
  EXPECT_EQ(Node("Space/Field/S"), nullptr);
}

TEST_F(SceneActionsRunTest, ClearingTextsLeavesOtherObjects) {
  Play("@sprite name=\"S\", obj=\"Star\", time=0\n@log_border\n@log_text time=0\n");
  ASSERT_TRUE(Cascade().empty());
  std::vector<std::string> left;
  for (const auto& [name, child] : Node("Space/Field")->GetChildren()) {
    left.push_back(name);
  }
  EXPECT_EQ(left, std::vector<std::string>{"S"});

  Play("@sprite name=\"S\", obj=\"Star\", time=0\n@log_border\n@log_text time=300\n");
  for (const char* name : {"Space/Field/T1", "Space/Field/T2", "Space/Field/B1"}) {
    EXPECT_NE(Node(name), nullptr) << name;
  }
  Frames(20);
  for (const char* name : {"Space/Field/T1", "Space/Field/T2", "Space/Field/B1"}) {
    EXPECT_EQ(Node(name), nullptr) << name;
  }
  EXPECT_NE(Node("Space/Field/S"), nullptr);

  // The main map's clear: the helper script's "Clear", then the texts go at once.
  Play("@log_border\n@clear time=0\n");
  EXPECT_EQ(Traces("Clear"), std::vector<std::string>{"trace label=\"Clear\""});
  EXPECT_TRUE(Node("Space/Field")->GetChildren().empty());
}

TEST_F(SceneActionsRunTest, FacesComeReplaceEachOtherAndGo) {
  // "None" without a face shown leaves the work page alone.
  Play("@log_title id=\"\", face=\"None\"\n");
  EXPECT_EQ(WorkPage(), nullptr);

  Play("@log_title id=\"Hinata\", face=\"Smile\"\n");
  CNodeBase* face = Node("Face/Image");
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->GetDepth(), 0);
  EXPECT_EQ(face->GetOpacity(), 1.0);
  EXPECT_TRUE(face->IsStarted());
  EXPECT_EQ(Names(CDecorNameSets::kFace), std::set<std::string>{"Game/Face/Image"});
  const CCompiledBlock* page = WorkPage();
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page->GetStatements()[page->GetStatementCount() - 2]->GetAction()->DescribeFields().find(
                "@ResizeMessage(indent=150)"),
            std::string::npos);

  Play("@log_title id=\"Hinata\", face=\"Smile\"\n@log_title id=\"Hinata\", face=\"Default\"\n");
  EXPECT_NE(Node("Face/Image"), nullptr);
  EXPECT_EQ(Node("Face/___Temp_Face"), nullptr);
  std::size_t shown = 0;
  for (const auto& [name, child] : Node("Face")->GetChildren()) {
    shown += child->IsStarted() ? 1 : 0;
  }
  EXPECT_EQ(shown, 1u);

  // Kaede has no default face: the face shown goes and the text takes its place again.
  Play("@log_title id=\"Hinata\", face=\"Smile\"\n@log_title id=\"Kaede\", face=\"Default\"\n");
  EXPECT_TRUE(Cascade().empty());
  EXPECT_EQ(Node("Face/Image"), nullptr);
  page = WorkPage();
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page->GetStatements()[page->GetStatementCount() - 2]->GetAction()->DescribeFields().find(
                "@ResizeMessage(indent=0)"),
            std::string::npos);
}

// Flips: the configuration decides between the full transition and the plain one; skipping collapses them.
TEST_F(SceneActionsRunTest, FlipsFollowTheSettings) {
  const std::string define = "#define_effect \"Effect.txt\", @flip-Slide, @Sweep(time=100)\n";
  struct Case {
    const char* what;
    std::string line;
    bool effects;
    float speed;
    std::vector<std::string> labels;
    std::string effect;
  };
  const Case cases[] = {
      {"fade",
       "@back obj=\"Night\", time=500",
       true,
       1.0f,
       {"FlipBegin", "FlipStart", "FlipEffect", "FlipEnd"},
       "trace effect=\"Fade\" label=\"FlipEffect\" step=\"Linear\" time=500 universal_fade=0 universal_mask=\"\""},
      {"fastest",
       "@back obj=\"Night\", time=500",
       true,
       10.0f,
       {"FlipBegin", "FlipStart", "FlipEffect", "FlipEnd"},
       "trace effect=\"Fade\" label=\"FlipEffect\" step=\"Linear\" time=0 universal_fade=0 universal_mask=\"\""},
      {"defined, fastest",
       "@back obj=\"Night\", effect=\"Slide\", time=500",
       true,
       10.0f,
       {"FlipBegin", "FlipStart", "Sweep", "FlipEnd"},
       "trace edge=0 label=\"Sweep\" new=\"Space/SnapshotNew\" old=\"Space/SnapshotOld\" step=\"Linear\" "
       "time=500"},
      {"effects off",
       "@back obj=\"Night\", time=500",
       false,
       10.0f,
       {"FlipEffectLow", "FlipEnd"},
       "trace label=\"FlipEffectLow\" time=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(define + "@wait time=30\n" + c.line + "\n");
    GetGameConfig().IsADVEffect = c.effects;
    GetGameConfig().ActionSpeed = c.speed;
    Frames(6);
    std::vector<std::string> labels;
    for (const std::string& line : Traces()) {
      const std::size_t start = line.find("label=\"") + 7;
      const std::string label = line.substr(start, line.find('"', start) - start);
      if (label != "PageWait") {
        labels.push_back(label);
      }
    }
    std::vector<std::string> expected = c.labels;
    std::sort(labels.begin(), labels.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(labels, expected);
    const std::vector<std::string> traces = Traces();
    EXPECT_NE(std::find(traces.begin(), traces.end(), c.effect), traces.end()) << c.effect;
    EXPECT_NE(dynamic_cast<CColorNode*>(Node("Space/Field/Back")), nullptr);
  }
}

// While the screen replays, the flip takes no pictures and plays no transition, and its end runs no skip sequence
// although the thread started just before it still runs; without the replay the same end does.
TEST_F(SceneActionsRunTest, SkippingCollapsesTheFlip) {
  ReplayOnStart() = true;
  Play("@back obj=\"Night\", time=500\n@save_position skip=@Fade()\n");
  // The replayed page runs to its end, which ends the screen and with it the view: look while it stands.
  for (int i = 0; i < 3 && manager_->GetCurrent() == screen_; ++i) {
    Frame();
    EXPECT_FALSE(manager_->GetCurrent() == screen_ && HasThread("@Flip"));
  }
  EXPECT_EQ(Traces(), (std::vector<std::string>{"trace label=\"FlipEnd\"", "trace label=\"FlipEnd\"",
                                                "trace label=\"PageWait\""}));
  ReplayOnStart() = false;

  Play("@save_position skip=@Fade()\n");
  EXPECT_EQ(Traces(), (std::vector<std::string>{"trace label=\"SkipBegin\"", "trace label=\"SkipEffect\"",
                                                "trace label=\"SkipEnd\"", "trace label=\"FlipEnd\"",
                                                "trace label=\"PageWait\""}));
}

TEST_F(SceneActionsRunTest, BrokenTransitionsStopTheProgram) {
  EXPECT_THROW(Play("@log_clear effect=@Universal(mask=\"m.png\", fade=-1), time=100\n"), CException_Abort);
  EXPECT_EQ(Cascade(), std::vector<std::string>{"Internal Error 38102-71"});
  // The box ended the program: the next runs as a program of its own.
  boxes_.Clear();
  ResetErrorReportsForTest();
  EXPECT_THROW(Play("@save_position skip=@Wipe()\n"), CException_Abort);
  EXPECT_EQ(Cascade(), std::vector<std::string>{"Internal Error 38100-97"});
}

// The motions of an action block take their time on the object (or on the whole field without a name); those of
// a flip block are there at once.
TEST_F(SceneActionsRunTest, MotionsOfActionAndFlipBlocksScaleTurnAndFadeTheObject) {
  struct Case {
    const char* what;
    std::string lines;
    const char* path;
    double (CNodeBase::*property)() const;
    double before;
    double after;
    bool timed;
  };
  const Case cases[] = {
      {"action zoom", "@action\n-zoom name=\"S\", sx=300%, sy=50%, time=300\n", "Space/Field/S", &CNodeBase::GetScaleX,
       1.0, 3.0, true},
      {"action zoom, y", "@action\n-zoom name=\"S\", sx=300%, sy=50%, time=300\n", "Space/Field/S",
       &CNodeBase::GetScaleY, 1.0, 0.5, true},
      {"action zoom of the field", "@action\n-zoom sx=150%, time=300\n", "Space/Field", &CNodeBase::GetScaleX, 1.0, 1.5,
       true},
      {"action rotate", "@action\n-rotate name=\"S\", angle=90, time=300\n", "Space/Field/S", &CNodeBase::GetAngle, 0.0,
       90.0, true},
      {"action rotate, relative",
       "@action\n-rotate name=\"S\", angle=30, relative=true, time=0\n-rotate name=\"S\", "
       "angle=30, relative=true, time=300\n",
       "Space/Field/S", &CNodeBase::GetAngle, 30.0, 60.0, true},
      {"action opaque", "@action\n-opaque name=\"S\", alpha=40%, time=300\n", "Space/Field/S", &CNodeBase::GetOpacity,
       1.0, 0.4, true},
      {"flip zoom", "@flip\n-zoom name=\"S\", sx=200%\n", "Space/Field/S", &CNodeBase::GetScaleX, 1.0, 2.0, false},
      {"flip zoom, relative", "@flip\n-zoom name=\"S\", sy=50%, relative=true\n", "Space/Field/S",
       &CNodeBase::GetScaleY, 1.0, 1.5, false},
      {"flip rotate", "@flip\n-rotate name=\"S\", angle=45\n", "Space/Field/S", &CNodeBase::GetAngle, 0.0, 45.0, false},
      {"flip rotate of the field", "@flip\n-rotate angle=-10\n", "Space/Field", &CNodeBase::GetAngle, 0.0, -10.0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play("@sprite name=\"S\", obj=\"Star\", x=\"C\", time=0\n" + c.lines);
    ASSERT_TRUE(Cascade().empty()) << testing::PrintToString(Cascade());
    Frames(2);
    CNodeBase* node = Node(c.path);
    ASSERT_NE(node, nullptr);
    const double early = (node->*c.property)();
    if (c.timed) {
      // Under way: neither where it was nor where it goes.
      EXPECT_NE(early, c.before);
      EXPECT_NE(early, c.after);
      EXPECT_EQ(c.after > c.before, early > c.before);
    } else {
      EXPECT_DOUBLE_EQ(early, c.after);
    }
    Frames(30);
    EXPECT_DOUBLE_EQ((Node(c.path)->*c.property)(), c.after);
    EXPECT_TRUE(Cascade().empty());
  }
}
