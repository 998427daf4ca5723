// The Create commands: their statements, the prototypes they build, the common arguments and option words, and
// the errors of every command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "04-render3d/mesh/CMesh3D.h"
#include "05-script/CStatement.h"
#include "06-text/style/TextStyleTable.h"
#include "09-scene/control/CButton.h"
#include "09-scene/control/CButtonEx.h"
#include "09-scene/control/CHit.h"
#include "09-scene/control/CSlider.h"
#include "09-scene/node/CAdaptiveImageNode.h"
#include "09-scene/node/CAnimationExNode.h"
#include "09-scene/node/CAnimationNode.h"
#include "09-scene/node/CBufferNode.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CCopyNode.h"
#include "09-scene/node/CEffectNode.h"
#include "09-scene/node/CFrameNode.h"
#include "09-scene/node/CImageNode.h"
#include "09-scene/node/CLineNode.h"
#include "09-scene/node/CMovieNode.h"
#include "09-scene/node/CNumberNode.h"
#include "09-scene/node/CObjectNode.h"
#include "09-scene/node/COutlineNode.h"
#include "09-scene/node/CWindowNode.h"
#include "09-scene/tasks/CSetSourceAction.h"
#include "10-action/lifecycle/NodeTreeActions.h"
#include "11-textnodes/CBalloon.h"
#include "11-textnodes/CDynamicText.h"
#include "11-textnodes/CEdit.h"
#include "11-textnodes/CStaticText.h"
#include "11-textnodes/CText.h"
#include "12-nodes3d/C3DAnimation.h"
#include "12-nodes3d/C3DButton.h"
#include "12-nodes3d/C3DImage.h"
#include "12-nodes3d/C3DNumber.h"
#include "12-nodes3d/C3DStage.h"
#include "13-stage/CCompiledClass.h"
#include "13-stage/CSubStage.h"
#include "14-compiler/CompilerTestSupport.h"
#include "14-compiler/CreateOptionWords.h"

namespace {

// Compiles one-line motions and checks either the statements they append or the prototype node
// inside the create statement. Lines reads the text listing, Prototype digs out the typed node,
// and FirstBox takes the innermost error box of a compile that must fail. The first two keep the
// compiled module in module_, so a pointer from Prototype is good only until the next Lines or
// Prototype call on the same fixture. The tests therefore finish with one node before they ask for
// another. Tables of script text and expected result drive most of the checks.
class CreateCommandsTest : public CompilerTest {
 protected:
  // The listing lines of motion m's statements after its scope statement, joined by " | ".
  std::string Lines(const std::string& body, int level = 700) {
    // The module is stored in the fixture, not in a local, so a test can still look into it after
    // Lines returns. The call also drops whatever module an earlier Prototype result came from.
    module_ = Compile("motion m() { " + body + " }\n", false, level);
    const std::string listing = ListModule(*module_);
    std::string out;
    // Counting starts at 1 because statement 0 is the body's scope statement. The loop relies on
    // the listing numbering its statements without gaps: the first number that is not found ends
    // it.
    for (int i = 1;; ++i) {
      // The two leading spaces matter: a bare "1: " would also match the tail of "11: ", while "
      // 1: " cannot match inside "  11: ".
      const std::string mark = "  " + std::to_string(i) + ": ";
      const std::size_t start = listing.find(mark);
      if (start == std::string::npos) {
        break;
      }
      const std::size_t end = listing.find('\n', start);
      const std::string line = listing.substr(start + mark.size(), end - start - mark.size());
      // rfind with position 0 is a prefix test, so these numbers are skipped only at the start of
      // a line and not where they turn up among the arguments. The skipped lines still use up an
      // index, which is why the loop continues instead of stopping.
      if (line.rfind("30026", 0) == 0 || line.rfind("30012", 0) == 0) {
        continue;  // scope and return statements
      }
      // The separator goes in front of each kept line but the first, so a body that appends
      // nothing gives an empty string, and n statements give n - 1 separators.
      out += (out.empty() ? "" : " | ") + line;
    }
    return out;
  }

  // The prototype of the first create statement of motion m, compiled at the level.
  template <class Node>
  const Node* Prototype(const std::string& body, int level = 700) {
    // The module must outlive this call because the returned pointer leads into its statements. A
    // second call replaces it, so read everything needed from one prototype before compiling the
    // next.
    module_ = Compile("motion m() { " + body + " }\n", false, level);
    // The global scope is cast without a check, since the motion is looked up through the compiled
    // class interface. The name "m" must match the motion wrapped around the body one line above.
    const CCompiledBlock* motion = static_cast<const CCompiledClass&>(module_->GetGlobalScope()).FindMotion("m");
    for (const auto& statement : motion->GetStatements()) {
      // Only the first create statement counts. Placement or origin statements that follow it are
      // never reached, and statements with other actions in front of it are passed over.
      if (const auto* create = dynamic_cast<const CCreateAction*>(statement->GetAction())) {
        const auto* node = dynamic_cast<const Node*>(create->GetPrototype());
        // A prototype of another class than Node makes the cast null. That is recorded as a
        // failure with the script text, and null is returned, so callers that use the result more
        // than once assert on it first.
        EXPECT_NE(node, nullptr) << body;
        return node;
      }
    }
    // Reached when the body compiled but appended no create statement, for example because an
    // argument is known only at run time and the command was deferred.
    ADD_FAILURE() << "no create statement: " << body;
    return nullptr;
  }

  Box FirstBox(const std::string& body, int level = 700) {
    const std::vector<Box> boxes = Cascade("motion m() { " + body + " }\n", level);
    return boxes.empty() ? Box{} : boxes[0];
  }

  // Holds the last module compiled by Lines or Prototype. FirstBox does not touch it, so error
  // checks can stand between a Prototype call and the use of its result.
  std::unique_ptr<CCompiledModule> module_;
};

// Checks the listing text alone. The number at the end does not tell all commands apart:
// CreateAnimation, CreateAnimationEx and CreateAnimationEx2 share 3020, and an adaptive image
// lists the same 1001 as a plain one. Which class was built is checked through Prototype in
// another test.
TEST_F(CreateCommandsTest, EachCommandAppendsItsCreateStatement) {
  struct Case {
    const char* body;
    const char* lines;
  };
  // The last two rows show that one origin statement carries both axes: giving oy alone still
  // writes ox, as the int 0 it has by default.
  const Case cases[] = {
      {"CreateNode(name = \"n\");", "40000 2 - \"n\" 1000"},
      {"CreateImage(name = \"a/b\", image = \"bg.png\");", "40000 2 - \"a/b\" 1001"},
      {"CreateImage(name = \"i\", image = \"bg.png\", adaptive_v = true);", "40000 2 - \"i\" 1001"},
      {"CreateColor(name = \"c\", w = 4, h = 5, color = #FF000080);", "40000 2 - \"c\" 1004"},
      {"CreateLine(name = \"l\", shape = \"Point\");", "40000 2 - \"l\" 1003"},
      {"CreateAnimation(name = \"a\", script = \"walk.txt\", sync = \"Smooth\");", "40000 2 - \"a\" 3020"},
      {"CreateAnimationEx(name = \"a\", script = \"walk.txt\", interval = 16.5);", "40000 2 - \"a\" 3020"},
      {"CreateAnimationEx2(name = \"a\", script = \"walk.txt\", cache = false);", "40000 2 - \"a\" 3020"},
      {"CreateBuffer(name = \"b\", w = 64, h = 32, mode = \"Normal\");", "40000 2 - \"b\" 2001"},
      {"CreateSnapshot(name = \"s\");", "40000 2 - \"s\" 3007"},
      {"CreateMask(name = \"m\", mask = \"m.bmp\", blend = \"Add\");", "40000 2 - \"m\" 2002"},
      {"CreateMovie(name = \"v\", movie = \"op.ogv\", z = 2);", "40000 2 - \"v\" 1002"},
      {"CreateCopy(name = \"c\", target = \"bg\");", "40000 2 - \"c\" 3008"},
      {"CreateEffect(name = \"e\", w = 80, h = 60, effect = @Rain());", "40000 2 - \"e\" 2003"},
      {"CreateObject(name = \"o\", class = @Probe(start = 3));", "40000 2 - \"o\" 3009"},
      {"CreateSubStage(name = \"s\", script = \"sub.txt\");", "40000 2 - \"s\" 3004"},
      // Origins are set by a statement whenever they are not the int 0, even as a percent 0.
      {"CreateNode(name = \"n\", ox = 0%);", "40000 2 - \"n\" 1000 | 40028 2 \"n\" 0.0% 0"},
      {"CreateNode(name = \"n\", oy = \"Bottom\", ox = 0);", "40000 2 - \"n\" 1000 | 40028 2 \"n\" 0 \"Bottom\""},
  };
  // The script text is streamed into the failure message, because the line number of the check is
  // the same for the whole table.
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.body), c.lines) << c.body;
  }
}

// Compares a node made with hardly any arguments against one with the flags turned. The first is
// compiled at 650, not at the usual 700, so that the level found on the prototype must have come
// from the compiler and not from a default.
TEST_F(CreateCommandsTest, CommonArgumentsSetThePrototypesFlags) {
  const CNodeBase* plain = Prototype<CNode>("CreateNode(name = \"n\", z = 7);", 650);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetDepth(), 7);
  EXPECT_EQ(plain->GetLanguageLevel(), 650);
  EXPECT_TRUE(plain->IsAllPropagation());
  EXPECT_TRUE(plain->IsFollowTempo());
  EXPECT_EQ(plain->GetHitMode(), CNodeBase::kHitDetail);
  EXPECT_FALSE(plain->IsSilent());
  const CNodeBase* flagged = Prototype<CNode>(
      "CreateNode(name = \"n\", propagation = false, follow = \"NoTempo\", hit = \"Ellipse\", silent = true);");
  ASSERT_NE(flagged, nullptr);
  // The single argument propagation = false has to clear the flag at each of the indices 0 to 3,
  // the same ones IsAllPropagation sums up for the plain node.
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(flagged->GetPropagation(i));
  }
  EXPECT_FALSE(flagged->IsFollowTempo());
  EXPECT_EQ(flagged->GetHitMode(), CNodeBase::kHitEllipse);
  EXPECT_TRUE(flagged->IsSilent());
  EXPECT_EQ(Prototype<CNode>("CreateNode(name = \"n\", hit = \"None\");")->GetHitMode(), CNodeBase::kHitNone);
  EXPECT_EQ(Prototype<CNode>("CreateNode(name = \"n\", hit = \"Rect\");")->GetHitMode(), CNodeBase::kHitRect);
}

