#pragma once

#include <cstdint>

#include "action/CEasingProgress.h"
#include "action/CTimedAction.h"

// A timed action that ends when its progress is over: the running state queries answer from the progress.
class CProgressAction : public CTimedAction {
 public:
  bool IsRunning() const override { return !progress_.IsOver(); }
  bool IsInProgress() const override { return progress_.IsInProgress(); }
  std::uint32_t GetRestTime() const override { return progress_.GetRestTime(); }

  const CEasingProgress& GetProgress() const { return progress_; }

 protected:
  // A pitch below 1 is an internal error.
  CProgressAction(std::int32_t pitch, std::uint32_t total, EasingCurve curve) : progress_(pitch, total, curve) {}

  CEasingProgress progress_;
};
