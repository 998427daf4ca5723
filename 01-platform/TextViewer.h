#pragma once

#include <cstdint>
#include <string>

#include "01-platform/WindowHandle.h"

namespace platform {

// A text shown read-only in a modal window with a "閉じる" button (the program's text viewer). Title and text
// are Shift-JIS; the text is shown up to its first NUL byte, line ends CR LF or LF. The window's icons are icon
// resources of the window system (0: none).
struct TextViewerRequest {
  WindowHandle owner = nullptr;
  std::string title;
  std::string text;
  std::uint16_t largeIcon = 0;
  std::uint16_t smallIcon = 0;
};

// The viewer's result: IDOK when the player closed it, -1 when it could not be shown.
class ITextViewerBackend {
 public:
  virtual ~ITextViewerBackend() = default;
  virtual int Show(const TextViewerRequest& request) = 0;
};

int ShowTextViewer(const TextViewerRequest& request);

// Installs a backend (nullptr returns to the platform's own) and returns the previous one.
ITextViewerBackend* SetTextViewerBackend(ITextViewerBackend* backend);

}  // namespace platform
