#pragma once

// What a walk over the sound tree visits: a group or a channel.
class CSoundTarget {
 public:
  virtual ~CSoundTarget() = default;
  virtual bool IsGroup() const = 0;

 protected:
  CSoundTarget() = default;
  CSoundTarget(const CSoundTarget&) = default;
  CSoundTarget& operator=(const CSoundTarget&) = default;
};

// Kinds of the activity queries (IsActive, GetRemaining and the manager's channel-list queries).
enum SoundActivityKind : int {
  kSoundActivityAll = 1,
  kSoundActivityPlay = 2,
  kSoundActivityVolume = 3,
  kSoundActivityPan = 4,
  kSoundActivityFrequency = 5,
};

// The remaining time of a sound that plays on without a known end.
inline constexpr unsigned kSoundOpenEnded = 0xFFFFFFFFu;
