/*
 * Compiles scene commands against a small set of game data and compares the listed actions,
 * following one command through three settings: alone on the page, inside an action block and
 * inside a flip block. The setting decides how a change is wrapped: a page command waits or is
 * framed as a flip, an action line carries its own effect and time, and a flip line takes effect
 * at once. Where the listing does not show enough, the tests take the node held by a create action
 * and inspect it, or execute the action on a hand-built tree. Rejected scripts are checked by
 * their error boxes.
 */
#include <gtest/gtest.h>

#include "02-base/text/LineLexer.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CFrameNode.h"
#include "09-scene/node/CNode.h"
#include "09-scene/node/COutlineNode.h"
#include "10-action/lifecycle/NodeTreeActions.h"
#include "tests/15-game/adventure/compiler/AdvCompilerTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Two characters (Hinata with an image class "Default" and "Smile", Kaito with a colour class "Default"), a back
// class of each kind, two sprite classes and a face class; the pictures are stand-ins (a compile never opens them).
const DataTree kSceneTree = {
    {"VPSystem/FilePath.txt",
     "\"Data\", \"[ID].txt\"\n\"Voice\", \"[ID].txt\"\n\"Style\", \"[ID].txt\"\n\"Char\", \"[ID].txt\"\n"
     "\"ResourceSE\", \"Empty.txt\"\n\"ResourceBGM\", \"Empty.txt\"\n\"Window\", \"Empty.txt\"\n"
     "\"Episode\", \"Empty.txt\"\n\"ResourceBack\", \"../Class/Back.txt\"\n\"ResourceChar\", \"../Class/Char.txt\"\n"
     "\"ResourceFace\", \"../Class/Face.txt\"\n\"ResourceSprite\", \"../Class/Sprite.txt\"\n"},
    {"VPSystem/Data.txt", ""},
    {"VPSystem/Empty.txt", ""},
    {"VPSystem/Style.txt", "\"Text\", \"size = 20\"\n"},
    {"VPSystem/Voice.txt",
     "#base_path \"../Voice\"\ngroup { \"Female\", \"V.ogg\" }\n"
     "unit {\n  \"Hinata\", \"Female\", 100%, \"H\", \"V.ogg\"\n  \"Kaito\", \"Female\", 100%, \"K\", \"V.ogg\"\n}\n"},
    {"VPSystem/Char.txt",
     "#base_path \"../Chara\"\n"
     "\"Hinata\", \"Hinata\", \"Text\", \"Text\", \"Text\", \"Ellipse\", \"a.png\", \"a.png\"\n"
     "\"Kaito\", \"Kaito\", \"Text\", \"Text\", \"Text\", \"Ellipse\", \"a.png\", \"a.png\"\n"},
    {"Class/Back.txt",
     "#base_path \"../Image\"\nimage Room { image = \"room.png\" }\ncolor Night { color = #000040 }\n"},
    {"Class/Char.txt",
     "#base_path \"../Chara\"\n"
     "char Hinata { image Default { image = \"a.png\" } image Smile { image = \"a.png\" } }\n"
     "char Kaito { color Default { } }\n"},
    {"Class/Face.txt", "char Hinata { image Smile { image = \"../Chara/a.png\" } }\n"},
    {"Class/Sprite.txt", "image Lamp { image = \"../Image/room.png\" }\ncolor Star { color = #ffff00 }\n"},
    {"Image/room.png", "p"},
    {"Chara/a.png", "p"},
    {"Voice/V.ogg", "v"},
};

// `action` and `flip` as the flow commands build them, reduced to their blocks.
void SceneActionStandIn(CAdvCompiler& compiler, CLineLexer& lexer, CScriptCommand&, CCompiledBlock& block) {
  // The statements go straight into the page's block, so they list in script order; the returned
  // count is not needed here.
  compiler.ParseActionBlock(lexer, block);
}
void SceneFlipStandIn(CAdvCompiler& compiler, CLineLexer& lexer, CScriptCommand&, CCompiledBlock& block) {
  CCompiledBlock instant;
  CCompiledBlock messages;
  compiler.ParseFlipBlock(lexer, instant, messages);
  // Only the instant changes reach the page. Whatever the parser puts into `messages` is dropped,
  // so a flip test in this fixture cannot show message lines.
  block.AppendStatements(instant);
}

