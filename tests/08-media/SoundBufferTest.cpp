/*
 * Plays generated wave sounds through the stream, static and sequence buffers on the headless
 * device and checks what is heard, sample by sample, against where the cursor should stand. The
 * tests follow one path: write and open a source, open a buffer on it, start it, step the clock,
 * then compare captured output or reported times. The ramp sources make this exact, because a
 * sample's value tells which frame it came from. Recording output also moves the clock on, so
 * captured time counts towards elapsed time in later checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "08-media/buffer/CSequenceSoundBuffer.h"
#include "08-media/buffer/CStaticSoundBuffer.h"
#include "08-media/buffer/CStreamSoundBuffer.h"
#include "tests/08-media/SoundClockFixture.h"

namespace {

constexpr std::uint32_t kRate = 44100;  // one source frame per output frame: cursors land on exact frames

class SoundBufferTest : public SoundClockFixture {
 protected:
  // 8-bit mono of one level: amplitude 128 in the level meters, where silence (0x80) reads 0.
  std::unique_ptr<CWaveSource> Level8(const std::string& name, std::uint32_t ms) {
    // One byte is one frame here, so the string length is the frame count. The product is 32-bit
    // and would wrap above about 97 s of sound.
    return OpenWave(name, kRate, 8, 1, std::string(ms * kRate / 1000, '\xC0'));
  }
  std::unique_ptr<CWaveSource> Ramp16(const std::string& name, std::uint32_t ms) {
    return OpenWave(name, kRate, 16, 1, FrameRamp16(ms * kRate / 1000));
  }
  // The left output samples mixed over the next ms.
  std::vector<std::int16_t> Capture(std::uint32_t ms) {
    // Recording must start before the clock moves, and the device is brought up to the present
    // before the result is taken. RunFor goes in whole 10 ms steps, so ms should be a multiple of
    // 10; Capture(10) then gives 441 samples.
    Device().StartCapture();
    RunFor(ms);
    Device().CatchUp();
    std::vector<std::int16_t> left;
    const std::vector<std::int16_t> stereo = Device().TakeCapture();
    // The capture interleaves left and right, so the even indices are the left side.
    for (std::size_t i = 0; i < stereo.size(); i += 2) {
      left.push_back(stereo[i]);
    }
    return left;
  }
};

// Wraps just as FrameRamp16 does, then reads the 16 bits as signed: frame 40000 gives -25536.
// Frames 65536 apart look the same, about 1.49 s at this rate, so expected and wrong positions
// must not differ by that much exactly.
std::int16_t RampAt(std::uint32_t frame) { return static_cast<std::int16_t>(frame & 0xFFFF); }

TEST_F(SoundBufferTest, AStreamPlaysToItsEndPaddedWithSilenceAndStopsAtItsLength) {
  // The buffer gets a bare pointer, so the source is declared first and is destroyed after it.
  auto source = Level8("five.wav", 5000);
  CStreamSoundBuffer buffer;
  ASSERT_TRUE(buffer.Open(source.get()));
  EXPECT_TRUE(buffer.IsRewound());
  EXPECT_EQ(buffer.GetLength(), 5000u);
  buffer.Play();
  EXPECT_FALSE(buffer.IsRewound());
  RunFor(4990);
  EXPECT_TRUE(buffer.IsPlaying());
  EXPECT_EQ(buffer.GetElapsed(), 4990u);
  // 20 ms from the cursor: the last 10 ms of the sound, then the ring's padding.
  std::vector<std::uint16_t> left(882, 7);
  // The fill value 7 is neither level expected below, so an entry that ReadLevels leaves untouched
  // fails the check.
  std::vector<std::uint16_t> right(882, 7);
  ASSERT_EQ(buffer.ReadLevels(left, right), 0);
  for (std::size_t i = 0; i < left.size(); ++i) {
    ASSERT_EQ(left[i], i < 441 ? 128 : 0) << i;
    ASSERT_EQ(right[i], left[i]);
  }
  RunFor(10);
  EXPECT_FALSE(buffer.IsPlaying());
  EXPECT_EQ(Now(), 5000u);
  for (std::int16_t sample : Capture(200)) {
    ASSERT_EQ(sample, 0);
  }
}

TEST_F(SoundBufferTest, ALoopingStreamWrapsSeamlesslyAndEndsWithTheRepetitionThatPlaysWhenLoopingStops) {
  auto source = Ramp16("two.wav", 2000);
  CStreamSoundBuffer buffer;
  buffer.Open(source.get());
  buffer.SetLoop(true);
  buffer.Play();
  // 1990 ms is frame 87759, which is 441 frames before the end of the 88200-frame source.
  RunFor(1990);
  // Across the source's end the ring goes on with its start.
  const std::vector<std::int16_t> wrap = Capture(20);
  ASSERT_EQ(wrap.size(), 882u);
  for (std::uint32_t k = 0; k < 882; ++k) {
    // At k = 441 the sum is 88200 and the remainder 0, so the second half of the capture must be
    // the start of the sound.
    ASSERT_EQ(wrap[k], RampAt((87759 + k) % 88200)) << k;
  }
  // 1990 + 20 + 2490 = 4500 ms. Elapsed time runs on across repetitions, while the position is
  // taken within one: 4500 - 2 * 2000 = 500.
  RunFor(2490);
  EXPECT_EQ(buffer.GetElapsed(), 4500u);
  EXPECT_EQ(buffer.GetPosition(), 500u);
  RunFor(500);
  // At 5000 ms the third repetition, from 4000 to 6000 ms, is half done, so the sound has to last
  // until 6000 ms.
  buffer.SetLoop(false);
  RunFor(990);
  EXPECT_TRUE(buffer.IsPlaying());
  RunFor(10);
  EXPECT_EQ(Now(), 6000u);
  EXPECT_FALSE(buffer.IsPlaying());
}

TEST_F(SoundBufferTest, AStreamPlayedMutedRunsOnItsClockAndUnmutesWhereTheClockIs) {
  const struct {
    bool restart;
    // 3000 ms is frame 132300, whose ramp value is 1228, so going on there cannot be mistaken for
    // a restart at frame 0.
    std::uint32_t resumedFrame;
  } cases[] = {{false, 3000 * 441 / 10}, {true, 0}};
  for (const auto& c : cases) {
    auto source = Ramp16("five.wav", 5000);
    CStreamSoundBuffer buffer;
    buffer.Open(source.get());
    buffer.SetMute(true);
    buffer.Play();
    EXPECT_TRUE(buffer.IsSkippingWhileMuted());
    for (std::int16_t sample : Capture(3000)) {
      ASSERT_EQ(sample, 0);
    }
    EXPECT_EQ(buffer.GetElapsed(), 3000u);
    if (c.restart) {
      // SetMuteRestart(false) unmutes as well, but begins the sound again, so its elapsed time
      // counts from 0.
      buffer.SetMuteRestart(false);
    } else {
      buffer.SetMute(false);
    }
    const std::vector<std::int16_t> heard = Capture(10);
    ASSERT_EQ(heard.size(), 441u);
    for (std::uint32_t k = 0; k < heard.size(); ++k) {
      ASSERT_EQ(heard[k], RampAt(c.resumedFrame + k)) << c.restart << " " << k;
    }
    EXPECT_EQ(buffer.GetElapsed(), (c.restart ? 0u : 3000u) + 10) << c.restart;
  }
}

TEST_F(SoundBufferTest, AnotherFrequencyEndsSkippingSoAMutedStreamPlaysOnSilently) {
  auto source = Ramp16("five.wav", 5000);
  CStreamSoundBuffer buffer;
  buffer.Open(source.get());
  buffer.SetMute(true);
  buffer.Play();
  RunFor(1000);
  EXPECT_TRUE(buffer.IsSkippingWhileMuted());
  buffer.SetFrequency(kRate / 2);
  EXPECT_FALSE(buffer.IsSkippingWhileMuted());
  EXPECT_TRUE(buffer.IsMuted());
  EXPECT_EQ(buffer.GetElapsed(), 1000u);
  // The voice runs at half the rate from 1 s on, silently.
  RunFor(1000);
  // Elapsed time is measured in the sound: one second at half rate adds only 500 ms to the 1000 ms
  // already played.
  EXPECT_EQ(buffer.GetElapsed(), 1500u);
  for (std::int16_t sample : Capture(100)) {
    ASSERT_EQ(sample, 0);
  }
  buffer.SetFrequency(kRate);
  EXPECT_TRUE(buffer.IsSkippingWhileMuted());
}

TEST_F(SoundBufferTest, PlayFromWhilePausedOnlyMovesTheResumePoint) {
  auto source = Ramp16("five.wav", 5000);
  CStreamSoundBuffer buffer;
  buffer.Open(source.get());
  buffer.Play();
  RunFor(1000);
  buffer.Pause();
  EXPECT_TRUE(buffer.IsPaused());
  EXPECT_FALSE(buffer.IsPlaying());
  RunFor(500);
  EXPECT_EQ(buffer.GetElapsed(), 1000u);
  buffer.PlayFrom(3000);
  EXPECT_TRUE(buffer.IsPaused());
  EXPECT_EQ(buffer.GetElapsed(), 3000u);
  for (std::int16_t sample : Capture(100)) {
    ASSERT_EQ(sample, 0);
  }
  buffer.Resume();
  // Frame 132300 is 3000 ms, the point set during the pause and not the 1000 ms where the sound
  // was paused.
  const std::vector<std::int16_t> heard = Capture(10);
  for (std::uint32_t k = 0; k < heard.size(); ++k) {
    ASSERT_EQ(heard[k], RampAt(132300 + k)) << k;
  }
  EXPECT_EQ(buffer.GetElapsed(), 3010u);
}

TEST_F(SoundBufferTest, AStaticSoundEndsWhenItsVoiceHasPlayedItOrByTheClockWhileMuted) {
  auto source = Level8("one.wav", 1000);
  CStaticSoundBuffer buffer;
  ASSERT_TRUE(buffer.Open(source.get()));
  buffer.SetLoop(true);
  buffer.Play();
  RunFor(2500);
  EXPECT_TRUE(buffer.IsPlaying());
  buffer.SetLoop(false);
  // Looping ended at 2500 ms, within the third repetition, so the end is due at 3000 ms: still
  // playing at 2990, over 10 ms later.
  RunFor(490);
  EXPECT_TRUE(buffer.IsPlaying());
  RunFor(10);
  EXPECT_FALSE(buffer.IsPlaying());
  EXPECT_EQ(buffer.GetElapsed(), 3000u);
  // Played out, it stays in the playing state: Play does nothing until a Stop.
  buffer.Play();
  EXPECT_FALSE(buffer.IsPlaying());
  buffer.Stop();
  buffer.Play();
  EXPECT_TRUE(buffer.IsPlaying());
  buffer.Stop();

  buffer.SetMute(true);
  buffer.Play();
  RunFor(990);
  EXPECT_TRUE(buffer.IsPlaying());
  EXPECT_EQ(buffer.GetPosition(), 990u);
  RunFor(10);
  EXPECT_FALSE(buffer.IsPlaying());
}

TEST_F(SoundBufferTest, ASequenceJumpsAtTheExactFrameAndPlaysUntilStopped) {
  auto source = Ramp16("twelve.wav", 12000);
  auto sequence = std::make_unique<CSoundSequence>();
  // The jump leaves at frame 441000 (10 s) and lands on 88200 (2 s), both inside the 12 s source.
  sequence->Append(std::make_unique<CSoundJump>(441000, 88200));
  CSequenceSoundBuffer buffer(std::move(sequence));
  ASSERT_TRUE(buffer.Open(source.get()));
  buffer.SetMute(true);
  EXPECT_FALSE(buffer.IsSkippingWhileMuted());
  buffer.SetMute(false);
  buffer.Play();
  RunFor(9990);
  const std::vector<std::int16_t> heard = Capture(20);
  ASSERT_EQ(heard.size(), 882u);
  for (std::uint32_t k = 0; k < 882; ++k) {
    // 9990 ms is frame 440559. The last frame before the jump is 440999, at k = 440, and k = 441
    // must already be 88200.
    ASSERT_EQ(heard[k], RampAt(k < 441 ? 440559 + k : 88200 + k - 441)) << k;
  }
  // This runs far beyond the 12 s of the source, so the jump has to be taken again on later
  // passes.
  RunFor(20000);
  EXPECT_TRUE(buffer.IsPlaying());
  buffer.Stop();
  EXPECT_FALSE(buffer.IsPlaying());
}

TEST_F(SoundBufferTest, JumpsThatLeadBackToEachOtherWithNothingBetweenEndInsteadOfSpinning) {
  auto source = Ramp16("three.wav", 3000);
  auto sequence = std::make_unique<CSoundSequence>();
  // Each jump lands on the frame where the other leaves, so following them would never yield a
  // frame to play. The test depends on RunFor returning at all, with the buffer still reported as
  // playing.
  sequence->Append(std::make_unique<CSoundJump>(200, 100));
  sequence->Append(std::make_unique<CSoundJump>(100, 200));
  CSequenceSoundBuffer buffer(std::move(sequence));
  ASSERT_TRUE(buffer.Open(source.get()));
  buffer.Play();
  RunFor(500);
  EXPECT_TRUE(buffer.IsPlaying());
}

// A muted voice either runs on its clock alone (skipping: nothing plays) or, when it may not skip, plays silently;
// whichever way it started, paused and resumed or jumped, unmuting lets it be heard from where its clock stands.
TEST_F(SoundBufferTest, AMutedVoiceIsHeardFromItsClockWhenUnmutedHoweverItStarted) {
  enum class Start { kPlay, kPauseAndResume, kPlayFrom };
  const struct {
    const char* name;
    bool streamed;
    bool skip;
    Start start;
    // Clock time spent playing, not test time: 1000 + 500 ms around a pause, whose 700 ms do not
    // count, or 2000 + 500 ms after PlayFrom.
    std::uint32_t heardFromMs;
  } cases[] = {
      {"static, silent, played", false, false, Start::kPlay, 1000},
      {"static, silent, paused and resumed", false, false, Start::kPauseAndResume, 1500},
      {"static, skipping, paused and resumed", false, true, Start::kPauseAndResume, 1500},
      {"static, silent, played from 2 s", false, false, Start::kPlayFrom, 2500},
      {"static, skipping, played from 2 s", false, true, Start::kPlayFrom, 2500},
      {"stream, silent, played", true, false, Start::kPlay, 1000},
      {"stream, silent, paused and resumed", true, false, Start::kPauseAndResume, 1500},
      {"stream, skipping, paused and resumed", true, true, Start::kPauseAndResume, 1500},
      {"stream, silent, played from 2 s", true, false, Start::kPlayFrom, 2500},
      {"stream, skipping, played from 2 s", true, true, Start::kPlayFrom, 2500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = Ramp16("five.wav", 5000);
    std::unique_ptr<CVoiceSoundBuffer> buffer;
    if (c.streamed) {
      buffer = std::make_unique<CStreamSoundBuffer>();
    } else {
      buffer = std::make_unique<CStaticSoundBuffer>();
    }
    ASSERT_TRUE(buffer->Open(source.get()));
    // Both settings are made before the start, so the voice begins muted and never has an audible
    // part.
    buffer->SetSkipWhenMuted(c.skip);
    buffer->SetMute(true);
    std::vector<std::int16_t> muted;
    switch (c.start) {
      case Start::kPlay:
        buffer->Play();
        muted = Capture(1000);
        break;
      case Start::kPauseAndResume:
        buffer->Play();
        muted = Capture(1000);
        buffer->Pause();
        RunFor(700);
        EXPECT_EQ(buffer->GetElapsed(), 1000u);
        buffer->Resume();
        RunFor(500);
        break;
      case Start::kPlayFrom:
        buffer->PlayFrom(2000);
        muted = Capture(500);
        break;
    }
    EXPECT_EQ(buffer->IsSkippingWhileMuted(), c.skip);
    EXPECT_TRUE(buffer->IsPlaying());
    EXPECT_EQ(buffer->GetElapsed(), c.heardFromMs);
    for (std::int16_t sample : muted) {
      ASSERT_EQ(sample, 0);
    }
    buffer->SetMute(false);
    const std::vector<std::int16_t> heard = Capture(10);
    ASSERT_EQ(heard.size(), 441u);
    for (std::uint32_t k = 0; k < heard.size(); ++k) {
      // All the start times are multiples of 10 ms, so the division is exact: 1500 ms is frame
      // 66150.
      ASSERT_EQ(heard[k], RampAt(c.heardFromMs * 441 / 10 + k)) << k;
    }
    buffer->Stop();
  }
}

}  // namespace