// The test for "not given" looks at the kind of a value as well as its number. So x = 0.0 and
// angle = 0% add a statement though they move nothing, and sx = 100 does so because it is an int
// and not the percent 100.
TEST_F(CreateCommandsTest, PlacementValuesAtTheirDefaultsAddNoStatement) {
  // The int 0 and the percent 100 are "not given"; other kinds of the same number are given.
  EXPECT_EQ(Lines("CreateNode(name = \"n\", x = 0, y = 0, sx = 100%, sy = 100%, angle = 0, alpha = 100%, "
                  "tempo = 100%);"),
            "40000 2 - \"n\" 1000");
  // Given values follow the create statement as zero-time statements on the new node's name.
  const struct {
    // When one half of a pair is given, the statement fills the other with its default: y = 10
    // lists x=0, and sx = 100 lists sy=100.0%. Several given values come out in a fixed order,
    // position before scale before alpha, as the last row shows. The tempo is turned into a
    // fraction, so 50% is listed as 0.500000.
    const char* body;
    const char* lines;
  } given[] = {
      {"CreateNode(name = \"n\", x = 0.0);", "40000 2 - \"n\" 1000 | 40004 6 \"n\" x=0.0 y=0 time=0 step=Linear"},
      {"CreateNode(name = \"n\", y = 10);", "40000 2 - \"n\" 1000 | 40004 6 \"n\" x=0 y=10 time=0 step=Linear"},
      {"CreateNode(name = \"n\", sx = 100);",
       "40000 2 - \"n\" 1000 | 40013 5 \"n\" sx=100 sy=100.0% time=0 step=Linear"},
      {"CreateNode(name = \"n\", angle = 0%);", "40000 2 - \"n\" 1000 | 40014 7 \"n\" angle=0.0% time=0 step=Linear"},
      {"CreateNode(name = \"n\", alpha = 50%);", "40000 2 - \"n\" 1000 | 40017 4 \"n\" alpha=50.0% time=0 step=Linear"},
      {"CreateNode(name = \"n\", tempo = 50%);",
       "40000 2 - \"n\" 1000 | 40025 10 \"n\" tempo=0.500000 time=0 step=Linear"},
      {"CreateNode(name = \"n\", x = \"Center\", sx = \"Intact\", alpha = \"Intact\");",
       "40000 2 - \"n\" 1000 | 40004 6 \"n\" x=\"Center\" y=0 time=0 step=Linear | 40013 5 \"n\" sx=\"Intact\" "
       "sy=100.0% "
       "time=0 step=Linear | 40017 4 \"n\" alpha=\"Intact\" time=0 step=Linear"},
  };
  for (const auto& c : given) {
    EXPECT_EQ(Lines(c.body), c.lines) << c.body;
  }
  // A value its checker refuses stops the line before any statement.
  EXPECT_EQ(FirstBox("CreateNode(name = \"n\", x = \"Middle\");").title, "Sintax Error");
  // Alpha wants a percent, so the int 50 is refused, although an int is accepted for sx in the
  // table above.
  EXPECT_EQ(FirstBox("CreateNode(name = \"n\", alpha = 50);").title, "Sintax Error");
}

// Goes through the commands one by one and reads the arguments back from the built node. File
// names are resolved against the folder of the script being compiled, Z:\data\script, and forward
// slashes become backslashes, so "cg/bg.png" ends up as Z:\data\script\cg\bg.png.
TEST_F(CreateCommandsTest, PrototypesTakeTheCommandsArguments) {
  // An object runs the class of the script it was written in, with the constructor arguments of the command.
  const auto* object = Prototype<CObjectNode>("CreateObject(name = \"o\", class = @Probe(start = 3), z = 2);");
  ASSERT_NE(object, nullptr);
  // Compared with the path of the module still held in module_, so this line has to run before the
  // next Prototype call replaces it.
  EXPECT_EQ(object->GetScriptPath().GetText(), module_->GetPath().GetText());
  // The command is compared in its source form, which writes no blanks around the equals sign:
  // "start = 3" comes back as "start=3".
  EXPECT_EQ(object->GetCreationCommand().ToSource(), "@Probe(start=3)");
  EXPECT_EQ(object->GetDepth(), 2);
  EXPECT_EQ(Prototype<CObjectNode>("CreateObject(name = \"o\");")->GetCreationCommand().GetName(), "");
  const auto* sub = Prototype<CSubStage>("CreateSubStage(name = \"s\", script = \"sub.txt\", call = @Go(n = 1));");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->GetScriptPath().GetText(), "Z:\\data\\script\\sub.txt");
  EXPECT_EQ(sub->GetStartCommand().ToSource(), "@Go(n=1)");
  // Leaving out the script is allowed and leaves the path empty; it is not resolved to the script
  // folder.
  EXPECT_TRUE(Prototype<CSubStage>("CreateSubStage(name = \"s\");")->GetScriptPath().GetText().empty());
  const auto* movie =
      Prototype<CMovieNode>("CreateMovie(name = \"v\", movie = \"op.ogv\", audio = false, repeat = true, z = 4);");
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->GetMoviePath().GetText(), "Z:\\data\\script\\op.ogv");
  EXPECT_FALSE(movie->IsAudio());
  EXPECT_TRUE(movie->IsRepeat());
  EXPECT_EQ(movie->GetDepth(), 4);
  const auto* image = Prototype<CImageNode>(
      "CreateImage(name = \"i\", image = \"cg/bg.png\", blend = \"Add\", sampling = \"BieLinear\", flip_h = true, "
      "dynamic_color = #10203040, dynamic_blend = \"Multiply\", static_color = #0000FFFF, static_blend = \"Screen\", "
      "source_x = 2, source_y = 1.5, source_w = 50%, cover = false, z = -3);");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetFilePath().GetText(), "Z:\\data\\script\\cg\\bg.png");
  // Blend mode 1 is what "Normal" gives, as the balloon test shows. Checking for anything else
  // proves that the word was taken over without tying this test to the number of "Add".
  EXPECT_NE(image->GetBlendMode(), 1);
  EXPECT_EQ(image->GetSampling(), 1);
  EXPECT_TRUE(image->GetFlipH());
  EXPECT_FALSE(image->GetFlipV());
  // Script colours are written red, green, blue, alpha, while nodes keep alpha in the top byte. So
  // #10203040 becomes 0x40102030: the last pair, 40, moves to the front and the other three keep
  // their order.
  EXPECT_EQ(image->GetColor(), 0x40102030u);
  EXPECT_NE(image->GetDynamicBlend(), 1);
  EXPECT_EQ(image->GetStaticTint().colour, 0xFF0000FFu);
  EXPECT_FALSE(image->IsCover());
  EXPECT_EQ(image->GetDepth(), -3);
  // The listing cannot show this difference, so the class of the prototype is the proof:
  // adaptive_v switches the command to another node type.
  EXPECT_NE(Prototype<CAdaptiveImageNode>("CreateImage(name = \"i\", image = \"a.png\", adaptive_v = true);"), nullptr);

  const auto* color = Prototype<CColorNode>("CreateColor(name = \"c\", w = 4, h = 5, color = #FF000080);");
  ASSERT_NE(color, nullptr);
  EXPECT_EQ(color->GetColor(), 0x80FF0000u);
  // Without a colour argument the node is opaque black: alpha FF on top and zeros below.
  EXPECT_EQ(Prototype<CColorNode>("CreateColor(name = \"c\");")->GetColor(), 0xFF000000u);

  const auto* animation = Prototype<CAnimationNode>(
      "CreateAnimation(name = \"a\", script = \"walk.txt\", sync = \"Smooth\", cache = false);");
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->GetSyncMode(), CAnimationNode::kSyncSmooth);
  EXPECT_FALSE(animation->GetKeepInCache());
  EXPECT_EQ(animation->GetDefinitionPath().GetText(), "Z:\\data\\script\\walk.txt");
  EXPECT_EQ(Prototype<CAnimationNode>("CreateAnimationEx2(name = \"a\", script = \"w.txt\");")->GetSyncMode(),
            CAnimationNode::kSyncNormal);
  const auto* ex = Prototype<CAnimationExNode>(
      "CreateAnimationEx(name = \"a\", script = \"walk.txt\", interval = 16.5, loop = true);");
  ASSERT_NE(ex, nullptr);
  EXPECT_DOUBLE_EQ(ex->GetInterval(), 16.5);
  EXPECT_TRUE(ex->GetLoop());
  // 33.0 is the interval used when the command gives none.
  EXPECT_DOUBLE_EQ(Prototype<CAnimationExNode>("CreateAnimationEx(name = \"a\", script = \"w.txt\");")->GetInterval(),
                   33.0);
  // Older scripts: a still image cut out of a picture.
  const auto* still = Prototype<CImageNode>(
      "CreateAnimation(name = \"a\", image = \"sheet.png\", source_x = 8, source_w = 16, source_h = 4);", 450);
  ASSERT_NE(still, nullptr);
  // The rectangle holds edges, not a size. The left edge is 8, the right edge 8 + 16 = 24, the top
  // stays 0 because source_y is missing, and the bottom is 0 + 4 = 4.
  EXPECT_EQ(still->GetSourceRect(), (CRect{8, 0, 24, 4}));
}

// Pins down where each bad argument is caught. The box names a source file number and a line, so
// two mistakes in the same argument can be told apart, and moving a check changes the expected
// number.
TEST_F(CreateCommandsTest, CommandErrors) {
  struct Case {
    const char* body;
    Box box;
    // The language level decides which argument names a command knows. The CreateAnimation rows
    // need it: source_x is refused at 700 and sync at 450, both as unknown to the argument set in
    // force.
    int level;
  };
  // A wrong word and a wrong kind of value usually end at different places: follow = "Tempo" is
  // caught at 612 and follow = 1 at 616. Words are case-sensitive, so "rect", "loop" and "normal"
  // are refused. A missing size and a negative one end at the same check, as the two buffer rows
  // with 1621 show.
  const Case cases[] = {
      {"CreateNode();", {"Sintax Error", 20557, 540}, 700},
      {"CreateNode(name = \"n\", propagation = \"yes\");", {"Sintax Error", 20557, 567}, 700},
      {"CreateNode(name = \"n\", propagation = 1);", {"Sintax Error", 20557, 592}, 700},
      {"CreateNode(name = \"n\", follow = false);", {"Sintax Error", 20557, 606}, 700},
      {"CreateNode(name = \"n\", follow = \"Tempo\");", {"Sintax Error", 20557, 612}, 700},
      {"CreateNode(name = \"n\", follow = 1);", {"Sintax Error", 20557, 616}, 700},
      {"CreateNode(name = \"n\", hit = \"rect\");", {"Sintax Error", 20557, 628}, 700},
      {"CreateNode(name = \"n\", ox = \"Middle\");", {"Sintax Error", 20214, 264}, 700},
      {"CreateNode(name = \"n\", oy = true);", {"Sintax Error", 20214, 295}, 700},
      {"CreateImage(name = \"i\", flip_h = true);", {"Sintax Error", 20557, 771}, 700},
      {"CreateLine(name = \"l\", shape = \"Curve\");", {"Sintax Error", 20557, 1699}, 700},
      {"CreateLine(name = \"l\", connect = \"loop\");", {"Sintax Error", 20557, 1709}, 700},
      {"CreateLine(name = \"l\", quality = \"Best\");", {"Sintax Error", 20557, 1718}, 700},
      {"CreateAnimation(name = \"a\", script = \"w.txt\", sync = \"Fast\");", {"Sintax Error", 20557, 1810}, 700},
      {"CreateAnimationEx(name = \"a\", interval = 50%);", {"Sintax Error", 20557, 2748}, 700},
      {"CreateBuffer(name = \"b\", w = 8, h = 8, mode = \"normal\");", {"Sintax Error", 20557, 1616}, 700},
      {"CreateBuffer(name = \"b\", w = 8);", {"Sintax Error", 20557, 1621}, 700},
      {"CreateBuffer(name = \"b\", w = 8, h = -1);", {"Sintax Error", 20557, 1621}, 700},
      // Effect kinds are compared exactly; the sizes must be ints (the default 100% is not).
      {"CreateEffect(name = \"e\", w = 8, h = 8, effect = @Snowfall());", {"Sintax Error", 20557, 1840}, 700},
      {"CreateEffect(name = \"e\", w = 8, h = 8, effect = @snow());", {"Sintax Error", 20557, 1840}, 700},
      {"CreateEffect(name = \"e\", w = 8, h = 8);", {"Sintax Error", 20557, 1840}, 700},
      {"CreateEffect(name = \"e\", h = 8, effect = @Rain());", {"Sintax Error", 20557, 1845}, 700},
      {"CreateEffect(name = \"e\", w = 8.5, h = 8, effect = @Rain());", {"Sintax Error", 20557, 1845}, 700},
      {"CreateEffect(name = \"e\", w = 8, h = 50%, effect = @Rain());", {"Sintax Error", 20557, 1846}, 700},
      // The two argument sets of CreateAnimation.
      {"CreateAnimation(name = \"a\", source_x = 3);", {"Sintax Error", 20555, 0}, 700},
      {"CreateAnimation(name = \"a\", sync = \"Normal\");", {"Sintax Error", 20555, 0}, 450},
      {"CreateNode(name = \"n\", image = \"a.png\");", {"Sintax Error", 20555, 0}, 700},
  };
  for (const Case& c : cases) {
    const Box box = FirstBox(c.body, c.level);
    EXPECT_EQ(box.title, c.box.title) << c.body;
    EXPECT_EQ(box.fileId, c.box.fileId) << c.body;
    // A 0 in the table means that the line is not compared; title and file number still are.
    if (c.box.line != 0) {
      EXPECT_EQ(box.line, c.box.line) << c.body;
    }
  }
}

