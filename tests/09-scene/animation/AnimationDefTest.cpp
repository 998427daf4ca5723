// Animation definitions: the text format, the image_serial patterns and the shared cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/text/ScriptLexer.h"
#include "09-scene/animation/CAnimationDef.h"
#include "09-scene/animation/CAnimationDefCache.h"
#include "09-scene/animation/CAnimationDefReader.h"
#include "support/TempFolder.h"
#include "tests/02-base/pack/PackTestSupport.h"

namespace {

// Feeds the definition reader with texts held in memory. The message boxes are captured, so a
// refusal can be checked by its title, source file id and line.
class AnimationDefTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetErrorReportsForTest();
    boxes_.SetEcho(false);
  }
  void TearDown() override { ResetErrorReportsForTest(); }

  // The folder given to the reader is only a base for building picture paths, so no picture has to
  // exist. The level matters for frame rates, as the fps test shows. A refused text leaves through
  // the abort exception and yields no definition.
  CAnimationDef Read(const std::string& text, std::int32_t level = 700) {
    CAnimationDef def;
    CScriptLexer lexer(text, true);
    CAnimationDefReader::Read(lexer, def, "Z:\\game\\anim\\", level);
    return def;
  }

  // The first box of a text the reader refuses (its line), or -1 when it is accepted.
  int RefusedLine(const std::string& text) {
    // Without this the first box could belong to an earlier text of the same test, since the case
    // tables call this in a loop.
    boxes_.Clear();
    try {
      Read(text);
      return -1;
    } catch (const CException_Abort&) {
    }
    EXPECT_FALSE(boxes_.Boxes().empty());
    EXPECT_EQ(boxes_.Boxes()[0].title, "Sintax Error") << text;
    EXPECT_EQ(boxes_.Boxes()[0].sourceFileId, 20601) << text;
    return boxes_.Boxes()[0].line;
  }

  // "name" for an image frame (with "/h" "/v" for its flips), "-" for a blank one.
  static std::vector<std::string> Frames(const CAnimationDef& def, const std::string& action) {
    std::vector<std::string> out;
    // The action has to exist, because the result of the lookup is used without a check; tests of
    // a missing action ask FindAction directly.
    for (const auto& frame : def.FindAction(action)->frames) {
      if (const auto* image = dynamic_cast<const CAnimationImageFrame*>(frame.get())) {
        // The flips are read from the frame and not from the picture, so one picture can appear
        // both as "a" and as "a/h".
        out.push_back(image->GetImageName() + (image->GetFlipH() ? "/h" : "") + (image->GetFlipV() ? "/v" : ""));
      } else {
        out.push_back("-");
      }
    }
    return out;
  }

  platform::ScopedHeadlessMessageBoxes boxes_;
};