class AdvSceneCommandsTest : public AdvGameDataCompilerTest {
 protected:
  // Returns the tree together with the script, and both the listing and the fault helpers compile
  // from that tree. The data has to be loaded first, because class names such as "Night" and ids
  // such as "Hinata" are looked up during the compile.
  DataTree Scene(const std::string& script) { return LoadGameData(kSceneTree, script, "scene-"); }
  Lines Body(const std::string& script) { return ListBody(Scene(script)); }
  std::string FirstFault(const std::string& script) { return FirstFaultOf(Scene(script)); }

  // The prototype of the create statement at the index of the body.
  const CNodeBase& Prototype(int index) {
    // Reads module_, so a Body call has to come first. The + 1 skips the step begin that opens the
    // page, which Body leaves out, so an index means the same in both. The cast throws
    // std::bad_cast when the statement there is not a create action.
    const auto& action = dynamic_cast<const CCreateAction&>(*Main(*module_).GetStatements()[index + 1]->GetAction());
    return *action.GetPrototype();
  }

  ScopedHandler action_{MainCommandMap(), "action", SceneActionStandIn};
  ScopedHandler flip_{MainCommandMap(), "flip", SceneFlipStandIn};
};

TEST_F(AdvSceneCommandsTest, MainMapChangesStandAloneOrInAFlip) {
  // The closing line is shared by the flips below: it reads @Fade() even where the start action
  // names another effect, as with TurnH.
  const std::string flipEnd = "0x8000000E 41 - CFlipEndAction false @Fade()";
  // With time=0 there is nothing to blend, so the change stands alone, without the begin, start
  // and end actions of a flip.
  EXPECT_EQ(Body("@back obj=\"Night\", time=0\n"),
            (Lines{"0x8000000F 41 - CBackAction \"Night\" \"Center\" \"Middle\" \"Default\" \"Default\""}));
  // A time of 1 is enough to bring in the frame: begin, the change itself, start with effect, time
  // and step, then end. The change has to sit between begin and start.
  EXPECT_EQ(Body("@back obj=\"Room\", time=1, effect=\"TurnH\", step=\"Acc2\"\n"),
            (Lines{"0x8000000C 41 - CFlipBeginAction",
                   "0x8000000F 41 - CBackAction \"Room\" \"Center\" \"Middle\" \"Default\" \"Default\"",
                   "0x8000000D 41 - CFlipStartAction @TurnH() 1 Acc2", flipEnd}));
  // An id alone: the class "Default" of that character under the id's name; an empty picture removes it.
  EXPECT_EQ(Body("@char id=\"Hinata\", time=0\n@char id=\"Kaito\", obj=\"\", time=0\n"),
            (Lines{"0x80000010 41 - CCharAction \"Hinata\" \"Hinata\" \"Default\" \"Intact\" \"Intact\" \"Intact\" "
                   "\"Default\" \"Default\"",
                   "0x80000015 41 - CRemoveObjectAction \"Kaito\" @Instant() 0 Linear"}));
  // Coordinates that are not given list as "Intact", origins as "Default". The second line names
  // no picture, which removes the sprite; it gives no time either, so the default of 500 applies
  // and the removal is framed as a flip.
  EXPECT_EQ(Body("@sprite name=\"S\", obj=\"Star\", x=\"R\", z=4, ox=\"Left\", time=0\n@sprite name=\"S\"\n"),
            (Lines{"0x80000011 41 - CSpriteAction \"S\" \"Star\" \"R\" \"Intact\" 4 \"Left\" \"Default\"",
                   "0x8000000C 41 - CFlipBeginAction", "0x80000015 41 - CRemoveObjectAction \"S\" @Instant() 0 Linear",
                   "0x8000000D 41 - CFlipStartAction @Fade() 500 Linear", flipEnd}));
  // A depth change follows the same rule: alone at time 0, framed otherwise. Without a name the
  // last line addresses "Space/Field" itself, so its relative 3 applies to the field as a whole.
  EXPECT_EQ(Body("@delete name=\"S\", time=0\n@depth name=\"S\", z=2, time=0\n@depth z=3, relative=true\n"),
            (Lines{"0x80000015 41 - CRemoveObjectAction \"S\" @Instant() 0 Linear",
                   "40029 2 \"Space/Field/S\" CSetDepthAction 2", "0x8000000C 41 - CFlipBeginAction",
                   "40029 2 \"Space/Field\" CSetDepthAction 3 relative",
                   "0x8000000D 41 - CFlipStartAction @Fade() 500 Linear", flipEnd}));
}

