#pragma once

#include <cstdint>
#include <string>

#include "01-platform/WindowHandle.h"

class CPath;

// Shows a text file read-only in the text viewer (dialog 198), titled as asked (Shift-JIS). The file is read whole,
// from disk or else from its folder's pack; a file that cannot be read shows an empty viewer.
class CTextViewer {
 public:
  // The viewer's result; -1 when it could not be shown (the player is told so, in a box with the same owner).
  int Run(const std::string& title, platform::WindowHandle owner, const CPath& file);

  // The viewer's window icons: icon resources of the window system (0: none), as its owner's.
  void SetWindowIcons(std::uint16_t large, std::uint16_t small) {
    largeIcon_ = large;
    smallIcon_ = small;
  }

 private:
  std::uint16_t largeIcon_ = 0;
  std::uint16_t smallIcon_ = 0;
};
