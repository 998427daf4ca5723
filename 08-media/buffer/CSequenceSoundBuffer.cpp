#include "08-media/buffer/CSequenceSoundBuffer.h"

#include "08-media/source/AudioSource.h"

namespace {
constexpr int kSequenceSoundBufferFileId = 10197;
}  // namespace

CSequenceSoundBuffer::CSequenceSoundBuffer(std::unique_ptr<CSoundSequence> sequence) : sequence_(std::move(sequence)) {}

CSequenceSoundBuffer::~CSequenceSoundBuffer() { Close(); }

const CStreamSoundBuffer::StreamLines& CSequenceSoundBuffer::Lines() const {
  static constexpr StreamLines kLines{{kSequenceSoundBufferFileId, 853}, 80, 942, 1033, 1048};
  return kLines;
}

bool CSequenceSoundBuffer::Close() {
  CStreamSoundBuffer::Close();
  currentJump_ = nullptr;
  sequence_.reset();
  return true;
}

bool CSequenceSoundBuffer::IsPlaying() const { return voice_ != nullptr && playing_ && !paused_; }

const CSoundJump* CSequenceSoundBuffer::FindJump(std::uint64_t frame) const {
  return sequence_ != nullptr ? sequence_->FindJump(frame) : nullptr;
}

void CSequenceSoundBuffer::OnSourceRewound() { currentJump_ = FindJump(0); }

void CSequenceSoundBuffer::OnSourceSeeked(std::uint64_t position) {
  // The next jump to watch for lies at or after the new position.
  const std::uint64_t align = source_->GetBlockAlign();
  currentJump_ = FindJump(align != 0 ? position / align : 0);
}

std::uint64_t CSequenceSoundBuffer::Refill(std::uint64_t n, bool onTimer) {
  std::uint64_t written = 0;
  const std::uint64_t align = source_->GetBlockAlign();
  // Jumps that lead back to where they start without playing a byte would loop here for ever: after as many of
  // them in a row as the sequence has items, the jumps are no longer followed.
  std::size_t emptyJumps = 0;
  const std::size_t limit = sequence_ != nullptr ? sequence_->GetItems().size() : 0;
  while (const CSoundJump* jump = currentJump_) {
    const auto start = static_cast<std::int64_t>(jump->GetFrom() * align);
    const std::int64_t distance = start - static_cast<std::int64_t>(source_->GetPosition());
    if (distance < 0) {
      // A seek left the source past this jump: watch for the next one from the source's frame on.
      const std::uint64_t frame = align != 0 ? (source_->GetPosition() + align - 1) / align : 0;
      currentJump_ = FindJump(frame);
      if (currentJump_ == jump) {
        currentJump_ = nullptr;
      }
      continue;
    }
    if (n < static_cast<std::uint64_t>(distance)) {
      break;
    }
    emptyJumps = distance == 0 ? emptyJumps + 1 : 0;
    if (emptyJumps > limit) {
      currentJump_ = nullptr;
      break;
    }
    currentJump_ = FindJump(jump->GetTo());
    written += RefillPlain(static_cast<std::uint64_t>(distance), onTimer);
    source_->Seek(jump->GetTo() * align);
    n -= static_cast<std::uint64_t>(distance);
  }
  return written + RefillPlain(n, onTimer);
}
