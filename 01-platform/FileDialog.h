#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "01-platform/WindowHandle.h"

namespace platform {

// The engine keeps the Win32 open-file-name flags as its own constants.
enum : std::uint32_t {
  OFN_READONLY = 0x1,
  OFN_OVERWRITEPROMPT = 0x2,
  OFN_HIDEREADONLY = 0x4,
  OFN_PATHMUSTEXIST = 0x800,
  OFN_FILEMUSTEXIST = 0x1000,
  OFN_LONGNAMES = 0x200000,
};

// One open or save file dialog as the engine asks for it. Texts and paths are Shift-JIS, paths in engine form.
struct FileDialogRequest {
  WindowHandle owner = nullptr;
  bool save = false;
  std::string title;
  // (description, pattern) pairs such as ("All Files(*.*)", "*.*").
  std::vector<std::pair<std::string, std::string>> filters;
  std::string defaultExtension;
  std::uint32_t flags = OFN_LONGNAMES | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  std::string initialPath;
  // The filter shown first, 1-based as the system counts; 0 lets the dialog choose (the first).
  int filterIndex = 0;
};

struct FileDialogChoice {
  std::string path;
  int filterIndex = 1;  // 1-based, as the system counts
};

// How a dialog ended: the file chosen (none when the player cancelled) and, either way, the filter shown last.
struct FileDialogResult {
  bool chosen = false;
  std::string path;
  int filterIndex = 0;
};

// Every file dialog goes through one sink.
class IFileDialogSink {
 public:
  virtual ~IFileDialogSink() = default;
  virtual FileDialogResult Show(const FileDialogRequest& request) = 0;
};

FileDialogResult RunFileDialog(const FileDialogRequest& request);
// The chosen file, or nothing when the player cancels.
std::optional<FileDialogChoice> ShowFileDialog(const FileDialogRequest& request);

// Installs the sink (nullptr restores the default one) and returns the previous sink.
IFileDialogSink* SetFileDialogSink(IFileDialogSink* sink);

}  // namespace platform
