#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "10-action/sound/CSoundAction.h"

// The instant sound actions that act on each selected channel once.

// SoundPause: the buffer pauses and the channel counts as stopped.
class CSoundPauseAction final : public CSoundAction {
 public:
  int GetCategory() const override { return kSoundCategoryInstant; }
  int GetTypeCode() const override { return kActionSoundPause; }
  std::unique_ptr<CSoundAction> Copy() const override { return std::make_unique<CSoundPauseAction>(*this); }
  void ApplyToChannel(CSoundChannel& channel) override;
};

// SoundResume: the buffer goes on; the channel plays when its buffer does.
class CSoundResumeAction final : public CSoundAction {
 public:
  int GetCategory() const override { return kSoundCategoryInstant; }
  int GetTypeCode() const override { return kActionSoundResume; }
  std::unique_ptr<CSoundAction> Copy() const override { return std::make_unique<CSoundResumeAction>(*this); }
  void ApplyToChannel(CSoundChannel& channel) override;
};

// SoundSeek: the next play starts at the position; a sound that plays goes on from there at once.
class CSoundSeekAction final : public CSoundAction {
 public:
  explicit CSoundSeekAction(std::int32_t positionMs) : position_(positionMs) {}
  int GetCategory() const override { return kSoundCategoryInstant; }
  int GetTypeCode() const override { return kActionSoundSeekOrRepeat; }
  std::unique_ptr<CSoundAction> Copy() const override { return std::make_unique<CSoundSeekAction>(*this); }
  void Bind(CBinaryStream& stream) override;
  std::string DescribeFields() const override { return "position=" + std::to_string(position_); }
  void ApplyToChannel(CSoundChannel& channel) override;

 private:
  std::int32_t position_;
};

// SoundRepeat: whether the channel loops, by the repeat mode.
class CSoundRepeatAction final : public CSoundAction {
 public:
  explicit CSoundRepeatAction(std::int32_t repeatMode) : repeatMode_(repeatMode) {}
  int GetCategory() const override { return kSoundCategoryInstant; }
  int GetTypeCode() const override { return kActionSoundSeekOrRepeat; }
  std::unique_ptr<CSoundAction> Copy() const override { return std::make_unique<CSoundRepeatAction>(*this); }
  void Bind(CBinaryStream& stream) override;
  std::string DescribeFields() const override { return "repeat=" + std::to_string(repeatMode_); }
  void ApplyToChannel(CSoundChannel& channel) override;

 private:
  std::int32_t repeatMode_;
};

// SoundClear: the channel leaves its group and is deleted.
class CSoundClearAction final : public CSoundAction {
 public:
  int GetCategory() const override { return kSoundCategoryInstant; }
  int GetTypeCode() const override { return kActionSoundClear; }
  std::unique_ptr<CSoundAction> Copy() const override { return std::make_unique<CSoundClearAction>(*this); }
  void ApplyToChannel(CSoundChannel& channel) override;
};

// SoundSwap: the channel and the channel of the new name exchange names in their group (a missing one: the
// channel takes the new name).
class CSoundSwapAction final : public CSoundAction {
 public:
  explicit CSoundSwapAction(std::string newName) : newName_(std::move(newName)) {}
  int GetCategory() const override { return kSoundCategoryInstant; }
  int GetTypeCode() const override { return kActionSoundSwap; }
  std::unique_ptr<CSoundAction> Copy() const override { return std::make_unique<CSoundSwapAction>(*this); }
  std::string DescribeFields() const override { return "\"" + newName_ + "\""; }
  void ApplyToChannel(CSoundChannel& channel) override;

 private:
  std::string newName_;
};
