/*
 * Compiles short page scripts over a shared data tree and compares the statements of the main
 * block, listed as text, with exact expected lines. A script goes through Tree into the compiler
 * and leaves its result in module_, from which the listing is made and which some tests then read
 * directly. Scripts meant to fail are judged by the title and file id of the first error box,
 * which tells which stage refused them. Whether a sound device exists is a global switch that
 * changes what gets compiled, so the fixture turns it off again after a test.
 */
#include <gtest/gtest.h>

#include "07-app/diagnosis/Diagnosis.h"
#include "10-action/flow/CSelectAction.h"
#include "15-game/adventure/actions/TextOutputActions.h"
#include "tests/15-game/adventure/compiler/AdvCompilerTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

const DataTree& kTextTree = kAdvTextTree;

// Fixture that wraps the base class's compile, list and fault helpers for one script at a time.
// Body and Voices both replace module_, so a test that inspects module_ must do so before its next
// compile.
class AdvTextFlowCommandsTest : public AdvGameDataCompilerTest {
 protected:
  // SoundAvailable outlives the fixture object. Clearing it here keeps a test that stops halfway
  // with the device on from changing which sound statements a later test gets.
  void TearDown() override {
    SoundAvailable = false;
    AdvGameDataCompilerTest::TearDown();
  }

  // Puts the script together with the text tree as one set of files. It returns the tree instead
  // of compiling it, so that a test can still add files, such as an include, before the compile.
  DataTree Tree(const std::string& script) { return LoadGameData(kTextTree, script, "text-"); }
  // The listing with the data folder shown as "<data>\\".
  Lines Body(const std::string& script) {
    Lines lines;
    try {
      // ListBody also leaves the compiled module in module_, which Voices and the tests that look
      // at single actions rely on.
      lines = ListBody(Tree(script));
    } catch (const CException&) {
      // The failure is recorded without leaving the test, and the error boxes are printed with the
      // script, since the exception alone would not say which command was refused.
      ADD_FAILURE() << "failed: " << testing::PrintToString(Cascade()) << "\n" << script;
      // Sixteen empty lines keep fixed subscripts such as body[12] inside the vector after a
      // failed compile, so those comparisons fail normally instead of reading past the end.
      return Lines(16);
    }
    // The data folder lies under a temporary path that differs between runs, so it must be
    // replaced before a listing can be compared with fixed text.
    for (std::string& line : lines) {
      ReplaceAll(line, temp_.Engine(), "<data>\\");
    }
    return lines;
  }
  std::string FirstFault(const std::string& script) { return FirstFaultOf(Tree(script)); }
  // "<title> <file id>" of the first box of each script.
  void ExpectFaults(std::initializer_list<std::pair<const char*, std::string>> cases) {
    // Each script gets a compile of its own and a non-fatal check, so one wrong fault does not
    // hide the rest. The trace names the script, which the compared fault text does not contain.
    for (const auto& [script, fault] : cases) {
      SCOPED_TRACE(script);
      EXPECT_EQ(FirstFault(script), fault);
    }
  }
  // The voices of the message actions of the page, joined with "|" for each.
  Lines Voices(const std::string& script) {
    // The returned listing is dropped; the call is made for the module it leaves in module_.
    Body(script);
    Lines voices;
    for (const auto& statement : Main(*module_).GetStatements()) {
      // Statements of other kinds give a null pointer here and are skipped, so voices of @text and
      // @balloon do not show up in the result.
      if (const auto* message = dynamic_cast<const CMessageAction*>(statement->GetAction())) {
        voices.push_back(JoinStrings(message->GetVoices(), "|"));
      }
    }
    return voices;
  }
};

// Follows the message statement where a speaker's face was set before it: an empty speaker with
// the face "None".
const std::string kFaceNone = "0x8000001A 41 - CAddFaceAction \"\" \"None\"";
// The last number of a step statement is the step index. Page code starts inside step 0, so a
// command that needs its own step first ends 0 and begins 1, then ends 1 and begins 2 behind
// itself.
const std::string kEnd0 = "0x80000004 41 - CStepEndAction \"script\\main.txt\" 100 0";
const std::string kBegin1 = "0x80000003 41 - CStepBeginAction \"script\\main.txt\" 100 1";
const std::string kEnd1 = "0x80000004 41 - CStepEndAction \"script\\main.txt\" 100 1";
const std::string kBegin2 = "0x80000003 41 - CStepBeginAction \"script\\main.txt\" 100 2";