TEST_F(AdvSceneCommandsTest, PictureNamesResolveUnderTheirFolders) {
  // Scripts are compiled from the script folder, so a picture without a folder directive of its
  // own kind resolves there, as far.png does below.
  const std::string base = temp_.Engine() + "script\\";
  // "../Back" climbs out of the script folder and gives Back\bg01.png, while "sp" stays below it
  // and gives script\sp\s.png. The two directives do not affect each other or the character
  // picture.
  const Lines lines = Body(
      "#base_path_back \"../Back\"\n#base_path_sprite \"sp\"\n"
      "@back obj=\"bg01.png\", time=0\n@char name=\"Far\", obj=\"far.png\", time=0\n"
      "@sprite name=\"S\", obj=\"s.png\", time=0\n@back obj=RGB(0, 0, 64), time=0\n");
  ASSERT_EQ(lines.size(), 4u);
  // Cuts a line down to its operands, beginning at the first quote. A line without a quote would
  // make substr throw, which is why the colour line further down is compared whole.
  const auto quotes = [](const std::string& line) { return line.substr(line.find('"')); };
  EXPECT_EQ(quotes(lines[0]), "\"" + temp_.Engine() + "Back\\bg01.png\" \"Center\" \"Middle\" \"Default\" \"Default\"");
  EXPECT_EQ(quotes(lines[1]),
            "\"Far\" \"\" \"" + base + "far.png\" \"Intact\" \"Intact\" \"Intact\" \"Default\" \"Default\"");
  EXPECT_EQ(quotes(lines[2]),
            "\"S\" \"" + base + "sp\\s.png\" \"Intact\" \"Intact\" \"Intact\" \"Default\" \"Default\"");
  // A colour is no file name: it takes no folder, and RGB gains the alpha value 255.
  EXPECT_EQ(lines[3], "0x8000000F 41 - CBackAction RGBA(0,0,64,255) \"Center\" \"Middle\" \"Default\" \"Default\"");
}

TEST_F(AdvSceneCommandsTest, MainMotionsWaitForTheirTime) {
  // Each motion is followed by a delay of its own length, so the next command starts when it has
  // ended. The delay is written even for time=0, and 500 is used when no time is given. An axis
  // left out stays "Intact", as sy does, whereas a missing angle lists as 0.
  EXPECT_EQ(
      Body("@move name=\"A\", x=10, time=0\n@zoom sx=50%\n@rotate name=\"A\"\n"
           "@opaque name=\"A\", alpha=50%, relative=true, step=\"AccSin\", time=200\n"),
      (Lines{"40004 6 \"Space/Field/A\" CMoveAction x=10 y=\"Intact\" time=0 step=Linear", "10000 26 - CDelayAction 0",
             "40013 5 \"Space/Field\" CZoomAction sx=50.0% sy=\"Intact\" time=500 step=Linear",
             "10000 26 - CDelayAction 500", "40014 7 \"Space/Field/A\" CRotateAction angle=0 time=500 step=Linear",
             "10000 26 - CDelayAction 500",
             "40017 4 \"Space/Field/A\" COpaqueAction alpha=50.0% relative time=200 step=AccSin",
             "10000 26 - CDelayAction 200"}));
  // The listing shows the order's name without its arguments. With no name given the path keeps
  // its trailing slash, unlike the motions, which then address "Space/Field".
  EXPECT_EQ(
      Body("@request name=\"A\", order=@Start(speed=2)\n@request\n"),
      (Lines{"30020 25 - CRequestAction \"Space/Field/A\" Start", "30020 25 - CRequestAction \"Space/Field/\" "}));
}

