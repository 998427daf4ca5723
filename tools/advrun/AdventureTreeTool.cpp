// advtree: writes the adventure runtime tests' data tree to a folder as the game is shipped (one pack per folder),
// so that advrun's golden runs play on the same tree as the tests.
//
//   advtree <folder> [<script> | <tree-path>=<file>]...
//
// Each script file (UTF-8 with LF, as the repository keeps texts) joins the tree as "Script/<its name>" beside the
// tree's own "Script/Adv.txt", which stays empty; a file given as <tree-path>=<file> takes that place in the tree
// instead (a helper script of the run's own, for instance). Status 1 when a file cannot be read or written, 2 for a
// wrong command line.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "01-platform/FileSystem.h"
#include "tests/15-game/adventure/runtime/AdventureDataTree.h"
#include "tests/15-game/data/DataTreeFiles.h"
#include "tools/ToolArguments.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool help = args.size() == 1 && args[0] == "--help";
  if (args.empty() || args[0].starts_with("-")) {
    std::fputs("usage: advtree <folder> [<script> | <tree-path>=<file>]...\n", help ? stdout : stderr);
    return help ? 0 : 2;
  }
  if (!FolderArgument("advtree", args[0], true)) {
    return 2;
  }
  DataTree tree = advtest::AdventureDataTree("");
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::size_t equals = args[i].find('=');
    const std::string source = equals == std::string::npos ? args[i] : args[i].substr(equals + 1);
    const std::string place = equals == std::string::npos
                                  ? "Script/" + std::filesystem::path(source).filename().string()
                                  : args[i].substr(0, equals);
    if (place.empty() || place.starts_with("/") || place.find("..") != std::string::npos) {
      std::fprintf(stderr, "advtree: not a place in the tree: %s\n", place.c_str());
      return 2;
    }
    // Only a regular file is read: a FIFO or a device in its place would hold the tool for good or never end.
    bool notRegular = false;
    std::optional<std::string> text = platform::ReadRegularHostFile(source, &notRegular);
    if (!text) {
      std::fprintf(stderr, "advtree: %s %s\n", notRegular ? "not a regular file:" : "cannot read", source.c_str());
      return 1;
    }
    tree[place] = std::move(*text);
  }
  if (!WriteDataTreePacks(tree, std::filesystem::absolute(args[0]))) {
    std::fprintf(stderr, "advtree: cannot write the tree below %s\n", args[0].c_str());
    return 1;
  }
  return 0;
}
