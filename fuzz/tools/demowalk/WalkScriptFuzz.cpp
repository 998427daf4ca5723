// Walk files of demowalk: every text ends in a walk or the line that is not a command, never a crash or a hang.
#include <cstdint>
#include <optional>
#include <string_view>

#include "tools/demowalk/WalkScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WalkParseError error;
  const std::optional<WalkScript> walk = ParseWalk(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!walk && error.line <= 0) {
    __builtin_trap();
  }
  return 0;
}
