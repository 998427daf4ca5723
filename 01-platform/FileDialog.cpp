/*
 * Passes each file dialog request to the sink chosen at that moment, so a newly installed sink
 * serves the very next call.
 */
#include "01-platform/FileDialog.h"

#include "01-platform/DesktopService.h"
#include "01-platform/headless/HeadlessFileDialogSink.h"

namespace platform {

namespace {

// Without a desktop every dialog is answered the headless way: cancelled.
DesktopService<IFileDialogSink, HeadlessFileDialogSink, &DesktopBackEnd::fileDialogs> gSinks;

}  // namespace

FileDialogResult RunFileDialog(const FileDialogRequest& request) { return gSinks.Get().Show(request); }

std::optional<FileDialogChoice> ShowFileDialog(const FileDialogRequest& request) {
  FileDialogResult result = RunFileDialog(request);
  // A cancel drops result.filterIndex too; a caller that needs the last filter shown calls
  // RunFileDialog.
  if (!result.chosen) {
    return std::nullopt;
  }
  return FileDialogChoice{std::move(result.path), result.filterIndex};
}

IFileDialogSink* SetFileDialogSink(IFileDialogSink* sink) { return gSinks.Install(sink); }

}  // namespace platform
