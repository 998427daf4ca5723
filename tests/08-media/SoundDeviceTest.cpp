/*
 * Checks the life of the process-wide sound device, the silent loop buffer played on an output,
 * volume and mute reading through a mixer, and the environment probe that uses the same device. A
 * CSoundUser raises SoundUserCount; the first one makes the device, asking the current output
 * factory, and the end of the last one destroys it. The factory, the clock source, the sound check
 * and SoundAvailable are shared by the process, so a test that replaces one puts it back. A new
 * factory takes effect only when the next device is made, so it must be set while no user is
 * alive.
 */
#include <gtest/gtest.h>

#include <map>

#include "01-platform/Clock.h"
#include "01-platform/headless/NullSoundOutput.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "08-media/device/MixerLine.h"
#include "08-media/device/SilentLoopBuffer.h"
#include "08-media/device/SoundDevice.h"
#include "08-media/device/SoundDeviceCheck.h"

namespace {

using namespace platform;

std::unique_ptr<SoundOutput> NoAudioSystem(SoundOpenFailure& failure) {
  failure = SoundOpenFailure::kNoAudioSystem;
  return nullptr;
}

std::unique_ptr<SoundOutput> NoDevice(SoundOpenFailure& failure) {
  failure = SoundOpenFailure::kNoDevice;
  return nullptr;
}

class SoundDeviceTest : public testing::Test {
 protected:
  // Runs after the test body's locals are gone, even when an ASSERT left the body early. A count
  // other than 0 here therefore means a user was added without being released.
  ~SoundDeviceTest() override {
    SetSoundOutputFactory(nullptr);
    EXPECT_EQ(SoundUserCount, 0);
  }
};

TEST_F(SoundDeviceTest, TheFirstUserMakesTheDeviceAndTheLastOneEndsIt) {
  ASSERT_EQ(SharedSoundDevice.Get(), nullptr);
  {
    const CSoundUser window;
    CSoundDevice* device = SharedSoundDevice.Get();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetStartResult(), kSoundStarted);
    EXPECT_EQ(device->GetFormatCode(), 7);
    // Without a desktop the device is the headless one.
    ASSERT_NE(GetSharedSoundOutput(), nullptr);
    EXPECT_EQ(GetSharedSoundOutput()->DriverName(), "null");
    // Two passes, so that a second user is added and ended twice. Its end takes the count from 2
    // to 1, and the device pointer must stay the same throughout.
    for (int i = 0; i < 2; ++i) {
      const CSoundUser buffer;
      EXPECT_EQ(SoundUserCount, 2);
      EXPECT_EQ(SharedSoundDevice.Get(), device);
    }
    EXPECT_EQ(SoundUserCount, 1);
  }
  EXPECT_EQ(SharedSoundDevice.Get(), nullptr);
  // A buffer alone makes and ends the device each time.
  AddSoundUser();
  EXPECT_TRUE(SharedSoundDevice.Owns());
  ReleaseSharedSoundDevice();
  EXPECT_FALSE(SharedSoundDevice.Owns());
  // This release has no user left to give back; the count must stay at 0 instead of going below
  // it.
  ReleaseSharedSoundDevice();
  EXPECT_EQ(SoundUserCount, 0);
}

TEST_F(SoundDeviceTest, ADeviceWhoseOutputCannotStartSaysWhy) {
  // Both factories return null, so only the failure value they set can tell the two start results
  // apart.
  const struct {
    SoundOutputFactory factory;
    int result;
  } cases[] = {{&NoAudioSystem, kSoundCreateFailed}, {&NoDevice, kSoundInitializeFailed}};
  for (const auto& c : cases) {
    SetSoundOutputFactory(c.factory);
    // Ends with each pass, which destroys the device, so the next pass makes a new one with its
    // own factory. The device object exists even though its output could not be opened; it just
    // has none to give.
    const CSoundUser user;
    EXPECT_EQ(user.Device().GetStartResult(), c.result);
    EXPECT_EQ(user.Device().GetOutput(), nullptr);
    EXPECT_EQ(GetSharedSoundOutput(), nullptr);
  }
}

TEST_F(SoundDeviceTest, TheSilentLoopBufferPlaysASecondOfSilenceInALoop) {
  // Time moves only when the test advances it, which makes the play position below exact instead
  // of dependent on the machine.
  ManualClock clock(0);
  IClockSource* previous = SetClockSource(&clock);
  {
    NullSoundOutput device;
    CSilentLoopBuffer silence;
    // Playing before Create must be harmless and must not create the buffer by itself.
    silence.Play();
    EXPECT_FALSE(silence.IsCreated());
    EXPECT_TRUE(silence.Create(device));
    ASSERT_TRUE(silence.IsCreated());
    SoundVoice& voice = *silence.GetBuffer();
    // One second of sound: 22050 frames of 2 channels at 2 bytes each is 88200 bytes.
    EXPECT_EQ(voice.GetSize(), 88200u);
    EXPECT_EQ(voice.GetFormat().samplesPerSec, 22050u);
    EXPECT_EQ(voice.GetFormat().channels, 2);
    EXPECT_EQ(voice.GetFormat().bitsPerSample, 16);
    device.StartCapture();
    silence.Play();
    clock.Advance(1500);
    std::uint32_t status = 0;
    voice.GetStatus(status);
    EXPECT_EQ(status, kStatusPlaying | kStatusLooping);
    std::uint32_t play = 0;
    voice.GetCurrentPosition(&play, nullptr);
    // 1500 ms is 33075 frames. Less one full loop of 22050 that leaves 11025 frames, at 4 bytes a
    // frame.
    EXPECT_EQ(play, 11025u * 4);
    for (std::int16_t sample : device.TakeCapture()) {
      ASSERT_EQ(sample, 0);
    }
    // Making it again replaces the buffer with a stopped one.
    silence.Create(device);
    // Asked through GetBuffer() again, because the reference taken above names the buffer that has
    // just been replaced.
    silence.GetBuffer()->GetStatus(status);
    EXPECT_EQ(status, 0u);
    silence.Release();
    EXPECT_FALSE(silence.IsCreated());
    EXPECT_EQ(silence.GetBuffer(), nullptr);
  }
  SetClockSource(previous);
}