// Without a mode a buffer becomes a layer on an opaque black background, and "Normal" has to be
// asked for by name.
TEST_F(CreateCommandsTest, LayerPrototypes) {
  const auto* buffer = Prototype<CBufferNode>("CreateBuffer(name = \"b\", w = 64, h = 32);");
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->GetMode(), CBufferNode::kModeLayer);
  EXPECT_EQ(buffer->GetBackground(), 0xFF000000u);
  EXPECT_EQ(Prototype<CBufferNode>("CreateBuffer(name = \"b\", w = 1, h = 1, mode = \"Normal\");")->GetMode(),
            CBufferNode::kModeNormal);
  EXPECT_EQ(Prototype<CCopyNode>("CreateCopy(name = \"c\", target = \"a/b\");")->GetTargetPath(), "a/b");
  // Snapshots cannot be made in constructors.
  const std::vector<Box> boxes = Cascade("class K { method K() { CreateSnapshot(name = \"s\"); } }\n");
  // An assertion, not an expectation: indexing an empty vector below would end the whole test run.
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].title, "Sintax Error");
  EXPECT_EQ(boxes[0].fileId, 20559);
}

// Checks each of these commands once with its arguments set and, for most, once with its defaults,
// so that a default which merely happens to equal the given value does not go unnoticed.
TEST_F(CreateCommandsTest, NumberWindowOutlineAndFramePrototypes) {
  const struct {
    const char* body;
    const char* lines;
  } cases[] = {
      {"CreateNumber(name = \"n\", image = \"num.png\");", "40000 2 - \"n\" 3019"},
      {"CreateWindow(name = \"w\", w = 200, h = 100);", "40000 2 - \"w\" 2000"},
      {"CreateOutline(name = \"o\", w = 200, h = 100);", "40000 2 - \"o\" 3000"},
      {"CreateFrame(name = \"f\", image = \"card.png\");", "40000 2 - \"f\" 3001"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Lines(c.body), c.lines) << c.body;
  }

  const auto* number = Prototype<CNumberNode>(
      "CreateNumber(name = \"n\", image = \"num.png\", w = 12, value = 345, digit = 5, fill = true, offset = -2, "
      "align = \"Center\", blend = \"Add\", z = 3);");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->GetImagePath().GetText(), "Z:\\data\\script\\num.png");
  EXPECT_EQ(number->GetValue(), 345);
  EXPECT_EQ(number->GetDigits(), 5);
  // The command does not mention expand. It is on here because the default level 700 is past the
  // change at 400 that is checked further down.
  EXPECT_TRUE(number->IsExpand());
  EXPECT_TRUE(number->IsFill());
  EXPECT_EQ(number->GetSpacing(), -2);
  EXPECT_EQ(number->GetAlignment(), CNumberNode::kAlignCenter);
  EXPECT_NE(number->GetBlendMode(), 1);
  EXPECT_EQ(number->GetDepth(), 3);
  const auto* defaults = Prototype<CNumberNode>("CreateNumber(name = \"n\", image = \"num.png\");");
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(defaults->GetDigits(), 1);
  EXPECT_EQ(defaults->GetAlignment(), CNumberNode::kAlignRight);
  EXPECT_FALSE(defaults->IsFill());
  // Older scripts keep the field at its digits unless they ask.
  EXPECT_FALSE(Prototype<CNumberNode>("CreateNumber(name = \"n\", image = \"num.png\");", 399)->IsExpand());
  // 399 and 400 stand on either side of the change, so a comparison that is off by one level fails
  // here. Below 400 the argument can still switch it on, as the next check shows.
  EXPECT_TRUE(Prototype<CNumberNode>("CreateNumber(name = \"n\", image = \"num.png\");", 400)->IsExpand());
  EXPECT_TRUE(
      Prototype<CNumberNode>("CreateNumber(name = \"n\", image = \"num.png\", expand = true);", 399)->IsExpand());

  const auto* window = Prototype<CWindowNode>("CreateWindow(name = \"w\", w = 200, h = 100);");
  ASSERT_NE(window, nullptr);
  std::int32_t w = 0;
  std::int32_t h = 0;
  // Prototypes are handed out as const, while GetSize is called on a non-const node, hence the
  // cast. It only reads here; changing a prototype would change what the create statement copies
  // from.
  const_cast<CWindowNode*>(window)->GetSize(&w, &h);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 100);

  const auto* outline = Prototype<COutlineNode>(
      "CreateOutline(name = \"o\", w = 200, h = 100, shape = \"Flicker\", color = #00FF0080, thick = 3, "
      "part = \"Left, Bottom\", adaptive = true, sampling = \"BieLinear\");");
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->GetShape(), COutlineNode::kShapeFlicker);
  EXPECT_EQ(outline->GetColor(), 0x8000FF00u);
  EXPECT_EQ(outline->GetThick(), 3);
  // The sides are bits: Left is 1, Top 2 and Bottom 8, so "Left, Bottom" gives 1 + 8 = 9. The
  // default 15 has all four bits set.
  EXPECT_EQ(outline->GetSides(), 9);
  EXPECT_TRUE(outline->IsAdaptive());
  EXPECT_EQ(outline->GetSampling(), 1);
  const auto* plain = Prototype<COutlineNode>("CreateOutline(name = \"o\", w = 2, h = 1);");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetShape(), COutlineNode::kShapeFade);
  EXPECT_EQ(plain->GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(plain->GetThick(), 12);
  EXPECT_EQ(plain->GetSides(), 15);
  EXPECT_FALSE(plain->IsAdaptive());

  const auto* frame = Prototype<CFrameNode>(
      "CreateFrame(name = \"f\", image = \"card.png\", outline_shape = \"Emboss\", outline_color = #10203040, "
      "outline_thick = 5, outline_blend = \"Multiply\", outline_sampling = \"BieLinear\", outline_part = \"Top\", "
      "outline_adaptive = true);");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetFilePath().GetText(), "Z:\\data\\script\\card.png");
  // The outline_ arguments of a frame mean the same as the plain ones of CreateOutline, and both
  // commands share their defaults: the fading shape, thickness 12, opaque white and all sides.
  EXPECT_EQ(frame->GetOutline().shape, COutlineNode::kShapeEmboss);
  EXPECT_EQ(frame->GetOutline().colour, 0x40102030u);
  EXPECT_EQ(frame->GetOutline().thick, 5);
  EXPECT_NE(frame->GetOutline().blendMode, 1);
  EXPECT_EQ(frame->GetOutline().sampling, 1);
  EXPECT_EQ(frame->GetOutline().sides, 2);
  EXPECT_TRUE(frame->GetOutline().adaptive);
  const auto* plainFrame = Prototype<CFrameNode>("CreateFrame(name = \"f\", image = \"card.png\");");
  ASSERT_NE(plainFrame, nullptr);
  EXPECT_EQ(plainFrame->GetOutline().shape, COutlineNode::kShapeFade);
  EXPECT_EQ(plainFrame->GetOutline().thick, 12);
  EXPECT_EQ(plainFrame->GetOutline().colour, 0xFFFFFFFFu);
  EXPECT_EQ(plainFrame->GetOutline().sides, 15);
}

// The sizes of windows and outlines must be ints. A percent or a float ends at the same line as a
// missing size, since what counts is only that the value is not an int. Width is checked before
// height, so when both are missing the width's line is reported.
TEST_F(CreateCommandsTest, NumberWindowOutlineAndFrameErrors) {
  const struct {
    const char* body;
    int line;
  } cases[] = {
      {"CreateNumber(name = \"n\", image = \"num.png\", align = \"right\");", 2676},
      {"CreateWindow(name = \"w\", h = 100);", 1583},
      {"CreateWindow(name = \"w\", w = 50%, h = 100);", 1583},
      {"CreateWindow(name = \"w\", w = 2.0, h = 100);", 1583},
      {"CreateWindow(name = \"w\", w = 200);", 1584},
      {"CreateOutline(name = \"o\", h = 100);", 1559},
      {"CreateOutline(name = \"o\", w = 1.5, h = 100);", 1559},
      {"CreateOutline(name = \"o\", w = 100, h = 100%);", 1560},
      {"CreateOutline(name = \"o\", w = 100, h = 100, shape = \"fade\");", 1555},
      {"CreateOutline(name = \"o\", w = 100, h = 100, part = \"Middle\");", 515},
      {"CreateFrame(name = \"f\", image = \"card.png\", outline_shape = \"Square\");", 1513},
      {"CreateFrame(name = \"f\", image = \"card.png\", outline_part = \"Left,,Top\");", 515},
  };
  for (const auto& c : cases) {
    // The whole box is compared at once, which works because each row has a line; tables with
    // unknown lines compare the fields separately.
    EXPECT_EQ(FirstBox(c.body), (Box{"Sintax Error", 20557, c.line})) << c.body;
  }
  // The words are checked before the check-only test, the sizes after it.
  EXPECT_EQ(Cascade("int $n;\nmotion m() { CreateOutline(name = \"o\", shape = \"Oval\", z = $n); }\n")[0],
            (Box{"Sintax Error", 20557, 1555}));
  // Neither w nor h is given, yet this compiles, because $n makes the command wait for run time.
  // Listing would throw if the compile failed, so finding the command in the text proves both that
  // it passed and that it was kept whole.
  EXPECT_NE(Listing("int $n;\nmotion m() { CreateOutline(name = \"o\", z = $n); }\n").find("@CreateOutline("),
            std::string::npos);
}