TEST_F(AnimationDefTest, ActionsNamePicturesWithSettingsFlipsBlanksAndWaits) {
  // Walk comes to five frames: stand, step, two repeats of step from wait 2, and one blank. A
  // count of zero or below adds nothing, so blank 0 and wait -3 leave no trace. For step the last
  // flip_h wins, which leaves only "/v".
  const CAnimationDef def = Read(
      "// a walking figure\r\n"
      "image \"stand\", \"stand.png\", 16, 30\r\n"
      "image \"step\", \"..\\\\shared\\\\step.png\", -2, 4\r\n"
      "action Walk, fps = 30, repeat = true {\r\n"
      "  image \"stand\" image \"step\", flip_h = true, flip_v = true, flip_h = false\r\n"
      "  wait 2 blank 1 blank 0 wait -3\r\n"
      "}\r\n"
      "action Idle, interval = 250, fps = 10, interval = 120 { wait 3 image \"stand\" }\r\n");
  const CAnimationImage* stand = def.FindImage("stand");
  ASSERT_NE(stand, nullptr);
  EXPECT_EQ(stand->path.GetText(), "Z:\\game\\anim\\stand.png");
  EXPECT_EQ(stand->originX, 16);
  EXPECT_EQ(stand->originY, 30);
  // The ".." is resolved against the base folder, so the stored path no longer contains it.
  EXPECT_EQ(def.FindImage("step")->path.GetText(), "Z:\\game\\shared\\step.png");
  EXPECT_EQ(def.FindImage("step")->originX, -2);

  const CAnimationAction* walk = def.FindAction("Walk");
  ASSERT_NE(walk, nullptr);
  EXPECT_TRUE(walk->repeat);
  EXPECT_DOUBLE_EQ(walk->interval, 1000.0 / 30.0);
  EXPECT_EQ(Frames(def, "Walk"), (std::vector<std::string>{"stand", "step/v", "step/v", "step/v", "-"}));
  // Later settings overwrite earlier ones; a wait before any frame shows blank frames.
  const CAnimationAction* idle = def.FindAction("Idle");
  EXPECT_FALSE(idle->repeat);
  // The settings apply from left to right: 250, then 100 from 10 frames per second, then 120,
  // which stays.
  EXPECT_DOUBLE_EQ(idle->interval, 120.0);
  EXPECT_EQ(Frames(def, "Idle"), (std::vector<std::string>{"-", "-", "-", "stand"}));
  // Main comes into being only through a bare list or by being named, and this text has neither.
  EXPECT_EQ(def.FindAction("Main"), nullptr);
}

// At 30 frames per second a frame lasts 33.33 ms; level 700 keeps the fraction and level 400 drops
// it to 33. The check for fps = 0 is written as "not below 1e300" so that an infinite interval
// passes.
TEST_F(AnimationDefTest, FpsGivesWholeMillisecondsBelowLevel500) {
  EXPECT_DOUBLE_EQ(Read("action A, fps = 30 { }", 700).FindAction("A")->interval, 1000.0 / 30.0);
  EXPECT_DOUBLE_EQ(Read("action A, fps = 30 { }", 400).FindAction("A")->interval, 33.0);
  // Intervals the nodes cannot step are accepted here.
  EXPECT_FALSE(Read("action A, fps = 0 { }", 400).FindAction("A")->interval < 1e300);
  // An interval given directly is stored as written, even a negative one.
  EXPECT_DOUBLE_EQ(Read("action A, interval = -5 { }").FindAction("A")->interval, -5.0);
}

TEST_F(AnimationDefTest, BareListBecomesLoopingMain) {
  // "#Interval 2" adds two more frames of the picture before it, so a.png fills three frames in
  // all, and "#Blank 1" closes the list with an empty one.
  const CAnimationDef def = Read("\"a.png\", 1, 2\r\n#Interval 2\r\n\"b.png\", 0, 0\r\n#Blank 1\r\n");
  const CAnimationAction* main = def.FindAction("Main");
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->repeat);
  // A bare list has a fixed interval of 33 ms even at level 700, where fps = 30 would give 33.33.
  EXPECT_DOUBLE_EQ(main->interval, 33.0);
  EXPECT_EQ(Frames(def, "Main"), (std::vector<std::string>{"@0000", "@0000", "@0000", "@0001", "-"}));
  EXPECT_EQ(def.FindImage("@0000")->path.GetText(), "Z:\\game\\anim\\a.png");
  EXPECT_EQ(def.FindImage("@0000")->originY, 2);
  // Words first, then the bare list.
  const CAnimationDef mixed = Read("image \"x\", \"x.png\", 0, 0 \"c.png\", 0, 0");
  // Bare pictures are named by a running number that also counts the named picture x, so the first
  // bare one here is @0001 and not @0000.
  EXPECT_EQ(Frames(mixed, "Main"), (std::vector<std::string>{"@0001"}));
}

