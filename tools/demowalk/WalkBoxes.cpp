/*
 * Stands in as the message box sink while it lives, finds an answer for each box where it can, and
 * hands the request on to the headless sink.
 */
#include "tools/demowalk/WalkBoxes.h"

CWalkBoxes::CWalkBoxes() : previous_(platform::SetMessageBoxSink(this)) {}

CWalkBoxes::~CWalkBoxes() { platform::SetMessageBoxSink(previous_); }

int CWalkBoxes::Show(const platform::BoxRequest& request) {
  // An error box is never the walk's to answer: it fails the walk whatever was queued.
  const bool error = (request.style & platform::MB_ICONMASK) == platform::MB_ICONERROR;
  bool answered = false;
  // An error box takes nothing from the queue, so the queued answer stays for the next box.
  if (!error && !walkAnswers_.empty()) {
    QueueAnswer(walkAnswers_.front());
    walkAnswers_.pop_front();
    answered = true;
  } else if (const std::optional<int> chosen = !error && chooser_ ? chooser_(request) : std::nullopt) {
    QueueAnswer(*chosen);
    answered = true;
  }
  // One entry for each call, so that Fails can use the index of Boxes().
  answered_.push_back(answered);
  return HeadlessMessageBoxSink::Show(request);
}

bool CWalkBoxes::Fails(std::size_t index) const { return index >= answered_.size() || !answered_[index]; }
