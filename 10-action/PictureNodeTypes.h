#pragma once

#include <cstdint>

// Node types whose picture an action can take as its source: image, movie, buffer, mask and snapshot nodes.
inline bool IsPictureNodeType(std::int32_t type) {
  return type == 1001 || type == 1002 || type == 2001 || type == 2002 || type == 3007;
}
