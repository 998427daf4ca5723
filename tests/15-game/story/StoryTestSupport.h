#pragma once

#include <string>
#include <vector>

#include "01-platform/headless/HeadlessMessageBoxSink.h"

namespace storytest {

// The boxes shown so far as "<title> <file id>": the story's cascades without the lines of the checks.
inline std::vector<std::string> Titles(const platform::ScopedHeadlessMessageBoxes& boxes) {
  std::vector<std::string> titles;
  for (const platform::BoxRequest& box : boxes.Boxes()) {
    titles.push_back(box.title + " " + std::to_string(box.sourceFileId));
  }
  return titles;
}

}  // namespace storytest
