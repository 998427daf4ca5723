// advtree: writes the adventure runtime tests' data tree to a folder as the game is shipped (one pack per folder),
// so that advrun's golden runs play on the same tree as the tests.
//
//   advtree <folder> [<script>...]
//
// Each script file (UTF-8 with LF, as the repository keeps texts) joins the tree as "Script/<its name>" beside the
// tree's own "Script/Adv.txt", which stays empty. Status 1 when a file cannot be read or written, 2 for a wrong
// command line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/game/adventure/runtime/AdventureDataTree.h"
#include "tests/game/data/DataTreeFiles.h"
#include "tools/ToolArguments.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool help = args.size() == 1 && args[0] == "--help";
  if (args.empty() || args[0].starts_with("-")) {
    std::fputs("usage: advtree <folder> [<script>...]\n", help ? stdout : stderr);
    return help ? 0 : 2;
  }
  if (!FolderArgument("advtree", args[0], true)) {
    return 2;
  }
  DataTree tree = advtest::AdventureDataTree("");
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::ifstream file(args[i], std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "advtree: cannot read %s\n", args[i].c_str());
      return 1;
    }
    tree["Script/" + std::filesystem::path(args[i]).filename().string()] =
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  if (!WriteDataTreePacks(tree, std::filesystem::absolute(args[0]))) {
    std::fprintf(stderr, "advtree: cannot write the tree below %s\n", args[0].c_str());
    return 1;
  }
  return 0;
}
