#pragma once

#include <string>

// A copy of Shift-JIS text safe to show through the text mark-up: "&" before every ASCII punctuation byte. A
// two-byte character is copied whole, so a trail byte that looks like punctuation (0x5C) stays as it is.
std::string EscapeMarkupPunctuation(const std::string& text);
