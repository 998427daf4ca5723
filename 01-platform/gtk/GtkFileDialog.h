#pragma once

#include "01-platform/FileDialog.h"

namespace platform {

// Open and save dialogs as GTK file choosers with the request's filters. A saved name typed without an extension
// gets the chosen filter's extension (the default extension under a filter for every file).
class GtkFileDialogSink : public IFileDialogSink {
 public:
  FileDialogResult Show(const FileDialogRequest& request) override;
};

// The extension a save dialog adds to a name typed without one: the filter pattern's ("*.png" gives "png") when
// the pattern names one extension, else the default extension. Empty when the name has an extension already.
std::string ExtensionToAdd(const std::string& fileName, const std::string& filterPattern,
                           const std::string& defaultExtension);

}  // namespace platform
