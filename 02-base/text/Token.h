#pragma once

#include <cstdint>
#include <string>

// One token of a TOKENSET file: the line it was read on, its kind (128-133) and its text as a lexer returns it
// (string and character literals without their quotes).
struct CToken {
  std::int32_t line = 0;
  std::uint8_t kind = 0;
  std::string text;

  bool operator==(const CToken&) const = default;
};