TEST_F(AnimationDefTest, SerialPatternsNameOneFilePerNumberAndShareTheirPictures) {
  // The end number is left out: 1, 4 gives the files 1, 2 and 3, and 5, 5 gives none. "%03d" pads
  // 9 to 009, and "%%" becomes a single percent sign in the name.
  const CAnimationDef def = Read(
      "action A { image_serial \"a%d.png\", 1, 4 }\r\n"
      "action B { image_serial \"a%d.png\", 2, 3, flip_h = true image_serial \"w%03d_%%.png\", 9, 11 "
      "image_serial \"a%d.png\", 5, 5 }\r\n");
  EXPECT_EQ(Frames(def, "A"), (std::vector<std::string>{"@a1.png", "@a2.png", "@a3.png"}));
  EXPECT_EQ(Frames(def, "B"), (std::vector<std::string>{"@a2.png/h", "@w009_%.png", "@w010_%.png"}));
  // Action B asks for a2.png again and gets the picture A already made, so the count is a1, a2,
  // a3, w009 and w010. Its flip belongs to B's frame and leaves A's untouched.
  EXPECT_EQ(def.GetImages().size(), 5u);
  EXPECT_EQ(def.FindImage("@a2.png")->path.GetText(), "Z:\\game\\anim\\a2.png");
}