// The effect stays a command value on the prototype. Nothing is started while the script compiles,
// which is why the node still has no module.
TEST_F(CreateCommandsTest, EffectPrototypeTakesTheAreaTheEffectAndTheScriptFolder) {
  const auto* effect = Prototype<CEffectNode>(
      "CreateEffect(name = \"e\", w = 320, h = 240, effect = @Fall(image = \"leaf.bmp\", w = 32, h = 32));");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetAreaWidth(), 320);
  EXPECT_EQ(effect->GetAreaHeight(), 240);
  // The arguments come back sorted by name, not in the order of the script: image, w, h was
  // written and h, image, w is returned.
  EXPECT_EQ(effect->GetEffect().ToSource(), "@Fall(h=32, image=\"leaf.bmp\", w=32)");
  EXPECT_FALSE(effect->GetScriptFolder().empty());
  EXPECT_EQ(effect->GetModule(), nullptr);
  // An effect value known only at run time is looked up when the command runs.
  const std::string deferred =
      Listing("command $e;\nmotion m() { CreateEffect(name = \"e\", w = 8, h = 8, effect = $e); }\n");
  EXPECT_NE(deferred.find("30000 25 - @CreateEffect("), std::string::npos) << deferred;
  // The reverse of the case above: $z defers the command, but the effect is a constant and its
  // kind is already known to be wrong, so the compile fails at once. The missing w and h are not
  // reported.
  const std::vector<Box> boxes =
      Cascade("int $z;\nmotion m() { CreateEffect(name = \"e\", z = $z, effect = @Snowfall()); }\n");
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0], (Box{"Sintax Error", 20557, 1840}));
}

// A deferred command is kept as one statement that holds the call itself, listed with an @ in
// front of its name. No create or placement statement may appear beside it, because those would
// need the missing values.
TEST_F(CreateCommandsTest, DeferredCommandsCheckTheirConstantWordsOnly) {
  // Not all arguments constant: the keyword checks run on what is known, nothing else is appended.
  const std::string listing = Listing("int $w;\nmotion m() { CreateLine(name = \"l\", z = $w); }\n");
  EXPECT_NE(listing.find("30000 25 - @CreateLine("), std::string::npos) << listing;
  // Searches the whole listing and not just one line, so a create statement anywhere in the module
  // fails the test.
  EXPECT_EQ(listing.find("40000"), std::string::npos) << listing;
  const std::vector<Box> boxes =
      Cascade("int $w;\nmotion m() { CreateLine(name = \"l\", shape = \"Spiral\", z = $w); }\n");
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0], (Box{"Sintax Error", 20557, 1699}));
  // The image check comes after the check-only test.
  const std::string deferred = Listing("string $n;\nmotion m() { CreateImage(name = $n); }\n");
  EXPECT_NE(deferred.find("30000 25 - @CreateImage("), std::string::npos) << deferred;
}

// Calls the word parsers directly, without compiling anything. The expected numbers are what the
// nodes store, so changing one changes what existing scripts do.
TEST_F(CreateCommandsTest, OptionWords) {
  EXPECT_EQ(ParseEdgeParts("Left, Top"), 3);
  // The parts are merged as bits and not added: All is 15 and already contains Left, so the result
  // stays 15 instead of becoming 16.
  EXPECT_EQ(ParseEdgeParts("All,Left"), 15);
  EXPECT_EQ(ParseEdgeParts(""), 0);
  // A comma at the end is accepted, while an empty part between two commas is refused, as the
  // first bad case below shows.
  EXPECT_EQ(ParseEdgeParts("Bottom,"), 8);
  EXPECT_EQ(ParseRenderMode("Glow"), 7);
  EXPECT_EQ(ParseLogBracket("DQuote"), 8);
  // The accepted word is "Horizonal", without the t. "Horizontal" is refused below, so scripts
  // have to use this form.
  EXPECT_TRUE(ParseTextDirection("Horizonal"));
  EXPECT_FALSE(ParseTextDirection("Vertical"));
  EXPECT_EQ(ParseRubyTiming("After", TextCommandLines::kDynamicText), 2);
  const CTextAlignments four =
      ParseTextAlignments("JustFit", "Top", "Center", "BaseLine", TextCommandLines::kStaticText);
  // The same word has a different number on each axis: "Top" is 2 for the vertical line alignment
  // here, but 1 for char_align_v in the text test. Do not carry a number from one field over to
  // another.
  EXPECT_EQ((std::vector<int>{four.lineH, four.lineV, four.charH, four.charV}), (std::vector<int>{5, 2, 2, 4}));
  const CTextAlignments across =
      ParseTextAlignmentsByDirection("Right", "JustFit", true, TextCommandLines::kTextAndBalloon);
  // Here the direction picks the axis that takes the line alignment. Horizontal text with "Right"
  // gets lineH 4 and leaves lineV at 1; vertical text with "Bottom" gets lineV 4 and leaves lineH
  // at 1.
  EXPECT_EQ((std::vector<int>{across.lineH, across.lineV, across.charH, across.charV}), (std::vector<int>{4, 1, 4, 2}));
  const CTextAlignments down =
      ParseTextAlignmentsByDirection("JustFit", "Bottom", false, TextCommandLines::kTextAndBalloon);
  EXPECT_EQ((std::vector<int>{down.lineH, down.lineV, down.charH, down.charV}), (std::vector<int>{1, 4, 2, 4}));
  const CTextAreaSize horizontal = ParseTextAreaSize(MakeIntValue(300), MakeStringValue("Auto"), true);
  EXPECT_EQ(horizontal.width, 300);
  EXPECT_EQ(horizontal.height, 0);
  EXPECT_TRUE(horizontal.wrap);
  // Wrapping needs a number along the writing direction. For vertical text that is the height, so
  // a width of 300 with an automatic height does not wrap, while the next line's height of 20
  // does.
  EXPECT_FALSE(ParseTextAreaSize(MakeIntValue(300), MakeStringValue("Auto"), false).wrap);
  EXPECT_TRUE(ParseTextAreaSize(MakeStringValue("Auto"), MakeIntValue(20), false).wrap);

  struct Bad {
    std::function<void()> call;
    int line;
  };
  // Each call is wrapped in a lambda so that it runs inside EXPECT_THROW and not while the table
  // is built. The TextCommandLines argument selects which command's line numbers are reported: the
  // same bad word "Before" gives 131 for one and 139 for another. Words and kinds again have
  // separate lines: "Full" as a width is 461, a percent is 465.
  const Bad bad[] = {
      {[] { ParseEdgeParts("Left,,Top"); }, 515},
      {[] { ParseEdgeParts("left"); }, 515},
      {[] { ParseTextDirection("Horizontal"); }, 444},
      {[] { ParseRubyTiming("Before", TextCommandLines::kTextAndBalloon); }, 131},
      {[] { ParseRubyTiming("Before", TextCommandLines::kDynamicText); }, 139},
      {[] { ParseLogBracket("Brace"); }, 153},
      {[] { ParseRenderMode("Wire"); }, 496},
      {[] { ParseTextAlignments("Default", "Default", "BaseLine", "Center", TextCommandLines::kDynamicText); }, 246},
      {[] { ParseTextAlignmentsByDirection("Top", "Top", true, TextCommandLines::kStaticText); }, 409},
      {[] { ParseTextAlignmentsByDirection("Left", "Left", false, TextCommandLines::kTextAndBalloon); }, 339},
      {[] { ParseTextAreaSize(MakeStringValue("Full"), MakeIntValue(0), true); }, 461},
      {[] { ParseTextAreaSize(MakePercentValue(50), MakeIntValue(0), true); }, 465},
      {[] { ParseTextAreaSize(MakeIntValue(0), MakeStringValue("auto"), true); }, 479},
      {[] { ParseTextAreaSize(MakeIntValue(0), MakeBoolValue(true), true); }, 483},
  };
  for (const Bad& b : bad) {
    // The fixture goes on collecting boxes, so each round starts by dropping those of the one
    // before. Cascade does this by itself, but it is not used here.
    boxes_.Clear();
    EXPECT_THROW(b.call(), CException_Abort) << b.line;
    const std::vector<Box> boxes = Recorded();
    // Exactly one box is expected: the parser is called directly, so there is no compile around it
    // that could add further ones.
    ASSERT_EQ(boxes.size(), 1u) << b.line;
    EXPECT_EQ(boxes[0], (Box{"Sintax Error", 20557, b.line}));
  }
}

}  // namespace

namespace {

// Adds nothing to the helpers; it gives the control commands a test suite name of their own, so
// they can be run or filtered apart from the rest.
class ControlCreateCommandsTest : public CreateCommandsTest {};

TEST_F(ControlCreateCommandsTest, EachCommandAppendsItsCreateStatement) {
  struct Case {
    const char* body;
    const char* lines;
  } cases[] = {
      {"CreateButton(name = \"b\");", "40000 2 - \"b\" 3011"},
      {"CreateButtonEx(name = \"b\");", "40000 2 - \"b\" 3006"},
      {"CreateSlider(name = \"s\");", "40000 2 - \"s\" 3015"},
      {"CreateHit(name = \"h\", w = 10, h = 20);", "40000 2 - \"h\" 3005"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.body), c.lines) << c.body;
  }
}

