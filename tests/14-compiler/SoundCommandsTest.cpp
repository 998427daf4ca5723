/*
 * Compiles the sound commands inside a small motion or constructor and checks either the 30022
 * statements they turn into or the boxes that refuse them. Two settings decide the outcome: the
 * language level, which changes the arguments SoundPlay takes, and SoundAvailable, without which
 * sound commands are still checked but leave no statements. The fixture turns sound on for each
 * test, and a test that wants silence turns it off itself.
 */
#include <gtest/gtest.h>

#include "07-app/diagnosis/Diagnosis.h"
#include "tests/14-compiler/CompilerTestSupport.h"

namespace {

class SoundCommandsTest : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    SoundAvailable = true;
  }
  // Puts the switch back to false whatever the test left in it, undoing SetUp in reverse order.
  void TearDown() override {
    SoundAvailable = false;
    CompilerTest::TearDown();
  }
  std::string Body(const std::string& statements, int level = 700) {
    return ListModule(*Compile("motion m() { " + statements + " }\n", false, level));
  }
  // The Sintax boxes (file id, line) and the file's closing Script box.
  static std::vector<Box> Sintax(std::initializer_list<std::pair<int, int>> boxes) {
    std::vector<Box> expected;
    for (const auto& [fileId, line] : boxes) {
      expected.push_back({"Sintax Error", fileId, line});
    }
    expected.push_back({"Script Error", 20552, 166});
    return expected;
  }
  // The added line break ties the match to the end of a line: a text ending in time=0 does not
  // match time=0 Linear. The start is free, so callers may leave out the index.
  static bool Has(const std::string& listing, const std::string& line) {
    return listing.find(line + "\n") != std::string::npos;
  }
};

TEST_F(SoundCommandsTest, SoundPlayTakesRepeatAndAFadeFromLevel600AndFlowBelow) {
  // Percentages become fractions, 50% giving 0.5, and repeat = true is stored as 2. What the call
  // leaves out shows its default: pan=0, frequency=1, overlap=3.
  const std::string modern =
      Body("SoundPlay(to = \"BGM1\", volume = 50%, repeat = true, time = 1000, step = \"AccSin\");", 600);
  EXPECT_TRUE(Has(modern, "30022 25 - \"BGM1\" 20000 volume=0.5 pan=0 frequency=1 repeat=2 overlap=3 time=1000 AccSin"))
      << modern;
  // Below 600 flow sets the repetition, \"Once\" giving repeat=1, and the default overlap is 2.
  const std::string old = Body("SoundPlay(to = \"SE2\", pan = -100%, flow = \"Once\");", 599);
  EXPECT_TRUE(Has(old, "30022 25 - \"SE2\" 20000 volume=1 pan=-1 frequency=1 repeat=1 overlap=2 time=0 Linear")) << old;
  // Each level refuses the other's names.
  EXPECT_EQ(Cascade("motion m() { SoundPlay(time = 10); }\n", 599), Sintax({{20555, 743}, {20555, 757}}));
  // These are the boxes Wait(speed = 1) gets: a name from the other level counts as unknown.
  EXPECT_EQ(Cascade("motion m() { SoundPlay(flow = \"Once\"); }\n", 600), Sintax({{20555, 743}, {20555, 757}}));

  const std::string sync = Body("SoundSyncPlay(to = \"BGM/title\", repeat = \"Auto\", overlap = \"Replay\");");
  // The synchronised play gives up the rest of the frame.
  EXPECT_TRUE(Has(sync,
                  "1: 30022 25 - \"BGM/title\" 20000 volume=1 pan=0 frequency=1 repeat=3 overlap=1 sync time=0 "
                  "Linear\n  2: 30002 25 -"))
      << sync;
}