// The file names of "Auto" voices: fields filled from the counters, which every expansion advances.
TEST_F(AdvTextFlowCommandsTest, AutoVoicesFollowTheirTemplate) {
  // The number in char(3) is the minimum digit count: the first use for speaker a gives 001, the
  // second 002. Spaces inside the brackets are ignored, so both templates mean the same.
  EXPECT_EQ(Voices("@message id=\"a\", voice=\"Auto\", voice_template=\"v[id]_[char(3)]\"\nOne\n\\\n"
                   "@message id=\"a\", voice=\"Auto\", voice_template=\"v[ id ]_[ char ( 3 ) ]\"\nTwo\n"),
            (Lines{"script\\va_001", "script\\va_002"}));
  // Width 0 means no padding. The second message gives total 2 although the first template has no
  // total field, because the counter moves with the expansion and not with the field.
  EXPECT_EQ(Voices("@message id=\"a\", voice=\"Auto\", voice_template=\"[id][char(2)]\"\nOne\n\\\n"
                   "@message id=\"a\", voice=\"Auto\", voice_template=\"[id][char(2)]_[total(0)]\"\nTwo\n"),
            (Lines{"script\\a01", "script\\a02_2"}));
  // Setting the counter to 10 makes the next voice 11, as the value is raised before it is
  // written. The total is not touched by that command and starts at 1, padded to 0001.
  EXPECT_EQ(Voices("#voice_char_set \"a\", 10\n#voice_scene \"s1\"\n"
                   "@message id=\"a\", voice=\"Auto\", voice_template=\"[scene]_[char(0)]_[total(4)]\"\nOne\n"),
            (Lines{"script\\s1_11_0001"}));
  // One voice per speaker; inserted text is never expanded again.
  EXPECT_EQ(Voices("#voice_scene \"[id]\"\n@message id=\"a,b\", voice=\"Auto, None\", voice_template=\"[scene]\", "
                   "log_name=\"None\", message_name=\"None\"\nBoth\n"),
            (Lines{"script\\[id]|None"}));
}

