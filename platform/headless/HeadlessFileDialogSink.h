#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "platform/FileDialog.h"

namespace platform {

// The file dialog of tests and of runs without a display: records every request and answers from a queue of
// scripted choices; with the queue empty the player cancels.
class HeadlessFileDialogSink : public IFileDialogSink {
 public:
  std::optional<FileDialogChoice> Show(const FileDialogRequest& request) override {
    requests_.push_back(request);
    if (answers_.empty()) {
      return std::nullopt;
    }
    std::optional<FileDialogChoice> answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
  }

  void QueueAnswer(std::optional<FileDialogChoice> answer) { answers_.push_back(std::move(answer)); }
  const std::vector<FileDialogRequest>& Requests() const { return requests_; }

 private:
  std::vector<FileDialogRequest> requests_;
  std::deque<std::optional<FileDialogChoice>> answers_;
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
