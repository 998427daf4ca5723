#include "platform/TextViewer.h"

#include "platform/DesktopUi.h"
#include "platform/gtk/GtkTextViewer.h"
#include "platform/headless/HeadlessTextViewer.h"

namespace platform {

namespace {

ITextViewerBackend* gBackend = nullptr;

ITextViewerBackend& PlatformBackend() {
  static HeadlessTextViewer headless;
  static GtkTextViewer desktop;
  if (IsDesktopUiAvailable()) {
    return desktop;
  }
  return headless;
}

}  // namespace

int ShowTextViewer(const TextViewerRequest& request) {
  ITextViewerBackend& backend = gBackend != nullptr ? *gBackend : PlatformBackend();
  return backend.Show(request);
}

ITextViewerBackend* SetTextViewerBackend(ITextViewerBackend* backend) {
  ITextViewerBackend* previous = gBackend;
  gBackend = backend;
  return previous;
}

}  // namespace platform