TEST_F(AdvSceneCommandsTest, ActionBlockRunsEffectsAndMotionsWithoutWaiting) {
  // No delay follows a motion here, so the lines after it start alongside it; waiting takes an
  // explicit -wait. A wait with a name yields two statements, one for the thread and one for the
  // motion, and a bare -wait yields none. An effect given by name lists as @Wipe(), without the
  // edge=2 of its definition, while one written out keeps its edge=4. The negative time of
  // -message_clear is passed on to the sub script unchanged.
  EXPECT_EQ(
      Body("#define_effect \"fx.txt\", @action-Wipe, @Wipe(edge=2)\n"
           "@action\n"
           "-back obj=\"Night\", time=300, step=\"Dec2\"\n"
           "-char id=\"Hinata\", obj=\"Smile\", x=\"C\", effect=@Wipe(edge=4)\n"
           "-char name=\"K\", obj=\"\", effect=\"Wipe\", time=0\n"
           "-char obj=\"far.png\", name=\"Far\"\n"
           "-sprite name=\"S\", obj=\"Lamp\"\n"
           "-delete name=\"S\", time=100\n"
           "-move name=\"A\", x=10, relative=true, time=0\n"
           "-depth name=\"A\", z=500\n"
           "-clear\n"
           "-message_clear time=-5\n"
           "-wait time=200\n"
           "-wait name=\"A\", action=\"Move\"\n"
           "-wait\n"),
      (Lines{"0x80000012 41 - CAddBackAction \"Night\" \"Center\" \"Middle\" \"Default\" \"Default\" @Fade() 300 Dec2",
             "0x80000013 41 - CAddCharAction \"Hinata\" \"Hinata\" \"Smile\" \"C\" \"Intact\" \"Intact\" \"Default\" "
             "\"Default\" @Wipe(edge=4) 500 Linear",
             "0x80000015 41 - CRemoveObjectAction \"K\" @Wipe() 0 Linear",
             "0x80000013 41 - CAddCharAction \"Far\" \"\" \"" + temp_.Engine() +
                 "script\\far.png\" \"Intact\" \"Intact\" \"Intact\" \"Default\" \"Default\" @Fade() 500 Linear",
             "0x80000014 41 - CAddSpriteAction \"S\" \"Lamp\" \"Intact\" \"Intact\" \"Intact\" \"Default\" \"Default\" "
             "@Fade() 500 Linear",
             "0x80000015 41 - CRemoveObjectAction \"S\" @Fade() 100 Linear",
             "40004 6 \"Space/Field/A\" CMoveAction x=10 y=\"Intact\" relative-x relative-y time=0 step=Linear",
             "40029 2 \"Space/Field/A\" CSetDepthAction 500", "0x8000001F 41 - CClearAction",
             "0x80000016 41 - CClearTextsAction \"\" 500 Linear",
             "0x80000008 41 - CSubScriptCallAction \"ZAZazadoz\\Script\\AdventureSub.txt\" @MessageClear(time=-5, "
             "wait=false)",
             "10000 26 - CDelayAction 200", "30041 24 - CWaitThreadAction \"@Action-Space/Field/A\"",
             "30003 24 - CWaitDecorAction \"Space/Field/A\" 2"}));
}

TEST_F(AdvSceneCommandsTest, FlipBlockChangesAtOnce) {
  // The same commands as above, now without effect or duration: objects are set by the plain
  // actions instead of the "Add" ones, removals use @Instant() with time 0, and motions list
  // time=0 with no delay behind them. -clear is reduced to clearing the texts at time 0. A -depth
  // without z lists as 0, and a missing opacity as 100.0%.
  EXPECT_EQ(Body("@flip\n"
                 "-back obj=\"Room\", x=\"L\"\n"
                 "-char id=\"Kaito\"\n"
                 "-char name=\"Kaito\", obj=\"\"\n"
                 "-sprite name=\"S\", obj=\"Star\", z=\"Intact\"\n"
                 "-delete name=\"S\"\n"
                 "-move name=\"A\", x=10, relative=true\n"
                 "-opaque\n"
                 "-depth name=\"A\"\n"
                 "-request name=\"A\"\n"
                 "-clear\n"),
            (Lines{"0x8000000F 41 - CBackAction \"Room\" \"L\" \"Middle\" \"Default\" \"Default\"",
                   "0x80000010 41 - CCharAction \"Kaito\" \"Kaito\" \"Default\" \"Intact\" \"Intact\" \"Intact\" "
                   "\"Default\" \"Default\"",
                   "0x80000015 41 - CRemoveObjectAction \"Kaito\" @Instant() 0 Linear",
                   "0x80000011 41 - CSpriteAction \"S\" \"Star\" \"Intact\" \"Intact\" \"Intact\" \"Default\" "
                   "\"Default\"",
                   "0x80000015 41 - CRemoveObjectAction \"S\" @Instant() 0 Linear",
                   "40004 6 \"Space/Field/A\" CMoveAction x=10 y=\"Intact\" relative-x relative-y time=0 step=Linear",
                   "40017 4 \"Space/Field\" COpaqueAction alpha=100.0% time=0 step=Linear",
                   "40029 2 \"Space/Field/A\" CSetDepthAction 0", "30020 25 - CRequestAction \"Space/Field/A\" ",
                   "0x80000016 41 - CClearTextsAction \"\" 0 Linear"}));
}

