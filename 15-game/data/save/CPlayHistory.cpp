/*
 * Moves the play variables and the history of scene starts to or from a save through one two-way
 * stream, so the order of the calls is the stored layout and changing it breaks existing saves.
 */
#include "15-game/data/save/CPlayHistory.h"

#include "02-base/serial/CBinaryStream.h"
#include "15-game/data/save/SaveStreams.h"

namespace {

// The smallest step: an empty position (20 bytes), an empty difference (4), an empty story position (13) and the
// length (4).
constexpr std::size_t kMinStepBytes = 41;

}  // namespace

void CPlayVariables::Serialize(CBinaryStream& stream) {
  values.Serialize(stream);
  stream.Transfer(backLogLength);
}

void CPlayHistoryStep::Serialize(CBinaryStream& stream) {
  position.Serialize(stream);
  difference.Serialize(stream);
  story.Serialize(stream);
  stream.Transfer(backLogLength);
}

void CPlayHistory::Serialize(CBinaryStream& stream) {
  const std::int32_t count = TransferCount(stream, steps.size(), kMinStepBytes);
  if (stream.IsWriting()) {
    for (const auto& step : steps) {
      step->Serialize(stream);
    }
    return;
  }
  // The old steps go only after the count was accepted; the new ones are appended in stored order,
  // oldest first.
  steps.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    auto step = std::make_unique<CPlayHistoryStep>();
    step->Serialize(stream);
    steps.push_back(std::move(step));
  }
}