// Fixes the field order and the defaults of the three text statements. Script arguments may come
// in another order than the listed fields, so a change to a constructor or to DescribeFields shows
// up here.
TEST_F(AdvTextFlowCommandsTest, MessageTextAndBalloonListings) {
  // Text lines are joined with <BR>, and the line with a lone backslash ends the text without
  // becoming part of it.
  EXPECT_EQ(Body("@message id=\"a\", face=\"Smile\"\nHello\nthere\n\\\n"),
            (Lines{kEnd0, kBegin1, "0x8000001A 41 - CAddFaceAction \"a\" \"Smile\"",
                   "0x80000018 41 - CMessageAction [\"a\"] \"Hello<BR>there\" [] \"<data>\\script\\\" \"Default\" "
                   "\"Default\" \"\"",
                   kFaceNone, kEnd1, kBegin2}));
  // Two speakers: no face of one of them, no name images.
  EXPECT_EQ(Body("@message id=\"a, b\", log_name=\"None\", message_name=\"None\", style=\"Text\"\nWe\n")[2],
            "0x8000001A 41 - CAddFaceAction \"\" \"Default\"");
  // A face given as a file name becomes a full path in the script's folder, where a face class
  // such as "Smile" stays a name.
  EXPECT_EQ(Body("@message face=\"f.png\", message_name=\"n.png\", log_name=\"l.png\", id=\"a\"\nHi\n")[2],
            "0x8000001A 41 - CAddFaceAction \"a\" \"<data>\\script\\f.png\"");
  // Compared with the next case, the three numbers are x, y and z: a text without a position
  // stands at 0, 0 with depth 2000.
  EXPECT_EQ(Body("@text\nFree\n"),
            (Lines{kEnd0, kBegin1,
                   "0x80000017 41 - CTextOutAction [] \"Free\" [] \"<data>\\script\\\" \"Default\" \"\" 0 0 2000 \"\"",
                   kEnd1, kBegin2}));
  // The voice keeps a path relative to the data folder, while the log name image in the same
  // statement is written as a full path.
  EXPECT_EQ(Body("@text id=\"a\", voice=\"v.ogg\", log_name=\"n.png\", name=\"T\", x=\"Center\", y=\"OnTop\", z=5\n"
                 "Free\n")[2],
            "0x80000017 41 - CTextOutAction [\"a\"] \"Free\" [\"script\\v.ogg\"] \"<data>\\script\\\" "
            "\"<data>\\script\\n.png\" \"T\" \"Center\" \"OnTop\" 5 \"\"");
  EXPECT_EQ(Body("@balloon id=\"a\", z=3, tail=\"None\"\nPop\n"),
            (Lines{kEnd0, kBegin1,
                   "0x8000001B 41 - CBalloonAction [\"a\"] \"Pop\" [] \"<data>\\script\\\" \"Default\" \"\" \"Auto\" "
                   "\"Auto\" 3 \"Auto\" \"Auto\" \"Auto\" \"None\" \"TapSoft\" 3 RGBA(255,255,255,245) "
                   "RGBA(0,0,0,255) \"\" false",
                   kEnd1, kBegin2}));
  // The body colour is listed before the rim colour, although the script gives the rim first. RGB
  // gets alpha 255, and "Shadow" is stored as 4 where the default rim is 3. The last field is
  // false on a page and true inside an action block.
  EXPECT_EQ(Body("@balloon shape=@Cloud(vertex=9), w=120, h=\"Auto\", x=10, y=\"Auto\", z=\"Back\", tail=30, "
                 "effect=\"Fade\", rim_shape=\"Shadow\", rim_color=RGB(255,0,0), body_color=RGBA(0,0,255,128), "
                 "name=\"B\", style=\"Text\"\nPop\n")[2],
            "0x8000001B 41 - CBalloonAction [] \"Pop\" [] \"<data>\\script\\\" \"Default\" \"B\" 10 \"Auto\" \"Back\" "
            "120 \"Auto\" @Cloud(vertex=9) 30 \"Fade\" 4 RGBA(0,0,255,128) RGBA(255,0,0,255) \"Text\" false");
  // In an action block: the block's presentation, one text block, and the block goes on.
  EXPECT_EQ(Body("@action\n-balloon\nPop\n\\\n-wait time=5\n"),
            (Lines{kEnd0, kBegin1, "0x80000025 41 - CActionBeginAction", kEnd1, kBegin2,
                   "0x8000001B 41 - CBalloonAction [] \"Pop\" [] \"<data>\\script\\\" \"Default\" \"\" \"Auto\" "
                   "\"Auto\" \"Front\" \"Auto\" \"Auto\" \"Auto\" \"Auto\" \"TapSoft\" 3 RGBA(255,255,255,245) "
                   "RGBA(0,0,0,255) \"\" true",
                   "0x80000004 41 - CStepEndAction \"script\\main.txt\" 100 2",
                   "0x80000003 41 - CStepBeginAction \"script\\main.txt\" 100 3", "10000 26 - CDelayAction 5",
                   "0x80000026 41 - CActionEndAction true @Fade()",
                   "0x80000004 41 - CStepEndAction \"script\\main.txt\" 100 3",
                   "0x80000003 41 - CStepBeginAction \"script\\main.txt\" 100 4"}));
}

