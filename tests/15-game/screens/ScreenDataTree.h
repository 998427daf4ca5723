#pragma once

#include <string>

#include "tests/15-game/data/DataTree.h"

namespace screentest {

// The game-level data of the screens' tests: a play, a share and a temporary variable, one voice unit and one
// character; the screen script lives in "Script/main.txt".
inline DataTree ScreenDataTree(const std::string& script) {
  return {
      {"VPSystem/FilePath.txt",
       "\"Data\", \"[ID].txt\"\n\"Voice\", \"[ID].txt\"\n\"Style\", \"[ID].txt\"\n\"ResourceSE\", \"SE.txt\"\n"
       "\"ResourceBGM\", \"BGM.txt\"\n\"Char\", \"[ID].txt\"\n\"Window\", \"[ID].txt\"\n\"Episode\", \"[ID].txt\"\n"
       "\"GameInterrupt\", \"../Game/Interrupt.txt\"\n"},
      {"VPSystem/Data.txt", "play int $Both = 1;\nshare int $OnlyShare = 5;\ntemp int $Scratch = 7;\n"},
      {"VPSystem/Voice.txt",
       "#base_path \"../Voice\"\ngroup { \"Female\", \"Sample[ID].ogg\" }\n"
       "unit { \"Hinata\", \"Female\", 80%, \"ひなた\", \"[ID].ogg\" }\n"},
      {"VPSystem/Style.txt", "\"Message\", \"size = 24\"\n\"Text\", \"size = 20\"\n\"Balloon\", \"size = 18\"\n"},
      {"VPSystem/SE.txt", ""},
      {"VPSystem/BGM.txt", ""},
      {"VPSystem/Char.txt",
       "\"Hinata\", \"Hinata\", \"Message\", \"Text\", \"Balloon\", \"Ellipse\", \"../Chara/Hinata.png\", "
       "\"../Chara/NameHinata.png\"\n"},
      {"VPSystem/Window.txt", ""},
      {"VPSystem/Episode.txt", ""},
      {"Game/Interrupt.txt", ""},
      {"Voice/SampleFemale.ogg", "v"},
      {"Voice/Hinata.ogg", "v"},
      {"Chara/Hinata.png", "p"},
      {"Chara/NameHinata.png", "p"},
      {"Script/main.txt", script},
  };
}

}  // namespace screentest
