/*
 * Sends each file dialog to the installed sink or, with none installed, to the GTK sink while the
 * desktop UI is available and to the headless one otherwise. The choice is made anew for each
 * dialog.
 */
#include "platform/FileDialog.h"

#include "platform/DesktopUi.h"
#include "platform/gtk/GtkFileDialog.h"
#include "platform/headless/HeadlessFileDialogSink.h"

namespace platform {

namespace {

IFileDialogSink& DefaultSink() {
  // Without a desktop every dialog is answered the headless way: cancelled.
  static HeadlessFileDialogSink headless;
  // Both default sinks are constructed on the first call, whichever is returned, and last for the
  // process.
  static GtkFileDialogSink desktop;
  if (IsDesktopUiAvailable()) {
    return desktop;
  }
  return headless;
}

IFileDialogSink* gSink = nullptr;

}  // namespace

FileDialogResult RunFileDialog(const FileDialogRequest& request) {
  IFileDialogSink& sink = gSink != nullptr ? *gSink : DefaultSink();
  return sink.Show(request);
}

std::optional<FileDialogChoice> ShowFileDialog(const FileDialogRequest& request) {
  FileDialogResult result = RunFileDialog(request);
  if (!result.chosen) {
    return std::nullopt;
  }
  return FileDialogChoice{std::move(result.path), result.filterIndex};
}

// Only the pointer is kept: the caller still owns the sink and must install another one, or
// nullptr, before destroying it.
IFileDialogSink* SetFileDialogSink(IFileDialogSink* sink) {
  IFileDialogSink* previous = gSink;
  gSink = sink;
  return previous;
}

}  // namespace platform
