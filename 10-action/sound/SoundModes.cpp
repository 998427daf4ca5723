/*
 * Settles the stored mode codes of sound commands for a given channel. The repeat and overlap
 * questions both go through ResolveAutoMode, which checks the range and turns 3 into 1 or 2 by the
 * channel's group.
 */
#include "10-action/sound/SoundModes.h"

#include "02-base/errors/ErrorReport.h"
#include "02-base/serial/CBinaryStream.h"
#include "08-media/channel/CSoundGroup.h"

std::int32_t ResolveAutoMode(std::int32_t mode, const CSoundChannel& channel, int line) {
  if (mode < 1 || mode > 3) {
    RaiseInternalError(kSoundActionFileId, line);
  }
  if (mode != 3) {
    return mode;
  }
  const CSoundGroup* group = channel.GetGroup();
  // A channel that belongs to no group gets 1, like one outside BGM.
  return group != nullptr && group->GetTypeCode() == CSoundGroup::kBGM ? 2 : 1;
}

bool IsRepeating(std::int32_t repeatMode, const CSoundChannel& channel) {
  return ResolveAutoMode(repeatMode, channel, 41) == kRepeatLoop;
}

bool KeepsWhatPlays(std::int32_t overlapMode, const CSoundChannel& channel) {
  return ResolveAutoMode(overlapMode, channel, 47) == kOverlapContinue;
}

void TransferFlag(CBinaryStream& stream, bool& flag) {
  std::uint8_t byte = flag ? 1 : 0;
  stream.Transfer(byte);
  flag = byte != 0;
}
