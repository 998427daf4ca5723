#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"
#include "02-base/path/CPath.h"

class CPixelBuffer;

// What every movie player answers. Times are milliseconds; volumes hundredths of a decibel on the sound device's
// scale (-10000 silent). Every operation but Open is safe on a player with no movie open: it gives the player's
// "nothing" answer (0, -1, false, null or no effect). Bad input is reported by Open as a non-zero result or by
// throwing CException_Movie.
class CMoviePlayer {
 public:
  // Player kinds that callers store and compare.
  enum : int { kNullPlayer = 1, kAviPlayer = 2, kDirectShowPlayer = 3, kTheoraPlayer = 4 };

  CMoviePlayer() = default;
  virtual ~CMoviePlayer() = default;
  CMoviePlayer(const CMoviePlayer&) = delete;
  CMoviePlayer& operator=(const CMoviePlayer&) = delete;

  virtual int Open(const CPath& path) = 0;
  virtual int Close() = 0;
  // From the beginning (stops first).
  virtual int Play() = 0;
  // Only while playing and paused.
  virtual int Resume() = 0;
  virtual int Stop() = 0;
  // Only while playing and not paused.
  virtual int Pause() = 0;
  // Whether the next Open opens the movie's sound at all.
  virtual void SetAudioEnabled(bool enabled) = 0;
  // Muted sound plays at -10000; the stored volume stays.
  virtual void SetMute(bool mute) = 0;
  // 1 when the flag already had the value, 0 when it changed.
  virtual int SetLoop(bool loop) = 0;
  // -1 when the movie has no sound output.
  virtual int SetVolume(int volume) = 0;
  virtual int Seek(int ms) = 0;
  virtual bool HasAudio() const = 0;
  virtual bool HasVideo() const = 0;
  virtual bool IsPlaying() = 0;
  virtual bool IsLoop() const = 0;
  virtual int GetVolume() = 0;
  virtual int GetDuration() = 0;
  // False while GetDuration is only a guess (a stream that states no length of its own): the movie then plays until
  // decoding meets the end of its pictures, which gives the length.
  virtual bool IsLengthKnown() const { return true; }
  // Frames per second as a whole number.
  virtual int GetFrameRate() = 0;
  // The movie's clock.
  virtual int GetPosition() = 0;
  // The frame that belongs to the position; -1 when the player does not know it.
  virtual int GetCurrentFrame() = 0;
  virtual void GetSize(int* width, int* height) = 0;
  // The picture that holds the current frame; null when there is none.
  virtual CPixelBuffer* GetFrameBuffer() = 0;
  virtual int GetPlayerType() const = 0;
  // Brings the frame picture up to the current position: the frame index or -1.
  virtual int Update() = 0;
  // Draws the current frame into the target at (x, y); a width or height of -1 means the picture's own; a given
  // clip (in the target's coordinates, not moved by x and y) limits the drawing.
  virtual void DrawToDC(CPixelBuffer& target, int x, int y, int width, int height, const CRect* clip) = 0;
  // No effect in every player.
  virtual void Hook() {}
};
