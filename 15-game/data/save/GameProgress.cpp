/*
 * Hands out the progress object for a new play, from the installed factory or, while there is
 * none, an empty one that serializes nothing.
 */
#include "15-game/data/save/GameProgress.h"

namespace {

class CEmptyGameProgress : public IGameProgress {
 public:
  std::unique_ptr<IGameProgress> Clone() const override { return std::make_unique<CEmptyGameProgress>(); }
  void Serialize(CBinaryStream&) override {}
};

GameProgressFactory gFactory = nullptr;

}  // namespace

void SetGameProgressFactory(GameProgressFactory factory) { gFactory = factory; }

std::unique_ptr<IGameProgress> MakeGameProgress() {
  return gFactory != nullptr ? gFactory() : std::make_unique<CEmptyGameProgress>();
}
