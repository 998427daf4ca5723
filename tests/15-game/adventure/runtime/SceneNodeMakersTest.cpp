/*
 * Calls the makers of background, character, sprite and face nodes directly, without a script
 * command in between, and checks both the node and the placement values. The makers take those
 * values by reference and overwrite words such as "Default" or "Intact" with what they settle on,
 * so each check reads the values after the call. The fixture first plays an empty adventure,
 * because the class names used here are looked up in the definitions which that loads. The last
 * test feeds in names and values that yield no node and expects an abort with one error box.
 */
#include <gtest/gtest.h>

#include <functional>

#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CImageNode.h"
#include "15-game/adventure/runtime/SceneNodeMakers.h"
#include "15-game/data/CVisualClass.h"
#include "tests/15-game/adventure/runtime/AdventureSceneTestSupport.h"

using namespace advtest;

namespace {

// Text shows such a value in quotes, so in the expected strings "Center" in quotes is still a
// word, while a bare 400 is a number.
CScriptValue Word(const char* word) { return MakeStringValue(word); }

// The makers with the class-definition files the screen loaded.
class SceneNodeMakersTest : public AdventureViewTest {
 protected:
  void SetUp() override {
    AdventureViewTest::SetUp();
    Play(SceneDataTree(""));
  }
};

// Placement values as the maker left them: "x y z originX originY" (a void z shows as "keep").
struct Placement {
  // Both origins start as "Default", so a case that lists only x, y and z leaves the choice of
  // origin to the maker.
  CScriptValue x, y, z, originX = Word("Default"), originY = Word("Default");
  std::string Settled() const {
    return Text(x) + " " + Text(y) + " " + (z.GetKind() == kKindVoid ? "keep" : Text(z)) + " " + Text(originX) + " " +
           Text(originY);
  }
};

}  // namespace