// Reads the arguments shared by controls, such as tab order, group, press repeat and key
// neighbours, back from a button, and then the settings that only the extended button has.
TEST_F(ControlCreateCommandsTest, ButtonsTakeTheirControlArguments) {
  const auto* button = Prototype<CButton>(
      "CreateButton(name = \"b\", class = @Btn(a = 1), tab = 3, group = \"Menu,Bar\", press_begin = 300, "
      "press_cycle = 100, key_left = \"../x\", key_down = \">>\");");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetCreationCommand().GetName(), "Btn");
  EXPECT_TRUE(button->IsTabStop());
  EXPECT_EQ(const_cast<CButton*>(button)->GetTabOrder(), 3);
  EXPECT_EQ(const_cast<CButton*>(button)->GetGroupNames(), "Menu,Bar");
  EXPECT_EQ(button->GetPressBegin(), 300);
  EXPECT_EQ(button->GetPressCycle(), 100);
  // Neighbours are indexed by direction, with left at 0 and down at 3. The paths are kept as
  // written and not resolved at compile time, since what they are relative to is stored separately
  // as the relative base.
  EXPECT_EQ(button->GetKeyNeighbour(0), "../x");
  EXPECT_EQ(button->GetKeyNeighbour(3), ">>");
  EXPECT_EQ(button->GetRelativeBase(), CNodeBase::kRelativeNearestHost);
  // "Invalid" gives no tab stop; by default the index is 0.
  EXPECT_FALSE(Prototype<CButton>("CreateButton(name = \"b\", tab = \"Invalid\");")->IsTabStop());
  const auto* plain = Prototype<CButton>("CreateButton(name = \"b\");");
  EXPECT_TRUE(plain->IsTabStop());
  EXPECT_EQ(const_cast<CButton*>(plain)->GetTabOrder(), 0);
  // Older scripts resolve neighbour paths from the stage's root.
  EXPECT_EQ(Prototype<CButton>("CreateButton(name = \"b\");", 499)->GetRelativeBase(), CNodeBase::kRelativeStageRoot);
  // 499 and 500 lie on either side of the level at which the base changes.
  EXPECT_EQ(Prototype<CButton>("CreateButton(name = \"b\");", 500)->GetRelativeBase(), CNodeBase::kRelativeNearestHost);

  const auto* ex = Prototype<CButtonEx>("CreateButtonEx(name = \"b\", normal = \"n.png\", order = @Go());");
  ASSERT_NE(ex, nullptr);
  EXPECT_EQ(ex->GetSettings().channel, "SYSTEM0");
  EXPECT_EQ(ex->GetSettings().volume, 1.0);
  EXPECT_EQ(ex->GetSettings().order.GetName(), "Go");
  // Only part of the path is compared, because the name is stored resolved and not as the script
  // wrote it. Images that were not named stay empty.
  EXPECT_NE(ex->GetSettings().normalImage.GetText().find("n.png"), std::string::npos);
  EXPECT_TRUE(ex->GetSettings().downImage.GetText().empty());
  // The volume is stored as a fraction, so 50% becomes 0.5 and the default is 1.0.
  EXPECT_EQ(
      Prototype<CButtonEx>("CreateButtonEx(name = \"b\", channel = \"SE1\", volume = 50%);")->GetSettings().volume,
      0.5);
}

// The slider's init, snap and page values lie within or near its range but differ from one
// another, so two fields that were swapped would show up. The length argument is stored as
// trackLength.
TEST_F(ControlCreateCommandsTest, SlidersAndHitAreasTakeTheirSettings) {
  const auto* slider = Prototype<CSlider>(
      "CreateSlider(name = \"s\", min = -5, max = 50, init = 10, pitch = 5, snap = 25, page = 20, reverse = true, "
      "direction = \"Vertical\", length = 300, notify = \"a,b\");");
  ASSERT_NE(slider, nullptr);
  const CSliderRange& range = slider->GetRange();
  EXPECT_EQ(range.minValue, -5);
  EXPECT_EQ(range.maxValue, 50);
  EXPECT_EQ(range.initValue, 10);
  EXPECT_EQ(range.pitch, 5);
  EXPECT_EQ(range.snap, 25);
  EXPECT_EQ(range.page, 20);
  EXPECT_EQ(range.trackLength, 300);
  EXPECT_TRUE(range.vertical);
  EXPECT_TRUE(range.reverse);
  EXPECT_EQ(slider->GetNotify().GetString(), "a,b");
  EXPECT_FALSE(Prototype<CSlider>("CreateSlider(name = \"s\");")->GetRange().vertical);

  const auto* hit = Prototype<CHit>("CreateHit(name = \"h\", w = 100, h = 50, hold = false, class = @Area());");
  ASSERT_NE(hit, nullptr);
  std::int32_t w = 0;
  std::int32_t h = 0;
  const_cast<CHit*>(hit)->GetSize(&w, &h);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 50);
  EXPECT_FALSE(hit->IsHolding());
  EXPECT_TRUE(Prototype<CHit>("CreateHit(name = \"h\", w = 1, h = 1);")->IsHolding());
}

// A hit area needs both sizes as ints, with the width checked first: without either one the line
// is 1872, and with only w given it is 1873.
TEST_F(ControlCreateCommandsTest, Errors) {
  struct Case {
    const char* body;
    int line;
  } cases[] = {
      {"CreateSlider(name = \"s\", direction = \"vertical\");", 2516},
      {"CreateHit(name = \"h\");", 1872},
      {"CreateHit(name = \"h\", w = 10);", 1873},
      {"CreateHit(name = \"h\", w = 10, h = 5%);", 1873},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstBox(c.body), (Box{"Sintax Error", 20557, c.line})) << c.body;
  }
  // The direction word is checked only when the prototype is built: a command deferred to run time passes.
  const std::string deferred =
      Listing("int $v;\nmotion m() { CreateSlider(name = \"s\", direction = \"vertical\", max = $v); }\n");
  // This differs from CreateLine, where a bad shape word is reported even if the command is
  // deferred. The small "vertical" gets through here because max depends on $v.
  EXPECT_NE(deferred.find("30000 25 - @CreateSlider("), std::string::npos) << deferred;
}

}  // namespace

