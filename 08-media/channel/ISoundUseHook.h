#pragma once

class CPath;

// Told the file of every sound a channel below the group starts (the active stage records them).
class ISoundUseHook {
 public:
  virtual void OnSoundUsed(const CPath& path) = 0;

 protected:
  ~ISoundUseHook() = default;
};
