#pragma once

#include <cstdlib>
#include <string_view>

// Whether the environment asks a test to rewrite the expected files it compares with (goldens in the source tree):
// only the value "1" does. Any other value (0, empty, yes) compares as usual, so that a setting left in a shell or
// passed through by a script never rewrites the tree and passes.
inline bool UpdateRequested(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && std::string_view(value) == "1";
}
