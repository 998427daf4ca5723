/*
 * Writes generated AVI files, opens them with CAviMoviePlayer and checks pictures, position, sound
 * and refusals against a clock that the tests move by hand. The expected colour of a pixel depends
 * on its frame, x and y, so a wrong frame or an upside-down picture shows up as a wrong colour. A
 * silent movie takes its position from the clock, a movie with sound from the sound.
 * GetCurrentFrame and Update turn that position into a frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "01-platform/VideoDecoder.h"
#include "02-base/errors/CException.h"
#include "03-image/core/PixelBuffer.h"
#include "08-media/movie/CAviMoviePlayer.h"
#include "tests/08-media/MovieFixtures.h"
#include "tests/08-media/SoundClockFixture.h"
#include "tests/08-media/movie/FrameBoundCases.h"

namespace {

class AviMoviePlayerTest : public SoundClockFixture {
 protected:
  CPath Write(const std::string& name, const std::string& bytes) {
    temp_.Write(name, bytes);
    return CPath(temp_.Engine() + name);
  }
  // The frame the picture shows, told by its red channel at (0, 0).
  int Shown() { return static_cast<int>((player_.GetFrameBuffer()->Row(0)[0] >> 16) & 0xFF) / 7; }

  // Belongs to the derived fixture, so it is destroyed before the clock and the temporary files of
  // the base.
  CAviMoviePlayer player_;
};

// At 30000 / 1001 frames a second, 100 ms is 2.997 frames and 967 ms is 28.98: the number is
// rounded down, so a frame stays up until the next one is due. At 2000 ms, past the 1001 ms of the
// movie, the last frame, 29, stays.
TEST_F(AviMoviePlayerTest, DecodesTheFrameOfTheClock) {
  ASSERT_EQ(player_.Open(Write("m.avi", AviMovie(6, 4, 30000, 1001, 30))), 0);
  EXPECT_EQ(player_.GetPlayerType(), CMoviePlayer::kAviPlayer);
  EXPECT_TRUE(player_.HasVideo());
  EXPECT_FALSE(player_.HasAudio());
  // A rounded figure: frames timed by it would put 100 ms at frame 3, not 2.
  EXPECT_EQ(player_.GetFrameRate(), 30);
  EXPECT_EQ(player_.GetDuration(), 1001);  // 30 x 1000 / 29.97
  int w = 0, h = 0;
  player_.GetSize(&w, &h);
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 4);
  player_.Play();
  const struct {
    std::uint32_t at;
    int frame;
  } steps[] = {{0, 0}, {100, 2}, {500, 14}, {967, 28}, {2000, 29}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.at);
    clock_.Set(s.at);
    EXPECT_EQ(player_.GetCurrentFrame(), s.frame);
    EXPECT_EQ(player_.Update(), s.frame);
    const CPixelBuffer& picture = *player_.GetFrameBuffer();
    // Every pixel of the frame, the right way up.
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 6; ++x) {
        ASSERT_EQ(picture.Row(y)[x] & 0xFFFFFF, AviFrameColour(s.frame, x, y)) << x << "," << y;
      }
    }
  }
  EXPECT_FALSE(player_.IsPlaying());
  // Backwards works as well as forwards.
  ASSERT_EQ(player_.Seek(100), 0);
  EXPECT_EQ(player_.Update(), 2);
  EXPECT_EQ(Shown(), 2);
}

TEST_F(AviMoviePlayerTest, SilentClockLoopsSeeksAndPauses) {
  ASSERT_EQ(player_.Open(Write("m.avi", AviMovie(2, 2, 25, 1, 250))), 0);
  EXPECT_EQ(player_.GetDuration(), 10000);
  player_.SetLoop(true);
  player_.Play();
  clock_.Advance(12000);
  // The 250 frames at 25 a second last 10000 ms, so 12000 ms wraps to 2000.
  EXPECT_EQ(player_.GetPosition(), 2000);
  EXPECT_TRUE(player_.IsPlaying());
  player_.SetLoop(false);
  ASSERT_EQ(player_.Seek(5000), 0);
  EXPECT_EQ(player_.GetPosition(), 5000);
  clock_.Advance(300);
  EXPECT_EQ(player_.GetPosition(), 5300);
  player_.Pause();
  clock_.Advance(10000);
  EXPECT_EQ(player_.GetPosition(), 5300);
  // The 10000 ms spent paused must be left out, or the movie would resume past its end: 5300 + 200
  // gives 5500.
  player_.Resume();
  clock_.Advance(200);
  EXPECT_EQ(player_.GetPosition(), 5500);
  player_.Stop();
  EXPECT_FALSE(player_.IsPlaying());
}

TEST_F(AviMoviePlayerTest, SoundLeadsTheClock) {
  AviSound sound;
  sound.data = FrameRamp16(8000 * 3);  // 3 s of 8 kHz mono
  ASSERT_EQ(player_.Open(Write("s.avi", AviMovie(2, 2, 10, 1, 30, &sound))), 0);
  EXPECT_TRUE(player_.HasAudio());
  EXPECT_EQ(player_.SetVolume(-500), 0);
  EXPECT_EQ(player_.GetVolume(), -500);
  player_.SetMute(true);
  EXPECT_EQ(player_.GetVolume(), -10000);
  player_.SetMute(false);
  player_.Play();
  clock_.Advance(1000);
  EXPECT_NEAR(player_.GetPosition(), 1000, 20);
  // Seek moves the silent clock only; the sound goes on where it was.
  player_.Seek(2500);
  EXPECT_NEAR(player_.GetPosition(), 1000, 20);
  player_.Pause();
  const int paused = player_.GetPosition();
  clock_.Advance(2000);
  EXPECT_EQ(player_.GetPosition(), paused);
  player_.Resume();
  clock_.Advance(500);
  EXPECT_NEAR(player_.GetPosition(), paused + 500, 20);
  player_.Close();
  EXPECT_EQ(player_.GetPosition(), 0);
}

TEST_F(AviMoviePlayerTest, SoundOnlyAndSilencedMovies) {
  AviSound sound;
  sound.data = FrameRamp16(8000);
  const std::string soundOnly = AviWithAudio(FormatRecord(1, 1, 8000, 16, true), 2, 8000, 8000, sound.data);
  ASSERT_EQ(player_.Open(Write("a.avi", soundOnly)), 0);
  EXPECT_FALSE(player_.HasVideo());
  EXPECT_TRUE(player_.HasAudio());
  // With no pictures, rate and duration come from the sound stream: 8000 samples at 8000 a second
  // are 1000 ms.
  EXPECT_EQ(player_.GetFrameRate(), 8000);
  EXPECT_EQ(player_.GetDuration(), 1000);
  EXPECT_EQ(player_.GetCurrentFrame(), -1);
  EXPECT_EQ(player_.GetFrameBuffer(), nullptr);
  EXPECT_EQ(player_.Update(), -1);

  // Without its sound the same file has nothing to show or time: refused.
  player_.SetAudioEnabled(false);
  EXPECT_THROW(player_.Open(Write("a.avi", soundOnly)), CException_Movie);
  // The audio setting outlives the refused Open. With pictures to show, the movie opens and merely
  // lacks its sound, so there is no volume to set.
  ASSERT_EQ(player_.Open(Write("s.avi", AviMovie(2, 2, 10, 1, 10, &sound))), 0);
  EXPECT_FALSE(player_.HasAudio());
  EXPECT_EQ(player_.SetVolume(0), -1);
}

TEST_F(AviMoviePlayerTest, RefusesWhatIsNoAviMovie) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"m.mpg", AviMovie(2, 2, 25, 1, 2)}, {"noise.avi", Ramp(3000)}, {"empty.avi", ""}};
  // The first case holds a valid movie and is refused for its extension; the other two have the
  // extension but not the content. After a refusal the player must be empty, with no position and
  // no picture.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(player_.Open(Write(c.name, c.bytes)), CException_Movie);
    EXPECT_EQ(player_.GetPosition(), 0);
    EXPECT_EQ(player_.GetFrameBuffer(), nullptr);
  }
  EXPECT_THROW(player_.Open(CPath(temp_.Engine() + "missing.avi")), CException_Movie);
  EXPECT_THROW(player_.Open(CPath()), CException_Movie);
}

// A file of a few hundred bytes whose headers claim pictures past the bound has no video, and without sound is
// refused, before a picture of the claimed size is made; movies at the bound play.
TEST_F(AviMoviePlayerTest, AFrameBeyondTheBoundIsRefusedBeforeItsPictureIsMade) {
  const std::string small = AviMovie(2, 2, 25, 1, 1);
  // The step of 1 puts the strips one pixel past the bound. These cases keep a width of 0, which
  // ExpectFrameBoundKept takes as refused.
  std::vector<FrameBoundCase> cases =
      ClaimsPastTheBound("avi", 1, [&](int width, int height) { return AviClaimingFrame(small, width, height); });
  const int side = platform::kMaxVideoFrameSide;
  const int largestHeight = static_cast<int>(platform::kMaxVideoFramePixels / side);
  cases.push_back({"a-wide-strip-at-the-bound.avi", AviMovie(side, 2, 25, 1, 2), side, 2});
  cases.push_back({"at-the-bound.avi", AviMovie(side, largestHeight, 25, 1, 1), side, largestHeight});
  ExpectFrameBoundKept(
      player_, cases, "AviMovie", [&](const std::string& name, const std::string& bytes) { return Write(name, bytes); },
      [&](const FrameBoundCase& c) {
        // Reached by the two movies at the bound, both side pixels wide. The clock has not moved
        // since Play, so frame 0 is due, and the last pixel of the last row shows that the picture
        // reaches its far corner.
        EXPECT_EQ(player_.Update(), 0);
        EXPECT_EQ(player_.GetFrameBuffer()->Row(c.height - 1)[side - 1] & 0xFFFFFF,
                  AviFrameColour(0, side - 1, c.height - 1));
      });
}

TEST_F(AviMoviePlayerTest, DrawsIntoATargetWithinItsClip) {
  ASSERT_EQ(player_.Open(Write("m.avi", AviMovie(4, 4, 25, 1, 5))), 0);
  player_.Play();
  CPixelBuffer target;
  // The drawing is limited to (0, 0, width, height) of the target, narrowed by the clip; neither moves with the
  // position.
  const struct {
    // A size of -1 means the movie's own. At (2, 3) the 4 x 4 picture is cut at column and row 4,
    // which leaves 2 x 1 pixels; with 8 x 8 it is stretched and cut at 8, which leaves 6 x 7.
    int x, y, width, height;
    const CRect* clip;
    CRect drawn;
  } cases[] = {
      {0, 0, -1, -1, nullptr, {0, 0, 4, 4}},
      {2, 3, -1, -1, nullptr, {2, 3, 4, 4}},
      {2, 1, 8, 8, nullptr, {2, 1, 8, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    ASSERT_EQ(target.CreateFilled(10, 10, 0xFFFFFFFF), 0);
    player_.DrawToDC(target, c.x, c.y, c.width, c.height, c.clip);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        ASSERT_EQ(target.Row(y)[x] != 0xFFFFFFFFu, c.drawn.ContainsPoint(x, y)) << x << "," << y;
      }
    }
  }
  ASSERT_EQ(target.CreateFilled(10, 10, 0xFFFFFFFF), 0);
  const CRect clip{1, 0, 3, 2};
  player_.DrawToDC(target, 0, 0, -1, -1, &clip);
  // Update has not been called, and the picture drawn is frame 0. The right and bottom edges of
  // the clip are exclusive, so row 2 stays untouched.
  EXPECT_EQ(target.Row(1)[1] & 0xFFFFFF, AviFrameColour(0, 1, 1));
  EXPECT_EQ(target.Row(1)[0], 0xFFFFFFFFu);
  EXPECT_EQ(target.Row(2)[1], 0xFFFFFFFFu);
}

}  // namespace