TEST_F(AnimationDefTest, SerialPatternsAllowOneIntegerConversionAtMost) {
  struct Case {
    const char* pattern;
    bool accepted;
    const char* name;  // for 7
  };
  // The accepted patterns follow printf for one plain int: "%-4i" pads 7 to four places on the
  // right and "%+.3d" gives +007. Refused are a second conversion, types other than an int, length
  // modifiers, a width taken from an argument, the three-digit width, numbered arguments and a
  // percent sign left open at the end. Such patterns would make a printf call read arguments that
  // are not there or of another type.
  const Case cases[] = {
      {"f%d.png", true, "f7.png"}, {"f%-4i|", true, "f7   |"}, {"%+.3d", true, "+007"},  {"%x%%", true, "7%"},
      {"%#o", true, "07"},         {"%05X", true, "00007"},    {"f.png", true, "f.png"}, {"%%", true, "%"},
      {"%d%d", false, ""},         {"%s", false, ""},          {"%n", false, ""},        {"%ld", false, ""},
      {"%*d", false, ""},          {"%123d", false, ""},       {"%d%", false, ""},       {"%f", false, ""},
      {"%1$d", false, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    // The pattern comes from a text file, so the answer tells whether it may be used at all. The
    // output is compared only on success; nothing is expected of it after a refusal.
    EXPECT_EQ(FormatSerialName(c.pattern, 7, out), c.accepted) << c.pattern;
    if (c.accepted) {
      EXPECT_EQ(out, c.name) << c.pattern;
    }
  }
  // The reader turns a refused pattern into its own syntax error, at the same line for a wrong
  // type and for a length modifier.
  EXPECT_EQ(RefusedLine("action A { image_serial \"%s.png\", 0, 2 }"), 247);
  EXPECT_EQ(RefusedLine("action A { image_serial \"%ld.png\", 0, 2 }"), 247);
  // A pattern without a number shows the same picture in every frame.
  const CAnimationDef def = Read("action A { image_serial \"still.png\", 0, 3 }");
  EXPECT_EQ(Frames(def, "A"), (std::vector<std::string>{"@still.png", "@still.png", "@still.png"}));
  // Each of the three numbers yields the same name, so the second and third frames find the
  // picture already there.
  EXPECT_EQ(def.GetImages().size(), 1u);
}

TEST_F(AnimationDefTest, BrokenTextIsRefused) {
  struct Case {
    const char* text;
    int line;
  };
  // Each text breaks one rule, and the line in the error box tells which check caught it; a text
  // stopped by another check fails here even though it is refused. The range from -2147483647 to
  // 2147483647 holds 4294967294 numbers, more than a signed 32-bit count can take, and must still
  // end in the frame limit's error.
  const Case cases[] = {
      {"picture \"a\", \"a.png\", 0, 0", 118},
      {"image \"a\", \"a.png\", 0, 0 image \"a\", \"b.png\", 0, 0", 131},
      {"action \"A\" { }", 152},
      {"action A { } action A { }", 158},
      {"action A, 3 = 4 { }", 171},
      {"action A, fps 30 { }", 175},
      {"action A, speed = 3 { }", 199},
      {"action A [ ]", 205},
      {"action A { jump 3 }", 214},
      {"action A { image \"nobody\" }", 226},
      {"image \"a\", \"a.png\", 0, 0 action A { image \"a\", mirror = true }", 300},
      {"action A { blank 2 ", 318},
      {"action A { 12 }", 318},
      {"action Main { } \"a.png\", 0, 0", 331},
      {"\"a.png\", 0, 0 # 3", 342},
      {"\"a.png\", 0, 0 #Repeat 3", 356},
      {"action A { blank 70000 }", 380},
      {"action A { image_serial \"a%d\", -2147483647, 2147483647 }", 380},
      {"\"a.png\", 0, 0 #Interval 2000000000", 380},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RefusedLine(c.text), c.line) << c.text;
  }
  // The limits hold for the whole file: many actions that each stay below the frame limit, and frames that each
  // hold a long picture name, are refused before they take the memory.
  const std::string name(4000, 'n');
  // The frame limit is 65536 for all actions together: 40000 + 25536 just fits and one more is
  // refused. Names count as well: 3001 frames with a name of 4000 characters pass, 5001 do not. A
  // serial run reaches its limit sooner, between 1000 and 2000 numbers, as each number also adds a
  // picture with a name and path of its own.
  const struct {
    std::string text;
    bool accepted;
  } limits[] = {
      {"action A { blank 40000 } action B { wait 25536 }", true},
      {"action A { blank 40000 } action B { wait 25537 }", false},
      {"action A { blank 40000 } action B { image_serial \"b%d\", 0, 30000 }", false},
      {"image \"" + name + "\", \"a.png\", 0, 0 action A { image \"" + name + "\" wait 3000 }", true},
      {"image \"" + name + "\", \"a.png\", 0, 0 action A { image \"" + name + "\" wait 5000 }", false},
      {"action A { image_serial \"" + name + "%d\", 0, 1000 }", true},
      {"action A { image_serial \"" + name + "%d\", 0, 2000 }", false},
  };
  for (const auto& c : limits) {
    // Every limit ends in the same error line, so the table needs only yes or no. The message is
    // cut to 60 characters because some texts are longer than 4000.
    EXPECT_EQ(RefusedLine(c.text), c.accepted ? -1 : 380) << c.text.substr(0, 60);
  }
  // Literals of the wrong kind are the value reader's errors.
  boxes_.Clear();
  // Only the abort is checked, since RefusedLine would also insist on the title and file id of the
  // animation reader's own errors.
  EXPECT_THROW(Read("image \"a\", \"a.png\", 1.5, 0"), CException_Abort);
  EXPECT_THROW(Read("action A, repeat = 1 { }"), CException_Abort);
  // An empty action and an empty text are accepted.
  EXPECT_TRUE(Read("action A { }").FindAction("A")->frames.empty());
  // An empty text does not even get a Main, so a caller has to expect a definition without
  // actions.
  EXPECT_TRUE(Read("").GetActions().empty());
}

// Adds a temporary program folder with one pack, so the cache goes the whole way from a path
// through the pack to the reader.
class AnimationDefCacheTest : public AnimationDefTest {
 protected:
  void SetUp() override {
    AnimationDefTest::SetUp();
    // The base directory and the pack table are shared by the whole process. The folder is set and
    // the table emptied before the pack is written, so the lookups that follow start from this
    // test's folder and not from packs of an earlier one.
    SetBaseDirectory(temp_.Engine());
    GetPackTable().Clear();
    // The path anim\walk.txt is served by the entry walk.txt in anim.dat; no loose file is
    // written. The second entry lacks the action's name, so reading it fails.
    temp_.Write("anim.dat", AsText(BuildTestPack("anim.dat", {{"walk.txt", Bytes("action Main { blank 2 }")},
                                                              {"bad.txt", Bytes("action { }")}})));
  }
  void TearDown() override {
    // The shared state is put back before the base class resets the error reports, in the reverse
    // order of the setup.
    GetPackTable().Clear();
    ResetProgramFolderForTest();
    AnimationDefTest::TearDown();
  }
  static std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

