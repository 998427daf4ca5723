#pragma once

#include <cstdint>
#include <memory>

class CSoundChannel;
class CSoundGroup;

// What a sound command does to the channels and groups its channelSpec selects, as they see it (the sound actions
// are these). Instant actions (category 17) apply once; timed ones (18 volume, 19 pan, 20 frequency, 21 play) are
// copied into the slot of their category on each channel (a group keeps one volume controller) and stepped every
// frame until they answer false.
class ISoundAction {
 public:
  virtual ~ISoundAction() = default;

  virtual int GetSoundCategory() const = 0;
  // The kind of sound action, for whoever inspects a channel's running actions.
  virtual int GetTypeCode() const = 0;
  // A running copy for one channel or group.
  virtual std::unique_ptr<ISoundAction> CopySoundAction() const = 0;

  // Instant actions.
  virtual void ApplyToChannel(CSoundChannel& /*channel*/) {}
  virtual void ApplyToGroup(CSoundGroup& /*group*/) {}
  // Timed actions: bound to their target once, then stepped; true while running.
  virtual void BeginOnChannel(CSoundChannel& /*channel*/) {}
  virtual void BeginOnGroup(CSoundGroup& /*group*/) {}
  virtual bool StepOnChannel(CSoundChannel& /*channel*/, std::uint32_t /*ms*/) { return false; }
  virtual bool StepOnGroup(CSoundGroup& /*group*/, std::uint32_t /*ms*/) { return false; }
  // Milliseconds still to run; 0 once done.
  virtual std::uint32_t GetRestTime() const { return 0; }
};

// Sound action categories.
inline constexpr int kSoundCategoryInstant = 17;
inline constexpr int kSoundCategoryVolume = 18;
inline constexpr int kSoundCategoryPan = 19;
inline constexpr int kSoundCategoryFrequency = 20;
inline constexpr int kSoundCategoryPlay = 21;
