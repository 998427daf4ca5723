#pragma once

#include <string>

#include "15-game/data/CGameDatabase.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/story/CGameRuleView.h"
#include "15-game/story/CGameRules.h"
#include "tests/15-game/data/save/SaveTestSupport.h"

namespace storytest {

// The rules of the game-rule tests: heroines 0-2 start at (1, 10, 0), (1, 4, 0) and (1, 12, 0), each with the
// rows (0, 10, 3), (5, 12, 4), (8, 15, 5); favor A (ミオネ, cost 6, gain 9) and B (トワラ, cost 2, gain 1); the
// start s and the nodes A (10, 20) and B (30, 40), linked s -> A and A -> B through (10, 20) and (30, 40).
inline DataTree RulesTree() {
  const std::string rows = "  level {\n    0, 10, 3\n    5, 12, 4\n    8, 15, 5\n  }\n";
  return {
      {"Game/Char.txt", "// the three playable heroines\nchar \"ミオネ\" {\n  initial 1, 10, 0\n" + rows +
                            "}\nchar \"トワラ\" {\n  initial 1, 4, 0\n" + rows + "}\nchar \"エルシア\" {\n" +
                            "  initial 1, 12, 0\n" + rows + "}\n"},
      {"Game/Favor.txt",
       "\"A\", \"ミオネ\", 6, 9, \"true\", \"the first favor\"\n\"B\", \"トワラ\", 2, 1, \"true\", \"\"\n"},
      {"Game/Map.txt",
       "start {\n  \"s\", 0, 0\n}\nnode {\n  \"A\", 10, 20\n  \"B\", 30, 40\n}\n"
       "link {\n  \"s\", \"A\", \"\"\n  \"A\", \"B\", \"(10,20),(30,40)\"\n}\n"},
  };
}

// The file-path entries of the three rule files.
inline std::string RuleFilePaths() {
  return "\"GameChar\", \"../Game/Char.txt\"\n\"GameFavor\", \"../Game/Favor.txt\"\n\"GameMap\", \"../Game/Map.txt\"\n";
}

// Takes the program's rules and progress out again: the next test starts without them.
inline void UninstallGameRules() {
  GetGameRules().Clear();
  GetGameDatabase().SetGameRules(nullptr);
  SetGameRuleView(nullptr);
  SetGameProgressFactory(nullptr);
  GetPlayData().Reset(nullptr, nullptr);
}

// Game-rule tests: the program's rules and progress installed over the save-data fixture.
class GameRulesTest : public SaveDataTest {
 protected:
  void SetUp() override {
    SaveDataTest::SetUp();
    InstallGameRules();
  }
  void TearDown() override {
    UninstallGameRules();
    SaveDataTest::TearDown();
  }

  // Writes the tree and reads its three rule files into the program's rules, as the database does.
  void ReadRules(const DataTree& tree) {
    WriteTree(tree);
    CGameRules& rules = GetGameRules();
    rules.Clear();
    rules.ReadCharacterFile(CPath("Game/Char.txt"));
    rules.ReadFavorFile(CPath("Game/Favor.txt"));
    rules.ReadMapFile(CPath("Game/Map.txt"));
  }
};

}  // namespace storytest
