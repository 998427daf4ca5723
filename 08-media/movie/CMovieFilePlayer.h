#pragma once

#include <atomic>

#include "08-media/movie/CMoviePlayer.h"

// What the players of movie files keep alike: whether the next Open opens the sound, whether the open movie has
// sound, and the loop flag (atomic: the players' audio threads read it).
class CMovieFilePlayer : public CMoviePlayer {
 public:
  void SetAudioEnabled(bool enabled) final { audioEnabled_ = enabled; }
  int SetLoop(bool loop) final {
    if (loop_ == loop) {
      return 1;
    }
    loop_ = loop;
    return 0;
  }
  bool HasAudio() const final { return hasAudio_; }
  bool IsLoop() const final { return loop_; }

 protected:
  bool audioEnabled_ = true;
  bool hasAudio_ = false;
  std::atomic<bool> loop_{false};
};
