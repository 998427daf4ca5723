#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "02-base/path/CPath.h"
#include "15-game/adventure/actions/CAdventureAction.h"

// What `bgm` and `se` play: a file on a numbered channel of the view's group "BGM" or "SE", cross-faded from what
// the channel played when a fade time is given. Running it belongs to the view.
struct CAdvSound {
  std::int32_t group = 0;    // sound group code: 2 "SE", 3 "BGM" (4 "Voice" and 5 "System" pass too)
  std::int32_t channel = 0;  // the channel named by the number in decimal
  std::string id;            // definition id of the sound; empty when the command named a file
  CPath file;
  float volume = 1.0f;     // 0..1
  float pan = 0.0f;        // -1..1
  float frequency = 1.0f;  // 0..1
  bool loop = false;
  std::int32_t fadeTime = 0;  // milliseconds; 0 for none

  // <group> <channel> "<id>" "<file>" <volume> <pan> <frequency> <loop> <fade time>
  std::string Describe() const;
};

class CAdvSoundAction final : public CAdventureAction {
 public:
  explicit CAdvSoundAction(CAdvSound sound) : sound_(std::move(sound)) {}
  int GetTypeCode() const override { return kAdvActionSound; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CAdvSoundAction>(*this); }
  void Execute(CAdventureView& view) override;
  std::string DescribeFields() const override { return sound_.Describe(); }
  const CAdvSound& GetSound() const { return sound_; }

  // The channel that holds the outgoing sound while a cross-fade runs: channel + 10000.
  static constexpr std::int32_t kFadeChannelOffset = 10000;

 private:
  CAdvSound sound_;
};
