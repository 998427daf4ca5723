#pragma once

#include <cstdlib>
#include <string>

// A whole decimal count from 0 to the limit, as the tools' options take them; false for anything else.
inline bool ParseCount(const std::string& text, long limit, long& out) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || value < 0 || value > limit) {
    return false;
  }
  out = value;
  return true;
}
