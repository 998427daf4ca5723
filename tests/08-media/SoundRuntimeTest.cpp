/*
 * Checks the runtime's hold on the shared device and how sounds behave when that device has no
 * output. The fixture's own user keeps a device alive, so a test drops it before counting users or
 * changing the factory. Loading must still succeed without an output, while playing, waiting and
 * timers must not start.
 */
#include <gtest/gtest.h>

#include "01-platform/SoundOutput.h"
#include "08-media/SoundRuntime.h"
#include "08-media/device/SoundDevice.h"
#include "08-media/sound/CSound.h"
#include "tests/08-media/SoundClockFixture.h"

namespace {

std::unique_ptr<platform::SoundOutput> NoSoundDevice(platform::SoundOpenFailure& failure) {
  failure = platform::SoundOpenFailure::kNoDevice;
  return nullptr;
}

class SoundRuntimeTest : public SoundClockFixture {
 protected:
  ~SoundRuntimeTest() override { platform::SetSoundOutputFactory(nullptr); }
  // From here on the device opens without an output.
  void LoseTheOutput() {
    // The user goes first: while it lives the existing device stays in use, and the new factory
    // would not be asked.
    user_.reset();
    platform::SetSoundOutputFactory(&NoSoundDevice);
  }
};

TEST_F(SoundRuntimeTest, TheGameWindowHoldsTheDeviceAndPlaysSilenceOnIt) {
  // Leaves the runtime as the only user, so that the count below is exactly 1.
  user_.reset();
  CSoundRuntime runtime;
  runtime.AcquireSoundDevice();
  EXPECT_EQ(SoundUserCount, 1);
  std::unique_ptr<INoiseCutBuffer> noiseCut = runtime.CreateNoiseCutBuffer();
  ASSERT_NE(noiseCut, nullptr);
  noiseCut->Play();
  noiseCut->Stop();
  runtime.ReleaseSoundDevice();
  EXPECT_EQ(SoundUserCount, 0);

  LoseTheOutput();
  runtime.AcquireSoundDevice();
  EXPECT_EQ(runtime.CreateNoiseCutBuffer(), nullptr);
  runtime.ReleaseSoundDevice();
}

TEST_F(SoundRuntimeTest, WithoutAnOutputSoundsLoadButNeverPlayOrWait) {
  // 5000 bytes last 5 seconds and 500 half a second, which covers both a streamed and a static
  // buffer.
  const std::string stream = WriteWave("long.wav", 1000, 8, 1, std::string(5000, '\x90'));
  const std::string effect = WriteWave("short.wav", 1000, 8, 1, std::string(500, '\x90'));
  LoseTheOutput();
  for (const std::string& path : {stream, effect}) {
    CSound sound;
    ASSERT_EQ(sound.Load(CPath(path), false, true), CSound::kLoaded);
    CSoundBuffer& buffer = sound.GetBuffer();
    EXPECT_FALSE(buffer.IsOpen());
    buffer.Play();
    buffer.PlayFrom(100);
    RunFor(200);
    EXPECT_FALSE(buffer.IsPlaying());
    EXPECT_EQ(buffer.GetElapsed(), 0u);
    EXPECT_EQ(buffer.SetVolume(-100), 1u);
    buffer.Stop();
  }
  // Playing a stream without an output must not leave a refill timer running.
  EXPECT_EQ(platform::GetPeriodicTimers().Count(), 0u);
}

}  // namespace
