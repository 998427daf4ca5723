#include "media/source/OggVorbisSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/pack/PackTable.h"
#include "tests/base/pack/PackTestSupport.h"
#include "tests/media/SoundFixtures.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kFrames = 22050;

// Half a second of 44.1 kHz stereo: 440 Hz on the left, 880 Hz on the right.
const std::string& HalfSecondStereo() {
  static const std::string bytes = EncodeVorbis(2, 44100, kFrames, [](int frame, int channel) {
    return Sine(frame, channel == 0 ? 440 : 880, 44100);
  });
  return bytes;
}

std::vector<std::uint8_t> ReadAll(COggVorbisSource& source) {
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> buffer(3000);
  while (std::size_t n = source.Read(buffer)) {
    out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
  }
  return out;
}

std::int16_t SampleAt(const std::vector<std::uint8_t>& pcm, std::size_t frame, int channel) {
  std::int16_t v;
  std::memcpy(&v, &pcm[frame * 4 + static_cast<std::size_t>(channel) * 2], 2);
  return v;
}

class OggVorbisSourceTest : public testing::Test {
 protected:
  TempFolder temp_;
  COggVorbisSource source_;
};

TEST_F(OggVorbisSourceTest, DecodesTo16BitPcmOfTheStreamsChannelsAndRate) {
  temp_.Write("a.ogg", HalfSecondStereo());
  ASSERT_EQ(source_.Open(CPath(temp_.Engine() + "a.ogg")), 0);
  const platform::WaveFormat& f = source_.GetFormat();
  EXPECT_EQ(f.formatTag, 1);
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.samplesPerSec, 44100u);
  EXPECT_EQ(f.bitsPerSample, 16);
  EXPECT_EQ(f.blockAlign, 4);
  EXPECT_EQ(f.avgBytesPerSec, 44100u * 4);
  EXPECT_EQ(source_.GetTotalBytes(), kFrames * 4u);
  EXPECT_EQ(source_.GetLength(), 500u);

  const std::vector<std::uint8_t> pcm = ReadAll(source_);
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
      "snd.dat", {{"Noise.bin", RandomBytes(777, 3), true}, {"a.ogg", std::vector<std::uint8_t>(ogg.begin(), ogg.end()), true}});
  temp_.Write("snd.dat", AsText(pack));
  GetPackTable().Clear();
  ASSERT_EQ(source_.Open(CPath(temp_.Engine() + "snd\\A.OGG")), 0);
  EXPECT_EQ(source_.GetTotalBytes(), kFrames * 4u);
  source_.Seek(4 * 20000);
  EXPECT_EQ(source_.GetPosition(), 4u * 20000);
  std::vector<std::uint8_t> rest = ReadAll(source_);
  EXPECT_EQ(rest.size(), 4u * (kFrames - 20000));
  GetPackTable().Clear();
}

TEST_F(OggVorbisSourceTest, AMissingFileAndOtherDataAreRefused) {
  EXPECT_EQ(source_.Open(CPath(temp_.Engine() + "none.ogg")), COggVorbisSource::kCannotOpen);
  temp_.Write("text.ogg", "OggS but not really a stream");
  EXPECT_EQ(source_.Open(CPath(temp_.Engine() + "text.ogg")), COggVorbisSource::kNotVorbis);
  // A stream cut inside its headers.
  temp_.Write("cut.ogg", HalfSecondStereo().substr(0, 200));
  EXPECT_EQ(source_.Open(CPath(temp_.Engine() + "cut.ogg")), COggVorbisSource::kNotVorbis);
}

}  // namespace
