#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "08-media/movie/CAviAudioThread.h"
#include "tests/08-media/MovieFixtures.h"
#include "tests/08-media/SoundClockFixture.h"

namespace {

class AviAudioThreadTest : public SoundClockFixture {
 protected:
  // An AVI file whose sound is 500 ms of 8-bit mono at a constant level above silence.
  CPath WriteHalfSecond() {
    AviSound sound;
    sound.bits = 8;
    sound.data.assign(4000, '\xC0');
    temp_.Write("s.avi", AviMovie(2, 2, 10, 1, 5, &sound));
    return CPath(temp_.Engine() + "s.avi");
  }
  // Output frames in [from, to) ms that are not silent.
  static int Loud(const std::vector<std::int16_t>& stereo, int fromMs, int toMs) {
    int loud = 0;
    for (std::size_t i = static_cast<std::size_t>(fromMs) * 441 / 10 * 2;
         i < stereo.size() && i < static_cast<std::size_t>(toMs) * 441 / 10 * 2; i += 2) {
      loud += stereo[i] != 0 ? 1 : 0;
    }
    return loud;
  }

  std::atomic<bool> loop_{false};
};

TEST_F(AviAudioThreadTest, AfterTheLastByteComesSilenceOrTheStartAgain) {
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    loop_ = loop;
    CAviAudioThread audio(loop_);
    ASSERT_EQ(audio.Open(WriteHalfSecond()), 0);
    Device().StartCapture();
    ASSERT_EQ(audio.StartPlaying(), 0);
    clock_.Advance(1200);
    EXPECT_NEAR(static_cast<double>(audio.GetPosition()), 1200.0, 20.0);
    const std::vector<std::int16_t> out = Device().TakeCapture();
    EXPECT_GT(Loud(out, 0, 480), 20000);
    // 8-bit silence is 0x80: nothing is heard after the end unless the sound loops.
    EXPECT_EQ(Loud(out, 520, 980) > 0, loop);
    EXPECT_EQ(audio.StopPlaying(), 0);
    EXPECT_FALSE(audio.IsPlaying());
  }
}

// A ring whose seven eighths are no whole number of stereo frames: every write still ends on a frame, so the
// channels never trade places.
TEST_F(AviAudioThreadTest, ChannelsStayInPlaceAcrossTheRing) {
  AviSound sound;
  sound.channels = 2;
  sound.rate = 11025;
  for (int i = 0; i < 11025 * 7; ++i) {
    sound.data += Le16(8000) + Le16(static_cast<std::uint16_t>(-8000));
  }
  temp_.Write("st.avi", AviMovie(2, 2, 10, 1, 70, &sound));
  CAviAudioThread audio(loop_);
  ASSERT_EQ(audio.Open(CPath(temp_.Engine() + "st.avi")), 0);
  Device().StartCapture();
  ASSERT_EQ(audio.StartPlaying(), 0);
  // The refill thread sleeps on the real clock: it is ended (the thread alone; the sound plays on), so that the
  // steps below are the only refills and none of them overlaps another.
  audio.Stop();
  ASSERT_FALSE(audio.IsRunning());
  for (int i = 0; i < 60; ++i) {
    clock_.Advance(100);
    audio.Refill();
  }
  const std::vector<std::int16_t> out = Device().TakeCapture();
  ASSERT_GT(out.size(), 44100u * 2 * 5);
  int swapped = 0;
  for (std::size_t i = 2 * 10; i + 1 < out.size(); i += 2) {
    swapped += out[i] <= 0 || out[i + 1] >= 0 ? 1 : 0;
  }
  EXPECT_EQ(swapped, 0);
}

TEST_F(AviAudioThreadTest, PauseHoldsThePositionAndResumeGoesOnFromIt) {
  CAviAudioThread audio(loop_);
  ASSERT_EQ(audio.Open(WriteHalfSecond()), 0);
  audio.StartPlaying();
  clock_.Advance(300);
  audio.PausePlaying();
  const std::int64_t at = audio.GetPosition();
  EXPECT_NEAR(static_cast<double>(at), 300.0, 10.0);
  clock_.Advance(5000);
  EXPECT_EQ(audio.GetPosition(), at);
  audio.ResumePlaying();
  clock_.Advance(100);
  EXPECT_NEAR(static_cast<double>(audio.GetPosition()), static_cast<double>(at + 100), 10.0);
}

TEST_F(AviAudioThreadTest, WithoutASoundStreamThereIsNothingToPlay) {
  temp_.Write("v.avi", AviMovie(2, 2, 10, 1, 5));
  CAviAudioThread audio(loop_);
  EXPECT_EQ(audio.Open(CPath(temp_.Engine() + "v.avi")), -1);
  EXPECT_FALSE(audio.HasVoice());
  EXPECT_EQ(audio.StartPlaying(), -1);
  EXPECT_EQ(audio.SetVolume(-100), -1);
  EXPECT_EQ(audio.GetVoiceVolume(), -10000);
  EXPECT_EQ(audio.GetPosition(), 0);
}

}  // namespace