TEST_F(SoundCommandsTest, EveryCommandBuildsItsSoundStatements) {
  // Thirteen commands give fourteen statements because SoundLoad makes two: 20013 names the
  // channel, then 20008 loads the file into it, with the relative name completed to a full path.
  // SoundRepeat and SoundSeek share 20007 and differ in the field they set. SoundSwap keeps just
  // the \"2\" of \"BGM2\", since both sounds must be of one group.
  const std::string listing = Body(
      "SoundLoad(channel = \"BGM/main\", sound = \"a.ogg\", buffer = \"Static\");"
      "SoundStop(to = \"SE*\", time = 300, step = \"Dec2\");"
      "SoundVolume(to = \"VOICE1\", volume = 30%, relative = true, time = 5);"
      "SoundPan(to = \"*\", pan = 50%);"
      "SoundFrequency(to = \"SYSTEM3\", frequency = 80%);"
      "SoundRepeat(to = \"BGM1\", repeat = false);"
      "SoundSeek(to = \"BGM1\", position = 1500);"
      "SoundSwap(old = \"BGM1\", new = \"BGM2\");"
      "SoundCreateGroup(name = \"BGM/sub\", volume = 40%);"
      "SoundClear(to = \"SE1\"); SoundPause(to = \"SE1\"); SoundResume(to = \"SE1\"); SoundUnsync();");
  EXPECT_EQ(listing, R"(version 100
motion m()
  0: 30026 25 - 1 0
  1: 30022 25 - "" 20013 "BGM/main"
  2: 30022 25 - "BGM/main" 20008 "Z:\data\script\a.ogg" overlap=3 buffer=1 volume=1
  3: 30022 25 - "SE*" 20001 time=300 Dec2
  4: 30022 25 - "VOICE1" 20004 0.3 relative time=5 Linear
  5: 30022 25 - "*" 20005 0.5 time=0 Linear
  6: 30022 25 - "SYSTEM3" 20006 0.8 time=0 Linear
  7: 30022 25 - "BGM1" 20007 repeat=1
  8: 30022 25 - "BGM1" 20007 position=1500
  9: 30022 25 - "BGM1" 20011 "2"
  10: 30022 25 - "" 20012 "BGM/sub" volume=0.4
  11: 30022 25 - "SE1" 20009
  12: 30022 25 - "SE1" 20002
  13: 30022 25 - "SE1" 20003
  14: 30025 25 -
  15: 30026 25 - 2 0
  16: 30012 25 -
)");
}

TEST_F(SoundCommandsTest, KeywordsAreCheckedWithOrWithoutASoundDevice) {
  // The accepted words depend on the command: \"Replay\" is a valid overlap for SoundPlay but not
  // for SoundLoad, and \"Once\" belongs to flow, not repeat. A value of the wrong type has its own
  // box, 35 beside 31.
  const struct {
    const char* statement;
    int line;
  } cases[] = {
      {"SoundPlay(repeat = \"Loop\");", 31},    {"SoundPlay(repeat = 1);", 35},
      {"SoundRepeat(repeat = \"Once\");", 31},  {"SoundPlay(overlap = \"Reload\");", 67},
      {"SoundLoad(overlap = \"Replay\");", 98}, {"SoundLoad(buffer = \"Big\");", 108},
  };
  for (bool available : {true, false}) {
    SoundAvailable = available;
    for (const auto& c : cases) {
      EXPECT_EQ(Cascade(std::string("motion m() { ") + c.statement + " }\n"), Sintax({{20560, c.line}})) << c.statement;
    }
  }
  // The loop ends with sound off, and the swap check below needs it on.
  SoundAvailable = true;
  EXPECT_EQ(Cascade("motion m() { SoundPlay(flow = \"Loop\"); }\n", 599), Sintax({{20560, 49}}));
  EXPECT_EQ(Cascade("motion m() { SoundPlay(flow = true); }\n", 599), Sintax({{20560, 53}}));
  // The swap's groups are compared only when statements are built.
  EXPECT_EQ(Cascade("motion m() { SoundSwap(old = \"BGM1\", new = \"SE1\"); }\n"), Sintax({{20560, 453}}));
  SoundAvailable = false;
  // The Wait stands at index 1, right after the opening 30026, so the two sound commands before it
  // left nothing at all, not even the mismatched swap's error.
  const std::string silent =
      Body("SoundSwap(old = \"BGM1\", new = \"SE1\"); SoundLoad(channel = \"SE1\"); Wait(time = 1);");
  EXPECT_EQ(silent.find("30022"), std::string::npos) << silent;
  EXPECT_TRUE(Has(silent, "1: 30006 24 - time=1 decor=- sound=-")) << silent;
}

// Loading is allowed in a constructor. The two refusals differ: 291 turns down SoundPlay as a
// command not allowed there, 139 means that SoundCreateGroup is not known there.
TEST_F(SoundCommandsTest, ConstructorsLoadSoundsButPlayNone) {
  const std::string listing =
      ListModule(*Compile("class C { method C() { SoundLoad(channel = \"SE1\", sound = \"a.wav\"); } }\n"));
  EXPECT_NE(listing.find("\"SE1\" 20008 \"Z:\\data\\script\\a.wav\""), std::string::npos) << listing;
  EXPECT_EQ(Cascade("class C { method C() { SoundPlay(to = \"SE1\"); } }\n"), Sintax({{20559, 291}}));
  EXPECT_EQ(Cascade("class C { method C() { SoundCreateGroup(name = \"x\"); } }\n"), Sintax({{20559, 139}}));
}

}  // namespace
