#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "01-platform/MessageBox.h"

namespace platform {

// The box sink of tests and of runs without a display: records every box, answers from a queue of scripted
// answers (the box's default button when the queue is empty; its TerminationAnswer once the program is told to end)
// and writes "box: <title>: <text>" as one UTF-8 line to stderr, line feeds of the text shown as "\n". While a box
// is open its modal loop turns once, serving the windows as a desktop box does (which take no input meanwhile); a
// test may keep it open for more turns.
class HeadlessMessageBoxSink : public IMessageBoxSink {
 public:
  int Show(const BoxRequest& request) override;

  void QueueAnswer(int answer) { answers_.push_back(answer); }
  // Called after each turn of an open box's loop; returning true keeps the box open for another turn.
  void WhileOpen(std::function<bool(const BoxRequest&)> step) { whileOpen_ = std::move(step); }
  const std::vector<BoxRequest>& Boxes() const { return boxes_; }
  void Clear() {
    boxes_.clear();
    answers_.clear();
  }
  void SetEcho(bool echo) { echo_ = echo; }

 private:
  std::vector<BoxRequest> boxes_;
  std::deque<int> answers_;
  std::function<bool(const BoxRequest&)> whileOpen_;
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
