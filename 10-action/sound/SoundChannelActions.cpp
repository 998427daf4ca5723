/*
 * Applies one-off changes to a channel: its buffer, its playing state or its place in the group.
 * Pause and resume update both the buffer and the channel's own playing flag, which must agree.
 * Clear and swap go through the group and do nothing for a channel without one.
 */
#include "10-action/sound/SoundChannelActions.h"

#include "02-base/serial/CBinaryStream.h"
#include "08-media/channel/CSoundGroup.h"
#include "10-action/sound/SoundModes.h"

void CSoundPauseAction::ApplyToChannel(CSoundChannel& channel) {
  channel.GetBuffer().Pause();
  channel.SetPlaying(false);
  channel.CheckMarked();
}

void CSoundResumeAction::ApplyToChannel(CSoundChannel& channel) {
  channel.GetBuffer().Resume();
  // The flag is read back from the buffer, since resuming need not mean that something plays.
  channel.SetPlaying(channel.GetBuffer().IsPlaying());
}

void CSoundSeekAction::Bind(CBinaryStream& stream) { stream.Transfer(position_); }

void CSoundSeekAction::ApplyToChannel(CSoundChannel& channel) {
  channel.SetStartPosition(position_);
  if (channel.GetBuffer().IsPlaying()) {
    channel.GetBuffer().PlayFrom(static_cast<std::uint32_t>(position_));
  }
}

void CSoundRepeatAction::Bind(CBinaryStream& stream) { stream.Transfer(repeatMode_); }

void CSoundRepeatAction::ApplyToChannel(CSoundChannel& channel) {
  const bool loop = IsRepeating(repeatMode_, channel);
  if (channel.GetBuffer().IsLoop() != loop) {
    channel.GetBuffer().SetLoop(loop);
  }
}

void CSoundClearAction::ApplyToChannel(CSoundChannel& channel) {
  if (CSoundGroup* group = channel.GetGroup()) {
    // The group deletes the channel here, so the reference must not be used afterwards.
    group->DeleteChannel(channel.GetName());
  }
}

void CSoundSwapAction::ApplyToChannel(CSoundChannel& channel) {
  if (CSoundGroup* group = channel.GetGroup()) {
    group->SwapChannels(channel.GetName(), newName_);
  }
}
