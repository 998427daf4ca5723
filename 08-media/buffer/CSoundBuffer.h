#pragma once

#include <cstdint>
#include <span>

#include "01-platform/SoundOutput.h"
#include "08-media/device/SoundDevice.h"

class CAudioSource;

// What plays one sound: the PCM of its source through one voice of the shared device, with the play state the
// channels ask for. Every buffer is a user of the shared device for its whole life. Volumes are hundredths of a
// decibel (0 full, -10000 silent), pans -10000..10000, frequencies in Hz (0: the file's own rate), times in ms.
//
// A muted buffer in skip mode (skip when muted on, its frequency the file's own, no sequence) stops its voice and
// only lets its clock run, so that muted sounds cost nothing and resume at the right place.
class CSoundBuffer {
 public:
  virtual ~CSoundBuffer() = default;
  CSoundBuffer(const CSoundBuffer&) = delete;
  CSoundBuffer& operator=(const CSoundBuffer&) = delete;

  // Plays the source (not owned; it must outlive the buffer's Close). False without a device or a source.
  virtual bool Open(CAudioSource* source) = 0;
  virtual bool Close() = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void SetMute(bool mute) = 0;
  // SetMute, except that a stream unmuted in skip mode that has run only muted since its start starts from its
  // beginning.
  virtual void SetMuteRestart(bool mute) = 0;
  virtual void PlayFrom(std::uint32_t ms) = 0;
  virtual platform::SoundResult SetVolume(std::int32_t volume) = 0;
  virtual platform::SoundResult SetPan(std::int32_t pan) = 0;
  virtual platform::SoundResult SetFrequency(std::uint32_t frequency) = 0;
  virtual int SetLoop(bool loop) = 0;
  virtual int SetSkipWhenMuted(bool skip) = 0;
  virtual bool IsOpen() const = 0;
  // A stream whose ring holds the sound's beginning and has not been played.
  virtual bool IsRewound() const = 0;
  virtual bool IsPaused() const = 0;
  virtual bool IsMuted() const = 0;
  virtual bool IsPlaying() const = 0;
  virtual bool IsLoop() const = 0;
  virtual bool IsSkippingWhileMuted() const = 0;
  virtual bool GetSkipWhenMuted() const = 0;
  virtual std::int32_t GetVolume() const = 0;
  virtual std::int32_t GetPan() const = 0;
  virtual std::uint32_t GetFrequency() const = 0;
  virtual std::uint32_t GetLength() const = 0;
  virtual std::uint32_t GetPosition() const = 0;
  // Time played since the start, across repetitions.
  virtual std::uint32_t GetElapsed() const = 0;
  // Amplitudes of the frames from the play cursor on into the two arrays (as many as the shorter one holds); 0,
  // 1 when the cursor cannot be read, 2 when the data cannot be locked.
  virtual int ReadLevels(std::span<std::uint16_t> left, std::span<std::uint16_t> right) = 0;
  virtual int ReadCurrentLevel(std::uint16_t& left, std::uint16_t& right) = 0;

 protected:
  CSoundBuffer() = default;

 private:
  CSoundUser user_;
};
