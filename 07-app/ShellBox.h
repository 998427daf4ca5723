#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "01-platform/MessageBox.h"

// The shell's boxes: brought to the foreground, texts in Shift-JIS. Returns the button chosen; terminationAnswer is
// the answer when the program is told to end while the box is up (platform::BoxRequest), which a question names.
int ShowShellBox(platform::WindowHandle owner, std::string text, std::string title, std::uint32_t style,
                 int terminationAnswer = 0);

// An error box titled "エラー" with the error icon and an OK button; the text is given in UTF-8.
void ShowShellError(platform::WindowHandle owner, std::string_view utf8Text);