TEST_F(AdvTextFlowCommandsTest, TextCommandFaults) {
  // This id belongs to the check of the text commands themselves. Rows with another id show that
  // an earlier or outer stage reported first: the same bad balloon depth gives 38143 on a page but
  // 38142 inside an action block.
  const std::string text = "Sintax Error 38143";
  // The template rows cover unknown and wrongly cased fields, missing brackets, an empty width,
  // and widths out of range. The twenty-digit width does not fit 64 bits, so reading the number
  // must refuse overflow and not wrap into an accepted value.
  ExpectFaults({
      {"@message id=\"zz\"\nA\n", text},
      {"@message voice=\"a.ogg\"\nA\n", text},
      {"@message id=\"a,b\", voice=\"Auto\", voice_template=\"x\", log_name=\"None\", message_name=\"None\"\nA\n",
       text},
      {"@message id=\"a,b\", message_name=\"None\"\nA\n", text},  // the default log name needs one speaker
      {"@message id=\"a,b\", log_name=\"None\"\nA\n", text},
      {"@message id=\"a,b\", log_name=\"None\", message_name=\"None\", face=\"Smile\"\nA\n", text},
      {"@message id=\"a\", face=\"Frown\"\nA\n", text},
      {"@message id=\"b\", face=\"Smile\"\nA\n", text},
      {"@message face=\"Smile\"\nA\n", text},
      {"@message log_name=\"Other\", id=\"a\"\nA\n", text},
      {"@message id=\"a\", voice=\"Auto\"\nA\n", text},  // no template
      {"@message id=\"a\", voice=\"Auto\", voice_template=\"[CHAR(2)]\"\nA\n", text},
      {"@message id=\"a\", voice=\"Auto\", voice_template=\"[id\"\nA\n", text},
      {"@message id=\"a\", voice=\"Auto\", voice_template=\"[char 2]\"\nA\n", text},
      {"@message id=\"a\", voice=\"Auto\", voice_template=\"[char()]\"\nA\n", text},
      {"@message id=\"a\", voice=\"Auto\", voice_template=\"[total(2]\"\nA\n", text},
      {"@message id=\"a\", voice=\"Auto\", voice_template=\"[total(2)\"\nA\n", text},
      {"@message id=\"a\", voice=\"Auto\", voice_template=\"[char(65)]\"\nA\n", text},
      {"@message id=\"a\", voice=\"Auto\", voice_template=\"[char(99999999999999999999)]\"\nA\n", text},
      {"@text id=\"zz\"\nA\n", text},
      {"@text voice=\"v.ogg\"\nA\n", text},
      {"@text log_name=\"n.png\"\nA\n", text},
      {"@text x=\"Left\"\nA\n", "Sintax Error 20216"},  // the position check's own
      {"@balloon shape=1\nA\n", text},
      {"@balloon shape=\"Blob\"\nA\n", text},
      {"@balloon shape=@Blob()\nA\n", text},
      {"@balloon w=\"Wide\"\nA\n", text},
      {"@balloon h=1.5\nA\n", text},
      {"@balloon tail=\"Left\"\nA\n", text},
      {"@balloon z=\"Middle\"\nA\n", text},
      {"@balloon effect=\"Spin\"\nA\n", text},
      {"@balloon rim_shape=\"Thick\"\nA\n", text},
      {"@message\n@text\nA\n", "Sintax Error 38140"},  // the text block's own fault
      {"@action\n-balloon z=\"Middle\"\nA\n", "Sintax Error 38142"},
      {"@action\n-balloon id=\"zz\"\nA\n", "Sintax Error 38142"},
  });
}

TEST_F(AdvTextFlowCommandsTest, MessageWindowCommands) {
  // With time 0 the texts are cleared at once and no flip statements are made. The default time,
  // in the next case, wraps the same clearing in a flip of 500.
  EXPECT_EQ(Body("@clear time=0\n"),
            (Lines{"0x8000001F 41 - CClearAction", "0x80000016 41 - CClearTextsAction \"Instant\" 0 Linear"}));
  EXPECT_EQ(Body("@clear\n"), (Lines{"0x8000001F 41 - CClearAction", "0x8000000C 41 - CFlipBeginAction",
                                     "0x80000016 41 - CClearTextsAction \"Instant\" 0 Linear",
                                     "0x8000000D 41 - CFlipStartAction @Fade() 500 Linear",
                                     "0x8000000E 41 - CFlipEndAction false @Fade()"}));
  // The negative time of @message_clear is passed on unchanged to the sub-script, while @clear
  // refuses one when compiling.
  EXPECT_EQ(Body("@message_back\n@message_back image=\"Night\"\n@message_clear time=-5\n"),
            (Lines{"0x80000019 41 - CSetMessageBackAction \"\"", "0x80000019 41 - CSetMessageBackAction \"Night\"",
                   "0x80000008 41 - CSubScriptCallAction \"ZAZazadoz\\Script\\AdventureSub.txt\" "
                   "@MessageClear(time=-5)"}));
  EXPECT_EQ(FirstFault("@clear time=-1\n"), "Sintax Error 38144");
  EXPECT_EQ(FirstFault("@message_back image=\"Day\"\n"), "Sintax Error 38144");
}

