#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "01-platform/FileDialog.h"

namespace platform {

// The file dialog of tests and of runs without a display: records every request and answers from a queue of
// scripted outcomes; with the queue empty the player cancels with the first filter shown (or the one asked for).
class HeadlessFileDialogSink : public IFileDialogSink {
 public:
  FileDialogResult Show(const FileDialogRequest& request) override {
    requests_.push_back(request);
    const int shown = request.filterIndex > 0 ? request.filterIndex : 1;
    if (answers_.empty()) {
      return FileDialogResult{false, {}, shown};
    }
    FileDialogResult answer = std::move(answers_.front());
    answers_.pop_front();
    if (answer.filterIndex == 0) {
      answer.filterIndex = shown;
    }
    return answer;
  }

  // A chosen file, or (nothing) a cancel with the filter shown first.
  void QueueAnswer(std::optional<FileDialogChoice> answer) {
    if (answer) {
      answers_.push_back(FileDialogResult{true, std::move(answer->path), answer->filterIndex});
    } else {
      answers_.push_back(FileDialogResult{});
    }
  }
  // The player switches to the filter, then cancels.
  void QueueCancel(int filterIndex) { answers_.push_back(FileDialogResult{false, {}, filterIndex}); }
  const std::vector<FileDialogRequest>& Requests() const { return requests_; }

 private:
  std::vector<FileDialogRequest> requests_;
  std::deque<FileDialogResult> answers_;
};

// Installs a recording dialog sink for the lifetime of the object and restores the previous one.
class ScopedHeadlessFileDialogs : public HeadlessFileDialogSink {
 public:
  ScopedHeadlessFileDialogs() : previous_(SetFileDialogSink(this)) {}
  ~ScopedHeadlessFileDialogs() override { SetFileDialogSink(previous_); }
  ScopedHeadlessFileDialogs(const ScopedHeadlessFileDialogs&) = delete;
  ScopedHeadlessFileDialogs& operator=(const ScopedHeadlessFileDialogs&) = delete;

 private:
  IFileDialogSink* previous_;
};

}  // namespace platform
