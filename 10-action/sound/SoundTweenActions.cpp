/*
 * Moves volume, pan or frequency from its current value to a target over time. Begin fixes both
 * end points from the value found at that moment; each step then advances the progress, clamps the
 * tweened value and writes it back through the subclass. Volume can also run on a group. Beginning
 * comes before stepping, because the end points are 0 until Begin or Bind sets them.
 */
#include "10-action/sound/SoundTweenActions.h"

#include <algorithm>

#include "02-base/serial/CBinaryStream.h"
#include "02-base/text/SjisString.h"
#include "08-media/channel/CSoundGroup.h"
#include "10-action/sound/SoundModes.h"

CSoundTweenAction::CSoundTweenAction(double target, bool relative, std::uint32_t time, EasingCurve curve)
    : target_(target), relative_(relative), progress_(1, time, curve) {}

void CSoundTweenAction::Bind(CBinaryStream& stream) {
  stream.Transfer(target_);
  TransferFlag(stream, relative_);
  // The end points are stored too, so a restored tween keeps its original start instead of taking
  // the channel's present value.
  stream.Transfer(from_);
  stream.Transfer(to_);
  progress_.Serialize(stream);
}

std::string CSoundTweenAction::DescribeFields() const {
  return FormatString("%g%s time=%u %s", target_, relative_ ? " relative" : "", progress_.GetTotal(),
                      GetEasingName(progress_.GetCurve()).c_str());
}

void CSoundTweenAction::Begin(double current) {
  from_ = current;
  // The sum is not clamped here: from 0.9 by a relative 0.3 the end is 1.2, so a linear volume
  // tween reaches 1 after a third of the time and stays there.
  to_ = relative_ ? current + target_ : target_;
}

double CSoundTweenAction::Advance(std::uint32_t ms) {
  progress_.AddElapsed(ms);
  return std::clamp(progress_.TweenReal(from_, to_), Lowest(), 1.0);
}

void CSoundTweenAction::BeginOnChannel(CSoundChannel& channel) { Begin(ReadValue(channel)); }

bool CSoundTweenAction::StepOnChannel(CSoundChannel& channel, std::uint32_t ms) {
  WriteValue(channel, Advance(ms));
  // Asked after the write, so the step that returns false has already set the final value.
  return IsRunning();
}

std::uint32_t CSoundTweenAction::GetRestTime() const {
  // Testing IsOver first keeps the unsigned subtraction from wrapping if the elapsed time passes
  // the total.
  return progress_.IsOver() ? 0 : progress_.GetTotal() - progress_.GetElapsed();
}

void CSoundVolumeAction::BeginOnGroup(CSoundGroup& group) { Begin(group.GetVolume()); }

bool CSoundVolumeAction::StepOnGroup(CSoundGroup& group, std::uint32_t ms) {
  // SetVolume changes nothing when the value is the group's already, or while sound is unavailable.
  group.SetVolume(Advance(ms));
  return IsRunning();
}

double CSoundVolumeAction::ReadValue(const CSoundChannel& channel) const { return channel.GetVolume(); }

void CSoundVolumeAction::WriteValue(CSoundChannel& channel, double value) const { channel.SetVolume(value); }

double CSoundPanAction::ReadValue(const CSoundChannel& channel) const { return channel.GetPan(); }

void CSoundPanAction::WriteValue(CSoundChannel& channel, double value) const { channel.SetPan(value); }

double CSoundFrequencyAction::ReadValue(const CSoundChannel& channel) const { return channel.GetFrequency(); }

void CSoundFrequencyAction::WriteValue(CSoundChannel& channel, double value) const { channel.SetFrequency(value); }
