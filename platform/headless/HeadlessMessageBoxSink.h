#pragma once

#include <deque>
#include <vector>

#include "platform/MessageBox.h"

namespace platform {

// The box sink of tests and of runs without a display: records every box, answers from a queue of scripted
// answers (the box's default button when the queue is empty) and writes "box: <title>: <text>" as one UTF-8
// line to stderr, line feeds of the text shown as "\n".
class HeadlessMessageBoxSink : public IMessageBoxSink {
 public:
  int Show(const BoxRequest& request) override;

  void QueueAnswer(int answer) { answers_.push_back(answer); }
  const std::vector<BoxRequest>& Boxes() const { return boxes_; }
  void Clear() {
    boxes_.clear();
    answers_.clear();
  }
  void SetEcho(bool echo) { echo_ = echo; }

 private:
  std::vector<BoxRequest> boxes_;
  std::deque<int> answers_;
  bool echo_ = true;
};

// Installs a recording sink for the lifetime of the object and restores the previous one.
class ScopedHeadlessMessageBoxes : public HeadlessMessageBoxSink {
 public:
  ScopedHeadlessMessageBoxes() : previous_(SetMessageBoxSink(this)) {}
  ~ScopedHeadlessMessageBoxes() override { SetMessageBoxSink(previous_); }
  ScopedHeadlessMessageBoxes(const ScopedHeadlessMessageBoxes&) = delete;
  ScopedHeadlessMessageBoxes& operator=(const ScopedHeadlessMessageBoxes&) = delete;

 private:
  IMessageBoxSink* previous_;
};

}  // namespace platform