TEST_F(AdvSceneCommandsTest, SceneNodesAreCreatedEnteredAndPlaced) {
  // Creation comes first and entering last, with placement and tempo between them, so the object
  // is in position before it enters. The move and tempo statements appear only when the line asks
  // for them: "A" yields two statements, "a/b" four.
  EXPECT_EQ(Body("@node name=\"A\"\n@node name=\"a/b\", x=10, y=0, tempo=50%\n"),
            (Lines{"40000 2 - CCreateAction \"Space/Field/A\" 1000",
                   "40019 8 \"Space/Field/A\" CEnterAction effect=1 time=0 step=Linear",
                   "40000 2 - CCreateAction \"Space/Field/a/b\" 1000",
                   "40004 6 \"Space/Field/a/b\" CMoveAction x=10 y=0 time=0 step=Linear",
                   "40025 10 \"Space/Field/a/b\" CTempoAction tempo=0.500000 time=0 step=Linear",
                   "40019 8 \"Space/Field/a/b\" CEnterAction effect=1 time=0 step=Linear"}));
  // The same handler in every map.
  EXPECT_EQ(Body("@action\n-window name=\"W\", w=320, h=240\n@flip\n-color name=\"C\"\n").size(), 4u);

  // None of these three lines gives a position or a tempo, so each yields a create and an enter
  // statement. That puts the create actions at indexes 0, 2 and 4.
  Body(
      "@frame name=\"F\", outline_part=\"Left,Top\"\n"
      "@outline name=\"O\", w=100, h=50, part=\"Left,All\"\n"
      "@color name=\"C\", color=RGBA(255, 0, 0, 128), hit=\"Rect\", propagation=false\n");
  // The listed parts are combined into one value: Left and Top together read 3. All reads 15, so
  // naming Left beside it changes nothing.
  EXPECT_EQ(dynamic_cast<const CFrameNode&>(Prototype(0)).GetOutline().sides, 3);
  EXPECT_EQ(dynamic_cast<const COutlineNode&>(Prototype(2)).GetSides(), 15);
  const CNodeBase& color = Prototype(4);
  // The colour is stored with alpha in the top byte: 128 becomes 0x80, followed by red FF and
  // zeros for green and blue.
  EXPECT_EQ(dynamic_cast<const CColorNode&>(color).GetColor(), 0x80FF0000u);
  EXPECT_EQ(color.GetHitMode(), CNodeBase::kHitRect);
  // The one argument switches propagation off at both indexes looked at, 0 and 3.
  EXPECT_FALSE(color.GetPropagation(0));
  EXPECT_FALSE(color.GetPropagation(3));
  EXPECT_EQ(color.GetLanguageLevel(), 600);
}

