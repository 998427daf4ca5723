/*
 * Starts a channel with its volume, pan, frequency and loop setting, then raises its fade factor
 * step by step. BeginOnChannel decides whether there is anything to do and records it in
 * fadeActive_, which StepOnChannel and GetRestTime consult.
 */
#include "10-action/sound/CSoundSyncPlayAction.h"

#include <algorithm>

#include "02-base/serial/CBinaryStream.h"
#include "02-base/text/SjisString.h"
#include "08-media/channel/CSoundChannel.h"
#include "10-action/sound/SoundModes.h"

CSoundSyncPlayAction::CSoundSyncPlayAction(double volume, double pan, double frequency, std::int32_t repeatMode,
                                           std::int32_t overlapMode, bool synchronised, std::uint32_t fadeTime,
                                           EasingCurve curve)
    : volume_(std::clamp(volume, 0.0, 1.0)),
      pan_(std::clamp(pan, -1.0, 1.0)),
      frequency_(std::clamp(frequency, 0.0, 1.0)),
      repeatMode_(repeatMode),
      overlapMode_(overlapMode),
      synchronised_(synchronised),
      progress_(1, fadeTime, curve) {}

// The transfer order fixes the stream layout. The fade's time and curve are not part of it.
void CSoundSyncPlayAction::Bind(CBinaryStream& stream) {
  stream.Transfer(volume_);
  stream.Transfer(pan_);
  stream.Transfer(frequency_);
  stream.Transfer(repeatMode_);
  stream.Transfer(overlapMode_);
  TransferFlag(stream, synchronised_);
}

std::string CSoundSyncPlayAction::DescribeFields() const {
  return FormatString("volume=%g pan=%g frequency=%g repeat=%d overlap=%d%s time=%u %s", volume_, pan_, frequency_,
                      repeatMode_, overlapMode_, synchronised_ ? " sync" : "", progress_.GetTotal(),
                      GetEasingName(progress_.GetCurve()).c_str());
}

void CSoundSyncPlayAction::BeginOnChannel(CSoundChannel& channel) {
  fadeFrom_ = 0;
  fadeTo_ = 1;
  const bool loop = IsRepeating(repeatMode_, channel);
  if (KeepsWhatPlays(overlapMode_, channel) && channel.IsPlaying()) {
    // A kept channel retains its loop, volume, pan and frequency as well; with the flag false the
    // next step ends the action and the rest time is 0.
    fadeActive_ = false;
    return;
  }
  if (channel.IsPlaying()) {
    channel.Stop();
  }
  if (channel.GetBuffer().IsLoop() != loop) {
    channel.GetBuffer().SetLoop(loop);
  }
  channel.SetVolume(volume_);
  channel.SetPan(pan_);
  channel.SetFrequency(frequency_);
  // Set before Play so that a fade-in starts silent. Without a fade time the factor is 1 at once.
  channel.SetFadeFactor(progress_.GetTotal() != 0 ? 0.0 : 1.0);
  channel.Play(synchronised_);
  fadeActive_ = true;
}

bool CSoundSyncPlayAction::StepOnChannel(CSoundChannel& channel, std::uint32_t ms) {
  if (!fadeActive_) {
    return false;
  }
  progress_.AddElapsed(ms);
  channel.SetFadeFactor(std::clamp(progress_.TweenReal(fadeFrom_, fadeTo_), 0.0, 1.0));
  return !progress_.IsOver();
}

std::uint32_t CSoundSyncPlayAction::GetRestTime() const {
  // With a total of 1000 and 400 elapsed, 600 remain; before BeginOnChannel the answer is 0.
  return fadeActive_ && !progress_.IsOver() ? progress_.GetTotal() - progress_.GetElapsed() : 0;
}
