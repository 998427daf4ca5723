#pragma once

#include <memory>

#include "02-base/path/CPath.h"
#include "08-media/buffer/CSoundBuffer.h"
#include "08-media/source/AudioSource.h"

// One playable sound: a file, the source that decodes it and the buffer that plays it. The source is chosen by the
// file's extension, the buffer by the sound's length: below 2000 ms it is decoded whole (or always, when static is
// forced), from 2000 ms on it is streamed; a sequence file ("txt") streams the sound it names along its jumps.
class CSound {
 public:
  // Results of Load.
  enum : int { kLoaded = 0, kEmptyPath = 1, kNoSource = 2, kOpenFailed = 3 };
  static constexpr std::uint32_t kStreamingThresholdMs = 2000;

  CSound();
  virtual ~CSound();
  CSound(const CSound&) = delete;
  CSound& operator=(const CSound&) = delete;

  // With report set, an empty path or an unknown extension ends the program with the "Sound Error" box, and a
  // source that cannot be opened shows the load-error box first (Load returns when the player goes on).
  int Load(const CPath& path, bool forceStatic, bool report);
  // Back to the do-nothing buffer; the path stays.
  void Unload();

  const CPath& GetPath() const { return path_; }
  CSoundBuffer& GetBuffer() const { return *buffer_; }
  // Null until a load succeeds.
  CAudioSource* GetSource() const { return source_.get(); }
  bool IsLoaded() const { return loaded_; }
  bool IsStreaming() const { return streaming_; }
  bool GetMute() const { return mute_; }
  // The mute state every new buffer starts with.
  void SetMute(bool mute) { mute_ = mute; }

 private:
  CPath path_;
  // Declared before the buffer, so that the buffer (which reads it) goes first.
  std::unique_ptr<CAudioSource> source_;
  std::unique_ptr<CSoundBuffer> buffer_;
  bool loaded_ = false;
  bool mute_ = false;
  bool streaming_ = false;
};
