#pragma once

#include <string>
#include <string_view>

#include "01-platform/CodePage.h"

// Test texts are written in UTF-8 and compared in the engine's code page.
inline std::string Sjis(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }
