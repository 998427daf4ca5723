#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "01-platform/VideoDecoder.h"
#include "02-base/errors/CException.h"
#include "03-image/core/PixelBuffer.h"
#include "08-media/movie/CTheoraMoviePlayer.h"
#include "08-media/movie/YuvToPixels.h"
#include "fuzz/support/OggPageChecksums.h"
#include "support/AllocationMeter.h"
#include "support/CallInChild.h"
#include "tests/08-media/MovieFixtures.h"
#include "tests/08-media/SoundClockFixture.h"
#include "tests/support/CorpusSeeds.h"

namespace {

class TheoraMoviePlayerTest : public SoundClockFixture {
 protected:
  TheoraMoviePlayerTest() { player_.SetAudioEnabled(false); }

  CPath Write(const std::string& name, const std::string& bytes) {
    temp_.Write(name, bytes);
    return CPath(temp_.Engine() + name);
  }
  CPath WriteMovie(const TheoraClip& clip, const std::string& name = "m.ogv") {
    return Write(name, EncodeTheora(clip));
  }
  // The frame the picture shows.
  int Shown() { return TheoraFrameShown(*player_.GetFrameBuffer()); }

  CTheoraMoviePlayer player_;
};

// Ten frames at 10 per second, one key frame first, claiming the frame bound: a movie of a few kilobytes.
std::string TenFramesAtTheBound() {
  TheoraClip clip;
  clip.fpsNumerator = 10;
  clip.frames = 10;
  clip.keyInterval = 64;
  return TheoraClaimingFrame(EncodeTheora(clip), platform::kMaxVideoFrameSide,
                             static_cast<int>(platform::kMaxVideoFramePixels / platform::kMaxVideoFrameSide));
}

// The movie with its last page's granule position made 2^52 (its checksum right again): its length is past what an
// int holds.
std::string WithAFarLastGranule(std::string movie) {
  const std::size_t last = movie.rfind("OggS");
  for (int i = 0; i < 8; ++i) {
    movie[last + 6 + i] = static_cast<char>(i == 6 ? 0x10 : 0);
  }
  std::vector<std::uint8_t> bytes(movie.begin(), movie.end());
  FixOggPageChecksums(bytes);
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(TheoraMoviePlayerTest, ReportsItsStreamFacts) {
  const struct {
    std::uint32_t numerator, denominator;
    int frames;
    int frameRate;
    int duration;
  } cases[] = {
      {30000, 1001, 45, 29, 1501},  // 45 x 1001 / 30000 s
      {25, 1, 30, 25, 1200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.numerator);
    TheoraClip clip;
    clip.fpsNumerator = c.numerator;
    clip.fpsDenominator = c.denominator;
    clip.frames = c.frames;
    ASSERT_EQ(player_.Open(WriteMovie(clip)), 0);
    EXPECT_EQ(player_.GetPlayerType(), CMoviePlayer::kTheoraPlayer);
    EXPECT_EQ(player_.GetFrameRate(), c.frameRate);
    EXPECT_EQ(player_.GetDuration(), c.duration);
    int w = 0, h = 0;
    player_.GetSize(&w, &h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    EXPECT_TRUE(player_.HasVideo());
    EXPECT_FALSE(player_.HasAudio());
    EXPECT_EQ(player_.GetVolume(), -1);
    EXPECT_EQ(player_.SetVolume(0), -1);
    ASSERT_NE(player_.GetFrameBuffer(), nullptr);
    EXPECT_EQ(player_.GetFrameBuffer()->GetWidth(), 64);
  }
}

TEST_F(TheoraMoviePlayerTest, TargetFrameFollowsTheClock) {
  TheoraClip clip;
  clip.fpsNumerator = 25;
  clip.frames = 60;
  ASSERT_EQ(player_.Open(WriteMovie(clip)), 0);
  player_.Play();
  clock_.Advance(1000);
  EXPECT_EQ(player_.GetCurrentFrame(), 25);
  EXPECT_EQ(player_.GetPosition(), 1000);

  clip.fpsNumerator = 30000;
  clip.fpsDenominator = 1001;
  ASSERT_EQ(player_.Open(WriteMovie(clip, "n.ogv")), 0);
  player_.Play();
  clock_.Advance(1000);
  EXPECT_EQ(player_.GetCurrentFrame(), 30);
}

TEST_F(TheoraMoviePlayerTest, PacesDecodingAgainstTheClock) {
  TheoraClip clip;
  clip.frames = 150;  // 5 s at 30 per second
  ASSERT_EQ(player_.Open(WriteMovie(clip)), 0);
  player_.Play();
  EXPECT_EQ(player_.Update(), 0);
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(player_.Update(), 0);  // nothing due: nothing decoded

  // 3 frames ahead: 2 decoded without conversion, the third shown; no debt.
  clock_.Advance(100);
  EXPECT_EQ(player_.Update(), 3);
  EXPECT_EQ(player_.GetFrameDebt(), 0);
  EXPECT_EQ(Shown(), 3);

  // 10 ahead: 2 + 1 decoded, 7 owed; the picture lags behind by the debt.
  clock_.Advance(333);  // frame 13
  EXPECT_EQ(player_.Update(), 13);
  EXPECT_EQ(player_.GetFrameDebt(), 7);
  EXPECT_EQ(Shown(), 6);
  // With nothing due, one owed frame is decoded per call.
  EXPECT_EQ(player_.Update(), 13);
  EXPECT_EQ(player_.GetFrameDebt(), 6);

  // A debt beyond 30 re-positions the decoder at the clock's time and is forgiven.
  clock_.Advance(1500);  // frame 58: 45 ahead
  EXPECT_EQ(player_.Update(), 58);
  EXPECT_EQ(player_.GetFrameDebt(), 0);
  const int shown = Shown();

  EXPECT_GE(shown, 55);
  EXPECT_LE(shown, 60);
}

TEST_F(TheoraMoviePlayerTest, EndOfMovieKeepsTheLastPictureOrLoops) {
  TheoraClip clip;
  clip.frames = 30;
  ASSERT_EQ(player_.Open(WriteMovie(clip)), 0);
  player_.Play();
  for (int t = 0; t <= 1100; t += 33) {
    player_.Update();
    clock_.Advance(33);
  }
  EXPECT_FALSE(player_.IsPlaying());
  EXPECT_EQ(player_.GetPosition(), 1000);
  EXPECT_EQ(Shown(), 29);

  ASSERT_EQ(player_.SetLoop(true), 0);
  EXPECT_EQ(player_.SetLoop(true), 1);
  player_.Play();
  for (int t = 0; t <= 1300; t += 33) {
    player_.Update();
    clock_.Advance(33);
  }
  EXPECT_TRUE(player_.IsPlaying());
  EXPECT_LT(player_.GetPosition(), 1000);
  // Decoding went on from the start: the picture is an early frame again.
  EXPECT_LT(Shown(), 15);
}

TEST_F(TheoraMoviePlayerTest, PauseStopsTheClockAndSeekMovesIt) {
  TheoraClip clip;
  clip.frames = 90;
  ASSERT_EQ(player_.Open(WriteMovie(clip)), 0);
  player_.Play();
  clock_.Advance(400);
  player_.Pause();
  clock_.Advance(10000);
  EXPECT_EQ(player_.GetPosition(), 400);
  player_.Resume();
  clock_.Advance(100);
  EXPECT_EQ(player_.GetPosition(), 500);
  EXPECT_EQ(player_.Seek(2000), 0);
  EXPECT_EQ(player_.GetPosition(), 2000);
  clock_.Advance(100);
  EXPECT_EQ(player_.GetPosition(), 2100);
}

TEST_F(TheoraMoviePlayerTest, ExternalTargetReceivesClippedFramesAndSurvivesClose) {
  TheoraClip clip;
  clip.frames = 10;
  const CPath path = WriteMovie(clip);
  CPixelBuffer screen;
  ASSERT_EQ(screen.CreateFilled(100, 60, 0xFF123456), 0);
  player_.SetTarget(&screen, 50, 20);
  ASSERT_EQ(player_.Open(path), 0);
  EXPECT_EQ(player_.GetFrameBuffer(), &screen);
  player_.Play();
  player_.Update();
  // The 64 x 48 picture at (50, 20) is clipped to the 100 x 60 buffer.
  const std::uint32_t grey = screen.Row(30)[60];
  EXPECT_EQ(grey >> 24, 0u);
  EXPECT_EQ(NearestLevel(grey, 40, &TheoraLeftLuma), 0);
  EXPECT_EQ(screen.Row(59)[50], grey);
  EXPECT_EQ(screen.Row(30)[99] >> 24, 0u);
  EXPECT_EQ(screen.Row(19)[60], 0xFF123456u);
  EXPECT_EQ(screen.Row(30)[49], 0xFF123456u);
  player_.Close();
  EXPECT_EQ(screen.GetWidth(), 100);
  EXPECT_EQ(screen.Row(30)[60], grey);
}

TEST_F(TheoraMoviePlayerTest, RefusesWhatIsNoTheoraMovie) {
  TheoraClip clip;
  const std::string good = EncodeTheora(clip);
  std::string damaged = good;
  // The second header's packet is cut into: its page check fails and the headers never complete.
  damaged.resize(100);
  const std::string vorbisOnly = EncodeVorbis(1, 8000, 800, [](int, int) { return 0.0f; });
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"cut.ogv", damaged}, {"vorbis.ogv", vorbisOnly}, {"empty.ogv", ""}, {"noise.ogv", Ramp(20000)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(player_.Open(Write(c.name, c.bytes)), CException_Movie);
    EXPECT_EQ(player_.GetFrameBuffer(), nullptr);
    EXPECT_FALSE(player_.IsPlaying());
  }
  EXPECT_THROW(player_.Open(Write("m.avi", good)), CException_Movie);
  EXPECT_THROW(player_.Open(CPath()), CException_Movie);
}

// A movie of a few kilobytes whose header claims pictures beyond the bound is refused before anything of that size
// is made; one at the bound opens and plays, its length read from its pages rather than by decoding its pictures.
TEST_F(TheoraMoviePlayerTest, AFrameBeyondTheBoundIsRefusedAndTheLengthComesFromThePages) {
  TheoraClip clip;
  clip.fpsNumerator = 10;
  clip.frames = 10;
  const std::string movie = EncodeTheora(clip);
  const int side = platform::kMaxVideoFrameSide;
  const int largestHeight = static_cast<int>(platform::kMaxVideoFramePixels / platform::kMaxVideoFrameSide);
  const struct {
    const char* name;
    int width, height;
    bool opens;
  } cases[] = {
      {"claiming-16384-squared.ogv", 16384, 16384, false},   {"claiming-a-wide-strip.ogv", side + 16, 16, false},
      {"claiming-a-tall-strip.ogv", 16, side + 16, false},   {"claiming-sides-at-the-bound.ogv", side, side, false},
      {"claiming-the-bound.ogv", side, largestHeight, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string claiming = TheoraClaimingFrame(movie, c.width, c.height);
    ASSERT_LT(claiming.size(), 4096u);
    if (!c.opens) {
      // A seed of the fuzz target (the one that opens plays pictures of the bound's size: slow for a seed).
      WriteCorpusSeed("TheoraMovie", c.name, claiming);
    }
    const CPath path = Write(c.name, claiming);
    const AllocationMeter meter;
    if (!c.opens) {
      EXPECT_THROW(player_.Open(path), CException_Movie);
      EXPECT_LT(meter.PeakBytes(), std::size_t{16} << 20);
      continue;
    }
    ASSERT_EQ(player_.Open(path), 0);
    EXPECT_EQ(player_.GetDuration(), 1000);
    int w = 0, h = 0;
    player_.GetSize(&w, &h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    player_.SetLoop(true);
    player_.Play();
    for (int i = 0; i < 4; ++i) {
      clock_.Advance(400);
      player_.Update();
    }
    EXPECT_TRUE(player_.SeekDecoder(500));
    // The picture, and under the sanitizers the decoder's frames too: a fraction of the 1.4 GB such files once cost.
    EXPECT_LT(meter.PeakBytes(), std::size_t{200} << 20);
    player_.Close();
  }
  // The pages with a mutated header and their checksums right again are what a fuzzer now reaches; a seed whose
  // checksum is still wrong shows the harness mending it.
  std::string unmended = TheoraClaimingFrame(movie, 16384, 16384);
  unmended[22] ^= 0x55;
  WriteCorpusSeed("TheoraMovie", "claiming-16384-squared-unmended-checksum.ogv", unmended);
}

// A movie of a few kilobytes at the frame bound, with its one key frame first and a last granule position that
// claims weeks: each guess of a seek made a decoder of that size, and they once went back a second of the claimed
// length at a time (a million of them). Seeking now halves the file's span a few times and decodes from the key
// frame; the child that seeks runs under a ceiling of processor time far above what that needs.
TEST_F(TheoraMoviePlayerTest, SeekingThroughADamagedLengthTakesAFewGuesses) {
  const CPath path = Write("weeks.ogv", WithAFarLastGranule(TenFramesAtTheBound()));
  const std::optional<int> ended = CallInChild(
      [&] {
        const rlimit cpu{60, 60};
        setrlimit(RLIMIT_CPU, &cpu);
        CTheoraMoviePlayer player;
        player.SetAudioEnabled(false);
        if (player.Open(path) != 0 || player.GetDuration() != INT32_MAX) {
          return 1;
        }
        // Both land on the last packet, whose damaged granule position names a frame past both times.
        return player.SeekDecoder(INT32_MAX) && player.SeekDecoder(INT32_MAX / 2) ? 0 : 2;
      },
      std::chrono::minutes(10));
  ASSERT_TRUE(ended.has_value()) << "the seeks did not end within a minute of processor time";
  EXPECT_EQ(*ended, 0);
}

// After a seek, after a play from the start and after the player fell so far behind that it re-positioned its
// decoding, the picture is the clock's frame, whatever the distance between key frames and however the frames lie on
// the pages: the re-positioning once walked on from the read-ahead position, past the key frame it was to land on,
// and a seek only moved the clock, so that the picture held still after a seek back and lagged after one forward.
TEST_F(TheoraMoviePlayerTest, AfterASeekThePictureIsTheClocksFrame) {
  using Pages = TheoraClip::Pages;
  const auto clipOf = [](int interval, Pages pages, int noiseRows = 0, int width = 64, int height = 48) {
    TheoraClip clip;
    clip.fpsNumerator = 10;
    clip.frames = 240;
    clip.keyInterval = interval;
    clip.pages = pages;
    clip.noiseRows = noiseRows;
    clip.width = width;
    clip.height = height;
    return clip;
  };
  const std::string sound = EncodeVorbis(1, 8000, 8000 * 24, [](int frame, int) { return Sine(frame, 440, 8000); });
  const struct {
    const char* name;
    TheoraClip clip;
    bool withSound;  // pages of a sound track between the pictures' (not played)
  } cases[] = {
      {"a page a frame, every frame a key frame", clipOf(1, Pages::kOnePerFrame), false},
      {"a page a frame, a key every 3", clipOf(3, Pages::kOnePerFrame), false},
      {"a page a frame, a key every 16", clipOf(16, Pages::kOnePerFrame), false},
      {"a page a frame, a key every 64", clipOf(64, Pages::kOnePerFrame), false},
      {"pages of several frames, a key every 3", clipOf(3, Pages::kShared), false},
      {"pages of several frames, a key every 64", clipOf(64, Pages::kShared), false},
      {"frames over several pages, a key every 16", clipOf(16, Pages::kSmall, 24), false},
      // Key frames of 25 KB, the frames after them a few kilobytes.
      {"large key frames, a key every 64", clipOf(64, Pages::kOnePerFrame, 100, 320, 240), false},
      {"beside a sound track, a key every 16", clipOf(16, Pages::kShared), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string movie = EncodeTheora(c.clip);
    // The pages past the three headers' against the frames, and those that go on with a frame begun before.
    const std::vector<std::string> pages = OggPages(movie);
    const auto continuing =
        std::count_if(pages.begin(), pages.end(), [](const std::string& page) { return (page[5] & 1) != 0; });
    if (c.clip.pages == Pages::kOnePerFrame) {
      ASSERT_EQ(pages.size(), 243u);
    } else if (c.clip.pages == Pages::kSmall) {
      ASSERT_GE(continuing, 15);
    } else {
      ASSERT_LT(pages.size(), 24u);
    }
    ASSERT_EQ(player_.Open(Write("m.ogv", c.withSound ? MultiplexOgg(movie, sound) : movie)), 0);
    ASSERT_EQ(player_.GetDuration(), 24000);
    const auto shown = [&] { return TheoraFrameShown(*player_.GetFrameBuffer(), 0, 0, c.clip.width, c.clip.height); };
    player_.Play();
    player_.Update();
    for (const int at : {1190, 23000, 5000, 0, 12345, 23900, 650, 6350}) {
      SCOPED_TRACE(at);
      ASSERT_EQ(player_.Seek(at), 0);
      player_.Update();
      EXPECT_NEAR(shown(), player_.GetCurrentFrame(), 1);
      // On from there, a frame a step.
      clock_.Advance(100);
      player_.Update();
      EXPECT_NEAR(shown(), player_.GetCurrentFrame(), 1);
    }
    // Falling 7 s behind from a place: the debt passes its bound and decoding is re-positioned at the clock.
    const auto fallBehindFrom = [&](int at) {
      player_.Seek(at);
      player_.Update();
      clock_.Advance(7000);
      player_.Update();
    };
    fallBehindFrom(2000);
    EXPECT_EQ(player_.GetCurrentFrame(), 90);
    EXPECT_NEAR(shown(), 90, 1);
    // Not looping, a clock far past the end keeps the last picture.
    fallBehindFrom(20000);
    EXPECT_EQ(shown(), 239);
    // Looping, the clock passes the end: the picture is the frame of the clock's place in the movie.
    player_.SetLoop(true);
    fallBehindFrom(20000);
    EXPECT_EQ(player_.GetCurrentFrame(), 30);
    EXPECT_NEAR(shown(), 30, 1);
    player_.SetLoop(false);
    // Playing again starts from the first picture at once.
    player_.Play();
    player_.Update();
    EXPECT_EQ(shown(), 0);
  }
}

// A last granule position that makes the movie nearly as long as an int counts: falling behind, the clock's place in
// the movie is taken in 64 bits (in 32 the sum overflowed and the decoder stayed where it was).
TEST_F(TheoraMoviePlayerTest, AClockNearTheIntRangeFindsItsFrame) {
  TheoraClip clip;
  clip.fpsNumerator = 10;
  clip.frames = 120;
  ASSERT_EQ(player_.Open(Write("long.ogv", WithAFarLastGranule(EncodeTheora(clip)))), 0);
  ASSERT_EQ(player_.GetDuration(), INT32_MAX);
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    player_.SetLoop(loop);
    player_.Play();
    player_.Update();
    clock_.Advance(7000);
    player_.Update();
    EXPECT_EQ(player_.GetCurrentFrame(), 70);
    EXPECT_NEAR(Shown(), 70, 1);
  }
}

// A movie of a few kilobytes at the frame bound in 4:4:4 whose frame rate makes its ten frames last years: each
// guess of a seek made its decoder afresh (a few dozen a seek, about a hundred megabytes each). Seeks now read pages
// to find their place and keep the decoder: three of them allocate a small part of one decoder's size.
TEST_F(TheoraMoviePlayerTest, SeeksKeepTheirDecoder) {
  std::string movie = TenFramesAtTheBound();
  const std::size_t header = movie.find("\x80theora");
  ASSERT_NE(header, std::string::npos);
  // A frame rate of one frame in 2^32 - 1 seconds, and the pixel format's two bits 4:4:4.
  movie.replace(header + 22, 8, std::string("\0\0\0\1\xFF\xFF\xFF\xFF", 8));
  movie[header + 41] = static_cast<char>(movie[header + 41] | 0x18);
  std::vector<std::uint8_t> bytes(movie.begin(), movie.end());
  FixOggPageChecksums(bytes);
  ASSERT_LT(bytes.size(), 4096u);
  ASSERT_EQ(player_.Open(Write("years.ogv", std::string(bytes.begin(), bytes.end()))), 0);
  ASSERT_EQ(player_.GetDuration(), INT32_MAX);
  player_.Play();
  player_.Update();
  const AllocationMeter meter;
  const int duration = player_.GetDuration();
  for (const int at : {duration / 2, duration, 0}) {
    EXPECT_TRUE(player_.SeekDecoder(at)) << at;
  }
  EXPECT_LT(meter.AllocatedBytes(), std::size_t{16} << 20);
}

TEST_F(TheoraMoviePlayerTest, ASoundTrackLeadsTheClock) {
  TheoraClip clip;
  clip.fpsNumerator = 10;
  clip.frames = 30;
  const std::string sound = EncodeVorbis(1, 8000, 24000, [](int frame, int) { return Sine(frame, 440, 8000); });
  const CPath path = Write("s.ogv", MultiplexOgg(EncodeTheora(clip), sound));
  player_.SetAudioEnabled(true);
  ASSERT_EQ(player_.Open(path), 0);
  ASSERT_TRUE(player_.HasAudio());
  EXPECT_EQ(player_.GetDuration(), 3000);
  EXPECT_EQ(player_.SetVolume(-300), 0);
  EXPECT_EQ(player_.GetVolume(), -300);
  player_.Play();
  for (int i = 0; i < 10; ++i) {
    RunFor(100);
    player_.Update();
  }
  EXPECT_NEAR(player_.GetPosition(), 1000, 20);
  EXPECT_NEAR(Shown(), 10, 1);
  player_.Pause();
  RunFor(2000);
  EXPECT_NEAR(player_.GetPosition(), 1000, 20);
  player_.Resume();
  RunFor(2500);
  EXPECT_FALSE(player_.IsPlaying());

  // Without the sound setting the track is not opened.
  player_.SetAudioEnabled(false);
  ASSERT_EQ(player_.Open(path), 0);
  EXPECT_FALSE(player_.HasAudio());
}

// A sound track that ends before the pictures hands the clock to the stopwatch, from the sound's end on.
TEST_F(TheoraMoviePlayerTest, PicturesPlayOnAfterAShorterSoundTrack) {
  TheoraClip clip;
  clip.fpsNumerator = 10;
  clip.frames = 30;
  const std::string sound = EncodeVorbis(1, 8000, 8000, [](int frame, int) { return Sine(frame, 440, 8000); });
  player_.SetAudioEnabled(true);
  ASSERT_EQ(player_.Open(Write("s.ogv", MultiplexOgg(EncodeTheora(clip), sound))), 0);
  ASSERT_TRUE(player_.HasAudio());
  EXPECT_EQ(player_.GetDuration(), 3000);
  player_.Play();
  for (int i = 0; i < 20; ++i) {
    RunFor(100);
    EXPECT_TRUE(player_.IsPlaying()) << i;
    player_.Update();
  }
  EXPECT_NEAR(player_.GetPosition(), 2000, 20);
  EXPECT_NEAR(Shown(), 20, 1);
  player_.Pause();
  RunFor(500);
  player_.Resume();
  EXPECT_NEAR(player_.GetPosition(), 2000, 20);
  for (int i = 0; i < 9; ++i) {
    RunFor(100);
    player_.Update();
  }
  EXPECT_TRUE(player_.IsPlaying());
  EXPECT_NEAR(Shown(), 29, 1);
  RunFor(200);
  EXPECT_FALSE(player_.IsPlaying());
}

// The fuzz harnesses' mending of Ogg page checksums: a page whose bytes changed is dropped by libogg until its
// checksum is made right, then its stream's fields are read as changed. Stray bytes between pages and a page cut off
// by the end stay as they are.
TEST(OggPageChecksumsTest, MutatedPagesAreTakenAgainOnceTheirChecksumsAreRight) {
  // The pages libogg takes from the bytes, past the ones it drops.
  const auto taken = [](const std::string& file) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    std::copy(file.begin(), file.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    std::size_t pages = 0;
    ogg_page page;
    for (int got; (got = ogg_sync_pageout(&sync, &page)) != 0;) {
      pages += got > 0 ? 1 : 0;
    }
    ogg_sync_clear(&sync);
    return pages;
  };
  TheoraClip clip;
  const std::string movie = EncodeTheora(clip);
  const std::string sound = EncodeVorbis(1, 8000, 800, [](int, int) { return 0.0f; });
  const std::size_t moviePages = taken(movie);
  const std::size_t soundPages = taken(sound);
  const struct {
    const char* name;
    std::string bytes;
    std::size_t mutatedAt;
    std::size_t pages;
    std::size_t strayHead = 0;  // bytes at either end that are no whole page
    std::size_t strayTail = 0;
  } cases[] = {
      {"the frame width of a Theora header", movie, movie.find("\x80theora") + 11, moviePages},
      {"a Vorbis header's rate", sound, sound.find("\x01vorbis") + 12, soundPages},
      {"the last page's body", movie, movie.size() - 3, moviePages},
      {"stray bytes before a page and a page cut off", "junkOggS!" + movie + movie.substr(0, 40),
       movie.find("\x80theora") + 9 + 11, moviePages, 9, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string mutated = c.bytes;
    mutated[c.mutatedAt] ^= 0x21;
    ASSERT_EQ(taken(mutated), c.pages - 1) << "libogg drops the changed page";
    std::vector<std::uint8_t> bytes(mutated.begin(), mutated.end());
    FixOggPageChecksums(bytes);
    const std::string mended(bytes.begin(), bytes.end());
    EXPECT_EQ(taken(mended), c.pages);
    EXPECT_EQ(mended[c.mutatedAt], mutated[c.mutatedAt]) << "the change stays";
    EXPECT_EQ(mended.substr(0, c.strayHead), mutated.substr(0, c.strayHead));
    EXPECT_EQ(mended.substr(mended.size() - c.strayTail), mutated.substr(mutated.size() - c.strayTail));
  }
}

TEST(YuvToPixelsTest, StudioRangeEnds) {
  EXPECT_EQ(YuvToPixel(16, 128, 128), 0x00000000u);
  EXPECT_EQ(YuvToPixel(235, 128, 128), 0x00FEFEFEu);
  EXPECT_EQ(YuvToPixel(0, 128, 128), 0x00000000u);
  EXPECT_EQ(YuvToPixel(255, 128, 128), 0x00FFFFFFu);
  // Strong red chroma: R = trunc(254.4), B = trunc(-1.02) clamped, G = 75 + trunc(-76.2) clamped.
  EXPECT_EQ(YuvToPixel(81, 90, 240), 0x00FE0000u);
}

// Every (Y, U, V) against the formulas as written, in double precision and truncated toward zero.
TEST(YuvToPixelsTest, EveryTripleFollowsTheFormulas) {
  const auto clamp = [](int v) { return std::clamp(v, 0, 255); };
  int mismatches = 0;
  for (int y = 0; y < 256; ++y) {
    for (int u = 0; u < 256; ++u) {
      for (int v = 0; v < 256; ++v) {
        const int r = clamp(static_cast<int>(1.164 * (y - 16) + 1.596 * (v - 128)));
        const int b = clamp(static_cast<int>(1.164 * (y - 16) + 2.018 * (u - 128)));
        const int g = clamp((((y - 16) * 1192) >> 10) + static_cast<int>(-0.391 * (u - 128) - 0.813 * (v - 128)));
        const std::uint32_t expected = (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
                                       static_cast<std::uint32_t>(b);
        mismatches += YuvToPixel(y, u, v) != expected ? 1 : 0;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(YuvToPixelsTest, ChromaColumnsFollowTheDestinationParity) {
  // A 4 x 2 picture whose two chroma columns differ, placed at x = 1: the chroma column starts at 0 and moves on
  // after every odd destination column.
  const std::uint8_t y[8] = {100, 100, 100, 100, 100, 100, 100, 100};
  const std::uint8_t u[2] = {128, 128};
  const std::uint8_t v[2] = {128, 200};
  YuvPicture picture{{y, 4, 2, 4}, {u, 2, 1, 2}, {v, 2, 1, 2}};
  CPixelBuffer target;
  ASSERT_EQ(target.CreateFilled(6, 2, 0xFFFFFFFF), 0);
  ConvertYuvToPixels(picture, target, 1, 0);
  const std::uint32_t plain = YuvToPixel(100, 128, 128);
  const std::uint32_t red = YuvToPixel(100, 128, 200);
  const std::uint32_t expected[6] = {0xFFFFFFFF, plain, red, red, red, 0xFFFFFFFF};
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(target.Row(1)[x], expected[x]) << x;
  }
  // Placed partly outside: only the overlap is written.
  ASSERT_EQ(target.CreateFilled(6, 2, 0xFFFFFFFF), 0);
  ConvertYuvToPixels(picture, target, -3, 1);
  EXPECT_EQ(target.Row(1)[0], red);
  EXPECT_EQ(target.Row(1)[1], 0xFFFFFFFF);
  EXPECT_EQ(target.Row(0)[0], 0xFFFFFFFF);
}

}  // namespace

namespace {

// The fastest road against the plain one: every (Y, U, V) triple once (a 512 x 512 frame per four luma values, the
// chroma plane holding each (U, V) pair once), then odd sizes, odd and negative positions and short chroma planes.
TEST(YuvToPixelsTest, TheFastestRoadGivesThePlainRoadsPixels) {
  const auto same = [](const CPixelBuffer& a, const CPixelBuffer& b) {
    return std::equal(a.GetPixels(), a.GetPixels() + a.GetPixelCount(), b.GetPixels());
  };
  std::vector<std::uint8_t> luma(512 * 512);
  std::vector<std::uint8_t> u(256 * 256);
  std::vector<std::uint8_t> v(256 * 256);
  for (int row = 0; row < 256; ++row) {
    for (int column = 0; column < 256; ++column) {
      u[static_cast<std::size_t>(row * 256 + column)] = static_cast<std::uint8_t>(column);
      v[static_cast<std::size_t>(row * 256 + column)] = static_cast<std::uint8_t>(row);
    }
  }
  CPixelBuffer fast;
  CPixelBuffer plain;
  ASSERT_EQ(fast.Create(512, 512), 0);
  ASSERT_EQ(plain.Create(512, 512), 0);
  int mismatches = 0;
  for (int base = 0; base < 256; base += 4) {
    for (int row = 0; row < 512; ++row) {
      for (int column = 0; column < 512; ++column) {
        luma[static_cast<std::size_t>(row * 512 + column)] =
            static_cast<std::uint8_t>(base + (row & 1) * 2 + (column & 1));
      }
    }
    const YuvPicture picture{{luma.data(), 512, 512, 512}, {u.data(), 256, 256, 256}, {v.data(), 256, 256, 256}};
    ConvertYuvToPixels(picture, fast, 0, 0, YuvRoad::kFastest);
    ConvertYuvToPixels(picture, plain, 0, 0, YuvRoad::kPlain);
    mismatches += same(fast, plain) ? 0 : 1;
  }
  EXPECT_EQ(mismatches, 0);

  std::mt19937 random(11);
  std::vector<std::uint8_t> noise(64 * 64);
  for (std::uint8_t& sample : noise) {
    sample = static_cast<std::uint8_t>(random());
  }
  struct Case {
    int width;
    int height;
    int chromaWidth;
    int x;
    int y;
  };
  for (const Case& c : {Case{37, 29, 19, 0, 0}, Case{37, 29, 19, 3, 2}, Case{40, 21, 20, -5, -1},
                        Case{41, 30, 13, 7, 1}, Case{64, 33, 32, -9, 4}, Case{23, 9, 12, 30, 0}}) {
    const YuvPicture picture{{noise.data(), c.width, c.height, 64},
                             {noise.data() + 7, c.chromaWidth, (c.height + 1) / 2, 64},
                             {noise.data() + 100, c.chromaWidth, (c.height + 1) / 2, 64}};
    ASSERT_EQ(fast.CreateFilled(50, 40, 0xFFFFFFFFu), 0);
    ASSERT_EQ(plain.CreateFilled(50, 40, 0xFFFFFFFFu), 0);
    ConvertYuvToPixels(picture, fast, c.x, c.y, YuvRoad::kFastest);
    ConvertYuvToPixels(picture, plain, c.x, c.y, YuvRoad::kPlain);
    EXPECT_TRUE(same(fast, plain)) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
  }
}

}  // namespace
