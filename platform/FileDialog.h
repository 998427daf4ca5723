#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/WindowHandle.h"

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
};

struct FileDialogChoice {
  std::string path;
  int filterIndex = 1;  // 1-based, as the system counts
};

// Every file dialog goes through one sink.
class IFileDialogSink {
 public:
  virtual ~IFileDialogSink() = default;
  // The chosen file, or nothing when the player cancels.
  virtual std::optional<FileDialogChoice> Show(const FileDialogRequest& request) = 0;
};

std::optional<FileDialogChoice> ShowFileDialog(const FileDialogRequest& request);

// Installs the sink (nullptr restores the default one) and returns the previous sink.
IFileDialogSink* SetFileDialogSink(IFileDialogSink* sink);

}  // namespace platform
