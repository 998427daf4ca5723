#pragma once

#include <cstdint>
#include <string>

#include "09-scene/tasks/CTimedAction.h"
#include "10-action/CEasingProgress.h"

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

  // "time=... step=..." and the pitch when it is not 1, for listings.
  std::string DescribeProgress() const {
    std::string text = "time=" + std::to_string(progress_.GetTotal()) + " step=" + GetEasingName(progress_.GetCurve());
    if (progress_.GetPitch() != 1) {
      text += " pitch=" + std::to_string(progress_.GetPitch());
    }
    return text;
  }

  CEasingProgress progress_;
};
