// demoart: draws the pictures and synthesises the sounds of the demo game's data tree.
//
//   demoart <out-folder>
//
// The files land below the folder in the tree's layout ("System/Logo.png", "BGM/Theme.ogg", ...), ready to be
// packed with the tree's texts. Every file is the same, byte for byte, on every run. Status 1 when a file cannot be
// written, 2 for a wrong command line.
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "01-platform/AtomicFileWriter.h"
#include "01-platform/FileSystem.h"
#include "01-platform/FontSystem.h"
#include "tools/ToolArguments.h"
#include "tools/demoart/DemoFiles.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool help = args.size() == 1 && args[0] == "--help";
  if (args.size() != 1 || help || args[0].starts_with("-")) {
    std::fputs("usage: demoart <out-folder>\n", help ? stdout : stderr);
    return help ? 0 : 2;
  }
  if (!FolderArgument("demoart", args[0], true)) {
    return 2;
  }
  // The lettering always comes from the desktop's faces, also in runs without a display.
  platform::SetFontSystem(&platform::GetDesktopFontSystem());
  DemoFiles files;
  DrawPictures(files);
  SynthesiseSounds(files);
  const std::filesystem::path root = std::filesystem::absolute(args[0]);
  for (const auto& [name, bytes] : files) {
    const std::filesystem::path file = root / name;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::optional<std::string> engine = platform::ToEnginePath(file.string());
    if (error || bytes.empty() || !engine ||
        platform::WriteFileAtomically(*engine, std::as_bytes(std::span(bytes.data(), bytes.size()))).result !=
            platform::AtomicWriteResult::kOk) {
      std::fprintf(stderr, "demoart: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  return 0;
}
