#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "02-base/path/CPath.h"
#include "15-game/adventure/actions/AdvActionCodes.h"
#include "15-game/screens/CAdvElementAction.h"

// The sound statements of the game's engine scripts: SoundLoadBGM and SoundLoadSE load a file into a numbered
// channel of the group "BGM" or "SE"; PlayVoice plays a character's voice as a spoken line does.

class CAdvSoundLoadAction final : public CAdvElementAction {
 public:
  // Group codes: 3 "BGM" (SoundLoadBGM), 2 "SE" (SoundLoadSE).
  static constexpr std::int32_t kGroupBGM = 3;
  static constexpr std::int32_t kGroupSE = 2;

  // The sound id is empty when the statement named a file.
  CAdvSoundLoadAction(std::int32_t group, std::int32_t channel, std::string soundId, CPath file)
      : group_(group), channel_(channel), soundId_(std::move(soundId)), file_(std::move(file)) {}
  int GetTypeCode() const override { return kAdvActionSoundLoad; }
  std::unique_ptr<CAdvElementAction> CloneSelf() const override { return std::make_unique<CAdvSoundLoadAction>(*this); }
  std::string DescribeFields() const override;
  void Execute(IScreenOwner& owner, CNodeBase& parent) override;

  std::int32_t GetGroup() const { return group_; }
  std::int32_t GetChannel() const { return channel_; }
  const CPath& GetFile() const { return file_; }

 private:
  std::int32_t group_;
  std::int32_t channel_;
  std::string soundId_;
  CPath file_;
};

class CPlayVoiceAction final : public CAdvElementAction {
 public:
  // The channel is kept as written; the voice settings of the character choose the channel that plays.
  CPlayVoiceAction(std::int32_t channel, std::string characterId, CPath voice)
      : channel_(channel), characterId_(std::move(characterId)), voice_(std::move(voice)) {}
  int GetTypeCode() const override { return kAdvActionPlayVoice; }
  std::unique_ptr<CAdvElementAction> CloneSelf() const override { return std::make_unique<CPlayVoiceAction>(*this); }
  std::string DescribeFields() const override;
  void Execute(IScreenOwner& owner, CNodeBase& parent) override;

  std::int32_t GetChannel() const { return channel_; }

 private:
  std::int32_t channel_;
  std::string characterId_;
  CPath voice_;
};
