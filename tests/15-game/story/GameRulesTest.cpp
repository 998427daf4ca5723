/*
 * Checks the reading of the character, favor and map files into the game rules, both directly
 * through the fixture's ReadRules and through a whole database load. Most tests start from
 * RulesTree, change or replace one file's text, read the tree and then look at the resulting
 * rules. Failing input must end in CException_Abort, and Cascade then gives the error boxes in the
 * order they were shown. The rules are program-wide state, which the fixture installs before each
 * test and takes out after it.
 */
#include <gtest/gtest.h>

#include "02-base/errors/CException.h"
#include "15-game/story/CGameProgress.h"
#include "15-game/story/CGameRules.h"
#include "15-game/story/HeroineTable.h"
#include "tests/15-game/story/GameRulesTestSupport.h"

namespace storytest {
namespace {

TEST_F(GameRulesTest, ReadsHeroinesFavorsAndMap) {
  ReadRules(RulesTree());
  const CGameRules& rules = GetGameRules();
  EXPECT_EQ(rules.GetHeroine(1).initialEnergy, 4);
  EXPECT_EQ(rules.GetHeroine(2).initialEnergy, 12);
  ASSERT_EQ(rules.GetHeroine(0).levelTable.size(), 3u);
  EXPECT_EQ(rules.GetHeroine(0).levelTable[2].gnosisNeeded, 8);
  // Levels count from 1 while the table counts from 0: level 3 is levelTable[2], the row (8, 15,
  // 5). Levels 0 and 4 lie just outside the three rows and give a null pointer instead of an
  // error.
  EXPECT_EQ(rules.GetHeroine(0).RowOfLevel(3)->recovery, 5);
  EXPECT_EQ(rules.GetHeroine(0).RowOfLevel(4), nullptr);
  EXPECT_EQ(rules.GetHeroine(0).RowOfLevel(0), nullptr);

  const CFavorDef* a = rules.FindByName("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->heroines, (std::vector<std::int32_t>{0}));
  EXPECT_EQ(a->cost, 6);
  EXPECT_EQ(a->gain, 9);
  EXPECT_FALSE(a->condition.IsEmpty());
  EXPECT_EQ(rules.FindByName("C"), nullptr);

  const CMapDefinition& map = rules.GetMap();
  ASSERT_EQ(map.links.size(), 2u);
  // The link from s to A has an empty path text, which is valid and gives no points; the link from
  // A to B has two.
  EXPECT_TRUE(map.links[0]->path.empty());
  ASSERT_EQ(map.links[1]->path.size(), 2u);
  EXPECT_EQ(map.links[1]->path[1].x, 30);
  EXPECT_EQ(map.links[1]->path[1].y, 40);
  EXPECT_EQ(map.nodes.at("B")->x, 30);
  EXPECT_EQ(map.nodes.at("A")->incoming.size(), 1u);
  // A sits in the middle of the map: one link comes in from the start s and one goes out to B.
  EXPECT_EQ(map.nodes.at("A")->outgoing.size(), 1u);
  // The start node asks nothing; A's node links into B's.
  EXPECT_TRUE(rules.LinkedFrom("A").empty());
  EXPECT_EQ(rules.LinkedFrom("B"), (std::vector<std::string>{"A"}));
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(GameRulesTest, TheDatabaseReadsTheRulesAndTheScreensSeeThem) {
  DataTree tree = SaveDataTree();
  tree["VPSystem/FilePath.txt"] += RuleFilePaths();
  tree.merge(RulesTree());
  WriteTree(tree);
  GetGameDatabase().Load(nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(boxes_.Boxes().empty());
  const IGameRuleView* view = GetGameRuleView();
  ASSERT_NE(view, nullptr);
  const auto& favors = view->GetFavors();
  ASSERT_EQ(favors.size(), 2u);
  EXPECT_EQ(favors.at("A").requiredEnergy, 6);
  EXPECT_EQ(favors.at("B").prerequisites, (std::vector<std::string>{"A"}));
  // Compares addresses, not values: the view must show the live progress itself, so that later
  // changes to the play reach the screens.
  EXPECT_EQ(&view->GetProgress(), &GetCurrentProgress().GetState());
  // A reset empties the rules; a load after it does not define the favors twice.
  GetGameDatabase().Reset();
  // The view obtained before the reset stays in use, so it has to follow the rules as they are
  // emptied and filled again.
  EXPECT_TRUE(view->GetFavors().empty());
  GetGameDatabase().Load(nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(boxes_.Boxes().empty());
  EXPECT_EQ(view->GetFavors().size(), 2u);
}

// The three rule files belong to every game: a file-path list that leaves one out fails the load at that file.
TEST_F(GameRulesTest, AFilePathListWithoutARuleFileIsALoadError) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\"GameChar\"", "Load Error 38035-96"},
      {"\"GameFavor\"", "Load Error 38029-66"},
      {"\"GameMap\"", "Load Error 38035-155"},
  };
  for (const auto& [key, box] : cases) {
    DataTree tree = SaveDataTree();
    std::string paths = RuleFilePaths();
    const std::size_t at = paths.find(key);
    // Cuts the entry from its key through its line end. For "GameChar" the key is at 0 and the
    // newline at 30, so 31 characters go and the other two entries stay whole.
    paths.erase(at, paths.find('\n', at) + 1 - at);
    tree["VPSystem/FilePath.txt"] += paths;
    tree.merge(RulesTree());
    // The cases share one fixture, so the pack table, the recorded boxes and the database are all
    // emptied here; otherwise a box or a file of the case before could decide this one.
    GetPackTable().Clear();
    WriteTree(tree);
    boxes_.Clear();
    GetGameDatabase().Reset();
    EXPECT_THROW(GetGameDatabase().Load(nullptr, nullptr, nullptr, nullptr), CException_Abort) << key;
    // Exactly one box is expected: the load stops at the first file it cannot find a path for.
    EXPECT_EQ(Cascade(), (std::vector<std::string>{box})) << key;
  }
}

TEST_F(GameRulesTest, HeroineListsAndNames) {
  // Blanks around a name are dropped and a repeated name counts once, so three entries give two
  // indices.
  EXPECT_EQ(ParseHeroineList(Sjis("ミオネ , トワラ,ミオネ")), (std::vector<std::int32_t>{0, 1}));
  EXPECT_TRUE(ParseHeroineList("").empty());
  // Names reach further than rules: index 4 has a name although only heroines 0 to 2 have rules.
  // Index 5 is the first one without a name.
  EXPECT_EQ(HeroineIndexFromName(Sjis("ソラカ")), 4);
  EXPECT_EQ(HeroineNameFromIndex(2), Sjis("エルシア"));
  EXPECT_THROW(HeroineNameFromIndex(5), CException_Abort);
  // A name has to match in full; the second entry is only the beginning of a known name.
  EXPECT_THROW(ParseHeroineList(Sjis("ミオネ,ミオ")), CException_Abort);
  EXPECT_EQ(Cascade(), (std::vector<std::string>{"Internal Error 38035-58", "Internal Error 38035-41"}));
}

TEST_F(GameRulesTest, LaterCharBlocksOverwriteInitialValuesAndAppendRows) {
  DataTree tree = RulesTree();
  // Assigning replaces the whole character file, so ミオネ and エルシア have no block in this test.
  tree["Game/Char.txt"] =
      "char \"トワラ\" { initial 2, 5, 1 level { 0, 9, 1 } }\n"
      "char \"トワラ\" { initial 3, 6, 2 level { 4, 11, 2 } level { 7, 13, 3 } }\n";
  ReadRules(tree);
  const CHeroineRule& towara = GetGameRules().GetHeroine(1);
  EXPECT_EQ(towara.initialLevel, 3);
  EXPECT_EQ(towara.initialGnosis, 2);
  // One row from the first block and two from the second; the initial values, in contrast, are
  // those of the second block alone.
  ASSERT_EQ(towara.levelTable.size(), 3u);
  EXPECT_EQ(towara.levelTable[1].maxEnergy, 11);
  EXPECT_EQ(towara.levelTable[2].maxEnergy, 13);
  // Without a block of her own a heroine starts at level 1 with nothing and has no rows.
  const CHeroineRule& mione = GetGameRules().GetHeroine(0);
  EXPECT_EQ(mione.initialLevel, 1);
  EXPECT_EQ(mione.initialEnergy, 0);
  EXPECT_TRUE(mione.levelTable.empty());
}

// A node entered again replaces the earlier one; the links made before stay with the earlier node, so B loses its
// prerequisite A, and only the link after it attaches to the new node.
TEST_F(GameRulesTest, ANodeEnteredAgainStartsWithoutTheEarlierLinks) {
  DataTree tree = RulesTree();
  tree["Game/Map.txt"] += "node {\n  \"B\", 50, 60\n}\nlink {\n  \"B\", \"A\", \"\"\n}\n";
  ReadRules(tree);
  const CMapDefinition& map = GetGameRules().GetMap();
  EXPECT_EQ(map.nodes.at("B")->x, 50);
  EXPECT_TRUE(map.nodes.at("B")->incoming.empty());
  EXPECT_EQ(map.nodes.at("B")->outgoing.size(), 1u);
  // Two links from the base tree and the new one: replacing a node removes no link from the list,
  // even though the new B does not know the earlier ones.
  EXPECT_EQ(map.links.size(), 3u);
  EXPECT_TRUE(GetGameRules().LinkedFrom("B").empty());
  // A now has incoming links from s and from the new B, and only B is listed because the start is
  // no prerequisite.
  EXPECT_EQ(GetGameRules().LinkedFrom("A"), (std::vector<std::string>{"B"}));
}

// One damaged rule file and the boxes it must cause, innermost first: the syntax error at the
// faulty spot, then the script error of the file's reader.
struct BrokenRules {
  const char* name;
  const char* file;
  const char* text;
  std::vector<std::string> cascade;
};

class BrokenRulesTest : public GameRulesTest, public testing::WithParamInterface<BrokenRules> {};

TEST_P(BrokenRulesTest, StopsLoadingWithItsBoxes) {
  DataTree tree = RulesTree();
  // Replaces one file completely and leaves the other two as they are in RulesTree, so the
  // expected boxes can only stem from this text.
  tree[GetParam().file] = GetParam().text;
  EXPECT_THROW(ReadRules(tree), CException_Abort);
  EXPECT_EQ(Cascade(), GetParam().cascade);
}

// A node must carry a favor's name and the start must not, and both cases end at the same check.
// Links are resolved while the file is read, so both ends must have been entered earlier: a node
// defined further down is as unknown as a missing one. The second box depends only on the file:
// 38035-132 for characters, 38035-198 for the map and 38029-95 for favors. Each name becomes part
// of a test name and must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenRulesTest,
    testing::Values(BrokenRules{"CharOfAHeroineWithoutRules",
                                "Game/Char.txt",
                                "char \"リュネ\" { }\n",
                                {"Sintax Error 38035-109", "Script Error 38035-132"}},
                    BrokenRules{"CharKeywordMissing",
                                "Game/Char.txt",
                                "heroine \"ミオネ\" { }\n",
                                {"Sintax Error 38035-103", "Script Error 38035-132"}},
                    BrokenRules{"UnknownCharEntry",
                                "Game/Char.txt",
                                "char \"ミオネ\" { start 1, 2, 3 }\n",
                                {"Sintax Error 38035-127", "Script Error 38035-132"}},
                    BrokenRules{"UnclosedLevelBlock",
                                "Game/Char.txt",
                                "char \"ミオネ\" { level { 0, 10, 3\n",
                                {"Sintax Error 38035-120", "Script Error 38035-132"}},
                    BrokenRules{"StartNamedLikeAFavor",
                                "Game/Map.txt",
                                "start { \"A\", 0, 0 }\n",
                                {"Sintax Error 38035-186", "Script Error 38035-198"}},
                    BrokenRules{"NodeOfNoFavor",
                                "Game/Map.txt",
                                "node { \"C\", 0, 0 }\n",
                                {"Sintax Error 38035-186", "Script Error 38035-198"}},
                    BrokenRules{"LinkToItself",
                                "Game/Map.txt",
                                "node { \"A\", 0, 0 }\nlink { \"A\", \"A\", \"\" }\n",
                                {"Sintax Error 38035-175", "Script Error 38035-198"}},
                    BrokenRules{"LinkToALaterNode",
                                "Game/Map.txt",
                                "node { \"A\", 0, 0 }\nlink { \"A\", \"B\", \"\" }\nnode { \"B\", 1, 1 }\n",
                                {"Sintax Error 38035-175", "Script Error 38035-198"}},
                    BrokenRules{"BrokenPath",
                                "Game/Map.txt",
                                "node { \"A\", 0, 0 \"B\", 1, 1 }\nlink { \"A\", \"B\", \"(1,2),(3\" }\n",
                                {"Sintax Error 38035-62", "Script Error 38035-198"}},
                    BrokenRules{"UnknownMapBlock",
                                "Game/Map.txt",
                                "nodes { }\n",
                                {"Sintax Error 38035-163", "Script Error 38035-198"}},
                    BrokenRules{"FavorTwice",
                                "Game/Favor.txt",
                                "\"A\", \"ミオネ\", 1, 1, \"true\", \"\"\n\"A\", \"トワラ\", 1, 1, \"true\", \"\"\n",
                                {"Sintax Error 38035-146", "Script Error 38029-95"}}),
    [](const testing::TestParamInfo<BrokenRules>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace storytest
