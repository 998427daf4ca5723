/*
 * Answers the whole player interface with fixed values and keeps no state, so its holder can call
 * it at any time, in any order, without asking whether a movie is open.
 */
#pragma once

#include "08-media/movie/CMoviePlayer.h"

// Stands in while no movie is open or the file kind has no player: succeeds at opening and does nothing.
class CNullMoviePlayer final : public CMoviePlayer {
 public:
  int Open(const CPath&) override { return 0; }
  int Close() override { return 0; }
  int Play() override { return 0; }
  int Resume() override { return 0; }
  int Stop() override { return 0; }
  int Pause() override { return 0; }
  void SetAudioEnabled(bool) override {}
  void SetMute(bool) override {}
  // No flag is kept, so a repeated value also gives 0 and IsLoop stays false.
  int SetLoop(bool) override { return 0; }
  int SetVolume(int) override { return -1; }
  int Seek(int) override { return -1; }
  bool HasAudio() const override { return false; }
  bool HasVideo() const override { return false; }
  bool IsPlaying() override { return false; }
  bool IsLoop() const override { return false; }
  // Silence on the volume scale, where -1 would be an almost full volume.
  int GetVolume() override { return -10000; }
  int GetDuration() override { return -1; }
  int GetFrameRate() override { return -1; }
  int GetPosition() override { return -1; }
  int GetCurrentFrame() override { return -1; }
  // Both pointers are written untested, so the caller must pass two valid ones.
  void GetSize(int* width, int* height) override {
    *width = 0;
    *height = 0;
  }
  CPixelBuffer* GetFrameBuffer() override { return nullptr; }
  int GetPlayerType() const override { return kNullPlayer; }
  int Update() override { return -1; }
  void DrawToDC(CPixelBuffer&, int, int, int, int, const CRect*) override {}
};
