#pragma once

#include <cstdint>
#include <string>

// What the script side asks of the sound manager: whether the channels and groups of a comma-separated
// specification run sound actions of a kind (1 all, 2 play, 3 volume, 4 pan, 5 frequency), and the longest time
// they still need (0xFFFFFFFF for an open-ended sound).
class CSoundManager {
 public:
  virtual ~CSoundManager() = default;
  virtual bool IsAnyPlaying(const std::string& specification, std::int32_t kind) = 0;
  virtual std::uint32_t MaxRemaining(const std::string& specification, std::int32_t kind) = 0;

 protected:
  CSoundManager() = default;
  CSoundManager(const CSoundManager&) = default;
  CSoundManager& operator=(const CSoundManager&) = default;
};
