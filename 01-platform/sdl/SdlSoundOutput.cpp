/*
 * Opens SDL's default audio output and lets its callback pull samples from the shared software
 * mixer. CreateSdlSoundOutput returns the device only if Open succeeds; otherwise the destructor
 * undoes just the steps that Open completed.
 */
#include "01-platform/sdl/SdlSoundOutput.h"

#include <SDL.h>

#include <span>

#include "01-platform/SoftwareMixer.h"

namespace platform {

namespace {

class SdlSoundOutput : public SoundOutput {
 public:
  ~SdlSoundOutput() override {
    // The device closes before the audio subsystem is released, which also ends the callbacks into
    // the mixer.
    if (device_ != 0) {
      SDL_CloseAudioDevice(device_);
    }
    if (started_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

  bool Open(SoundOpenFailure& failure) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure = SoundOpenFailure::kNoAudioSystem;
      return false;
    }
    started_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(kOutputRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SdlSoundOutput::Fill;
    // The mixer lives as long as any voice or this device; the device is closed before this object goes.
    wanted.userdata = SharedMixer().get();
    SDL_AudioSpec obtained{};
    // With no changes allowed, SDL converts for the hardware itself, so Fill can rely on the
    // wanted format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
      failure = SoundOpenFailure::kNoDevice;
      return false;
    }
    // SDL opens devices paused; without this call Fill would not run.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  std::string DriverName() const override {
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string("sdl:") + (driver != nullptr ? driver : "");
  }

 private:
  // Runs on SDL's audio thread. length is in bytes: 1024 stereo frames are 4096 bytes, or 2048
  // samples.
  static void Fill(void* user, Uint8* stream, int length) {
    static_cast<SoftwareMixer*>(user)->Mix(
        std::span<std::int16_t>(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 2));
  }

  bool started_ = false;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<SoundOutput> CreateSdlSoundOutput(SoundOpenFailure& failure) {
  failure = SoundOpenFailure::kNone;
  auto output = std::make_unique<SdlSoundOutput>();
  if (!output->Open(failure)) {
    return nullptr;
  }
  return output;
}

}  // namespace platform
