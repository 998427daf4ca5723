#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "10-action/CEasingProgress.h"
#include "10-action/sound/CSoundAction.h"

// SoundStop: fades the channel out from its fade factor to silence over the time, then stops it. Built without a
// fade (the adventure layer's stops); SoundStop sets its time and curve.
class CSoundStopAction final : public CSoundAction {
 public:
  CSoundStopAction() : progress_(1, 0, nullptr) {}

  void SetFade(std::uint32_t time, EasingCurve curve) { progress_.Reinit(1, time, curve); }

  int GetCategory() const override { return kSoundCategoryPlay; }
  int GetTypeCode() const override { return kActionSoundStop; }
  std::unique_ptr<CSoundAction> Copy() const override { return std::make_unique<CSoundStopAction>(*this); }
  std::string DescribeFields() const override;
  void BeginOnChannel(CSoundChannel& channel) override;
  bool StepOnChannel(CSoundChannel& channel, std::uint32_t ms) override;
  std::uint32_t GetRestTime() const override;

  const CEasingProgress& GetProgress() const { return progress_; }

 private:
  double fadeFrom_ = 1;
  double fadeTo_ = 0;
  CEasingProgress progress_;
};
