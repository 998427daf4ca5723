#include "platform/FileDialog.h"

#include "platform/headless/HeadlessFileDialogSink.h"

namespace platform {

namespace {

IFileDialogSink& DefaultSink() {
  // Until the desktop backend lands every dialog is answered the headless way: cancelled.
  static HeadlessFileDialogSink sink;
  return sink;
}

IFileDialogSink* gSink = nullptr;

}  // namespace

std::optional<FileDialogChoice> ShowFileDialog(const FileDialogRequest& request) {
  IFileDialogSink& sink = gSink != nullptr ? *gSink : DefaultSink();
  return sink.Show(request);
}

IFileDialogSink* SetFileDialogSink(IFileDialogSink* sink) {
  IFileDialogSink* previous = gSink;
  gSink = sink;
  return previous;
}

}  // namespace platform
