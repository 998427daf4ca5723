/*
 * Loads a sound by pairing an audio source with the buffer that plays it. The path's extension
 * selects the source, directly or through a sequence file, and the kind of buffer follows from the
 * sequence, the length and the caller's wish. The source is owned here and the buffer gets a raw
 * pointer to it, so the buffer goes first wherever both are dropped.
 */
#include "08-media/sound/CSound.h"

#include "02-base/errors/ErrorReport.h"
#include "08-media/SoundError.h"
#include "08-media/buffer/CNullSoundBuffer.h"
#include "08-media/buffer/CSequenceSoundBuffer.h"
#include "08-media/buffer/CStaticSoundBuffer.h"
#include "08-media/buffer/CStreamSoundBuffer.h"
#include "08-media/sequence/SoundSequenceParser.h"

namespace {
constexpr int kSoundFileId = 10177;
}  // namespace

// The null buffer stands in while nothing is loaded, so calls on buffer_ need no null check.
CSound::CSound() : buffer_(std::make_unique<CNullSoundBuffer>()) {}

CSound::~CSound() {
  buffer_->Close();
  buffer_.reset();
  source_.reset();
}

int CSound::Load(const CPath& path, bool forceStatic, bool report) {
  if (path.GetText().empty()) {
    if (report) {
      RaiseSoundError(kSoundFileId, 70, 0);
    }
    return kEmptyPath;
  }
  // A caller may pass path_ itself to load the same sound again.
  if (&path != &path_) {
    path_ = path;
  }
  // The old sound goes before the new one is tried, so a later failure leaves this object
  // unloaded, with the new path kept.
  if (loaded_) {
    Unload();
  }
  // For a sequence this becomes the path of the sound it names, while path_ stays that of the
  // sequence file.
  CPath toOpen = path_;
  std::unique_ptr<CSoundSequence> sequence;
  std::unique_ptr<CAudioSource> source;
  const std::string extension = toOpen.GetExtension();
  if (extension == "txt") {
    source = ParseSoundSequence(path_, toOpen, sequence);
  } else {
    // An Ogg Theora movie plays as its Vorbis sound.
    source = CreateSequenceSource(extension == "ogv" ? "ogg" : extension);
  }
  if (source == nullptr) {
    if (report) {
      RaiseSoundError(kSoundFileId, 90, 0);
    }
    return kNoSource;
  }
  const int error = source->Open(toOpen);
  if (error != 0) {
    if (report) {
      ReportLoadError(kSoundFileId, 102, static_cast<std::uint32_t>(error));
    }
    return kOpenFailed;
  }
  buffer_->Close();
  buffer_.reset();
  source_ = std::move(source);
  // A sequence takes its own buffer whatever the length, even when forceStatic is set.
  if (sequence != nullptr) {
    streaming_ = true;
    buffer_ = std::make_unique<CSequenceSoundBuffer>(std::move(sequence));
  } else if (source_->GetLength() < kStreamingThresholdMs || forceStatic) {
    streaming_ = false;
    buffer_ = std::make_unique<CStaticSoundBuffer>();
  } else {
    streaming_ = true;
    buffer_ = std::make_unique<CStreamSoundBuffer>();
  }
  buffer_->Open(source_.get());
  // A new buffer knows nothing of the mute state, so it is handed on at each load.
  buffer_->SetMute(mute_);
  loaded_ = true;
  return kLoaded;
}

void CSound::Unload() {
  buffer_->Close();
  buffer_ = std::make_unique<CNullSoundBuffer>();
  source_.reset();
  loaded_ = false;
}
