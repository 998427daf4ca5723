/*
 * Loads a sound file into a channel, either when the action runs or ahead of time through PollLoad
 * and Preload. An early load waits in preloaded_ until ApplyToChannel hands it to the target's
 * group.
 */
#include "10-action/sound/CSoundHandlerAction.h"

#include "02-base/serial/CBinaryStream.h"
#include "02-base/text/SjisString.h"
#include "08-media/channel/CSoundGroup.h"
#include "10-action/sound/CSoundPathAction.h"
#include "10-action/sound/SoundModes.h"

CSoundHandlerAction::~CSoundHandlerAction() = default;

void CSoundHandlerAction::Bind(CBinaryStream& stream) {
  file_.Serialize(stream);
  stream.Transfer(overlapMode_);
}

std::string CSoundHandlerAction::DescribeFields() const {
  return FormatString("\"%s\" overlap=%d", file_.GetText().c_str(), overlapMode_);
}

void CSoundHandlerAction::ApplyToChannel(CSoundChannel& channel) {
  if (file_.GetText().empty()) {
    return;
  }
  if (KeepsWhatPlays(overlapMode_, channel) && HoldsFile(channel, file_)) {
    return;
  }
  CSoundGroup* group = channel.GetGroup();
  // The move empties preloaded_, so a later run loads directly. A channel without a group also
  // takes the direct path.
  if (preloaded_ != nullptr && group != nullptr) {
    // Replaces (and deletes) the target channel.
    group->AttachChannel(channel.GetName(), std::move(preloaded_));
    return;
  }
  LoadIntoChannel(channel, file_, false, 160);
}

void CSoundHandlerAction::Preload() {
  if (file_.GetText().empty() || preloaded_ != nullptr || !IsSoundAvailable()) {
    return;
  }
  preloaded_ = std::make_unique<CSoundChannel>();
  LoadIntoChannel(*preloaded_, file_, false, 200);
}

std::int32_t CSoundHandlerAction::PollLoad() {
  if (!polled_) {
    // This flag outlives the handover of preloaded_, so later polls don't open the file again.
    polled_ = true;
    Preload();
  }
  return 0;
}
