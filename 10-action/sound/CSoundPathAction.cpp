/*
 * Loads a sound file into a channel and holds the two helpers that the handler variant shares.
 * ApplyToChannel first decides whether the present sound may stay, then checks the buffer mode,
 * loads, and sets the volume.
 */
#include "10-action/sound/CSoundPathAction.h"

#include "02-base/errors/ErrorReport.h"
#include "02-base/serial/CBinaryStream.h"
#include "02-base/text/SjisString.h"
#include "08-media/channel/CSoundChannel.h"
#include "10-action/sound/CSoundHandlerAction.h"
#include "10-action/sound/SoundModes.h"

bool HoldsFile(const CSoundChannel& channel, const CPath& file) {
  const CSound& sound = channel.GetSound();
  return sound.IsLoaded() && sound.GetPath().Equals(file);
}

// The line argument identifies the caller in error reports; failures other than opening use line +
// 4, so 120 becomes 124.
void LoadIntoChannel(CSoundChannel& channel, const CPath& file, bool forceStatic, int line) {
  const int result = channel.Load(file, forceStatic);
  if (result == CSound::kOpenFailed) {
    ReportLoadError(kSoundActionFileId, line, CSound::kOpenFailed);
  } else if (result != CSound::kLoaded) {
    RaiseLoadError(kSoundActionFileId, line + 4, static_cast<std::uint32_t>(result));
  }
}

void CSoundPathAction::Bind(CBinaryStream& stream) {
  file_.Serialize(stream);
  stream.Transfer(overlapMode_);
  stream.Transfer(bufferMode_);
  stream.Transfer(baseVolume_);
}

std::string CSoundPathAction::DescribeFields() const {
  return FormatString("\"%s\" overlap=%d buffer=%d volume=%g", file_.GetText().c_str(), overlapMode_, bufferMode_,
                      baseVolume_);
}

void CSoundPathAction::ApplyToChannel(CSoundChannel& channel) {
  if (file_.GetText().empty()) {
    return;
  }
  // Both tests must hold: a different file replaces the old one even in a keeping mode. A kept
  // channel also keeps its load volume, because this returns before SetLoadVolume.
  if (KeepsWhatPlays(overlapMode_, channel) && HoldsFile(channel, file_)) {
    return;
  }
  if (bufferMode_ < kBufferStatic || bufferMode_ > kBufferAuto) {
    RaiseInternalError(kSoundActionFileId, 110);
  }
  LoadIntoChannel(channel, file_, bufferMode_ == kBufferStatic, 120);
  channel.SetLoadVolume(baseVolume_);
}

std::unique_ptr<CSoundHandlerAction> CSoundPathAction::MakeHandlerAction() const {
  return std::make_unique<CSoundHandlerAction>(file_, overlapMode_);
}
