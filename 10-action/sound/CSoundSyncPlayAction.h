#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "10-action/CEasingProgress.h"
#include "10-action/sound/CSoundAction.h"

// SoundPlay and SoundSyncPlay: sets the channel's loop, volume, pan and frequency and plays it, fading in over the
// time; with overlap "Continue" (or "Auto" on a BGM channel) a channel that plays already is left as it is. The
// synchronised play makes the channel drive the frame clock.
class CSoundSyncPlayAction final : public CSoundAction {
 public:
  CSoundSyncPlayAction(double volume, double pan, double frequency, std::int32_t repeatMode, std::int32_t overlapMode,
                       bool synchronised, std::uint32_t fadeTime, EasingCurve curve);

  int GetCategory() const override { return kSoundCategoryPlay; }
  int GetTypeCode() const override { return kActionSoundPlay; }
  std::unique_ptr<CSoundAction> Copy() const override { return std::make_unique<CSoundSyncPlayAction>(*this); }
  void Bind(CBinaryStream& stream) override;
  std::string DescribeFields() const override;
  void BeginOnChannel(CSoundChannel& channel) override;
  bool StepOnChannel(CSoundChannel& channel, std::uint32_t ms) override;
  std::uint32_t GetRestTime() const override;

  double GetVolume() const { return volume_; }
  double GetPan() const { return pan_; }
  double GetFrequency() const { return frequency_; }
  const CEasingProgress& GetProgress() const { return progress_; }

 private:
  double volume_;
  double pan_;
  double frequency_;
  std::int32_t repeatMode_;
  std::int32_t overlapMode_;
  bool synchronised_;
  double fadeFrom_ = 0;
  double fadeTo_ = 1;
  CEasingProgress progress_;
  bool fadeActive_ = false;
};
