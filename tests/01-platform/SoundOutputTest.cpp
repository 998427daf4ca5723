/*
 * Tests the headless sound device in simulated time, then the SDL one in real time. The fixture
 * puts a manual clock in place of the program's clock, so a test starts a voice, advances the
 * clock by a number of milliseconds and reads back the play cursor or the captured mix, with no
 * waiting and the same result on each run. Voices are byte rings: they are filled through a lock,
 * played from their cursor and mixed into 16-bit stereo at 44100 frames a second. Capture has to
 * start before the clock moves, and CatchUp has to run before the capture is taken.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <thread>
#include <vector>

#include "01-platform/Clock.h"
#include "01-platform/SoundOutput.h"
#include "01-platform/headless/NullSoundOutput.h"
#include "01-platform/sdl/SdlSoundOutput.h"

namespace {

using namespace platform;

// Builds a format whose derived fields agree with each other, which the device checks. Stereo
// 16-bit at 22050 Hz gives a block of 2 * 16 / 8 = 4 bytes and 22050 * 4 = 88200 bytes a second.
// Tests that need a contradictory format change one field afterwards.
WaveFormat Pcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  WaveFormat f;
  f.formatTag = kWaveFormatPcm;
  f.channels = channels;
  f.samplesPerSec = rate;
  f.bitsPerSample = bits;
  f.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  f.avgBytesPerSec = f.blockAlign * rate;
  return f;
}

// A voice has only the controls asked for at its creation; setters and getters of the others
// answer kSoundControlUnavailable.
constexpr std::uint32_t kAllControls = kVoiceControlVolume | kVoiceControlPan | kVoiceControlFrequency;

class NullDeviceTest : public testing::Test {
 protected:
  // The clock is installed while previous_ is initialised, which is after clock_ is built and
  // before device_ is, because members are initialised in the order of their declaration. Moving
  // previous_ below device_ would let the device start on the real clock.
  NullDeviceTest() : previous_(SetClockSource(&clock_)) {}
  // The old clock comes back before clock_ is destroyed, so the program is not left with a pointer
  // to a dead object.
  ~NullDeviceTest() override { SetClockSource(previous_); }

  // Uses EXPECT because ASSERT cannot return from a function that has a result. After a failure
  // the caller may hold a null voice.
  std::unique_ptr<SoundVoice> MakeVoice(const WaveFormat& format, std::uint32_t bytes,
                                        std::uint32_t flags = kAllControls) {
    std::unique_ptr<SoundVoice> voice;
    EXPECT_EQ(device_.CreateVoice({flags, bytes, format}, voice), kSoundOk);
    return voice;
  }

  // Writes the bytes at the start of the voice's ring.
  static void Fill(SoundVoice& voice, const std::vector<std::uint8_t>& bytes) {
    // The bytes must fit in the ring. A lock from offset 0 then never wraps, so the whole data
    // lies in the first span and the second needs no copy. A failed ASSERT leaves only this
    // helper, not the calling test.
    VoiceLock lock;
    ASSERT_EQ(voice.Lock(0, static_cast<std::uint32_t>(bytes.size()), 0, lock), kSoundOk);
    std::memcpy(lock.first.data(), bytes.data(), lock.first.size());
    ASSERT_EQ(voice.Unlock(lock), kSoundOk);
  }

  // The cursor is a byte offset into the ring, not a frame number. The second position is not
  // wanted, so null is passed for it.
  std::uint32_t PlayCursor(SoundVoice& voice) {
    std::uint32_t play = 0;
    EXPECT_EQ(voice.GetCurrentPosition(&play, nullptr), kSoundOk);
    return play;
  }

  ManualClock clock_{1000};
  IClockSource* previous_;
  NullSoundOutput device_;
};

// One second of a 1 kHz sine, 16-bit mono at 44.1 kHz: exactly 1000 cycles, so it loops without a seam.
std::vector<std::uint8_t> Sine1kHz(double amplitude) {
  std::vector<std::uint8_t> bytes(44100 * 2);
  for (int i = 0; i < 44100; ++i) {
    const auto v =
        static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * 1000 * i / 44100)));
    // Copies the sample in the machine's own byte order into a byte vector, with no need for an
    // int16_t pointer into it.
    std::memcpy(&bytes[2 * static_cast<std::size_t>(i)], &v, 2);
  }
  return bytes;
}

// Left and right samples alternate, so channel 0 starts at index 0, channel 1 at index 1, and both
// step by 2. The sum is divided by the number of frames, half the number of samples. The vector
// must not be empty, or the division is 0 / 0; the caller asserts its size first.
double Rms(const std::vector<std::int16_t>& stereo, int channel) {
  double sum = 0;
  for (std::size_t i = static_cast<std::size_t>(channel); i < stereo.size(); i += 2) {
    sum += static_cast<double>(stereo[i]) * stereo[i];
  }
  return std::sqrt(sum / static_cast<double>(stereo.size() / 2));
}

// Volume and pan are hundredths of a decibel, so the factor is 10^(v / 2000): -602 gives
// 10^-0.301, about 0.5, and -2000 gives 0.1. A positive pan lowers the left side, a negative one
// the right, and volume multiplies on top: volume -602 with pan -602 leaves 0.5 on the left and
// 0.5 * 0.5 = 0.25 on the right.
TEST_F(NullDeviceTest, VolumeAndPanScaleEachSideBy10ToTheHundredthsOfADecibelOver2000) {
  constexpr double kAmplitude = 16384;
  const struct {
    std::int32_t volume;
    std::int32_t pan;
    double left;
    double right;
  } cases[] = {
      {0, 0, 1.0, 1.0},   {-602, 0, 0.5, 0.5},     {-2000, 0, 0.1, 0.1}, {0, -602, 1.0, 0.5},
      {0, 602, 0.5, 1.0}, {-602, -602, 0.5, 0.25}, {0, 10000, 0.0, 1.0}, {-10000, 0, 0.0, 0.0},
  };
  const std::vector<std::uint8_t> sine = Sine1kHz(kAmplitude);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
    // Each case gets a new voice, and the one before is gone by then, so the mix holds one voice
    // only.
    std::unique_ptr<SoundVoice> voice = MakeVoice(Pcm(1, 44100, 16), static_cast<std::uint32_t>(sine.size()));
    Fill(*voice, sine);
    ASSERT_EQ(voice->SetVolume(c.volume), kSoundOk);
    ASSERT_EQ(voice->SetPan(c.pan), kSoundOk);
    // Started before Play and before the clock moves, so that the capture covers the full second.
    device_.StartCapture();
    ASSERT_EQ(voice->Play(kPlayLooping), kSoundOk);
    clock_.Advance(1000);
    device_.CatchUp();
    const std::vector<std::int16_t> mix = device_.TakeCapture();
    // 1000 ms are 44100 frames of two samples each. Both sides are present although the voice is
    // mono.
    ASSERT_EQ(mix.size(), 2u * 44100);
    // A sine of amplitude A has an RMS of A / sqrt(2), here about 11585. Dividing by it turns each
    // measured level into the factor of the table.
    const double full = kAmplitude / std::sqrt(2.0);
    EXPECT_NEAR(Rms(mix, 0) / full, c.left, 0.002);
    EXPECT_NEAR(Rms(mix, 1) / full, c.right, 0.002);
  }
}

TEST_F(NullDeviceTest, FrequencyMovesTheCursorAtItsRateAndZeroMeansTheFormatsOwn) {
  // 22050 Hz stereo 16-bit: 4 bytes a frame, a 4-second ring.
  std::unique_ptr<SoundVoice> voice = MakeVoice(Pcm(2, 22050, 16), 22050 * 4 * 4);
  std::uint32_t frequency = 0;
  ASSERT_EQ(voice->GetFrequency(frequency), kSoundOk);
  EXPECT_EQ(frequency, 22050u);
  voice->Play(kPlayLooping);
  clock_.Advance(100);
  // 100 ms at 22050 Hz are 2205 frames, or 8820 bytes.
  EXPECT_EQ(PlayCursor(*voice), 2205u * 4);
  ASSERT_EQ(voice->SetFrequency(44100), kSoundOk);
  clock_.Advance(100);
  // The new rate counts only from the moment it is set: 2205 frames at the old rate plus 4410 at
  // the doubled one, times 4 bytes, is 26460. The ring holds 352800 bytes, so no position in this
  // test wraps.
  EXPECT_EQ(PlayCursor(*voice), (2205u + 4410u) * 4);
  ASSERT_EQ(voice->SetFrequency(kFrequencyOriginal), kSoundOk);
  clock_.Advance(100);
  EXPECT_EQ(PlayCursor(*voice), (2205u + 4410u + 2205u) * 4);
  // Both values lie just outside the accepted range; the same two rates are refused in a voice's
  // format.
  EXPECT_EQ(voice->SetFrequency(99), kSoundInvalidParam);
  EXPECT_EQ(voice->SetFrequency(200001), kSoundInvalidParam);
}

TEST_F(NullDeviceTest, ALockRunningPastTheEndWrapsToTheStart) {
  std::unique_ptr<SoundVoice> voice = MakeVoice(Pcm(1, 44100, 8), 100);
  VoiceLock lock;
  // From offset 96 only 4 bytes are left in a ring of 100, so the other 6 of the 10 come as the
  // second span, from offset 0.
  ASSERT_EQ(voice->Lock(96, 10, 0, lock), kSoundOk);
  ASSERT_EQ(lock.first.size(), 4u);
  ASSERT_EQ(lock.second.size(), 6u);
  // A new 8-bit voice holds silence.
  EXPECT_EQ(lock.first[0], 0x80);
  std::memset(lock.first.data(), 1, lock.first.size());
  std::memset(lock.second.data(), 2, lock.second.size());
  // One lock at a time.
  VoiceLock other;
  EXPECT_EQ(voice->Lock(0, 4, 0, other), kSoundInvalidCall);
  ASSERT_EQ(voice->Unlock(lock), kSoundOk);

  // With this flag the byte count is not used: 0 is accepted here and refused without it below.
  ASSERT_EQ(voice->Lock(0, 0, kLockEntireBuffer, lock), kSoundOk);
  ASSERT_EQ(lock.first.size(), 100u);
  EXPECT_TRUE(lock.second.empty());
  // The wrapped part filled bytes 0 to 5 with 2 and the tail filled 96 to 99 with 1. The edges at
  // 5, 6, 95 and 96 show that nothing between them was touched.
  EXPECT_EQ(lock.first[0], 2);
  EXPECT_EQ(lock.first[5], 2);
  EXPECT_EQ(lock.first[6], 0x80);
  EXPECT_EQ(lock.first[95], 0x80);
  EXPECT_EQ(lock.first[96], 1);
  EXPECT_EQ(lock.first[99], 1);
  // Handing back other spans than the lock's is refused; the lock stays.
  EXPECT_EQ(voice->Unlock(VoiceLock{lock.first.subspan(1), {}}), kSoundInvalidParam);
  // A span that starts where the lock does but is shorter is accepted, since a caller may have
  // written less than it locked. This also frees the voice for the locks below.
  EXPECT_EQ(voice->Unlock(VoiceLock{lock.first.first(10), {}}), kSoundOk);

  const struct {
    std::uint32_t offset;
    std::uint32_t bytes;
  } refused[] = {{100, 1}, {0, 101}, {0, 0}};
  for (const auto& r : refused) {
    EXPECT_EQ(voice->Lock(r.offset, r.bytes, 0, lock), kSoundInvalidParam) << r.offset << "+" << r.bytes;
  }
}

TEST_F(NullDeviceTest, AOnceVoiceStopsAtItsEndWithTheCursorAtZeroALoopingOneGoesRound) {
  // 100 ms at 44.1 kHz.
  std::unique_ptr<SoundVoice> once = MakeVoice(Pcm(1, 44100, 16), 4410 * 2);
  std::unique_ptr<SoundVoice> looping = MakeVoice(Pcm(1, 44100, 16), 4410 * 2);
  once->Play(0);
  looping->Play(kPlayLooping);
  std::uint32_t status = 0;
  clock_.Advance(50);
  once->GetStatus(status);
  EXPECT_EQ(status, kStatusPlaying);
  looping->GetStatus(status);
  EXPECT_EQ(status, kStatusPlaying | kStatusLooping);
  // 150 ms have now passed on rings of 100 ms. The once voice has ended, and the looping one is 50
  // ms into its second round: 2205 frames, or 4410 bytes.
  clock_.Advance(100);
  once->GetStatus(status);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(PlayCursor(*once), 0u);
  looping->GetStatus(status);
  EXPECT_EQ(status, kStatusPlaying | kStatusLooping);
  EXPECT_EQ(PlayCursor(*looping), 2205u * 2);

  // Stop keeps the cursor; Play goes on from it; a cursor can be set.
  looping->Stop();
  clock_.Advance(30);
  EXPECT_EQ(PlayCursor(*looping), 2205u * 2);
  ASSERT_EQ(looping->SetCurrentPosition(100), kSoundOk);
  EXPECT_EQ(PlayCursor(*looping), 100u);
  // 8820 is the ring's size, one past the last valid offset.
  EXPECT_EQ(looping->SetCurrentPosition(4410 * 2), kSoundInvalidParam);
  // The flags of each Play replace the earlier ones, and the start is the cursor just set: 10 ms
  // add 441 frames of 2 bytes to offset 100, which gives 982.
  looping->Play(0);
  clock_.Advance(10);
  EXPECT_EQ(PlayCursor(*looping), 100u + 441u * 2);
}

// CRC-32 of the mixed samples, so that any change of the arithmetic shows.
std::uint32_t Crc32(const std::vector<std::int16_t>& samples) {
  std::uint32_t crc = 0xFFFFFFFF;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples.data());
  for (std::size_t i = 0; i < samples.size() * 2; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) {
      // The bracket is all ones when the low bit is set and zero otherwise, so the polynomial is
      // applied without a branch.
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

TEST_F(NullDeviceTest, OneSecondOfAMixOfEveryFormatIsTheSameEveryTime) {
  // Each run has its own device and voices, so nothing of the first can reach the second. The
  // clock is shared and goes on, so the second run starts a second later and must still give the
  // same samples.
  auto run = [&]() {
    NullSoundOutput device;
    device.StartCapture();
    // Declared after the device, so the voices are destroyed before it. Keeping them here also
    // lets them sound until the capture is taken.
    std::vector<std::unique_ptr<SoundVoice>> voices;
    const struct {
      WaveFormat format;
      std::uint32_t bytes;
      std::int32_t volume;
      std::int32_t pan;
      std::uint32_t frequency;
      bool loop;
    } setups[] = {
        {Pcm(1, 11025, 8), 3001, -300, -2500, 0, true},
        {Pcm(2, 22050, 8), 4000, 0, 0, 30000, true},
        {Pcm(1, 48000, 16), 96000, -1000, 4000, 0, false},
        {Pcm(2, 32000, 16), 12800, -200, 0, 44100, true},
    };
    std::uint32_t seed = 12345;
    for (const auto& s : setups) {
      std::unique_ptr<SoundVoice> voice;
      EXPECT_EQ(device.CreateVoice({kAllControls, s.bytes, s.format}, voice), kSoundOk);
      std::vector<std::uint8_t> noise(s.bytes);
      for (std::uint8_t& b : noise) {
        // A fixed generator gives the same noise on each run. The seed carries on from voice to
        // voice, so each ring has other data, and the byte is taken from bit 16 up because the low
        // bits of such a generator repeat quickly.
        seed = seed * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(seed >> 16);
      }
      Fill(*voice, noise);
      voice->SetVolume(s.volume);
      voice->SetPan(s.pan);
      voice->SetFrequency(s.frequency);
      voice->Play(s.loop ? kPlayLooping : 0);
      voices.push_back(std::move(voice));
    }
    for (int step = 0; step < 10; ++step) {
      clock_.Advance(100);
      device.CatchUp();
    }
    return device.TakeCapture();
  };
  const std::vector<std::int16_t> first = run();
  ASSERT_EQ(first.size(), 2u * 44100);
  EXPECT_EQ(first, run());
  // Equal runs prove only that the mix repeats; this number also ties it to fixed arithmetic. A
  // deliberate change to the mixing needs a new value here.
  EXPECT_EQ(Crc32(first), 2925400359u);
}

TEST_F(NullDeviceTest, VoicesAreMadeOnlyForPlayableFormatsSizesAndControls) {
  WaveFormat badAlign = Pcm(2, 44100, 16);
  // 16-bit stereo needs a block of 4 bytes, so 2 contradicts the other fields. The byte rate below
  // should be 88200, not 1000.
  badAlign.blockAlign = 2;
  WaveFormat badRate = Pcm(1, 44100, 16);
  badRate.avgBytesPerSec = 1000;
  WaveFormat adpcm = Pcm(1, 22050, 16);
  adpcm.formatTag = 2;
  const struct {
    std::uint32_t flags;
    std::uint32_t bytes;
    WaveFormat format;
    SoundResult result;
  } cases[] = {
      {0, 1000, Pcm(1, 44100, 16), kSoundOk},
      {0, 1000, Pcm(3, 44100, 16), kSoundBadFormat},
      {0, 1000, Pcm(1, 44100, 24), kSoundBadFormat},
      {0, 1000, Pcm(1, 99, 8), kSoundBadFormat},
      {0, 1000, Pcm(1, 200001, 8), kSoundBadFormat},
      {0, 1000, badAlign, kSoundBadFormat},
      {0, 1000, badRate, kSoundBadFormat},
      {0, 1000, adpcm, kSoundBadFormat},
      {0, 3, Pcm(1, 44100, 8), kSoundInvalidParam},
      {0, 4, Pcm(2, 44100, 16), kSoundOk},
      {0, 0x10000000, Pcm(1, 44100, 8), kSoundInvalidParam},
      {kVoiceControlPositionNotify, 1000, Pcm(1, 44100, 16), kSoundControlUnavailable},
  };
  for (const auto& c : cases) {
    std::unique_ptr<SoundVoice> voice;
    EXPECT_EQ(device_.CreateVoice({c.flags, c.bytes, c.format}, voice), c.result)
        << c.format.channels << "ch " << c.format.samplesPerSec << "Hz " << c.bytes << " bytes";
    // A refused creation leaves the pointer null.
    EXPECT_EQ(voice != nullptr, c.result == kSoundOk);
  }

  std::unique_ptr<SoundVoice> plain = MakeVoice(Pcm(1, 44100, 16), 1000, kVoiceGetCurrentPosition2);
  std::int32_t value = 0;
  std::uint32_t frequency = 0;
  // -100 is a valid volume, so the refusal can only come from the missing control.
  EXPECT_EQ(plain->SetVolume(-100), kSoundControlUnavailable);
  EXPECT_EQ(plain->GetVolume(value), kSoundControlUnavailable);
  EXPECT_EQ(plain->SetPan(100), kSoundControlUnavailable);
  EXPECT_EQ(plain->SetFrequency(22050), kSoundControlUnavailable);
  EXPECT_EQ(plain->GetFrequency(frequency), kSoundControlUnavailable);
  std::unique_ptr<SoundVoice> full = MakeVoice(Pcm(1, 44100, 16), 1000);
  // Volume runs from -10000 to 0: a voice can be made quieter, never louder than its data.
  EXPECT_EQ(full->SetVolume(1), kSoundInvalidParam);
  EXPECT_EQ(full->SetVolume(-10001), kSoundInvalidParam);
  EXPECT_EQ(full->SetPan(10001), kSoundInvalidParam);
  ASSERT_EQ(full->SetPan(-10000), kSoundOk);
  EXPECT_EQ(full->GetPan(value), kSoundOk);
  EXPECT_EQ(value, -10000);
}

// SDL's own audio subsystem on its "dummy" driver, which consumes the mix in real time without hardware.
TEST(SdlSoundOutputTest, TheMixerFeedsSdlAudio) {
  // SDL picks its driver when the audio subsystem starts, so this has to come before the device is
  // created.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SoundOpenFailure failure = SoundOpenFailure::kNone;
  std::unique_ptr<SoundOutput> device = CreateSdlSoundOutput(failure);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->DriverName(), "sdl:dummy");
  std::unique_ptr<SoundVoice> voice;
  ASSERT_EQ(device->CreateVoice({0, 44100 * 2, Pcm(1, 44100, 16)}, voice), kSoundOk);
  voice->Play(kPlayLooping);
  std::uint32_t play = 0;
  // Real time passes here, so the loop polls until the cursor has moved. The limit makes a device
  // that never plays fail instead of hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (play == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    voice->GetCurrentPosition(&play, nullptr);
  }
  EXPECT_GT(play, 0u);
  // The voice goes before the device that made it.
  voice.reset();
  device.reset();
}

}  // namespace
