#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "01-platform/headless/HeadlessMessageBoxSink.h"

// The boxes of a walk, installed for the object's lifetime: each is recorded and written to stderr as the headless
// sink does. A box is answered by the walk when the walk queued an answer ("answer"), else by the chooser when
// one is set (the explorer) and takes it, else by the box's default button. A box that nobody answered, and any
// box with the error icon (fatal errors and error reports), fails the walk.
class CWalkBoxes : public platform::HeadlessMessageBoxSink {
 public:
  CWalkBoxes();
  ~CWalkBoxes() override;
  CWalkBoxes(const CWalkBoxes&) = delete;
  CWalkBoxes& operator=(const CWalkBoxes&) = delete;

  int Show(const platform::BoxRequest& request) override;

  void QueueWalkAnswer(int answer) { walkAnswers_.push_back(answer); }
  // The chooser answers the boxes that the walk left unanswered, those it gives an answer; an empty one answers none.
  using Chooser = std::function<std::optional<int>(const platform::BoxRequest&)>;
  void SetChooser(Chooser chooser) { chooser_ = std::move(chooser); }
  // Whether the box of that index (in Boxes()) fails the walk.
  bool Fails(std::size_t index) const;

 private:
  platform::IMessageBoxSink* previous_;
  std::deque<int> walkAnswers_;
  Chooser chooser_;
  std::vector<bool> answered_;
};