// The sound commands with and without a sound device.
TEST_F(AdvTextFlowCommandsTest, SoundWaitAndCallCommands) {
  const std::string music = "0x8000000B 41 - CAdvSoundAction 3 0 \"Theme\" \"Music\\theme.ogg\" ";
  // Uses the ends of the accepted ranges: volume 0% and 100%, pan -100%, frequency 0%. Percentages
  // are stored as fractions, so 50% becomes 0.5 and -100% becomes -1.0.
  const std::string script =
      "@bgm sound=\"Theme\", volume=0%\n@bgm sound=\"Theme\", volume=100%, pan=-100%, ch=2, loop=false, time=300\n"
      "@bgm sound=\"other.ogg\"\n@se sound=\"Click\", volume=50%, frequency=0%\n"
      "@bgm_volume ch=\"All\", volume=50%, time=10, step=\"Acc2\"\n@se_volume ch=2\n@bgm_stop\n@se_stop ch=\"All\"\n";
  for (const bool sound : {true, false}) {
    SCOPED_TRACE(sound);
    SoundAvailable = sound;
    // Music statements are compiled with or without a device. By default they loop at full volume
    // on channel 0.
    Lines expected{music + "0.0 0.0 1.0 true 0",
                   "0x8000000B 41 - CAdvSoundAction 3 2 \"Theme\" \"Music\\theme.ogg\" 1.0 -1.0 1.0 false 300",
                   "0x8000000B 41 - CAdvSoundAction 3 0 \"\" \"script\\other.ogg\" 1.0 0.0 1.0 true 0"};
    // Effects, volume changes and stops give statements only when a device is present. "All" turns
    // into the pattern "*", as in "BGM*", a number is appended to the prefix, as in "SE2", and a
    // missing channel means 0. Effects do not loop by default.
    if (sound) {
      expected.insert(expected.end(),
                      {"0x8000000B 41 - CAdvSoundAction 2 0 \"Click\" \"Sound\\click.ogg\" 0.5 0.0 0.0 false 0",
                       "0x80000008 41 - CSubScriptCallAction \"ZAZazadoz\\Script\\AdventureSub.txt\" "
                       "@SoundVolume(to=\"BGM*\", time=10, volume=50.0%, step=\"Acc2\")",
                       "0x80000008 41 - CSubScriptCallAction \"ZAZazadoz\\Script\\AdventureSub.txt\" "
                       "@SoundVolume(to=\"SE2\", time=0, volume=100.0%, step=\"Linear\")",
                       "30022 25 - CSoundCommandAction \"BGM0\" 20001 time=0 Linear",
                       "30022 25 - CSoundCommandAction \"SE*\" 20001 time=0 Linear"});
    }
    EXPECT_EQ(Body(script), expected);
    // The table is asked before the device.
    EXPECT_EQ(FirstFault("@se\n"), "Internal Error 38027");
  }
  // Defaults: @wait waits 0, and @hxm without arguments calls @Main() with an empty script name.
  EXPECT_EQ(Body("@wait\n@wait time=20\n@hxm\n@hxm script=\"sub.txt\", order=@Go(n=1)\n"),
            (Lines{"10000 26 - CDelayAction 0", "10000 26 - CDelayAction 20", "30011 25 - CFarCallAction  @Main()",
                   "30011 25 - CFarCallAction sub.txt @Go(n=1)"}));
  const std::string main = "Sintax Error 38144";
  // The rows lie just outside the ranges accepted above, such as 100.5% and -101%. A channel must
  // be a whole number from 0 or exactly "All", so "all" and 1.0 are refused.
  ExpectFaults({
      {"@bgm sound=\"Theme\", volume=100.5%\n", main},
      {"@bgm sound=\"Theme\", volume=50\n", "Sintax Error 38140"},  // a percent is required
      {"@bgm sound=\"Theme\", ch=-1\n", main},
      {"@bgm sound=\"Theme\", pan=-101%\n", main},
      {"@bgm sound=\"Theme\", frequency=101%\n", main},
      {"@bgm sound=\"Jingle\"\n", "Internal Error 38027"},
      {"@bgm_volume ch=\"all\"\n", main},
      {"@bgm_volume ch=-2\n", main},
      {"@bgm_volume volume=-1%\n", main},
      {"@se_volume time=-1\n", main},
      {"@se_stop ch=1.0\n", main},
      {"@wait time=-1\n", main},
  });
}