namespace {

// Covers three things in turn: how the size arguments set the box and wrapping, a command with
// many arguments and a style, and the defaults that differ between language levels.
TEST_F(CreateCommandsTest, TextPrototypes) {
  // The box: a number along the writing direction sets wrap, "Auto" is 0.
  const struct {
    const char* args;
    std::int32_t width;
    std::int32_t height;
    bool wrap;
  } areas[] = {
      {"w = 400", 400, 0, true},
      {"h = 300", 0, 300, false},
      {"h = 300, direction = \"Vertical\"", 0, 300, true},
      {"w = 400, direction = \"Vertical\"", 400, 0, false},
      {"w = \"Auto\"", 0, 0, false},
  };
  for (const auto& a : areas) {
    // The argument text is spliced into the call, so each row has to be a valid argument list
    // without a trailing comma.
    const auto* text = Prototype<CText>(std::string("CreateText(name = \"t\", text = \"ab\", ") + a.args + ");");
    ASSERT_NE(text, nullptr) << a.args;
    EXPECT_EQ(text->GetSettings().layout.width, a.width) << a.args;
    EXPECT_EQ(text->GetSettings().layout.height, a.height) << a.args;
    EXPECT_EQ(text->GetSettings().layout.wrap, a.wrap) << a.args;
  }

  auto bold = std::make_unique<CTextOptions>();
  bold->bold = true;
  // A style value counts only if its attribute is marked as given. Bold and interval are marked
  // here and reach the base style; the size is not, so the command's base_size = 20 stays.
  bold->SetGiven(TextAttribute::kBold);
  bold->interval = 30;
  bold->SetGiven(TextAttribute::kInterval);
  // The table takes over the options, and it is global: the style must be added before the compile
  // that names it, and bold must not be used afterwards.
  GetGlobalTextStyles().Add("Bold", std::move(bold));
  const auto* text = Prototype<CText>(
      "CreateText(name = \"t\", text = \"hi\", z = 2, base_size = 20, base_interval = 50, base_speed = 0, "
      "style = \"Bold\", id = \"hero, maid\", voice = \"v/a.ogg, b.ogg\", voice_volume = 50%, log_bracket = \"Paren\", "
      "indent_auto = \"\x81\x75(\", forbid_head = \"\x81\x42\", ruby_timing = \"After\", line_align_h = \"JustFit\", "
      "char_align_v = \"Top\", blend = \"Add\", indent_all = 3, voice_repeat = true);");
  // Cleared before the assertion below, so that a failure there cannot leave the style behind for
  // other tests. It also shows that the prototype no longer needs the table: the values checked
  // next must already have been copied into it.
  GetGlobalTextStyles().GetRegistry().Clear();
  ASSERT_NE(text, nullptr);
  const CText::Settings& s = text->GetSettings();
  EXPECT_EQ(text->GetSource(), "hi");
  EXPECT_EQ(text->GetDepth(), 2);
  EXPECT_EQ(s.baseStyle.size, 20);
  EXPECT_TRUE(s.baseStyle.bold);
  EXPECT_EQ(s.baseStyle.interval, 30);  // the style's given interval
  EXPECT_EQ(s.baseInterval, 50);        // the kept base value is the argument's
  EXPECT_EQ(s.baseStyle.speed, 0);
  EXPECT_EQ(s.baseStyle.face, "M");
  // The list is split at the commas and the blank after a comma is dropped, giving "hero" and
  // "maid".
  EXPECT_EQ(s.voiceIds, (std::vector<std::string>{"hero", "maid"}));
  ASSERT_EQ(s.voices.size(), 2u);
  EXPECT_NE(s.voices[0].find("v\\a.ogg"), std::string::npos);
  EXPECT_DOUBLE_EQ(s.voiceVolume, 0.5);
  EXPECT_DOUBLE_EQ(s.voiceFrequency, 1.0);
  EXPECT_TRUE(s.voiceRepeat);
  EXPECT_EQ(s.logBracket, 5);
  EXPECT_EQ(s.layout.indentAuto.size(), 2u);  // a two-byte and a one-byte character
  EXPECT_EQ(s.layout.forbidHead.size(), 1u);
  EXPECT_EQ(s.rubyTiming, 2);
  EXPECT_EQ(s.layout.lineAlignH, 5);
  EXPECT_EQ(s.layout.charAlignV, 1);
  EXPECT_EQ(s.layout.indentAll, 3);
  EXPECT_NE(text->GetBlendMode(), 1);
  EXPECT_EQ(s.resourcePath.GetText(), "Z:\\data\\script\\test.txt");
  EXPECT_FALSE(text->IsLaidOut());  // only checked

  // Older scripts: h_align and v_align by the direction, text_base in front, older defaults.
  const auto* older = Prototype<CText>(
      "CreateText(name = \"t\", text = \"b\", text_base = \"a\", h_align = \"Center\", direction = \"Vertical\");",
      500);
  ASSERT_NE(older, nullptr);
  // text_base is put in front of text, so "a" and "b" give "ab". The error test shows that this
  // argument is refused from level 600 on.
  EXPECT_EQ(older->GetSource(), "ab");
  EXPECT_EQ(older->GetSettings().layout.charAlignH, 2);
  EXPECT_EQ(older->GetSettings().layout.lineAlignH, 1);
  EXPECT_EQ(older->GetSettings().layout.lineMin, 16);
  EXPECT_TRUE(older->GetSettings().layout.rubyBreak);
  EXPECT_FALSE(older->GetSettings().rubyEffect);
  EXPECT_EQ(older->GetSettings().logBracket, 3);
  const auto* current = Prototype<CText>("CreateText(name = \"t\");");
  ASSERT_NE(current, nullptr);
  // The same settings as for the older node above, now at 700. Each has the other value: no
  // minimum line size, no ruby break, ruby effect on, and bracket 1 instead of 3.
  EXPECT_EQ(current->GetSettings().layout.lineMin, 0);
  EXPECT_FALSE(current->GetSettings().layout.rubyBreak);
  EXPECT_TRUE(current->GetSettings().rubyEffect);
  EXPECT_EQ(current->GetSettings().logBracket, 1);
  EXPECT_EQ(current->GetSettings().baseStyle.size, 16);
}

// A balloon carries a text node as a template beside its own settings. Arguments with the text_
// prefix go to that text, while shape, rim, tail and padding stay with the balloon, so the checks
// look in both places.
TEST_F(CreateCommandsTest, BalloonPrototypes) {
  const auto* plain = Prototype<CBalloon>("CreateBalloon(name = \"b\", text = \"hi\", z = 3);");
  ASSERT_NE(plain, nullptr);
  const CBalloon::Settings& d = plain->GetSettings();
  EXPECT_EQ(d.shape.GetName(), "PolyRect");
  EXPECT_EQ(d.shape.GetArgCount(), 0);
  EXPECT_FALSE(d.tail);
  EXPECT_EQ(d.rimEffect, 3);
  EXPECT_EQ(d.bodyColor, 0xF5FFFFFFu);
  EXPECT_EQ(d.rimColor, 0xFF000000u);
  EXPECT_TRUE(d.autoWidth);
  EXPECT_TRUE(d.autoHeight);
  EXPECT_FALSE(d.seedGiven);
  EXPECT_EQ(d.textTiming, 2);
  EXPECT_EQ(d.padLeft + d.padRight + d.padTop + d.padBottom, 0);
  EXPECT_EQ(plain->GetDepth(), 3);
  EXPECT_EQ(plain->GetBalloonWidth(), 0);  // only checked, never laid out
  const CText& text = plain->GetTemplate();
  EXPECT_EQ(text.GetSource(), "hi");
  EXPECT_EQ(text.GetSettings().baseStyle.size, 16);
  EXPECT_EQ(text.GetSettings().resourcePath.GetText(), "Z:\\data\\script\\test.txt");

  const auto* full = Prototype<CBalloon>(
      "CreateBalloon(name = \"b\", text = \"hi\", shape = @Polygon(vertex = 6), tail = 0, seed = 12, w = 200, "
      "rim_shape = \"Vivide\", rim_color = #FF0000FF, text_enter = \"Before\", padding = \"1, 2, 3, 4\", "
      "text_base_size = 20, text_line_space = 3, text_blend = \"Add\", blend = \"Normal\", id = \"hero\", "
      "log_bracket = \"Paren\", text_line_align_h = \"Center\", voice_repeat = true, text_ox = 50);");
  ASSERT_NE(full, nullptr);
  const CBalloon::Settings& f = full->GetSettings();
  EXPECT_EQ(f.shape.GetName(), "Polygon");
  ASSERT_NE(f.shape.FindArg("vertex"), nullptr);
  EXPECT_EQ(f.shape.FindArg("vertex")->GetValue().GetInt(), 6);
  // A tail angle of 0 is a real tail and not a missing one. Only leaving the argument out, or the
  // word "None" as in the older script below, gives no tail.
  EXPECT_TRUE(f.tail);
  EXPECT_EQ(f.tailAngle, 0);
  EXPECT_TRUE(f.seedGiven);
  EXPECT_EQ(f.seed, 12);
  // Fixing the width leaves the height automatic: each axis is decided by its own argument.
  EXPECT_FALSE(f.autoWidth);
  EXPECT_EQ(f.fixedWidth, 200);
  EXPECT_TRUE(f.autoHeight);
  EXPECT_EQ(f.rimEffect, 2);
  EXPECT_EQ(f.rimColor, 0xFFFF0000u);
  EXPECT_EQ(f.textTiming, 1);
  // The four padding numbers are read in the order left, right, top, bottom.
  EXPECT_EQ((std::vector<std::int32_t>{f.padLeft, f.padRight, f.padTop, f.padBottom}),
            (std::vector<std::int32_t>{1, 2, 3, 4}));
  // blend belongs to the balloon and text_blend to the text inside, so the balloon is at "Normal",
  // which is 1, while the template's mode further down must differ from it.
  EXPECT_EQ(full->GetBlendMode(), 1);
  const CText::Settings& t = full->GetTemplate().GetSettings();
  EXPECT_EQ(t.baseSize, 20);
  EXPECT_EQ(t.layout.lineSpace, 3);
  EXPECT_EQ(t.voiceIds, (std::vector<std::string>{"hero"}));
  EXPECT_EQ(t.logBracket, 5);
  EXPECT_TRUE(t.voiceRepeat);
  EXPECT_NE(t.layout.lineAlignH, 1);
  EXPECT_NE(full->GetTemplate().GetBlendMode(), 1);

  // Older scripts: text_base in front, text_h_align by the direction.
  const auto* older = Prototype<CBalloon>(
      "CreateBalloon(name = \"b\", text = \"b\", text_base = \"a\", text_h_align = \"Center\", text_direction = "
      "\"Vertical\", "
      "tail = \"None\");",
      500);
  ASSERT_NE(older, nullptr);
  EXPECT_EQ(older->GetTemplate().GetSource(), "ab");
  EXPECT_EQ(older->GetTemplate().GetSettings().layout.charAlignH, 2);
  EXPECT_FALSE(older->GetSettings().tail);
}

// Each row is an argument list added to a balloon that is otherwise complete. Where an argument
// takes a word or a number, the unknown word and the wrong kind have different lines, such as 1271
// and 1278 for tail. Bad parameters inside a known shape all end at 1248, including a count, a
// slip or a rate of zero.
TEST_F(CreateCommandsTest, BalloonErrors) {
  const struct {
    const char* args;
    Box box;
  } cases[] = {
      {"shape = 5", {"Sintax Error", 20557, 1244}},
      {"shape = \"Blob\"", {"Sintax Error", 20557, 1247}},
      {"shape = @Polygon(vertex = 0)", {"Sintax Error", 20557, 1248}},
      {"shape = @PolyRect(slip = 0)", {"Sintax Error", 20557, 1248}},
      {"shape = @NoiseEllipse(rate = 0%)", {"Sintax Error", 20557, 1248}},
      {"shape = @Ice(vertex = \"many\")", {"Sintax Error", 20557, 1248}},
      {"rim_shape = \"Vivid\"", {"Sintax Error", 20557, 1252}},
      {"tail = \"Left\"", {"Sintax Error", 20557, 1271}},
      {"tail = 1.5", {"Sintax Error", 20557, 1278}},
      {"w = \"Full\"", {"Sintax Error", 20557, 1300}},
      {"w = true", {"Sintax Error", 20557, 1307}},
      {"h = \"Full\"", {"Sintax Error", 20557, 1329}},
      {"h = 2.0", {"Sintax Error", 20557, 1336}},
      {"text_enter = \"Now\"", {"Sintax Error", 20557, 1380}},
      {"seed = \"Fixed\"", {"Sintax Error", 20557, 1400}},
      {"seed = 2.5", {"Sintax Error", 20557, 1407}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstBox(std::string("CreateBalloon(name = \"b\", ") + c.args + ");"), c.box) << c.args;
  }
  // The text's mark-up is checked too; the text node's own arguments are not the balloon's.
  EXPECT_EQ(FirstBox("CreateBalloon(name = \"b\", text = \"<B x=1>\");").fileId, 20760);
  // These two names belong to the text and not to the balloon. The text's line spacing, for
  // example, can be set only as text_line_space.
  EXPECT_EQ(FirstBox("CreateBalloon(name = \"b\", indent_head = 2);").title, "Sintax Error");
  EXPECT_EQ(FirstBox("CreateBalloon(name = \"b\", line_space = 2);").title, "Sintax Error");
}

// The rows with a level below 700 show where argument names change: line_align_h is not known yet
// at 500, and text_base is no longer known at 600. A lone "&" in the mark-up is the one row whose
// box has another title.
TEST_F(CreateCommandsTest, TextErrors) {
  const struct {
    const char* body;
    Box box;
    int level;
  } cases[] = {
      // The mark-up is checked while the script compiles.
      {"CreateText(name = \"t\", text = \"<B x=1>\");", {"Sintax Error", 20760, 0}, 700},
      {"CreateText(name = \"t\", text = \"ab&\");", {"Internal Error", 20760, 0}, 700},
      {"CreateText(name = \"t\", style = \"Missing\");", {"Sintax Error", 20561, 934}, 700},
      {"CreateText(name = \"t\", ruby_timing = \"Late\");", {"Sintax Error", 20557, 0}, 700},
      {"CreateText(name = \"t\", log_bracket = \"Brace\");", {"Sintax Error", 20557, 0}, 700},
      {"CreateText(name = \"t\", direction = \"Diagonal\");", {"Sintax Error", 20557, 0}, 700},
      {"CreateText(name = \"t\", line_align_h = \"Center\");", {"Sintax Error", 20555, 0}, 500},
      {"CreateText(name = \"t\", text_base = \"a\");", {"Sintax Error", 20555, 0}, 600},
      {"CreateText(name = \"t\", forbid_head_mode = \"Hang\");", {"Sintax Error", 20555, 0}, 700},
  };
  for (const auto& c : cases) {
    const Box box = FirstBox(c.body, c.level);
    EXPECT_EQ(box.title, c.box.title) << c.body;
    EXPECT_EQ(box.fileId, c.box.fileId) << c.body;
    if (c.box.line != 0) {
      EXPECT_EQ(box.line, c.box.line) << c.body;
    }
  }
}

// Checks a static text with the current arguments, then one at level 500 with a style, which is
// copied and really laid out to prove that the style's size arrived.
TEST_F(CreateCommandsTest, StaticTextPrototypes) {
  const auto* list = Prototype<CStaticText>(
      "CreateStaticText(name = \"s\", text = \"ab\", z = 3, w = 200, line_space = 2, char_space = 1, "
      "line_align_h = \"Right\", indent_all = 4, indent_auto = \"\x81\x75(\", forbid_head = \"\x81\x42\", "
      "forbid_head_mode = \"Evict\", forbid_head_max = 2, forbid_hang = \"\x81\x41\", forbid_hang_max = 3, "
      "ruby_size = 10, ruby_face = \"M\", sampling = \"BieLinear\");");
  ASSERT_NE(list, nullptr);
  const CStaticText::Settings& s = list->GetSettings();
  EXPECT_EQ(s.text, "ab");
  EXPECT_EQ(list->GetDepth(), 3);
  EXPECT_EQ(s.layout.width, 200);
  EXPECT_TRUE(s.layout.wrap);
  EXPECT_EQ(s.layout.lineSpace, 2);
  EXPECT_EQ(s.layout.charSpace, 1);
  EXPECT_EQ(s.layout.lineAlignH, 4);
  EXPECT_EQ(s.layout.indentAll, 4);
  EXPECT_EQ(s.layout.indentAuto.size(), 2u);
  EXPECT_EQ(s.layout.forbidHead.size(), 1u);
  EXPECT_EQ(s.layout.forbidHeadMode, 3);
  EXPECT_EQ(s.layout.forbidHeadMax, 2);
  EXPECT_EQ(s.layout.forbidHang.size(), 1u);
  EXPECT_EQ(s.layout.forbidHangMax, 3);
  EXPECT_EQ(s.rubySize, 10);
  EXPECT_EQ(s.rubyFace, "M");
  EXPECT_EQ(list->GetSampling(), 1);
  EXPECT_EQ(s.scriptPath.GetText(), "Z:\\data\\script\\test.txt");
  EXPECT_TRUE(list->GetBands().empty());  // only checked

  // Below level 600: h_align, v_align and style; the older defaults; the style's font part becomes face 0.
  auto big = std::make_unique<CTextOptions>();
  big->size = 30;
  big->SetGiven(TextAttribute::kSize);
  // Registered before the compile because the style name is looked up while the script compiles.
  // Only the size is marked as given.
  GetGlobalTextStyles().Add("Big", std::move(big));
  const auto* older = Prototype<CStaticText>(
      "CreateStaticText(name = \"s\", text = \"x\", style = \"Big\", h_align = \"Center\", "
      "direction = \"Vertical\");",
      500);
  ASSERT_NE(older, nullptr);
  // The clone is a base class pointer, so it is released, cast and owned again as a CStaticText. A
  // copy is needed because the prototype is const and has only been checked, not laid out.
  auto copy = std::unique_ptr<CStaticText>(static_cast<CStaticText*>(older->Clone().release()));
  // The table is emptied before the copy is laid out, so the size of 30 measured below can only
  // come from what the compile stored in the node.
  GetGlobalTextStyles().GetRegistry().Clear();
  EXPECT_EQ(older->GetSettings().layout.charAlignH, 2);
  EXPECT_FALSE(older->GetSettings().layout.horizontal);
  EXPECT_EQ(older->GetSettings().layout.lineMin, 16);
  EXPECT_TRUE(older->GetSettings().layout.rubyBreak);
  EXPECT_EQ(older->GetSettings().layout.forbidHeadMode, 1);
  copy->GetSettings().layout.wrap = false;
  // Reset is what lays the copy out here: the prototype above had no bands, and after this call
  // the single character gives one.
  copy->Reset();
  ASSERT_EQ(copy->GetBands().size(), 1u);
  // "x" of the style's size 30: 15 along the column.
  EXPECT_EQ(copy->GetContentRect().bottom - copy->GetContentRect().top, 15);
}

// The style argument exists only for older scripts: at 700 the name itself is refused with 20555,
// whether or not such a style exists, while at 500 it is accepted and an unknown style gives
// 20561. forbid_hang is the other way round and is refused at 500. Mark-up that needs time, such
// as WAIT, and a RUBY inside a RUBY are refused in static text.
TEST_F(CreateCommandsTest, StaticTextErrors) {
  const struct {
    const char* body;
    Box box;
    int level;
  } cases[] = {
      // The static mark-up is checked while the script compiles.
      {"CreateStaticText(name = \"s\", text = \"<WAIT time=1>\");", {"Sintax Error", 20760, 0}, 700},
      {"CreateStaticText(name = \"s\", text = \"<RUBY text='a'><RUBY text='b'>\");", {"Sintax Error", 20760, 0}, 700},
      {"CreateStaticText(name = \"s\", forbid_head_mode = \"Squeeze\");", {"Sintax Error", 20557, 2284}, 700},
      {"CreateStaticText(name = \"s\", style = \"Big\");", {"Sintax Error", 20555, 0}, 700},
      {"CreateStaticText(name = \"s\", style = \"Missing\");", {"Sintax Error", 20561, 934}, 500},
      {"CreateStaticText(name = \"s\", forbid_hang = \"a\");", {"Sintax Error", 20555, 0}, 500},
      {"CreateStaticText(name = \"s\", ruby_effect = true);", {"Sintax Error", 20555, 0}, 700},
      {"CreateStaticText(name = \"s\", line_align_h = \"Up\");", {"Sintax Error", 20557, 0}, 700},
  };
  for (const auto& c : cases) {
    const Box box = FirstBox(c.body, c.level);
    EXPECT_EQ(box.title, c.box.title) << c.body;
    EXPECT_EQ(box.fileId, c.box.fileId) << c.body;
    if (c.box.line != 0) {
      EXPECT_EQ(box.line, c.box.line) << c.body;
    }
  }
}

// A dynamic text is created empty and gets its text from a separate statement, so this test checks
// the prototype, then the order of the statements, then the errors.
TEST_F(CreateCommandsTest, DynamicTextPrototypes) {
  const auto* node = Prototype<CDynamicText>(
      "CreateDynamicText(name = \"m\", w = 300, text = \"hi\", base_size = 20, forbid_head_mode = \"Evict\", "
      "forbid_head_max = 2, forbid_hang = \"\x81\x42\", shadow_color = #0000FFFF, shadow_thick = 3, "
      "ruby_timing = \"After\");");
  ASSERT_NE(node, nullptr);
  const CDynamicText::Settings& s = node->GetSettings();
  EXPECT_EQ(s.layout.width, 300);
  EXPECT_TRUE(s.layout.wrap);
  EXPECT_EQ(s.baseStyle.size, 20);
  EXPECT_EQ(s.layout.forbidHeadMode, 3);
  EXPECT_EQ(s.layout.forbidHeadMax, 2);
  EXPECT_EQ(s.layout.forbidHang.size(), 1u);
  // The shadow arguments are stored in the outline fields, with the colour's alpha moved to the
  // top byte as elsewhere.
  EXPECT_EQ(s.outlineColor, 0xFF0000FFu);
  EXPECT_EQ(s.outlineThickness, 3);
  EXPECT_EQ(s.rubyTiming, 2);
  EXPECT_EQ(s.sizeMode, CDynamicText::kSizeGlyphsInBox);
  EXPECT_TRUE(node->GetElements().empty());  // the text comes by a statement
  const auto* older =
      Prototype<CDynamicText>("CreateDynamicText(name = \"m\", base = \"a\", shadow = #FF0000FF);", 500);
  ASSERT_NE(older, nullptr);
  EXPECT_EQ(older->GetSettings().sourceText, "a");
  EXPECT_EQ(older->GetSettings().sizeMode, CDynamicText::kSizeGlyphs);
  EXPECT_EQ(older->GetSettings().layout.lineMin, 16);

  // The TextAdd statement runs right after the create statement from level 600, after the placement below it.
  const std::string current = Lines("CreateDynamicText(name = \"m\", text = \"hi\", x = 10);");
  const std::string old = Lines("CreateDynamicText(name = \"m\", text = \"hi\", x = 10);", 500);
  const std::size_t add = current.find("50021");
  ASSERT_NE(add, std::string::npos) << current;
  // If the first separator is also the last one at or before the text statement, that statement
  // comes second, right behind the create statement. The placement from x = 10 then follows it.
  EXPECT_EQ(current.find(" | "), current.rfind(" | ", add)) << current;
  // The last separator plus its three characters is the start of the last statement, so at level
  // 500 the text comes after the placement.
  EXPECT_EQ(old.find("50021"), old.rfind(" | ") + 3) << old;

  const struct {
    const char* body;
    Box box;
    int level;
  } errors[] = {
      {"CreateDynamicText(name = \"m\", forbid_head_mode = \"Squeeze\");", {"Sintax Error", 20557, 2064}, 700},
      {"CreateDynamicText(name = \"m\", text = \"<PR>\");", {"Sintax Error", 20766, 120}, 700},
      {"CreateDynamicText(name = \"m\", shadow = #FF0000FF);", {"Sintax Error", 20555, 0}, 700},
  };
  for (const auto& c : errors) {
    const Box box = FirstBox(c.body, c.level);
    EXPECT_EQ(box.title, c.box.title) << c.body;
    EXPECT_EQ(box.fileId, c.box.fileId) << c.body;
    if (c.box.line != 0) {
      EXPECT_EQ(box.line, c.box.line) << c.body;
    }
  }
}

// Checks an edit field with its arguments turned away from their defaults, and the defaults
// themselves where none was given: no limit is stored as -1, the interval is 100 and the speed
// 200.
TEST_F(CreateCommandsTest, EditPrototypes) {
  const auto* edit = Prototype<CEdit>(
      "CreateEdit(name = \"e\", w = 200, h = 30, direction = \"Vertical\", text = \"hi\", break = true, tag = true, "
      "ime = false, tab = \"Invalid\", group = \"menu\");");
  ASSERT_NE(edit, nullptr);
  const CEdit::Settings& s = edit->GetSettings();
  EXPECT_FALSE(s.horizontal);
  EXPECT_EQ(s.text, "hi");
  EXPECT_TRUE(s.lineBreaks);
  EXPECT_TRUE(s.markupInput);
  EXPECT_FALSE(s.imeAllowed);
  EXPECT_EQ(s.limit, -1);
  EXPECT_EQ(s.style.interval, 100);
  EXPECT_EQ(s.style.speed, 200);
  EXPECT_FALSE(edit->IsTabStop());
  EXPECT_EQ(const_cast<CEdit*>(edit)->GetGroupNames(), "menu");
  EXPECT_TRUE(Prototype<CEdit>("CreateEdit(name = \"e\", tab = 3);")->IsTabStop());
  EXPECT_EQ(Prototype<CEdit>("CreateEdit(name = \"e\", limit = 8);")->GetSettings().limit, 8);
  const Box sideways = FirstBox("CreateEdit(name = \"e\", direction = \"Sideways\");");
  EXPECT_EQ(sideways.title, "Sintax Error");
  EXPECT_EQ(sideways.fileId, 20557);
  EXPECT_EQ(FirstBox("CreateEdit(name = \"e\", style = \"Missing\");"), (Box{"Sintax Error", 20561, 934}));
}

// A suite name for commands that act on existing nodes, threads or the system instead of creating
// a node. The helpers are inherited unchanged.
class OtherCommandsTest : public CreateCommandsTest {};

TEST_F(OtherCommandsTest, EachCommandAppendsItsStatement) {
  struct Case {
    const char* body;
    const char* lines;
  };
  // Some rows pin defaults: ThreadDelete without a name lists "*", and FlipDirection without a
  // target lists ".", which is not the same as an empty target given on purpose. The row with
  // Trace, Assert and MessageBox expects nothing, since these append no statement in a normal
  // compile, not even for a false assertion.
  const Case cases[] = {
      {"System(order = @Title(fade = 300));", "30021 25 - @Title(fade=300)"},
      {"Draw();", "30002 25 -"},
      {"SetSource(to = \"bg\", x = 10, w = 20, h = 5);", "50013 11 \"bg\""},
      {"SetChip(to = \"bg,fg\", x = 2, y = 1);", "50014 11 \"bg,fg\""},
      {"FlipDirection(to = \"hero\", flip_h = true);", "50015 11 \"hero\" \".\" h=true v=false"},
      {"FlipDirection(to = \"hero\", target = \"\", flip_v = true);", "50015 11 \"hero\" \"\" h=false v=true"},
      {"TextAdd(to = \"msg\", text = \"Hello\", id = \"a\");", "50021 16 \"msg\" \"Hello\" id=\"a\""},
      {"TextClear(to = \"msg\");", "50022 16 \"msg\""},
      {"ThreadDelete();", "30043 25 - \"*\""},
      {"ThreadDelete(to = \"a,b\");", "30043 25 - \"a,b\""},
      {"Trace(text = \"x\"); Assert(exp = false, message = \"m\"); MessageBox(message = \"hi\");", ""},
      {"Focus(to = \"menu/ok,*\");", "30035 25 - \"menu/ok,*\""},
      {"SetControlGroup(group = \"Menu, Screen\");", "30032 25 - \"Menu, Screen\""},
      {"PushControlGroup();", "30033 25 - \"\""},
      {"PopControlGroup();", "30034 25 -"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.body), c.lines) << c.body;
  }
  const std::string thread = Lines("ThreadCreate(name = \"t\", call = @Spin(n = 2));");
  // Only the start and the script name are compared, because the rest of the line holds the
  // thread's script path and call. rfind at position 0 returns 0 only for a match at the very
  // beginning.
  EXPECT_EQ(thread.rfind("30042 25 - \"t\" ", 0), 0u) << thread;
  EXPECT_NE(thread.find("test.txt"), std::string::npos) << thread;
}

