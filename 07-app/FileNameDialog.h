#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "01-platform/FileDialog.h"
#include "01-platform/WindowHandle.h"

// Asks the player for a file name to save or to open. The fields are set before asking; the result path and the
// filter index shown last are stored after every dialog, also after a cancel. Texts are Shift-JIS.
class CFileNameDialog {
 public:
  std::string title;
  // (description, pattern) pairs, such as ("All Files(*.*)", "*.*").
  std::vector<std::pair<std::string, std::string>> filter;
  // Without the dot.
  std::string defaultExtension;
  // 1-based; 0 lets the dialog choose.
  int filterIndex = 0;
  std::uint32_t flags = platform::OFN_OVERWRITEPROMPT | platform::OFN_HIDEREADONLY | platform::OFN_LONGNAMES;
  platform::WindowHandle owner = nullptr;

  std::string resultPath;
  int resultFilterIndex = 0;

  // Non-zero when a name was chosen.
  int AskSaveFileName() { return Ask(true); }
  int AskOpenFileName() { return Ask(false); }

 private:
  int Ask(bool save);
};
