/*
 * Fades a channel from its present fade factor to zero, then stops it.
 */
#include "10-action/sound/CSoundStopAction.h"

#include <algorithm>

#include "02-base/text/SjisString.h"
#include "08-media/channel/CSoundChannel.h"

std::string CSoundStopAction::DescribeFields() const {
  return FormatString("time=%u %s", progress_.GetTotal(), GetEasingName(progress_.GetCurve()).c_str());
}

void CSoundStopAction::BeginOnChannel(CSoundChannel& channel) {
  fadeFrom_ = channel.GetFadeFactor();
  fadeTo_ = 0;
}

bool CSoundStopAction::StepOnChannel(CSoundChannel& channel, std::uint32_t ms) {
  progress_.AddElapsed(ms);
  // The clamp keeps an overshooting easing curve within 0 to 1.
  channel.SetFadeFactor(std::clamp(progress_.TweenReal(fadeFrom_, fadeTo_), 0.0, 1.0));
  if (!progress_.IsOver()) {
    return true;
  }
  // Returning true above keeps the action running; the channel stops only on the step that
  // completes the time.
  channel.Stop();
  return false;
}

std::uint32_t CSoundStopAction::GetRestTime() const {
  return progress_.IsOver() ? 0 : progress_.GetTotal() - progress_.GetElapsed();
}