// The listing of SetSource shows just the target, so the rectangle has to be read from the action
// itself.
TEST_F(OtherCommandsTest, SourceRectangleIsComputedAtCompileTime) {
  module_ = Compile("motion m() { SetSource(x = 10, y = 4, w = 20, h = 2147483647); }\n");
  const CCompiledBlock* motion = static_cast<const CCompiledClass&>(module_->GetGlobalScope()).FindMotion("m");
  const CSetSourceAction* source = nullptr;
  for (const auto& statement : motion->GetStatements()) {
    if (const auto* found = dynamic_cast<const CSetSourceAction*>(statement->GetAction())) {
      source = found;
    }
  }
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->x + source->width, 30);           // right
  // 4 + 2147483647 would overflow a 32-bit int. The bottom is held at 2147483647 and the stored
  // height is cut to 2147483643, so the sum here is exact and does not overflow.
  EXPECT_EQ(source->y + source->height, 2147483647);  // bottom, held at the end of the range
}

// A name with a blank and an empty name are different errors, reported from different files: only
// the empty one has file 20558.
TEST_F(OtherCommandsTest, ThreadNamesAreChecked) {
  EXPECT_EQ(FirstBox("ThreadCreate(name = \"a b\");").line, 321);
  EXPECT_EQ(FirstBox("ThreadCreate();"), (Box{"Sintax Error", 20558, 351}));
  // With an argument known only at run time the empty name waits for the run; a bad one does not.
  const std::string deferred = Listing("command $c;\nmotion m() { ThreadCreate(call = $c); }\n");
  EXPECT_NE(deferred.find("30000 25 - @ThreadCreate("), std::string::npos) << deferred;
  const std::vector<Box> boxes = Cascade("command $c;\nmotion m() { ThreadCreate(name = \"a b\", call = $c); }\n");
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].line, 321);
}