TEST_F(AdvSceneCommandsTest, FieldNodeEndsAtTheAdventureLevel) {
  Body("@node name=\"a/b\"\n");
  // Under the view, whose screen answers 600, the created node keeps that level.
  CNode root(0, 0, 0);
  root.SetLanguageLevel(600);
  // The branch is built from the top down as far as "a", leaving only "b" to be added by the
  // create action.
  root.AddChildByPath("Space", std::make_unique<CNode>(0, 0, 0));
  root.AddChildByPath("Space/Field", std::make_unique<CNode>(0, 0, 0));
  root.AddChildByPath("Space/Field/a", std::make_unique<CNode>(0, 0, 0));
  // The level is checked on the prototype and again on the node after execution, so a change made
  // while attaching it under the root would show.
  EXPECT_EQ(Prototype(0).GetLanguageLevel(), 600);
  // Statement 1 is the create action behind the step begin. It is executed directly on the tree,
  // so the enter statement that follows it in the page has no part in the result.
  dynamic_cast<const CCreateAction&>(*Main(*module_).GetStatements()[1]->GetAction()).Execute(root);
  const CNodeBase* created = root.FindByPath("Space/Field/a/b");
  // Stops the test here, since the next line dereferences the pointer.
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetLanguageLevel(), 600);
}

