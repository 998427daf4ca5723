/*
 * Replays a saved position by running the Game layer in a loop of fixed time steps until something
 * clears keepReplaying_, the layer goes idle or it is gone. While the loop runs, the script calls
 * back into this object: OnStep checks for the saved message, and the choice methods compare what
 * happens with the entry at cursor_. A match is copied to the play's position and moves the cursor
 * on; a mismatch calls StopEarly. Mutes and program-wide switches are changed for the run and put
 * back afterwards, also when an exception is thrown.
 */
#include "15-game/adventure/runtime/CAdventureReplay.h"

#include <array>

#include "02-base/errors/ErrorReport.h"
#include "08-media/CSoundManager.h"
#include "09-scene/node/DeferImageLoading.h"
#include "09-scene/node/ReplayInProgress.h"
#include "10-action/flow/CSelectAction.h"
#include "13-stage/CSubStage.h"
#include "15-game/adventure/runtime/AdventureTrace.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/CGameScreen.h"

namespace {

// The four standard groups a replay mutes, with the mute each had before.
class CReplayMutes {
 public:
  // Without a sound manager the group pointers stay null, and restoring later does nothing.
  explicit CReplayMutes(CSoundManager* sound) {
    if (sound == nullptr) {
      return;
    }
    groups_ = {sound->GetBGMGroup(), sound->GetSEGroup(), sound->GetSystemGroup(), sound->GetVoiceGroup()};
    for (std::size_t i = 0; i < groups_.size(); ++i) {
      if (groups_[i] != nullptr) {
        before_[i] = groups_[i]->GetMute();
        groups_[i]->SetMute(true);
      }
    }
  }
  // At once, writing the buffers (the replay ended normally).
  void RestoreNow() { Restore(true); }
  // Through the ordinary mute (an exception left the loop).
  void Restore() { Restore(false); }

 private:
  void Restore(bool now) {
    for (std::size_t i = 0; i < groups_.size(); ++i) {
      if (groups_[i] == nullptr) {
        continue;
      }
      if (now) {
        groups_[i]->SetMuteNow(before_[i]);
      } else {
        groups_[i]->SetMute(before_[i]);
      }
    }
  }

  std::array<CSoundGroup*, 4> groups_{};
  std::array<bool, 4> before_{};
};

// The program-wide switches a replay turns on, back to what they were when it leaves.
class CReplaySwitches {
 public:
  // The earlier values are saved rather than assumed to be false, so a switch that was already on
  // stays on after the replay.
  CReplaySwitches() : replay_(IsReplayInProgress()), defer_(IsDeferImageLoading()) {
    SetReplayInProgress(true);
    SetDeferImageLoading(true);
  }
  ~CReplaySwitches() {
    SetReplayInProgress(replay_);
    SetDeferImageLoading(defer_);
  }
  CReplaySwitches(const CReplaySwitches&) = delete;
  CReplaySwitches& operator=(const CReplaySwitches&) = delete;

 private:
  bool replay_;
  bool defer_;
};

}  // namespace

void CAdventureReplay::Reset() {
  replaying_ = false;
  keepReplaying_ = false;
  position_.Clear();
  cursor_ = 0;
  framesSinceStep_ = 0;
}

void CAdventureReplay::Run(const CSavePosition& position, bool useScreenUpdate,
                           const std::function<void(CSoundManager&)>& cleanUp) {
  if (screen_.GetGameLayer() == nullptr) {
    return;
  }
  replaying_ = true;
  keepReplaying_ = true;
  // The caller may pass the very object GetPosition returns; clearing it first would then wipe the
  // position to be replayed.
  if (&position != &position_) {
    position_.Clear();
    position_.Assign(position);
  }
  CSoundManager* sound = screen_.GetSoundManager();
  CReplaySwitches switches;
  CReplayMutes mutes(sound);
  cursor_ = 0;
  framesSinceStep_ = 0;
  AdventureTrace().OnReplayStart(position_);
  std::int64_t frames = 0;
  try {
    while (keepReplaying_) {
      // Fetched anew each frame, so that a layer gone since the last one ends the loop instead of
      // leaving a stale pointer.
      CSubStage* game = screen_.GetGameLayer();
      if (game == nullptr || game->IsIdle()) {
        break;
      }
      // Either the whole screen advances, or only the Game layer, and then the sound clock is
      // moved by the same 17 ms to keep step with it.
      if (useScreenUpdate) {
        screen_.Update(kFrameMs);
      } else {
        game->Update(kFrameMs);
        if (sound != nullptr) {
          sound->AdvanceTime(kFrameMs);
        }
      }
      ++frames;
      // keepReplaying_ is tested first, so a frame in which the replay ended cannot count as a
      // stall. At 17 ms a frame, 10000 frames are 170 seconds of script time without a step
      // beginning.
      if (keepReplaying_ && ++framesSinceStep_ >= kStallFrameLimit) {
        ReportInfiniteLoop(kFileId, kStallLine, 0);
        StopEarly();
      }
    }
  } catch (...) {
    // The sound clean-up is left out on this path; `switches` restores itself as the exception
    // goes on to the caller.
    mutes.Restore();
    replaying_ = false;
    keepReplaying_ = false;
    AdventureTrace().OnReplayStop(frames);
    throw;
  }
  if (sound != nullptr && cleanUp) {
    cleanUp(*sound);
  }
  mutes.RestoreNow();
  position_.messageNumber = -1;
  replaying_ = false;
  keepReplaying_ = false;
  AdventureTrace().OnReplayStop(frames);
}

