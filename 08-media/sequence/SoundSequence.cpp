/*
 * Scans a sequence's items backwards for the jump a refill must watch for; items of another kind
 * are passed over.
 */
#include "08-media/sequence/SoundSequence.h"

CSoundSequenceItem::~CSoundSequenceItem() = default;

const CSoundJump* CSoundSequence::FindJump(std::uint64_t frame) const {
  for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
    if ((*item)->GetKind() != CSoundJump::kKind) {
      continue;
    }
    // The kind check above is what makes this unchecked cast valid.
    const auto* jump = static_cast<const CSoundJump*>(item->get());
    if (jump->GetFrom() >= frame) {
      return jump;
    }
  }
  return nullptr;
}