TEST_F(SceneNodeMakersTest, BackgroundsFromAColourAClassOrAFile) {
  CScriptValue ox = Word("Default");
  CScriptValue oy = Word("Default");
  auto black = MakeBackNode(MakeColorValue(0xFF000000u), ox, oy);
  auto* colour = dynamic_cast<CColorNode*>(black.get());
  ASSERT_NE(colour, nullptr);
  std::int32_t w = 0;
  std::int32_t h = 0;
  colour->GetSize(&w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(colour->GetColor(), 0xFF000000u);
  EXPECT_EQ(colour->GetDepth(), 0);
  EXPECT_TRUE(colour->IsTracked());
  EXPECT_EQ(Text(ox) + " " + Text(oy), "\"Center\" \"Middle\"");

  // A class gives its own origins for "Default"; given origins stay.
  ox = Word("Default");
  // The call before turned ox into "Center", so it is set back to "Default"; otherwise the class's
  // "Left" would not be taken. The 20 in oy is a given origin and comes back unchanged.
  oy = MakeIntValue(20);
  auto room = MakeBackNode(Word("Room"), ox, oy);
  ASSERT_NE(dynamic_cast<CImageNode*>(room.get()), nullptr);
  EXPECT_EQ(Text(ox) + " " + Text(oy), "\"Left\" 20");
  EXPECT_NE(dynamic_cast<CColorNode*>(MakeBackNode(Word("Night"), ox, oy).get()), nullptr);

  auto file = MakeBackNode(Word("Image\\room.png"), ox, oy);
  auto* image = dynamic_cast<CImageNode*>(file.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetFilePath().GetRelativePath(), "Image\\room.png");
}

TEST_F(SceneNodeMakersTest, CharactersAndSpritesSettleTheirPlaceWords) {
  // Only its presence counts: with a node shown, "Intact" comes back as a word for x and y and as
  // void for z, not as this node's 0.
  CNode shown(0, 0, 0);
  struct Case {
    const char* what;
    bool sprite;
    bool existing;
    Placement given;
    const char* settled;
  };
  // For a new object the words become numbers: "L" is 200, "C" 400 and "R" 600. An "Intact" y
  // becomes 600 for a character but 300 for a sprite, and an "Intact" z becomes 1000.
  const Case cases[] = {
      {"new character",
       false,
       false,
       {Word("Intact"), Word("Intact"), Word("Intact")},
       "400 600 1000 \"Center\" \"Bottom\""},
      {"character left", false, false, {Word("L"), MakeIntValue(5), MakeIntValue(7)}, "200 5 7 \"Center\" \"Bottom\""},
      {"character right, shown",
       false,
       true,
       {Word("R"), Word("Intact"), Word("Intact")},
       "600 \"Intact\" keep \"Center\" \"Bottom\""},
      {"character shown keeps its place",
       false,
       true,
       {Word("Intact"), Word("Intact"), MakeIntValue(3)},
       "\"Intact\" \"Intact\" 3 \"Center\" \"Bottom\""},
      {"first sprite", true, false, {Word("C"), Word("Intact"), Word("Intact")}, "400 300 1000 \"Center\" \"Middle\""},
      {"sprite shown",
       true,
       true,
       {Word("Intact"), Word("Intact"), Word("Intact")},
       "\"Intact\" \"Intact\" keep \"Center\" \"Middle\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The makers write into the values, and the cases are const, so each run works on a copy.
    Placement p = c.given;
    const CNodeBase* existing = c.existing ? &shown : nullptr;
    auto node = c.sprite ? MakeSpriteNode(existing, "Image\\star.png", p.x, p.y, p.z, p.originX, p.originY)
                         : MakeCharNode("Image\\pose.png", existing, "Hinata", p.x, p.y, p.z, p.originX, p.originY);
    ASSERT_NE(node, nullptr);
    // The node has depth 1000 even where the case gives 7 or 3; a given depth comes back only in
    // p.z.
    EXPECT_EQ(node->GetDepth(), 1000);
    EXPECT_TRUE(node->IsTracked());
    EXPECT_EQ(p.Settled(), c.settled);
  }

  // Classes: the character's pose by id, the sprite by name; their origins stand in for "Default".
  Placement pose{Word("C"), Word("Intact"), Word("Intact")};
  // The 30 is the origin of the pose's class; a plain file gave "Center" above.
  EXPECT_NE(MakeCharNode("Smile", nullptr, "Hinata", pose.x, pose.y, pose.z, pose.originX, pose.originY), nullptr);
  EXPECT_EQ(pose.Settled(), "400 600 1000 30 \"Bottom\"");
  Placement star{Word("Intact"), Word("Intact"), Word("Intact")};
  EXPECT_NE(MakeSpriteNode(nullptr, "Star", star.x, star.y, star.z, star.originX, star.originY), nullptr);
  EXPECT_EQ(star.Settled(), "400 300 1000 \"Center\" \"Middle\"");
}

TEST_F(SceneNodeMakersTest, FacesAndTheirPlacement) {
  const CVisualClass* visualClass = nullptr;
  // A null node is a valid answer here: "None" asks for no face, and "Default" without an id has
  // no character to take one from.
  EXPECT_EQ(MakeFaceNode("None", "Hinata", visualClass), nullptr);
  EXPECT_EQ(MakeFaceNode("Default", "", visualClass), nullptr);
  // Kaede has no face classes: "Default" shows nothing, without a fault.
  EXPECT_EQ(MakeFaceNode("Default", "Kaede", visualClass), nullptr);
  EXPECT_EQ(visualClass, nullptr);
  EXPECT_TRUE(Cascade().empty());

  auto smile = MakeFaceNode("Smile", "Hinata", visualClass);
  ASSERT_NE(smile, nullptr);
  ASSERT_NE(visualClass, nullptr);
  Placement first{Word("Intact"), Word("Intact"), MakeIntValue(0)};
  // A first face turns "Intact" into "InLeft" and "InBottom", which are still words and not yet
  // coordinates.
  SettleFacePlacement(smile.get(), false, first.x, first.y, first.z, first.originX, first.originY, visualClass);
  EXPECT_EQ(first.Settled(), "\"InLeft\" \"InBottom\" 0 \"Center\" \"Top\"");
  EXPECT_TRUE(smile->IsTracked());

  // With a face shown the new one keeps its prototype's place; a file has no class.
  auto file = MakeFaceNode("Image\\face.png", "Hinata", visualClass);
  ASSERT_NE(dynamic_cast<CImageNode*>(file.get()), nullptr);
  // The pointer still held the class of "Smile", so the maker has to set it back to null for a
  // file.
  EXPECT_EQ(visualClass, nullptr);
  Placement next{Word("Intact"), Word("Intact"), MakeIntValue(0)};
  // With a face already shown the values settle without a node, hence the null.
  SettleFacePlacement(nullptr, true, next.x, next.y, next.z, next.originX, next.originY, nullptr);
  EXPECT_EQ(next.Settled(), "\"Intact\" \"Intact\" 0 \"Center\" \"Bottom\"");
}

TEST_F(SceneNodeMakersTest, NamesThatYieldNoNodeStopTheProgram) {
  CScriptValue ox = Word("Default");
  CScriptValue oy = Word("Default");
  // "Top" is no valid depth, which is what the two depth cases rely on. The pose and sprite class
  // cases pass it too, yet report their own box, so the name is checked before the depth.
  Placement p{Word("Intact"), Word("Intact"), Word("Top")};
  const CVisualClass* visualClass = nullptr;
  struct Fault {
    const char* what;
    std::function<void()> make;
    const char* box;
  };
  const Fault faults[] = {
      {"back class", [&] { MakeBackNode(Word("Day"), ox, oy); }, "Internal Error 38072-40"},
      {"back number", [&] { MakeBackNode(MakeIntValue(5), ox, oy); }, "Internal Error 38072-46"},
      {"pose", [&] { MakeCharNode("Angry", nullptr, "Hinata", p.x, p.y, p.z, ox, oy); }, "Internal Error 38082-30"},
      {"depth word", [&] { MakeCharNode("x.png", nullptr, "Hinata", p.x, p.y, p.z, ox, oy); },
       "Internal Error 38082-52"},
      {"face", [&] { MakeFaceNode("Angry", "Hinata", visualClass); }, "Internal Error 38094-31"},
      {"sprite class", [&] { MakeSpriteNode(nullptr, "Moon", p.x, p.y, p.z, ox, oy); }, "Internal Error 38132-18"},
      {"sprite depth", [&] { MakeSpriteNode(nullptr, "s.png", p.x, p.y, p.z, ox, oy); }, "Internal Error 38132-44"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    // Each case expects exactly one box, so the one from the case before must go first.
    boxes_.Clear();
    EXPECT_THROW(fault.make(), CException_Abort);
    EXPECT_EQ(Cascade(), std::vector<std::string>{fault.box});
  }
}
