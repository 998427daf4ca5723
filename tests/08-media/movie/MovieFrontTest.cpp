/*
 * Tests CMovie, which can choose a player at Open by mode, file extension and
 * IsMultiMediaStreamAvailable, and then CDirectShowMoviePlayer directly. Failures come back in two
 * ways: the DirectShow player returns state codes, while the AVI player throws CException_Movie.
 * Positions and frames follow a clock moved by hand, so the figures are exact. The last test
 * checks nothing: on request it writes small movies as starting inputs for the movie fuzz targets.
 */
#include <gtest/gtest.h>

#include <string>

#include "02-base/errors/CException.h"
#include "03-image/core/PixelBuffer.h"
#include "08-media/movie/CDirectShowMoviePlayer.h"
#include "08-media/movie/CMovie.h"
#include "tests/08-media/MovieFixtures.h"
#include "tests/08-media/SoundClockFixture.h"
#include "tests/support/CorpusSeeds.h"

namespace {

class MovieFrontTest : public SoundClockFixture {
 protected:
  // The flag outlives the test object and a test changes it, so it goes back to true even when
  // that test stops at a failed check.
  ~MovieFrontTest() override { IsMultiMediaStreamAvailable = true; }

  CPath Write(const std::string& name, const std::string& bytes) {
    temp_.Write(name, bytes);
    return CPath(temp_.Engine() + name);
  }
};

TEST_F(MovieFrontTest, ANewMovieHoldsTheNullPlayer) {
  CMovie movie;
  EXPECT_EQ(movie.GetPlayerType(), CMoviePlayer::kNullPlayer);
  EXPECT_EQ(movie.GetDuration(), -1);
  EXPECT_FALSE(movie.IsPlaying());
  EXPECT_EQ(movie.GetVolume(), -10000);
  EXPECT_EQ(movie.SetVolume(0), -1);
  EXPECT_EQ(movie.GetFrameBuffer(), nullptr);
  int w = 5, h = 5;
  movie.GetSize(&w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

// Mode 2 goes by the extension, in upper or lower case, and gives an unknown one the null player.
// Mode 3 prefers DirectShow and falls back to the AVI player, even for an .ogv file. Mode 4 takes
// the AVI player although DirectShow is available, and mode 5 plays Theora but leaves an AVI file
// to the null player. Ending at the null player still returns 0.
TEST_F(MovieFrontTest, ModeAndExtensionChooseThePlayer) {
  const std::string avi = AviMovie(2, 2, 25, 1, 5);
  const std::string ogv = EncodeTheora(TheoraClip{});
  const struct {
    const char* name;
    const std::string* bytes;
    int mode;
    bool available;
    int type;
    int result;  // -1: CException_Movie
  } cases[] = {
      {"a.avi", &avi, 2, true, CMoviePlayer::kAviPlayer, 0},
      {"a.AVI", &avi, 2, true, CMoviePlayer::kAviPlayer, 0},
      {"a.MPG", &avi, 2, true, CMoviePlayer::kDirectShowPlayer, 0},
      {"b.mpg", &avi, 2, false, CMoviePlayer::kDirectShowPlayer, CDirectShowMoviePlayer::kUnavailable},
      {"a.ogv", &ogv, 2, true, CMoviePlayer::kTheoraPlayer, 0},
      {"a.wmv", &avi, 2, true, CMoviePlayer::kNullPlayer, 0},
      {"a.avi", &avi, 1, true, CMoviePlayer::kNullPlayer, 0},
      {"c.avi", &avi, 3, true, CMoviePlayer::kDirectShowPlayer, 0},
      {"d.avi", &avi, 3, false, CMoviePlayer::kAviPlayer, 0},
      {"d.ogv", &ogv, 3, false, CMoviePlayer::kAviPlayer, -1},  // the AVI player refuses what is no AVI file
      {"e.ogv", &ogv, 4, true, CMoviePlayer::kAviPlayer, -1},
      {"a.ogv", &ogv, 5, true, CMoviePlayer::kTheoraPlayer, 0},
      {"a.avi", &avi, 5, true, CMoviePlayer::kNullPlayer, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " mode " << c.mode);
    IsMultiMediaStreamAvailable = c.available;
    CMovie movie;
    const CPath path = Write(c.name, *c.bytes);
    // Negative results stand for the exception, so an error code listed in the table must not be
    // negative.
    if (c.result < 0) {
      EXPECT_THROW(movie.Open(path, c.mode), CException_Movie);
    } else {
      EXPECT_EQ(movie.Open(path, c.mode), c.result);
    }
    // Checked after failures too: the chosen player is in place by then and stays when it cannot
    // open the file.
    EXPECT_EQ(movie.GetPlayerType(), c.type);
  }
}

TEST_F(MovieFrontTest, OtherModesKeepThePlayerAndSettingsDoNotCarryOver) {
  const CPath avi = Write("a.avi", AviMovie(2, 2, 25, 1, 5));
  CMovie movie;
  ASSERT_EQ(movie.Open(avi, CMovie::kModeAvi), 0);
  EXPECT_EQ(movie.SetLoop(true), 0);
  // Modes 0 and 6 choose nothing: the player in place opens the file again and keeps its loop
  // setting.
  for (const int mode : {0, 6}) {
    ASSERT_EQ(movie.Open(avi, mode), 0);
    EXPECT_EQ(movie.GetPlayerType(), CMoviePlayer::kAviPlayer);
    EXPECT_TRUE(movie.IsLoop());
  }
  ASSERT_EQ(movie.Open(avi), 0);
  EXPECT_FALSE(movie.IsLoop());
}

// Unlike the loop, this setting survives a new player, so it is set once and checked over two
// opens.
TEST_F(MovieFrontTest, AudioSettingReachesEveryLaterPlayer) {
  AviSound sound;
  sound.data = FrameRamp16(8000);
  const CPath path = Write("s.avi", AviMovie(2, 2, 10, 1, 10, &sound));
  CMovie movie;
  movie.SetAudioEnabled(false);
  ASSERT_EQ(movie.Open(path), 0);
  EXPECT_FALSE(movie.HasAudio());
  ASSERT_EQ(movie.Open(path), 0);
  EXPECT_FALSE(movie.HasAudio());
  movie.SetAudioEnabled(true);
  ASSERT_EQ(movie.Open(path), 0);
  EXPECT_TRUE(movie.HasAudio());
}

class DirectShowMoviePlayerTest : public MovieFrontTest {
 protected:
  CDirectShowMoviePlayer player_;
};

TEST_F(DirectShowMoviePlayerTest, StateCodesAndFrameRate) {
  EXPECT_EQ(player_.Open(CPath()), CDirectShowMoviePlayer::kEmptyPath);
  EXPECT_EQ(player_.Play(), CDirectShowMoviePlayer::kNotOpened);
  EXPECT_EQ(player_.GetDuration(), -1);
  ASSERT_EQ(player_.Open(Write("m.mpg", AviMovie(4, 2, 30000, 1001, 60))), 0);
  EXPECT_EQ(player_.GetPlayerType(), CMoviePlayer::kDirectShowPlayer);
  EXPECT_EQ(player_.GetFrameRate(), 30);
  EXPECT_EQ(player_.GetDuration(), 2002);
  // Still -1 with a movie open: this player gives no frame numbers, and Update below returns -1
  // even when it has brought in a new picture.
  EXPECT_EQ(player_.GetCurrentFrame(), -1);
  // Before the first picture the frame is the opening fill.
  EXPECT_EQ(player_.GetFrameBuffer()->Row(0)[0], 0x000000FFu);
  EXPECT_EQ(player_.Stop(), CDirectShowMoviePlayer::kNotPlaying);
  EXPECT_EQ(player_.Resume(), CDirectShowMoviePlayer::kNotPaused);
  ASSERT_EQ(player_.Play(), 0);
  clock_.Advance(500);
  EXPECT_EQ(player_.Update(), -1);
  // 500 ms is 14.985 frames, rounded down to 14; (3, 1) is the last pixel of the 4 x 2 picture.
  EXPECT_EQ(player_.GetFrameBuffer()->Row(1)[3] & 0xFFFFFF, AviFrameColour(14, 3, 1));
  EXPECT_EQ(player_.Pause(), 0);
  EXPECT_EQ(player_.Pause(), CDirectShowMoviePlayer::kAlreadyPaused);
  clock_.Advance(1000);
  EXPECT_EQ(player_.GetPosition(), 500);
  EXPECT_EQ(player_.Resume(), 0);
  EXPECT_EQ(player_.Resume(), CDirectShowMoviePlayer::kAlreadyPlaying);
  clock_.Advance(100);
  EXPECT_EQ(player_.GetPosition(), 600);
  EXPECT_EQ(player_.Seek(1500), 0);
  EXPECT_EQ(player_.GetPosition(), 1500);
  // 1500 + 600 lies past the 2002 ms of the movie, so it has ended by itself and Stop finds
  // nothing to stop.
  clock_.Advance(600);
  EXPECT_FALSE(player_.IsPlaying());
  EXPECT_EQ(player_.Stop(), CDirectShowMoviePlayer::kNotPlaying);
}

TEST_F(DirectShowMoviePlayerTest, ALoopingMovieRewindsAtItsEnd) {
  ASSERT_EQ(player_.Open(Write("m.mpg", AviMovie(2, 2, 10, 1, 10))), 0);
  player_.SetLoop(true);
  player_.Play();
  // Exactly the length of the movie, 10 frames at 10 a second: the position must read 0 and not
  // 1000. A further 250 ms is 2.5 frames, shown as frame 2.
  clock_.Advance(1000);
  EXPECT_TRUE(player_.IsPlaying());
  EXPECT_EQ(player_.GetPosition(), 0);
  clock_.Advance(250);
  EXPECT_EQ(player_.GetPosition(), 250);
  player_.Update();
  EXPECT_EQ(player_.GetFrameBuffer()->Row(0)[0] & 0xFFFFFF, AviFrameColour(2, 0, 0));
}

// The movie fuzz targets' seeds: small movies of both kinds, whole and cut short.
TEST(MovieFuzzSeeds, WritesFuzzSeedsWhenAsked) {
  // Being set is enough; the value is not looked at.
  if (std::getenv("MQ_WRITE_FUZZ_CORPUS") == nullptr) {
    GTEST_SKIP() << "MQ_WRITE_FUZZ_CORPUS not set";
  }
  TheoraClip flat;
  flat.width = 32;
  flat.height = 32;
  flat.frames = 12;
  flat.keyInterval = 4;
  const std::string flatMovie = EncodeTheora(flat);
  WriteCorpusSeed("TheoraMovie", "flat-12.ogv", flatMovie);
  // The cuts are fixed byte counts, so they fall in the headers and in the frames only while the
  // encoder's output keeps its size.
  WriteCorpusSeed("TheoraMovie", "cut-in-headers.ogv", flatMovie.substr(0, 2000));
  WriteCorpusSeed("TheoraMovie", "cut-in-frames.ogv", flatMovie.substr(0, 3700));
  TheoraClip ntsc;
  ntsc.width = 16;
  ntsc.height = 16;
  ntsc.fpsNumerator = 30000;
  ntsc.fpsDenominator = 1001;
  ntsc.frames = 5;
  ntsc.keyInterval = 2;
  WriteCorpusSeed("TheoraMovie", "ntsc-5.ogv", EncodeTheora(ntsc));
  // Frames several to a page, and key frames over several small pages: the seeks number the packets by the pages
  // they end on and place them by the pages they begin on.
  TheoraClip shared = flat;
  shared.frames = 24;
  shared.pages = TheoraClip::Pages::kShared;
  WriteCorpusSeed("TheoraMovie", "frames-sharing-pages.ogv", EncodeTheora(shared));
  TheoraClip small = shared;
  small.pages = TheoraClip::Pages::kSmall;
  small.noiseRows = 8;
  WriteCorpusSeed("TheoraMovie", "frames-over-small-pages.ogv", EncodeTheora(small));
  const std::string avi = AviMovie(4, 3, 25, 1, 6);
  WriteCorpusSeed("AviMovie", "rgb-4x3.avi", avi);
  WriteCorpusSeed("AviMovie", "cut.avi", avi.substr(0, 400));
  AviSound sound;
  // 800 bytes of 16-bit mono at 8 kHz are 50 ms, so the sound ends long before the 400 ms of
  // pictures.
  sound.data = Ramp(800);
  WriteCorpusSeed("AviMovie", "rgb-sound.avi", AviMovie(2, 2, 10, 1, 4, &sound));
}

}  // namespace
