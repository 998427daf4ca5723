#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "10-action/CEasingProgress.h"
#include "10-action/sound/CSoundAction.h"

// SoundVolume, SoundPan and SoundFrequency: the channel's factor goes from where it is to the target (or by the
// target, when relative) over the time, along the curve, clamped to the factor's range at every step. A time of
// 0 sets the end value at once.
class CSoundTweenAction : public CSoundAction {
 public:
  void Bind(CBinaryStream& stream) override;
  std::string DescribeFields() const override;
  void BeginOnChannel(CSoundChannel& channel) override;
  bool StepOnChannel(CSoundChannel& channel, std::uint32_t ms) override;
  std::uint32_t GetRestTime() const override;

  double GetTarget() const { return target_; }
  const CEasingProgress& GetProgress() const { return progress_; }

 protected:
  CSoundTweenAction(double target, bool relative, std::uint32_t time, EasingCurve curve);

  virtual double ReadValue(const CSoundChannel& channel) const = 0;
  virtual void WriteValue(CSoundChannel& channel, double value) const = 0;
  // The factor's range is lowest..1.
  virtual double Lowest() const { return 0.0; }

  void Begin(double current);
  // Advances by ms; the value for now, clamped.
  double Advance(std::uint32_t ms);
  bool IsRunning() const { return !progress_.IsOver(); }

 private:
  double target_;
  bool relative_;
  double from_ = 0;
  double to_ = 0;
  CEasingProgress progress_;
};

class CSoundVolumeAction final : public CSoundTweenAction {
 public:
  CSoundVolumeAction(double target, bool relative, std::uint32_t time, EasingCurve curve)
      : CSoundTweenAction(target, relative, time, curve) {}
  int GetCategory() const override { return kSoundCategoryVolume; }
  int GetTypeCode() const override { return kActionSoundVolume; }
  std::unique_ptr<CSoundAction> Copy() const override { return std::make_unique<CSoundVolumeAction>(*this); }
  // On a group (the root's master volume, or a group the channelSpec names): the group's own volume.
  void BeginOnGroup(CSoundGroup& group) override;
  bool StepOnGroup(CSoundGroup& group, std::uint32_t ms) override;

 private:
  double ReadValue(const CSoundChannel& channel) const override;
  void WriteValue(CSoundChannel& channel, double value) const override;
};

class CSoundPanAction final : public CSoundTweenAction {
 public:
  CSoundPanAction(double target, bool relative, std::uint32_t time, EasingCurve curve)
      : CSoundTweenAction(target, relative, time, curve) {}
  int GetCategory() const override { return kSoundCategoryPan; }
  int GetTypeCode() const override { return kActionSoundPan; }
  std::unique_ptr<CSoundAction> Copy() const override { return std::make_unique<CSoundPanAction>(*this); }

 private:
  double ReadValue(const CSoundChannel& channel) const override;
  void WriteValue(CSoundChannel& channel, double value) const override;
  double Lowest() const override { return -1.0; }
};

class CSoundFrequencyAction final : public CSoundTweenAction {
 public:
  CSoundFrequencyAction(double target, bool relative, std::uint32_t time, EasingCurve curve)
      : CSoundTweenAction(target, relative, time, curve) {}
  int GetCategory() const override { return kSoundCategoryFrequency; }
  int GetTypeCode() const override { return kActionSoundFrequency; }
  std::unique_ptr<CSoundAction> Copy() const override { return std::make_unique<CSoundFrequencyAction>(*this); }

 private:
  double ReadValue(const CSoundChannel& channel) const override;
  void WriteValue(CSoundChannel& channel, double value) const override;
};
