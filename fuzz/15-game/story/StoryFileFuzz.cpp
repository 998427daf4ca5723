// A story-flow file as the story screen compiles it: a program, or a cascade of boxes ending in an abort, never a
// crash or a hang. Includes name files that do not exist, so they end in the load error.
#include <cstdint>

#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/path/CPath.h"
#include "15-game/story/CStoryCompiler.h"
#include "15-game/story/CStoryProgram.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/Guarded.h"

namespace {

const CFuzzFolder& StoryFileFolder() {
  static const CFuzzFolder folder("storyfile");
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  StoryFileFolder().Write("story.txt", data, size);
  const CPath path = StoryFileFolder().EnginePath("story.txt");
  CStoryProgram program;
  CStoryCompiler compiler(nullptr, nullptr, nullptr);
  Guarded([&] { compiler.Compile(path, program); });
  return 0;
}
