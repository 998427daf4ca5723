#pragma once

#include <cstdint>
#include <memory>

#include "scene/action/CAction.h"

class CSoundChannel;
class CSoundGroup;

// A sound action: what a sound command does to the channels and groups its channelSpec selects. Instant actions
// (category 17) apply once; timed ones (18 volume, 19 pan, 20 frequency, 21 play) are copied into the slot of
// their category on each channel (a group keeps one volume controller) and stepped every frame until they answer
// false. The channels and groups see sound actions through this header only.
class CSoundAction : public CAction {
 public:
  std::unique_ptr<CAction> Clone() const override { return Copy(); }
  virtual std::unique_ptr<CSoundAction> Copy() const = 0;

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
