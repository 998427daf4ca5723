#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The process-wide switches that bend game time: set by scenes, sound and the window's commands, read by the main
// loop each pass.
struct CGameTimeFlags {
  // A full-screen movie plays: long stalls count in full, and an inactive window keeps updating the scene.
  bool moviePlaying = false;
  // Game time follows the playing position of a sound channel (the channel name and the position last read).
  bool soundSync = false;
  std::string syncChannel;
  std::uint32_t lastSoundPosition = 0;
  // One-shot: the next pass counts as one frame of 17 ms (after activation, a menu, a dialog or a scene change).
  bool timeReset = false;
};

CGameTimeFlags& GetGameTimeFlags();
void RequestTimeReset();

// The game time of one pass of the main loop, in milliseconds: the clock's advance, except that a single stall
// over 3 s or any over 10 s counts as one frame (17 ms), a time reset counts as 17 ms, and a sound-synchronised
// channel drives the time while it plays.
class CGameClock {
 public:
  static constexpr std::uint32_t kFrameMs = 17;

  // The playing position of a channel by its name while it plays; nothing otherwise.
  using ChannelPosition = std::function<std::optional<std::uint32_t>(const std::string& channel)>;

  // Measures the next pass from this reading.
  void Restart(std::uint32_t now) { last_ = now; }
  std::uint32_t Next(std::uint32_t now, CGameTimeFlags& flags, const ChannelPosition& channelPosition);

 private:
  std::uint32_t last_ = 0;
  bool longGap_ = false;
};