TEST_F(AdvTextFlowCommandsTest, FlipActionAndReset) {
  const std::string message =
      "0x80000018 41 - CMessageAction [] \"M\" [] \"<data>\\script\\\" \"Default\" \"Default\" \"\"";
  // Only a message: no transition.
  Lines body = Body("@flip\n-message\nM\n");
  // Without a visual change to show, the message stands in step 2 with its face statements, and no
  // flip statement appears.
  EXPECT_EQ(Lines(body.begin() + 2, body.end() - 2),
            (Lines{kEnd1, "0x80000003 41 - CStepBeginAction \"script\\main.txt\" 100 2",
                   "0x8000001A 41 - CAddFaceAction \"\" \"Default\"", message, kFaceNone,
                   "0x80000004 41 - CStepEndAction \"script\\main.txt\" 100 2",
                   "0x80000003 41 - CStepBeginAction \"script\\main.txt\" 100 3"}));
  // Changes and a message: the message shows after the transition, and the end flag is on.
  body = Body("@flip time=0, skip=@Wipe(time=9)\n-back obj=\"Room\"\n-message\nM\n");
  // The back change sits at 3, between the flip's begin and start; the message at 8 lies between
  // start and end.
  EXPECT_EQ(body[2], "0x8000000C 41 - CFlipBeginAction");
  // Time 0 is kept in the start statement here, unlike @clear and @reset, which leave out their
  // flip statements at time 0.
  EXPECT_EQ(body[4], "0x8000000D 41 - CFlipStartAction @Fade() 0 Linear");
  EXPECT_EQ(body[8], message);
  // The skip order goes to the end statement only; the start statement still lists the default
  // @Fade().
  EXPECT_EQ(body[12], "0x8000000E 41 - CFlipEndAction true @Wipe(time=9)");
  EXPECT_EQ(Body("@flip\n-back obj=\"Room\"\n")[5], "0x8000000E 41 - CFlipEndAction false @Fade()");

  // Both waits share one step, since commands without text do not cut the block.
  EXPECT_EQ(Body("@action skip=@Cut()\n-wait time=1\n-wait time=2\n"),
            (Lines{kEnd0, kBegin1, "0x80000025 41 - CActionBeginAction", "10000 26 - CDelayAction 1",
                   "10000 26 - CDelayAction 2", "0x80000026 41 - CActionEndAction true @Cut()", kEnd1, kBegin2}));

  const std::string back = "0x8000000F 41 - CBackAction RGBA(0,0,0,255) \"Center\" \"Middle\" \"Default\" \"Default\"";
  const std::string reset = "0x80000008 41 - CSubScriptCallAction \"ZAZazadoz\\Script\\AdventureSub.txt\" @Reset()";
  // At time 0 the clearing, the reset call and the default back, opaque black, simply follow each
  // other.
  EXPECT_EQ(Body("@reset time=0\n"),
            (Lines{kEnd0, kBegin1, "0x8000001F 41 - CClearAction", reset, back, kEnd1, kBegin2}));
  // With a transition, the reset call and the new back must stand between the flip's begin and
  // start. The text clearing comes before the begin.
  EXPECT_EQ(Body("@reset back=\"Room\", step=\"Dec2\"\n"),
            (Lines{kEnd0, kBegin1, "0x8000001F 41 - CClearAction", "0x8000000C 41 - CFlipBeginAction", reset,
                   "0x8000000F 41 - CBackAction \"Room\" \"Center\" \"Middle\" \"Default\" \"Default\"",
                   "0x8000000D 41 - CFlipStartAction @Fade() 1000 Dec2", "0x8000000E 41 - CFlipEndAction false @Fade()",
                   kEnd1, kBegin2}));
  EXPECT_EQ(Body("@reset back=\"b.png\", time=0\n")[4],
            "0x8000000F 41 - CBackAction \"<data>\\script\\b.png\" \"Center\" \"Middle\" \"Default\" \"Default\"");

  const std::string control = "Sintax Error 38145";
  // @flip and @action need at least one item. For @reset an unknown back name is a syntax error,
  // while a value of the wrong type is an internal one.
  ExpectFaults({
      {"@flip time=-1\n-back obj=\"Room\"\n", control},
      {"@flip\n", control},
      {"@action\n", control},
      {"@reset time=-1\n", control},
      {"@reset back=\"Hall\"\n", control},
      {"@reset back=3\n", "Internal Error 38145"},
  });
}