// Every command that names an object of the field refuses a name that would reach past it: into another layer
// (".." or a path), a second path from the view (","), or the field itself (".").
TEST_F(AdvSceneCommandsTest, ObjectNamesStayOnTheField) {
  // The two lists differ only in their first box. @node has a check of its own because a slash is
  // allowed in its names, as in "a/b", while the other commands take the name of one object.
  const Lines fieldName{"Sintax Error 38140-1330", "Sintax Error 38140-1288", "Script Error 38140-80"};
  const Lines objectName{"Sintax Error 38144-1320", "Sintax Error 38140-1288", "Script Error 38140-80"};
  // `boxes` refers to one of the two lists above and holds no copy, so both lists have to outlive
  // the table.
  struct Case {
    const char* script;
    const Lines& boxes;
  };
  const Case cases[] = {
      {"@char name=\"..\", id=\"Hinata\"\n", fieldName},
      {"@sprite name=\"../../System\", obj=\"Lamp\"\n", fieldName},
      {"@delete name=\"..\"\n", fieldName},
      {"@delete name=\".\"\n", fieldName},
      {"@move name=\"a,../System\", x=1\n", fieldName},
      {"@opaque name=\"..\"\n", fieldName},
      {"@depth name=\"../Back\"\n", fieldName},
      {"@text name=\"../../System\"\ngo\n", fieldName},
      {"@balloon name=\"..\"\ngo\n", fieldName},
      {"@flip\n-depth name=\"..\"\n", fieldName},
      {"@flip\n-request name=\"../Back\", order=@Go()\n", fieldName},
      {"@action\n-char name=\"..\", id=\"Hinata\"\n", fieldName},
      {"@action\n-wait name=\"../x\"\n", fieldName},
      {"@node name=\"../../System/x\"\n", objectName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Compares every box of the compile, so an additional or missing follow-up box fails the case
    // too.
    EXPECT_EQ(Fails(Scene(c.script)), c.boxes);
  }
  // Names of one object stay as they are.
  EXPECT_EQ(Body("@delete name=\"Lamp.1\", time=0\n"),
            (Lines{"0x80000015 41 - CRemoveObjectAction \"Lamp.1\" @Instant() 0 Linear"}));
}

// `name` becomes the last part of the test's name, so it has to be unique and made of letters,
// digits or underscores. `fault` is a title with its file number, without the number that other
// tests expect after the dash.
struct SceneFault {
  const char* name;
  const char* script;
  const char* fault;
};

class AdvSceneFaultTest : public AdvSceneCommandsTest, public testing::WithParamInterface<SceneFault> {};

// Looks at the first box alone; boxes that follow from it are not compared.
TEST_P(AdvSceneFaultTest, IsReportedWithItsTitleAndFile) { EXPECT_EQ(FirstFault(GetParam().script), GetParam().fault); }

// The number tells which setting refused the line. A sprite without a name gives 38144 on the
// page, 38142 in an action block and 38143 in a flip block. Words are case-sensitive and belong to
// their argument: "Left" is good for ox but not for x or oy, and "L" is good for the x of a
// picture but not of a move. Opacity needs a percentage, so 50 is refused where 50% is accepted.
INSTANTIATE_TEST_SUITE_P(
    Lines, AdvSceneFaultTest,
    testing::Values(
        SceneFault{"BackWithoutPicture", "@back\n", "Sintax Error 38144"},
        SceneFault{"BackNumber", "@back obj=5\n", "Internal Error 38144"},
        SceneFault{"BackUnknownClass", "@back obj=\"Day\"\n", "Sintax Error 38144"},
        SceneFault{"PositionWord", "@back obj=\"Night\", x=\"Left\"\n", "Sintax Error 20216"},
        SceneFault{"PlaceInMove", "@move x=\"L\"\n", "Sintax Error 20216"},
        SceneFault{"OriginOfTheOtherAxis", "@sprite name=\"S\", obj=\"Star\", oy=\"Left\"\n", "Sintax Error 20214"},
        SceneFault{"DepthWord", "@char id=\"Kaito\", z=\"Top\"\n", "Sintax Error 38145"},
        SceneFault{"OpacityInt", "@opaque alpha=50\n", "Sintax Error 20218"},
        SceneFault{"CharUnknownId", "@char id=\"Aoi\"\n", "Sintax Error 38144"},
        SceneFault{"CharClassWithoutId", "@char name=\"H\", obj=\"Smile\"\n", "Sintax Error 38144"},
        SceneFault{"CharUnknownClass", "@char id=\"Kaito\", obj=\"Smile\"\n", "Sintax Error 38144"},
        SceneFault{"SpriteUnknownClass", "@sprite name=\"S\", obj=\"Moon\"\n", "Sintax Error 38144"},
        SceneFault{"HitLowerCase", "@node name=\"A\", hit=\"rect\"\n", "Sintax Error 38144"},
        SceneFault{"PropagationInt", "@node name=\"A\", propagation=1\n", "Sintax Error 38144"},
        SceneFault{"NameWithSpace", "@node name=\"a b\"\n", "Sintax Error 38144"},
        SceneFault{"NodeWithoutName", "@node\n", "Sintax Error 38144"},
        SceneFault{"ImageWithoutPath", "@image name=\"I\"\n", "Sintax Error 38144"},
        SceneFault{"WindowWithoutWidth", "@window name=\"W\", h=240\n", "Sintax Error 38144"},
        SceneFault{"OutlinePart", "@outline name=\"O\", w=1, h=1, part=\"Center\"\n", "Sintax Error 38144"},
        SceneFault{"FrameShape", "@frame name=\"F\", outline_shape=\"Square\"\n", "Sintax Error 38144"},
        SceneFault{"WaitKindLowerCase", "@action\n-wait name=\"A\", action=\"move\"\n", "Sintax Error 38142"},
        SceneFault{"ActionBuiltInTransition", "@action\n-back obj=\"Night\", effect=\"TurnH\"\n", "Sintax Error 38143"},
        SceneFault{"FlipCharWithoutNameOrId", "@flip\n-char obj=\"far.png\"\n", "Sintax Error 38143"},
        SceneFault{"FlipTakesNoTime", "@flip\n-move time=0\n", "Sintax Error 38140"},
        SceneFault{"NegativeTimeMain", "@move time=-1\n", "Sintax Error 38144"},
        SceneFault{"NegativeTimeDepth", "@depth time=-1\n", "Sintax Error 38144"},
        SceneFault{"NegativeTimeAction", "@action\n-delete name=\"S\", time=-1\n", "Sintax Error 38142"},
        SceneFault{"NegativeClear", "@action\n-clear time=-1\n", "Sintax Error 38142"},
        // An empty name would address "Space/Field" itself, under which every object of the scene lives.
        SceneFault{"EmptySpriteMain", "@sprite obj=\"Star\"\n", "Sintax Error 38144"},
        SceneFault{"EmptySpriteAction", "@action\n-sprite\n", "Sintax Error 38142"},
        SceneFault{"EmptySpriteFlip", "@flip\n-sprite obj=\"Star\"\n", "Sintax Error 38143"},
        SceneFault{"EmptyDeleteMain", "@delete time=0\n", "Sintax Error 38144"},
        SceneFault{"EmptyDeleteAction", "@action\n-delete\n", "Sintax Error 38142"},
        SceneFault{"EmptyDeleteFlip", "@flip\n-delete\n", "Sintax Error 38143"},
        SceneFault{"ActionCharWithoutNameOrId", "@action\n-char obj=\"far.png\"\n", "Sintax Error 38142"}),
    [](const testing::TestParamInfo<SceneFault>& info) { return std::string(info.param.name); });

}  // namespace
