/*
 * Builds a platform box request from the caller's texts and style and shows it; the error variant
 * converts its UTF-8 text to code page 932 first and then takes the same path.
 */
#include "07-app/ShellBox.h"

#include "01-platform/CodePage.h"

int ShowShellBox(platform::WindowHandle owner, std::string text, std::string title, std::uint32_t style,
                 int terminationAnswer) {
  platform::BoxRequest request;
  request.owner = owner;
  request.text = std::move(text);
  request.title = std::move(title);
  // Added to whatever style the caller passes.
  request.style = style | platform::MB_SETFOREGROUND;
  request.terminationAnswer = terminationAnswer;
  return platform::ShowMessageBox(request);
}

void ShowShellError(platform::WindowHandle owner, std::string_view utf8Text) {
  ShowShellBox(owner, platform::Utf8ToCp932(utf8Text), platform::Utf8ToCp932("エラー"),
               platform::MB_OK | platform::MB_ICONERROR);
}
