#pragma once

#include <vector>

#include "01-platform/MessageBox.h"
#include "01-platform/TextViewer.h"

namespace platform {

// The text viewer without a desktop: records what it was asked to show and closes at once (or fails, when told).
class HeadlessTextViewer : public ITextViewerBackend {
 public:
  int Show(const TextViewerRequest& request) override {
    shown_.push_back(request);
    if (failNext_) {
      failNext_ = false;
      return -1;
    }
    return IDOK;
  }

  void FailNextShow() { failNext_ = true; }
  const std::vector<TextViewerRequest>& Shown() const { return shown_; }

 private:
  std::vector<TextViewerRequest> shown_;
  bool failNext_ = false;
};

// Installs a headless viewer for the lifetime of the object and restores the previous backend.
class ScopedHeadlessTextViewer : public HeadlessTextViewer {
 public:
  ScopedHeadlessTextViewer() : previous_(SetTextViewerBackend(this)) {}
  ~ScopedHeadlessTextViewer() override { SetTextViewerBackend(previous_); }
  ScopedHeadlessTextViewer(const ScopedHeadlessTextViewer&) = delete;
  ScopedHeadlessTextViewer& operator=(const ScopedHeadlessTextViewer&) = delete;

 private:
  ITextViewerBackend* previous_;
};

}  // namespace platform
