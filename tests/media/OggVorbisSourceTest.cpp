#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/pack/PackTable.h"
#include "media/source/OggVorbisSource.h"
#include "tests/base/pack/PackTestSupport.h"
#include "tests/media/SoundFixtures.h"
#include "tests/media/SourceTestSupport.h"

namespace {

constexpr int kFrames = 22050;

// Half a second of 44.1 kHz stereo: 440 Hz on the left, 880 Hz on the right.
const std::string& HalfSecondStereo() {
  static const std::string bytes = EncodeVorbis(
      2, 44100, kFrames, [](int frame, int channel) { return Sine(frame, channel == 0 ? 440 : 880, 44100); });
  return bytes;
}

std::int16_t SampleAt(const std::string& pcm, std::size_t frame, int channel) {
  std::int16_t v;
  std::memcpy(&v, &pcm[frame * 4 + static_cast<std::size_t>(channel) * 2], 2);
  return v;
}

using OggVorbisSourceTest = SourceFileTest<COggVorbisSource>;

TEST_F(OggVorbisSourceTest, DecodesTo16BitPcmOfTheStreamsChannelsAndRate) {
  ASSERT_EQ(Open("a.ogg", HalfSecondStereo()), 0);
  const platform::WaveFormat& f = source_.GetFormat();
  EXPECT_EQ(f.formatTag, 1);
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.samplesPerSec, 44100u);
  EXPECT_EQ(f.bitsPerSample, 16);
  EXPECT_EQ(f.blockAlign, 4);
  EXPECT_EQ(f.avgBytesPerSec, 44100u * 4);
  EXPECT_EQ(source_.GetTotalBytes(), kFrames * 4u);
  EXPECT_EQ(source_.GetLength(), 500u);

  const std::string pcm = ReadAll(3000);
  EXPECT_EQ(pcm.size(), kFrames * 4u);
  EXPECT_EQ(source_.GetReadStatus(), 0);
  EXPECT_EQ(source_.GetPosition(), kFrames * 4u);
  // The two tones come back on their sides (within the codec's loss).
  for (std::size_t frame : {1000u, 5000u, 12345u}) {
    EXPECT_NEAR(SampleAt(pcm, frame, 0) / 32768.0, Sine(static_cast<int>(frame), 440, 44100), 0.05) << frame;
    EXPECT_NEAR(SampleAt(pcm, frame, 1) / 32768.0, Sine(static_cast<int>(frame), 880, 44100), 0.05) << frame;
  }

  // A seek lands on the frame holding the byte, and the data goes on from there.
  source_.Seek(1001);
  EXPECT_EQ(source_.GetPosition(), 1000u);
  std::vector<std::uint8_t> four(4);
  ASSERT_EQ(source_.Read(four), 4u);
  EXPECT_EQ(std::memcmp(four.data(), &pcm[1000], 4), 0);
  EXPECT_TRUE(source_.Rewind());
  EXPECT_EQ(source_.GetPosition(), 0u);
  ASSERT_EQ(source_.Read(four), 4u);
  EXPECT_EQ(std::memcmp(four.data(), pcm.data(), 4), 0);
}

// vorbisfile seeks and tells through CFile, inside an entry of a folder's pack.
TEST_F(OggVorbisSourceTest, ReadsFromAFoldersPack) {
  const std::string& ogg = HalfSecondStereo();
  const std::vector<std::uint8_t> pack = BuildTestPack(
      "snd.dat",
      {{"Noise.bin", RandomBytes(777, 3), true}, {"a.ogg", std::vector<std::uint8_t>(ogg.begin(), ogg.end()), true}});
  temp_.Write("snd.dat", AsText(pack));
  GetPackTable().Clear();
  ASSERT_EQ(source_.Open(CPath(temp_.Engine() + "snd\\A.OGG")), 0);
  EXPECT_EQ(source_.GetTotalBytes(), kFrames * 4u);
  source_.Seek(4 * 20000);
  EXPECT_EQ(source_.GetPosition(), 4u * 20000);
  const std::string rest = ReadAll(3000);
  EXPECT_EQ(rest.size(), 4u * (kFrames - 20000));
  GetPackTable().Clear();
}

TEST_F(OggVorbisSourceTest, AMissingFileAndOtherDataAreRefused) {
  EXPECT_EQ(source_.Open(CPath(temp_.Engine() + "none.ogg")), COggVorbisSource::kCannotOpen);
  EXPECT_EQ(Open("text.ogg", "OggS but not really a stream"), COggVorbisSource::kNotVorbis);
  // A stream cut inside its headers.
  EXPECT_EQ(Open("cut.ogg", HalfSecondStereo().substr(0, 200)), COggVorbisSource::kNotVorbis);
}

}  // namespace