TEST_F(AdvTextFlowCommandsTest, SubScenesExpressionsAndJumps) {
  // Sub-scene labels count on across an include.
  DataTree tree = Tree("@scene_reset\n#include \"sub.txt\"\n");
  // The tree is changed after Tree has built it, so this test compiles it itself instead of going
  // through Body. The second @scene_reset lies in the included file, where a counter restarted per
  // file would repeat the name @SubScene0001.
  tree["script/sub.txt"] = "*Here\n@scene_reset\n";
  module_ = Compile(tree);
  const CCompiledBlock& main = Main(*module_);
  // The values are statement indices. Each sub-scene label lies one past the statement that names
  // it: 2 and 3 for the first, 11 and 12 for the second. The statements at the three label
  // positions carry the numbers 1, 2 and 3, so "Here" takes part in the same count.
  EXPECT_EQ(main.GetLocals(),
            (std::map<std::string, int, std::less<>>{{"@SubScene0001", 3}, {"@SubScene0002", 12}, {"Here", 8}}));
  EXPECT_EQ(main.GetStatements()[2]->GetAction()->DescribeFields(), "\"@SubScene0001\"");
  EXPECT_EQ(main.GetStatements()[3]->GetAction()->DescribeFields(), "1");
  EXPECT_EQ(main.GetStatements()[8]->GetAction()->DescribeFields(), "2");
  EXPECT_EQ(main.GetStatements()[11]->GetAction()->DescribeFields(), "\"@SubScene0002\"");
  EXPECT_EQ(main.GetStatements()[12]->GetAction()->DescribeFields(), "3");

  // operate cuts no step; the others stand between a step end and a step begin.
  EXPECT_EQ(Body("@operate exp=\"1 + 2\"\n@if exp=\"1 < 2\", true=\"A\"\n@jump to=\"A\"\n@finish\n"),
            (Lines{"30023 25 - COperateAction (1+2)", kEnd0, "30016 25 - CConditionJumpAction (1<2) A ", kBegin1, kEnd1,
                   "30014 25 - CJumpAction A", kBegin2, "0x80000004 41 - CStepEndAction \"script\\main.txt\" 100 2",
                   "30013 25 - CFinishAction", "0x80000003 41 - CStepBeginAction \"script\\main.txt\" 100 3"}));
  // Faults inside an expression are the expression compiler's.
  EXPECT_EQ(FirstFault("@if exp=\"1 +\"\n"), "Sintax Error 20570");
  // The call's parenthesis is never closed, so the expression cannot be parsed and the fault is
  // not one of the command's own.
  EXPECT_EQ(FirstFault("@operate exp=\"nothing(\"\n"), "Sintax Error 20570");
}

TEST_F(AdvTextFlowCommandsTest, ChoicePages) {
  const Lines body = Body(
      "@select\n-case to=\"A\", text=\"One\"\n\n-case to=\"B\", text=\"Two\", valid=\"1 < 2\"\n"
      "-case to=\"C\", text=\"Three\"\n*A\n");
  // The five statements of one choice: begin its step, call @SelectEnd, record choice k, end the
  // step, jump to the label. Steps count from 1 here because step 0 ends before the choice starts,
  // while k counts from 0.
  const auto item = [](int step, int k, const std::string& label) {
    const std::string at = std::to_string(step);
    return Lines{"0x80000003 41 - CStepBeginAction \"script\\main.txt\" 100 " + at,
                 "0x80000008 41 - CSubScriptCallAction \"ZAZazadoz\\Script\\AdventureSub.txt\" @SelectEnd()",
                 "0x80000002 41 - CSelectRecordAction \"script\\main.txt\" 0 " + std::to_string(k),
                 "0x80000004 41 - CStepEndAction \"script\\main.txt\" 100 " + at, "30014 25 - CJumpAction " + label};
  };
  // The numbers 1, 7 and 13 are distances from the choice statement at index 4 to the items at 5,
  // 11 and 17: five statements an item plus one jump between two.
  Lines expected{"label A 24", kEnd0,
                 "0x80000008 41 - CSubScriptCallAction \"ZAZazadoz\\Script\\AdventureSub.txt\" @SelectBegin()",
                 "0x80000009 41 - CSelectStartAction 0 [0 \"System/Select/Item1\" 1 - \"One\"] "
                 "[1 \"System/Select/Item2\" 7 (1<2) \"Two\"] [2 \"System/Select/Item3\" 13 - \"Three\"]"};
  ASSERT_GT(body.size(), 4u);
  expected.push_back(body[4]);  // the choice statement, checked below
  // The relative jumps leave the region after a choice. 11 is item 2 with five, its jump with one
  // and item 3 with five; from item 2 only the five of item 3 remain. The last item needs no jump.
  for (const auto& part : {item(1, 0, "A"), Lines{"10004 26 - CJumpToIndexAction relative 11"}, item(2, 1, "B"),
                           Lines{"10004 26 - CJumpToIndexAction relative 5"}, item(3, 2, "C")}) {
    expected.insert(expected.end(), part.begin(), part.end());
  }
  expected.push_back("0x80000003 41 - CStepBeginAction \"script\\main.txt\" 100 4");
  // Only the front part is compared, because the label *A adds further statements behind the
  // choice.
  EXPECT_EQ(Lines(body.begin(), body.begin() + static_cast<long>(expected.size())), expected);
  // The cast to a reference throws if another action stands at index 4, so the entries below are
  // not read from a wrong type.
  const auto& choice = dynamic_cast<const CSelectAction&>(*Main(*module_).GetStatements()[4]->GetAction());
  EXPECT_EQ(choice.GetEntries().size(), 3u);
  EXPECT_EQ(choice.GetEntries()[1].name, "System/Select/Item2");
  // These offsets count from the first item, not from the choice statement, so they are one less
  // than the 7 and 13 listed above.
  EXPECT_EQ(choice.GetEntries()[1].offset, 6);
  EXPECT_EQ(choice.GetEntries()[2].offset, 12);

  // One item: no jump out.
  EXPECT_EQ(Body("@select\n-case to=\"A\"\n")[8], "30014 25 - CJumpAction A");
  // Four statements up to the choice, five for the item and the closing step begin make 10. There
  // is no label line in front here, so the item's jump is at index 8.
  EXPECT_EQ(Body("@select\n-case to=\"A\"\n").size(), 10u);

  const std::string control = "Sintax Error 38145";
  // A page without a single valid -case line is refused, whether it holds text, nothing, another
  // item name or a bare value.
  ExpectFaults({
      {"@select\nText\n", control},  // no items
      {"@select\n", control},
      {"@select\n-item to=\"A\"\n", control},
      {"@select\n- 3\n", control},
      {"@select\n-case valid=\"1 + 2\"\n", control},             // not bool
      {"@select\n-case to=\"A\" x\n", "Sintax Error 38140"},     // the argument reader's own
      {"@select\n-case valid=\"1 +\"\n", "Sintax Error 20570"},  // the expression compiler's own
  });
}

