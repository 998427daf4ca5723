#include <gtest/gtest.h>

#include "01-platform/MessageBox.h"
#include "11-textnodes/CDynamicText.h"
#include "15-game/screens/GameScreenStates.h"
#include "tests/15-game/adventure/runtime/AdventureViewTestSupport.h"

using namespace advtest;

namespace {

CScriptCommand AddLog(const char* id, const char* text, const char* voice, const char* name) {
  CScriptCommand command("AddLog");
  command.AddString("id", id);
  command.AddString("text", text);
  command.AddString("voice", voice);
  command.AddString("name", name);
  return command;
}

// A page whose instructions call labels of the helper script that start a thread ending after a second ("busy"),
// one that never ends ("forever"), and ask for the message back ("host").
DataTree HelperCallTree(const std::string& page) {
  const std::string helper = "\"../ZAZazadoz/Script/AdventureSub.txt\"";
  DataTree tree = AdventureDataTree("#define_instruction " + helper + ", @busy, call, @StartBusy()\n" +
                                    "#define_instruction " + helper + ", @forever, call, @StartForever()\n" +
                                    "#define_instruction " + helper + ", @host, call, @Host()\n" + page);
  tree["ZAZazadoz/Script/AdventureSub.txt"] +=
      "motion Busy() { wait 1000; }\n"
      "motion Forever() { while (true) { wait 100; } }\n"
      "motion StartBusy() { ThreadCreate(name = \"busy\", call = @Busy(), script = \"AdventureSub.txt\"); }\n"
      "motion StartForever() { ThreadCreate(name = \"forever\", call = @Forever(), script = "
      "\"AdventureSub.txt\"); }\n"
      "motion Host() { System(order = @InitializeMessageBack()); }\n";
  return tree;
}

CScriptValue Call(CAdventureView& view, const char* name) {
  CScriptValue result;
  view.CallFunctionOuter(result, CCallRecord(name, ""), nullptr);
  return result;
}

}  // namespace

TEST_F(AdventureViewTest, AddLogWritesTextOrSpokenLinesOutsideAReplay) {
  Start("*One\n");
  CBackLog& log = GetPlayData().GetBackLog();
  view_->HandleHostCall(AddLog("", "plain", "v.ogg", "Default"));
  view_->HandleHostCall(AddLog("Hinata, Kaede", "both", "a.ogg, b.ogg", "Default"));
  ASSERT_EQ(log.GetEntries().size(), 2u);
  EXPECT_EQ(log.GetEntries()[0]->kind, CBackLogEntry::kPlainText);
  EXPECT_EQ(log.GetEntries()[0]->text, "plain");
  const CBackLogEntry& spoken = *log.GetEntries()[1];
  EXPECT_EQ(spoken.kind, CBackLogEntry::kSpokenText);
  EXPECT_EQ(spoken.speakers, (std::vector<std::string>{"Hinata", "Kaede"}));
  EXPECT_EQ(spoken.voices, (std::vector<std::string>{"a.ogg", "b.ogg"}));
  EXPECT_EQ(spoken.nameImage, "Default");
  mode_->replaying = true;
  view_->HandleHostCall(AddLog("", "during replay", "", ""));
  EXPECT_EQ(log.GetEntries().size(), 2u);
}

TEST_F(AdventureViewTest, ResizeMessageAndMessageBack) {
  Play(HelperCallTree("@host\n"));
  EXPECT_EQ(Lines("trace image="),
            std::vector<std::string>{"trace image=\"" + CPath("System\\MessageBack.png").GetFullPath() +
                                     "\" label=\"SetMessageBack\""});
  CScriptCommand resize("ResizeMessage");
  resize.AddInt("indent", 150);
  view_->HandleHostCall(resize);
  auto* text = dynamic_cast<CDynamicText*>(view_->FindByPath("System/Message/Text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetSettings().layout.indentAll, 150);
  EXPECT_EQ(text->GetSettings().layout.width, 640);
  EXPECT_EQ(text->GetSettings().layout.height, 0);
}

// "SkipAllThread" runs the view's frames until its threads end; with none it returns at once, and a thread that
// never ends is reported as an endless loop after 10,000 frames, after which the player may go on.
TEST_F(AdventureViewTest, SkipAllThreadRunsThreadsToTheirEnd) {
  Play(HelperCallTree("@busy\n"));
  ASSERT_EQ(view_->GetRunningThreadCount(), 1);
  view_->HandleHostCall(CScriptCommand("SkipAllThread"));
  EXPECT_EQ(view_->GetRunningThreadCount(), 0);
  EXPECT_FALSE(view_->IsSkippingThreads());
  // Nothing runs now: back at once.
  view_->HandleHostCall(CScriptCommand("SkipAllThread"));
  EXPECT_TRUE(Cascade().empty());

  Play(HelperCallTree("@forever\n"));
  ASSERT_EQ(view_->GetRunningThreadCount(), 1);
  boxes_.QueueAnswer(platform::IDYES);
  view_->HandleHostCall(CScriptCommand("SkipAllThread"));
  EXPECT_EQ(Cascade(), std::vector<std::string>{"InfiniteLoop Error 38138-388"});
  EXPECT_FALSE(view_->IsSkippingThreads());
  EXPECT_EQ(view_->GetRunningThreadCount(), 1);
}

TEST_F(AdventureViewTest, SkipAndReplayFunctions) {
  Start("*One\n");
  EXPECT_FALSE(Call(*view_, "IsSkip").GetBool());
  EXPECT_FALSE(Call(*view_, "IsLoadSkip").GetBool());
  screen_->SetState(kGameSkipping);
  EXPECT_TRUE(Call(*view_, "IsSkip").GetBool());
  EXPECT_FALSE(Call(*view_, "IsLoadSkip").GetBool());
  screen_->SetState(kGameReading);
  mode_->replaying = true;
  EXPECT_TRUE(Call(*view_, "IsSkip").GetBool());
  EXPECT_TRUE(Call(*view_, "IsLoadSkip").GetBool());
}

// Without a text tail (or after "ClearText") the tail functions stop the program; so does the message tail
// without a message text node.
TEST_F(AdventureViewTest, TailFunctionsNeedTheirTextNode) {
  Start("*One\n");
  CNodeBase* message = view_->FindByPath("System/Message/Text");
  view_->SetTextTail(message, 5, false, false);
  // A dynamic text is no text tail.
  EXPECT_FALSE(Call(*view_, "IsExistText").GetBool());
  Call(*view_, "ClearText");
  EXPECT_EQ(view_->GetTextTailNode(), nullptr);
  EXPECT_FALSE(Call(*view_, "IsExistText").GetBool());
  EXPECT_THROW(Call(*view_, "GetTextTailX"), CException_Abort);
  EXPECT_EQ(Cascade(), std::vector<std::string>{"Internal Error 38138-79"});

  EXPECT_EQ(Call(*view_, "GetMessageTailY").GetKind(), kKindInt);
  view_->DeleteByPath("System/Message/Text");
  EXPECT_THROW(Call(*view_, "GetMessageTailX"), CException_Abort);
}
