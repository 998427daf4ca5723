#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "02-base/pack/PackTable.h"
#include "08-media/source/OggVorbisSource.h"
#include "tests/02-base/pack/PackTestSupport.h"
#include "tests/08-media/MovieFixtures.h"
#include "tests/08-media/SoundFixtures.h"
#include "tests/08-media/SourceTestSupport.h"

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

// A page lost in the middle (its check sum broken, or missing) leaves a hole in the stream: what follows it plays,
// and the samples it held come as silence at the end, so the sound keeps the length it states.
TEST_F(OggVorbisSourceTest, PlaysOnPastAHoleInTheStream) {
  // A tone under noise, which takes many pages.
  constexpr int kLong = kFrames * 4;
  const std::vector<std::string> pages = OggPages(EncodeVorbis(2, 44100, kLong, [](int frame, int channel) {
    const std::uint32_t noise = (static_cast<std::uint32_t>(frame * 2 + channel) * 1103515245u + 12345u) >> 16;
    return Sine(frame, 440, 44100) + static_cast<float>(noise % 1000) / 4000.0f;
  }));
  ASSERT_GT(pages.size(), 6u);
  const std::size_t middle = pages.size() / 2;
  std::string broken;
  std::string missing;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    std::string page = pages[i];
    if (i == middle) {
      page[page.size() / 2] ^= 0x55;
    } else {
      missing += page;
    }
    broken += page;
  }
  for (const std::string* file : {&broken, &missing}) {
    ASSERT_EQ(Open("hole.ogg", *file), 0);
    EXPECT_EQ(source_.GetTotalBytes(), kLong * 4u);
    const std::string pcm = ReadAll(3000);
    EXPECT_EQ(pcm.size(), kLong * 4u);
    EXPECT_EQ(source_.GetReadStatus(), 0);
    // The sound after the hole is still the tone (the gap shifts it; the amplitude shows it plays).
    double peak = 0.0;
    for (std::size_t frame = kLong * 3 / 4; frame < kLong * 3 / 4 + 200; ++frame) {
      peak = std::max(peak, std::abs(SampleAt(pcm, frame, 0) / 32768.0));
    }
    EXPECT_GT(peak, 0.3);
  }
}

TEST_F(OggVorbisSourceTest, AMissingFileAndOtherDataAreRefused) {
  EXPECT_EQ(source_.Open(CPath(temp_.Engine() + "none.ogg")), COggVorbisSource::kCannotOpen);
  EXPECT_EQ(Open("text.ogg", "OggS but not really a stream"), COggVorbisSource::kNotVorbis);
  // A stream cut inside its headers.
  EXPECT_EQ(Open("cut.ogg", HalfSecondStereo().substr(0, 200)), COggVorbisSource::kNotVorbis);
}

}  // namespace