using Create3DCommandsTest = CreateCommandsTest;

// Unlike the plain create commands, a position such as x = 1.5 adds no statement here, because 3D
// placement is written straight into the prototype. Only the image gets a second statement, which
// sets its origin even though the script names none.
TEST_F(Create3DCommandsTest, ThreeDCreatesAppendOneStatementAndTheImageItsOrigin) {
  struct Case {
    const char* body;
    const char* lines;
  };
  const Case cases[] = {
      {"Create3DStage(name = \"s\");", "40000 2 - \"s\" 2004"},
      {"Create3DNode(name = \"s/n\", x = 1.5);", "40000 2 - \"s/n\" 2005"},
      {"Create3DObject(name = \"s/o\", class = @Probe());", "40000 2 - \"s/o\" 2006"},
      {"Create3DButton(name = \"s/b\", class = @Probe(), group = \"g\");", "40000 2 - \"s/b\" 2012"},
      {"Create3DModel(name = \"s/m\", model = \"cube.lwo\", render = \"Glow\");", "40000 2 - \"s/m\" 2007"},
      {"Create3DColor(name = \"s/c\", w = 2.0, h = 1.0);", "40000 2 - \"s/c\" 2009"},
      {"Create3DNumber(name = \"s/d\", image = \"d.bmp\", align = \"Left\");", "40000 2 - \"s/d\" 2013"},
      {"Create3DSnapshot(name = \"s/p\");", "40000 2 - \"s/p\" 2014"},
      {"Create3DImage(name = \"s/i\", image = \"a.bmp\");",
       "40000 2 - \"s/i\" 2008 | 50009 2 \"s/i\" ox=\"Center\" oy=\"Middle\" oz=\"Intact\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.body), c.lines) << c.body;
  }
  // Kept out of the table because it is compiled at level 400, while the table uses the default
  // level.
  EXPECT_EQ(Lines("Create3DAnimation(name = \"s/a\", script = \"a.txt\");", 400), "40000 2 - \"s/a\" 2010");
}

// The names of the stage arguments changed with the level: proj and origin_x at 500 became
// projection and screen_ox. Each name is refused at the other level, so a script cannot mix them.
TEST_F(Create3DCommandsTest, StageArgumentsFollowTheLanguageLevel) {
  const auto* stage = Prototype<C3DStage>(
      "Create3DStage(name = \"s\", w = 801, projection = \"Ortho\", render = \"Glow\", fovy = 180.0, "
      "aspect = 1.5, screen_oy = 7);");
  ASSERT_NE(stage, nullptr);
  // Without screen_ox the centre is half the width in whole numbers: 801 / 2 gives 400, not 400.5.
  EXPECT_EQ(stage->GetCentreX(), 400.0);
  EXPECT_EQ(stage->GetCentreY(), 7.0);
  EXPECT_TRUE(stage->IsOrthographic());
  EXPECT_EQ(stage->GetRenderMode(), kDrawModeGlow);
  // The angle is given in degrees and kept in radians, so 180 becomes pi.
  EXPECT_DOUBLE_EQ(stage->GetFieldOfView(), 3.141592653589793);
  EXPECT_EQ(stage->GetAspect(), 1.5);
  const auto* old = Prototype<C3DStage>("Create3DStage(name = \"s\", proj = \"Ortho\", origin_x = 10);", 500);
  ASSERT_NE(old, nullptr);
  EXPECT_TRUE(old->IsOrthographic());
  EXPECT_EQ(old->GetCentreX(), 10.0);
  EXPECT_EQ(FirstBox("Create3DStage(name = \"s\", proj = \"Ortho\");").title, "Sintax Error");
  EXPECT_EQ(FirstBox("Create3DStage(name = \"s\", projection = \"Ortho\");", 500).title, "Sintax Error");
}

// Percents are stored as fractions, so sx = 50% is 0.5 and sy = 200% is 2.0, and rotations are
// turned from degrees into radians. A number for sort sets both the flag and the key.
TEST_F(Create3DCommandsTest, CommonThreeDArgumentsGoToThePrototype) {
  const auto* button = Prototype<C3DButton>(
      "Create3DButton(name = \"b\", class = @Probe(), x = 1.0, y = 2.0, z = 3.0, sx = 50%, sy = 200%, sz = 100%, "
      "rx = 90.0, alpha = 25%, sort = 4, hit = \"Detail\", group = \"g\");");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetPosition(), CVector3(1.0, 2.0, 3.0));
  EXPECT_EQ(button->GetScale(), CVector3(0.5, 2.0, 1.0));
  EXPECT_DOUBLE_EQ(button->GetRotation().x, 90.0 * 0.017453292519943295);
  EXPECT_EQ(button->GetOpacity(), 0.25);
  EXPECT_TRUE(button->GetSortFlag());
  EXPECT_EQ(button->GetSortKey(), 4);
  EXPECT_EQ(button->Get3DHitMode(), C3DNodeSide::kHit3DDetail);
  EXPECT_EQ(const_cast<C3DButton*>(button)->GetGroupNames(), "g");
  // Neither press argument is given, so these are the defaults: 500 and 100.
  EXPECT_EQ(button->GetPressBegin(), 500);
  EXPECT_EQ(button->GetPressCycle(), 100);
  const auto* number = Prototype<C3DNumber>("Create3DNumber(name = \"n\", image = \"d.bmp\", value = 12, digit = 3);");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->GetValue(), 12);
  EXPECT_EQ(number->GetCellCount(), 3);
}

// Only the start of each line is compared, that is the statement's numbers and its target. A wrong
// argument value later in the line would not be noticed here.
TEST_F(Create3DCommandsTest, ThreeDMotionsBuildTheirActions) {
  EXPECT_EQ(Lines("Move3D(to = \"n\", x = 1, z = 2.5, time = 100, relative = true);").rfind("50000 12 \"n\"", 0), 0u);
  EXPECT_EQ(Lines("Zoom3D(to = \"n\", sx = 50%);").rfind("50006 14 \"n\"", 0), 0u);
  EXPECT_EQ(Lines("Rotate3D(to = \"n\", ry = 90.0);").rfind("50007 13 \"n\"", 0), 0u);
  EXPECT_EQ(Lines("SetOrigin3D(to = \"n\", ox = \"Left\");").rfind("50009 2 \"n\"", 0), 0u);
}

TEST_F(Create3DCommandsTest, ThreeDCommandErrorsNameTheirLines) {
  struct Case {
    const char* body;
    Box box;
    int level;
  };
  // The float arguments are strict about their kind: aspect = 2 is refused because it is an int,
  // while 1.5 is accepted. The 3D hit words differ from the 2D ones, so "Rect" is refused here
  // although CreateNode takes it.
  const Case cases[] = {
      {"Create3DStage(name = \"s\", projection = \"Fish\");", {"Sintax Error", 20557, 2838}, 700},
      {"Create3DStage(name = \"s\", render = \"Default\");", {"Sintax Error", 20557, 2844}, 700},
      {"Create3DStage(name = \"s\", screen_ox = \"Left\");", {"Sintax Error", 20557, 2854}, 700},
      {"Create3DStage(name = \"s\", screen_ox = 1.5);", {"Sintax Error", 20557, 2864}, 700},
      {"Create3DStage(name = \"s\", origin_y = \"Top\");", {"Sintax Error", 20557, 2876}, 500},
      {"Create3DStage(name = \"s\", screen_oy = 50%);", {"Sintax Error", 20557, 2886}, 700},
      {"Create3DStage(name = \"s\", fovy = 180.5);", {"Sintax Error", 20557, 2892}, 700},
      {"Create3DStage(name = \"s\", aspect = \"Wide\");", {"Sintax Error", 20557, 2902}, 700},
      {"Create3DStage(name = \"s\", aspect = 2);", {"Sintax Error", 20557, 2910}, 700},
      {"Create3DAnimation();", {"Sintax Error", 20557, 3076}, 500},
      {"Create3DNumber(name = \"n\", align = \"Middle\");", {"Sintax Error", 20557, 3138}, 700},
      {"Create3DNode(name = \"n\", sort = \"yes\");", {"Sintax Error", 20557, 677}, 700},
      {"Create3DNode(name = \"n\", hit = \"Rect\");", {"Sintax Error", 20557, 689}, 700},
      {"Create3DImage(name = \"n\", render = \"Wire\");", {"Sintax Error", 20557, 0}, 700},
      {"MoveBSpline3D(to = \"n\");", {"Internal Error", 20561, 801}, 700},
  };
  for (const Case& c : cases) {
    Box box = FirstBox(c.body, c.level);
    // Clearing the line on both sides lets the whole box be compared in one go; a 0 in the table
    // stands for a line that is not checked.
    if (c.box.line == 0) {
      box.line = 0;
    }
    EXPECT_EQ(box, c.box) << c.body;
  }
  // 180 degrees is still a field of view.
  EXPECT_NE(Prototype<C3DStage>("Create3DStage(name = \"s\", fovy = 180.0, render = \"Glow\");"), nullptr);
}

}  // namespace
