#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "01-platform/VideoDecoder.h"
#include "02-base/errors/CException.h"
#include "03-image/core/PixelBuffer.h"
#include "08-media/movie/CDirectShowMoviePlayer.h"
#include "tests/08-media/MovieFixtures.h"
#include "tests/08-media/MpegFixtures.h"
#include "tests/08-media/SoundClockFixture.h"
#include "tests/08-media/movie/FrameBoundCases.h"
#include "tests/support/AllocationMeter.h"
#include "tests/support/CorpusSeeds.h"

namespace {

class MpegMoviePlayerTest : public SoundClockFixture {
 protected:
  CPath Write(const std::string& name, const std::string& bytes) {
    temp_.Write(name, bytes);
    return CPath(temp_.Engine() + name);
  }
  int Shown(int frames) { return MpegFrameShown(player_.GetFrameBuffer()->Row(16)[16], frames); }

  CDirectShowMoviePlayer player_;
};

// Elementary streams carry no time stamps: their length is the library's guess from the size and the header's bit
// rate ("variable" in the header makes it next to nothing), or none at all. They play to their last picture.
TEST_F(MpegMoviePlayerTest, AStreamOfGuessedLengthPlaysToItsLastPicture) {
  const struct {
    const char* what;
    MpegClip clip;
  } cases[] = {
      {"MPEG-1, variable rate", {AV_CODEC_ID_MPEG1VIDEO, 50, 25, 0, false}},
      {"MPEG-1, constant rate", {AV_CODEC_ID_MPEG1VIDEO, 50, 25, 200000, false}},
      {"MPEG-2, no length", {AV_CODEC_ID_MPEG2VIDEO, 50, 25, 0, false}},
      {"program stream with sound", {AV_CODEC_ID_MPEG1VIDEO, 50, 25, 0, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = EncodeMpeg(c.clip);
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(player_.Open(Write("m.mpg", bytes)), 0);
    EXPECT_EQ(player_.HasAudio(), c.clip.withSound);
    ASSERT_EQ(player_.Play(), 0);
    EXPECT_FALSE(player_.IsLengthKnown());
    int last = 0;
    for (int t = 0; t <= 2400 && player_.IsPlaying(); t += 40) {
      player_.Update();
      EXPECT_EQ(Shown(50), t / 40);
      last = t;
      clock_.Advance(40);
    }
    EXPECT_EQ(last, 1960);
    EXPECT_FALSE(player_.IsPlaying());
    EXPECT_TRUE(player_.IsLengthKnown());
    EXPECT_EQ(player_.GetDuration(), 2000);
    EXPECT_EQ(Shown(50), 49);
    player_.Close();
  }
}

TEST_F(MpegMoviePlayerTest, AStreamOfGuessedLengthEndsAfterASeekPastItsEndOrLoops) {
  const CPath path = Write("m.mpg", EncodeMpeg(MpegClip{AV_CODEC_ID_MPEG1VIDEO, 20, 25, 0, false}));
  ASSERT_EQ(player_.Open(path), 0);
  ASSERT_EQ(player_.Play(), 0);
  ASSERT_EQ(player_.Seek(5000), 0);
  EXPECT_FALSE(player_.IsPlaying());
  EXPECT_EQ(player_.GetDuration(), 800);

  ASSERT_EQ(player_.Open(path), 0);
  player_.SetLoop(true);
  ASSERT_EQ(player_.Play(), 0);
  for (int t = 0; t < 800; t += 40) {
    EXPECT_TRUE(player_.IsPlaying());
    player_.Update();
    clock_.Advance(40);
  }
  EXPECT_TRUE(player_.IsPlaying());
  player_.Update();
  EXPECT_EQ(player_.GetDuration(), 800);
  clock_.Advance(120);
  EXPECT_TRUE(player_.IsPlaying());
  EXPECT_EQ(player_.GetPosition(), 120);
  player_.Update();
  EXPECT_EQ(Shown(20), 3);
}

// A stream header that claims billions of frames at a rate of one frame in billions of seconds: the length in ms
// overflowed 64 bits. Such a length is refused.
TEST_F(MpegMoviePlayerTest, AnAbsurdLengthIsRefused) {
  std::string avi = AviMovie(2, 2, 1, 1869377379, 2);
  // The video stream header's length (frames), 24 bytes after its scale and rate.
  const std::size_t strh = avi.find("vids");
  ASSERT_NE(strh, std::string::npos);
  avi.replace(strh + 32, 4, Le32(1567948800));
  EXPECT_THROW(player_.Open(Write("m.mpg", avi)), CException_Movie);
}

// A stream of a few hundred bytes whose headers claim pictures past the bound has no video, and without sound is
// refused, before a picture of the claimed size is made (it once held a gigabyte while it played on); streams at the
// bound play.
TEST_F(MpegMoviePlayerTest, AFrameBeyondTheBoundIsRefusedBeforeItsPictureIsMade) {
  const std::string small = EncodeMpeg(MpegClip{AV_CODEC_ID_MPEG2VIDEO, 2, 25, 0, false});
  ASSERT_FALSE(small.empty());
  // Macroblocks of 16.
  std::vector<FrameBoundCase> cases =
      ClaimsPastTheBound("mpg", 16, [&](int width, int height) { return MpegClaimingFrame(small, width, height); });
  const int side = platform::kMaxVideoFrameSide;
  const int largestHeight = static_cast<int>(platform::kMaxVideoFramePixels / side);
  cases.push_back({"at-the-bound.mpg",
                   EncodeMpeg(MpegClip{AV_CODEC_ID_MPEG2VIDEO, 2, 25, 0, false, side, largestHeight}), side,
                   largestHeight});
  ExpectFrameBoundKept(
      player_, cases, "MpegMovie",
      [&](const std::string& name, const std::string& bytes) { return Write(name, bytes); },
      [&](const FrameBoundCase&) {
        player_.Update();
        EXPECT_EQ(Shown(2), 0);
        clock_.Advance(40);
        player_.Update();
        EXPECT_EQ(Shown(2), 1);
      });
}

// A stream that opens at a small size and whose later sequence header claims a frame past the bound: the decoder
// refuses that header's pictures rather than make them (its tables for the claim alone would take 36 MB for a file of
// a thousand bytes), and the movie ends there with the picture before them shown.
TEST_F(MpegMoviePlayerTest, ALaterHeaderClaimingAFrameBeyondTheBoundEndsThePlayThere) {
  // Sequence headers at frames 0, 5, 10 and 15.
  const std::string stream = EncodeMpeg(MpegClip{AV_CODEC_ID_MPEG2VIDEO, 20, 25, 0, false});
  ASSERT_FALSE(stream.empty());
  const std::string header("\0\0\1\xB3", 4);
  std::size_t third = stream.find(header);
  for (int n = 0; n < 2 && third != std::string::npos; ++n) {
    third = stream.find(header, third + header.size());
  }
  ASSERT_NE(third, std::string::npos);
  const int side = platform::kMaxVideoFrameSide;
  for (const auto& [width, height] : {std::pair{16000, 16000}, std::pair{side, side}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const CPath path =
        Write("later.mpg", stream.substr(0, third) + MpegClaimingFrame(stream.substr(third), width, height));
    const AllocationMeter meter;
    ASSERT_EQ(player_.Open(path), 0);
    int w = 0, h = 0;
    player_.GetSize(&w, &h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    ASSERT_EQ(player_.Play(), 0);
    int last = -1;
    for (int t = 0; t <= 800 && player_.IsPlaying(); t += 40) {
      player_.Update();
      last = Shown(20);
      EXPECT_EQ(last, std::min(t / 40, 8)) << t;
      clock_.Advance(40);
    }
    EXPECT_FALSE(player_.IsPlaying());
    // The decoder gives out a picture when the next one begins: the one before the refused header goes with it.
    EXPECT_EQ(last, 8);
    EXPECT_LT(meter.PeakBytes(), std::size_t{16} << 20);
    player_.Close();
  }
}

TEST(MpegMovieFuzzSeeds, WritesFuzzSeedsWhenAsked) {
  if (std::getenv("MQ_WRITE_FUZZ_CORPUS") == nullptr) {
    GTEST_SKIP() << "MQ_WRITE_FUZZ_CORPUS not set";
  }
  WriteCorpusSeed("MpegMovie", "es-mpeg1-vbr.mpg", EncodeMpeg(MpegClip{AV_CODEC_ID_MPEG1VIDEO, 8, 25, 0, false}));
  WriteCorpusSeed("MpegMovie", "es-mpeg1-cbr.mpg", EncodeMpeg(MpegClip{AV_CODEC_ID_MPEG1VIDEO, 6, 25, 100000, false}));
  WriteCorpusSeed("MpegMovie", "es-mpeg2.mpg", EncodeMpeg(MpegClip{AV_CODEC_ID_MPEG2VIDEO, 6, 30, 0, false}));
  const std::string program = EncodeMpeg(MpegClip{AV_CODEC_ID_MPEG1VIDEO, 6, 25, 0, true});
  WriteCorpusSeed("MpegMovie", "ps-sound.mpg", program);
  WriteCorpusSeed("MpegMovie", "ps-cut.mpg", program.substr(0, program.size() / 2));
}

}  // namespace