// Item offsets travel as 16-bit values: a region past 32,767 statements is refused.
TEST_F(AdvTextFlowCommandsTest, ChoiceRegionFitsSixteenBits) {
  const auto choice = [](int items) {
    std::string script = "@select\n";
    for (int i = 0; i < items; ++i) {
      script += "-case to=\"A\"\n";
    }
    return script;
  };
  // Five statements an item and a jump between two: 5,461 items make 32,765.
  EXPECT_EQ(Body(choice(5461)).size(), 4u + 32765u + 1u);
  // One more item adds six statements: 5,462 times 5 plus 5,461 jumps is 32,771, just above the
  // limit.
  EXPECT_EQ(FirstFault(choice(5462)), "Sintax Error 38145");
}

// Log and control commands cut no step, so their statements come before the first step end. Both
// @trace forms compile to nothing, yet a -trace line still counts as an item, which is why this
// @action is not refused as empty.
TEST_F(AdvTextFlowCommandsTest, LogControlAndTraceCommands) {
  EXPECT_EQ(
      Body("@log_title id=\"Ep1\"\n@log_border\n@log_text text=\"Plain\"\n@log_text id=\"a\", text=\"Said\"\n"
           "@log_clear\n@control_disable\n@control_enable\n@break_short_skip\n@trace text=\"t\", sound=\"s\"\n"
           "@action\n-trace\n"),
      (Lines{"0x8000001E 41 - CAddLogTitleAction \"Ep1\"", "0x8000001C 41 - CAddLogBorderAction",
             "0x8000001D 41 - CAddLogTextAction \"\" \"Plain\"", "0x8000001D 41 - CAddLogTextAction \"a\" \"Said\"",
             "0x8000002B 41 - CClearLogAction", "30021 25 - CSystemAction @DisableControl()",
             "30021 25 - CSystemAction @EnableControl()", "30021 25 - CSystemAction @BreakShortSkip()", kEnd0, kBegin1,
             "0x80000025 41 - CActionBeginAction", "0x80000026 41 - CActionEndAction true @Fade()", kEnd1, kBegin2}));
  // Arbitrary argument names are accepted and leave no mark in the listing; the command only cuts
  // a step.
  EXPECT_EQ(Body("@save_position any=1, thing=\"x\"\n"), (Lines{kEnd0, kBegin1}));
  const std::string control = "Sintax Error 38145";
  const std::string names = "Sintax Error 38140";  // the argument reader's own
  // @trace checks its argument names even though it makes no statement, so a misspelt name is
  // still reported.
  ExpectFaults({
      {"@log_title\n", control},
      {"@log_title id=\"Ep2\"\n", control},
      {"@log_text id=\"zz\"\n", control},
      {"@trace txt=\"t\"\n", names},
      {"@action\n-trace snd=\"s\"\n", names},
      {"@log_border x=1\n", names},
  });
}

}  // namespace
