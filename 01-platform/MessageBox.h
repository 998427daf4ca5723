#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "01-platform/WindowHandle.h"

namespace platform {

// The engine keeps the Windows box style flags and answers as its own constants.
enum : std::uint32_t {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_TYPEMASK = 0xF,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_USERICON = 0x80,  // the icon resource BoxRequest::userIcon
  MB_ICONMASK = 0xF0,
  MB_DEFBUTTON1 = 0x0,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
  MB_DEFMASK = 0xF00,
  MB_SETFOREGROUND = 0x10000,
};

enum : int {
  IDOK = 1,
  IDCANCEL = 2,
  IDYES = 6,
  IDNO = 7,
};

// One box as the engine asks for it. Texts are Shift-JIS (code page 932); the backend converts for display.
// The source-file id and line name the place of an error report (0 when the box is not one).
struct BoxRequest {
  WindowHandle owner = nullptr;
  std::string text;
  std::string title;
  std::uint32_t style = MB_OK;
  // With MB_USERICON: the icon resource of the window system to show.
  std::uint16_t userIcon = 0;
  int sourceFileId = 0;
  int line = 0;
  // The answer when the program is told to end (a signal, a logout) while the box is up or before it shows: the
  // asker's choice of the answer that is safe with nobody there to give one (keeps the player's files, ends what
  // cannot end by itself). 0 leaves it to the box: its close answer, else its default button.
  int terminationAnswer = 0;
};

// The answer a box gives when nobody chooses: its default button.
int DefaultAnswer(std::uint32_t style);

// The answer of a box that the program's termination ended: the asker's terminationAnswer, else the default button.
int TerminationAnswer(const BoxRequest& request);

// Every box of the program goes through one sink.
class IMessageBoxSink {
 public:
  virtual ~IMessageBoxSink() = default;
  virtual int Show(const BoxRequest& request) = 0;
};

// Shows a modal box and returns the button chosen (IDOK, IDYES, ...).
int ShowMessageBox(const BoxRequest& request);

// Installs the sink (nullptr restores the default one) and returns the previous sink.
IMessageBoxSink* SetMessageBoxSink(IMessageBoxSink* sink);

}  // namespace platform