void CAdventureReplay::StopEarly() {
  keepReplaying_ = false;
  if (CSubStage* game = screen_.GetGameLayer()) {
    game->SkipKeyWait();
    // The page stops where the replay ends: what follows in this frame would still see a replay and pass its
    // message without waiting.
    game->BreakFrame();
  }
}

void CAdventureReplay::OnStep(std::int32_t step) {
  framesSinceStep_ = 0;
  // With 3 entries and saved message 12, step 12 ends the replay only if the cursor has reached 3;
  // step 11 never does. Without a saved message (-1) no step ends it, and the loop runs until the
  // layer is idle or stalls.
  if (!IsAnswering() || cursor_ < static_cast<std::int32_t>(position_.entries.size()) ||
      step < position_.messageNumber) {
    return;
  }
  StopEarly();
}

void CAdventureReplay::RecordChoiceIndex(std::int32_t index) {
  CPlayData& play = GetPlayData();
  if (!IsAnswering()) {
    play.AddSelectIndex(index);
    return;
  }
  // A missing entry or one of another kind counts as a mismatch, just like a different index.
  const CSavePositionEntry* entry = GetListItem(position_.entries, cursor_);
  const auto* recorded = entry != nullptr && entry->GetKind() == CSavePositionEntry::kIndex
                             ? static_cast<const CPositionIndexEntry*>(entry)
                             : nullptr;
  // The entry is copied to the play's position, so that the position fills up during the replay
  // and later choices are added after it.
  if (recorded != nullptr && recorded->index == index) {
    recorded->AppendCloneTo(play.GetPosition());
    ++cursor_;
    return;
  }
  // The path left the record here: the play goes on live and the label it took is kept.
  StopEarly();
  play.AddSelectIndex(index);
}

bool CAdventureReplay::ReplayChoice() {
  if (!IsAnswering()) {
    return false;
  }
  CSubStage* game = screen_.GetGameLayer();
  CWaitingAction* waiter = game != nullptr ? game->GetWaiter() : nullptr;
  // Any other wait returns false with the replay still running; the test also has to precede the
  // static_cast to CSelectAction.
  if (waiter == nullptr || waiter->GetTypeCode() != kActionSelect) {
    return false;
  }
  auto* select = static_cast<CSelectAction*>(waiter);
  const CSavePositionEntry* entry = GetListItem(position_.entries, cursor_);
  // The kind is tested before the cast. SelectByName must succeed too: a recorded name the
  // selection does not accept ends the replay and leaves the choice open.
  if (entry != nullptr && entry->GetKind() == CSavePositionEntry::kName &&
      select->SelectByName(static_cast<const CPositionNameEntry*>(entry)->text)) {
    entry->AppendCloneTo(GetPlayData().GetPosition());
    ++cursor_;
    return true;
  }
  StopEarly();
  return false;
}

void CAdventureReplay::RecordChoiceText(const std::string& text) {
  CPlayData& play = GetPlayData();
  if (!IsAnswering()) {
    play.AddSelectName(text);
    return;
  }
  const CSavePositionEntry* entry = GetListItem(position_.entries, cursor_);
  if (entry != nullptr && entry->GetKind() == CSavePositionEntry::kName &&
      static_cast<const CPositionNameEntry*>(entry)->text == text) {
    entry->AppendCloneTo(play.GetPosition());
    ++cursor_;
    return;
  }
  StopEarly();
}