// A mixer that plays a sound card's: controls by line and type, values by id.
class FakeMixer : public SystemMixer {
 public:
  // The counter belongs to the test, so it can be read after the mixer has been moved into a line,
  // and one counter can serve several mixers.
  explicit FakeMixer(int& finds) : finds_(finds) {}
  bool FindControl(std::uint32_t componentType, std::uint32_t controlType, MixerControl& control) override {
    // Counts failed searches too, so a repeated lookup shows up whether or not the control exists.
    ++finds_;
    const auto found = controls.find({componentType, controlType});
    if (found == controls.end()) {
      return false;
    }
    control = found->second;
    return true;
  }
  bool ReadControl(std::uint32_t controlId, std::uint32_t& value) override {
    const auto found = values.find(controlId);
    if (found == values.end()) {
      return false;
    }
    value = found->second;
    return true;
  }

  std::map<std::pair<std::uint32_t, std::uint32_t>, MixerControl> controls;
  std::map<std::uint32_t, std::uint32_t> values;

 private:
  int& finds_;
};

TEST_F(SoundDeviceTest, MixerLinesReadVolumeToTheNearestPercentAndMute) {
  int finds = 0;
  auto mixer = std::make_unique<FakeMixer>(finds);
  // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
  // reference can change values for as long as the line lives.
  FakeMixer& m = *mixer;
  // The control's id, then the least and greatest value of its range.
  m.controls[{kMixerLineSpeakers, kMixerControlVolume}] = {11, 0, 65535};
  m.controls[{kMixerLineSpeakers, kMixerControlMute}] = {12, 0, 1};
  m.values[12] = 1;
  CMixerLine speakers(std::move(mixer), kMixerLineSpeakers);
  const struct {
    std::uint32_t value;
    int percent;
  } cases[] = {{0, 0}, {32767, 50}, {65535, 100}, {327, 0}, {328, 1}};
  for (const auto& c : cases) {
    m.values[11] = c.value;
    int percent = -1;
    ASSERT_TRUE(speakers.GetVolume(percent));
    EXPECT_EQ(percent, c.percent) << c.value;
  }
  bool muted = false;
  ASSERT_TRUE(speakers.GetMute(muted));
  EXPECT_TRUE(muted);
  // Each control is looked up once.
  EXPECT_EQ(finds, 2);
  // The control is still known but its value can no longer be read, which must make the whole read
  // fail.
  m.values.erase(11);
  int percent = 0;
  EXPECT_FALSE(speakers.GetVolume(percent));

  // A line without controls, a control with an empty range, and no mixer at all read nothing.
  auto other = std::make_unique<FakeMixer>(finds);
  // A range from 5 to 5 has a width of 0, so no percentage can be worked out from it. This mixer
  // has no mute control either.
  other->controls[{kMixerLineWaveOut, kMixerControlVolume}] = {21, 5, 5};
  other->values[21] = 5;
  CMixerLine wave(std::move(other), kMixerLineWaveOut);
  EXPECT_FALSE(wave.GetVolume(percent));
  EXPECT_FALSE(wave.GetMute(muted));
  CMixerLine none(OpenSystemMixer(0), kMixerLineSpeakers);
  EXPECT_FALSE(none.GetVolume(percent));
  EXPECT_FALSE(none.GetMute(muted));
}

// The environment check reaches sound through the shared device: one user for the look, given back after.
TEST_F(SoundDeviceTest, TheEnvironmentCheckAsksTheDevice) {
  const SoundDeviceCheck previous = SetSoundDeviceCheck(&CheckSoundDevice);
  GetSystemConfig().Reset();
  // Starts from the opposite of the expected value, so that true can only have come from the
  // probe.
  SoundAvailable = false;
  EXPECT_TRUE(ProbeSound());
  EXPECT_TRUE(SoundAvailable);
  EXPECT_EQ(SoundUserCount, 0);
  const SoundFacts facts = GetEnvironmentSource().QuerySound();
  EXPECT_TRUE(facts.deviceAvailable);
  EXPECT_FALSE(facts.emulated);
  // No system mixer is exposed here.
  EXPECT_FALSE(facts.master.readable);
  EXPECT_FALSE(facts.wave.readable);

  // The probe gave its user back, so no device is alive and the next probe has to ask this
  // factory.
  SetSoundOutputFactory(&NoDevice);
  ProbeSound();
  EXPECT_FALSE(SoundAvailable);
  // The game window's user keeps the device; the check's user comes and goes beside it.
  SetSoundOutputFactory(nullptr);
  {
    const CSoundUser window;
    CSoundDevice* device = SharedSoundDevice.Get();
    ProbeSound();
    EXPECT_TRUE(SoundAvailable);
    EXPECT_EQ(SharedSoundDevice.Get(), device);
    EXPECT_EQ(SoundUserCount, 1);
  }
  SoundAvailable = false;
  SetSoundDeviceCheck(previous);
}

}  // namespace