  TempFolder temp_;
};

// The count follows the uses while the entry outlives them: two acquisitions and two releases
// bring it to 0, yet the definition stays loaded until PurgeUnused drops it.
TEST_F(AnimationDefCacheTest, FilesAreReadOnceAndCountedPerUse) {
  CAnimationDefCache cache;
  const CPath path(temp_.Engine() + "anim\\walk.txt");
  const CAnimationDef& first = cache.Acquire(path, 700);
  // The size 2 comes from "blank 2" in the pack's walk.txt, which shows that the text was found
  // and read.
  EXPECT_EQ(first.FindAction("Main")->frames.size(), 2u);
  // The key is case-blind; a second acquisition gets the same object whatever its level.
  EXPECT_EQ(&cache.Acquire(CPath(temp_.Engine() + "ANIM\\Walk.TXT"), 400), &first);
  EXPECT_EQ(cache.GetUseCount(path), 2);
  cache.Release(path);
  cache.Release(path);
  EXPECT_EQ(cache.GetUseCount(path), 0);
  EXPECT_EQ(cache.GetEntryCount(), 1u);
  // Getting the same address again proves that the unused entry was kept and not read anew.
  EXPECT_EQ(&cache.Acquire(path, 700), &first);
  cache.Release(path);
  // The reference first must not be used after this, as its entry is gone from the cache.
  cache.PurgeUnused();
  EXPECT_EQ(cache.GetEntryCount(), 0u);

  // Releasing more often than acquiring, or a path never acquired, is an internal error.
  cache.Acquire(path, 700);
  cache.Release(path);
  boxes_.Clear();
  EXPECT_THROW(cache.Release(path), CException_Abort);
  // A path without an entry fails like a count already at 0. Each of the two calls adds one box,
  // which gives the two expected below.
  EXPECT_THROW(cache.Release(CPath(temp_.Engine() + "anim\\other.txt")), CException_Abort);
  ASSERT_EQ(boxes_.Boxes().size(), 2u);
  EXPECT_EQ(boxes_.Boxes()[0].title, "Internal Error");
  EXPECT_EQ(boxes_.Boxes()[0].sourceFileId, 20599);
}

TEST_F(AnimationDefCacheTest, BrokenAndMissingFilesEndTheRun) {
  CAnimationDefCache cache;
  boxes_.Clear();
  EXPECT_THROW(cache.Acquire(CPath(temp_.Engine() + "anim\\bad.txt"), 700), CException_Abort);
  // The order matters: the reader first reports the syntax error in the text, then a second box
  // reports the failed script. The abort reaches the caller only after both.
  ASSERT_EQ(boxes_.Boxes().size(), 2u);
  EXPECT_EQ(boxes_.Boxes()[0].title, "Sintax Error");
  EXPECT_EQ(boxes_.Boxes()[1].title, "Script Error");
  EXPECT_EQ(boxes_.Boxes()[1].sourceFileId, 20601);
  boxes_.Clear();
  EXPECT_THROW(cache.Acquire(CPath(temp_.Engine() + "anim\\none.txt"), 700), CException_Abort);
  // For a missing file just the first box is fixed; how many follow is left open, unlike the
  // broken file above, where exactly two are required.
  ASSERT_FALSE(boxes_.Boxes().empty());
  EXPECT_EQ(boxes_.Boxes()[0].title, "Load Error");
}

}  // namespace
