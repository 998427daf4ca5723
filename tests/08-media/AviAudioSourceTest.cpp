/*
 * Checks that the sound of an AVI file is delivered as PCM: 8 and 16 bit samples unchanged, 24 bit
 * PCM and mu-law as 16 bit, and files without sound refused with a code. A test builds the file's
 * bytes in memory, passes them to Open, and compares format, sizes and samples with the data it
 * put in. One source_ is opened several times within a test, so a new Open has to replace the
 * earlier state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "08-media/source/AviAudioSource.h"
#include "tests/08-media/SoundFixtures.h"
#include "tests/08-media/SourceTestSupport.h"

namespace {

class AviAudioSourceTest : public SourceFileTest<CAviAudioSource> {
 protected:
  int Open(const std::string& bytes) { return SourceFileTest::Open("m.avi", bytes); }
};

TEST_F(AviAudioSourceTest, PlainPcmKeepsItsBytesAndTheWidthRule) {
  const struct {
    std::uint16_t channels;
    std::uint16_t bits;
    std::uint16_t expectedBits;
  } cases[] = {{1, 8, 8}, {2, 16, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits");
    // Bytes per sample frame: 1 for 8 bit mono, 4 for 16 bit stereo.
    const std::uint32_t align = c.channels * c.bits / 8u;
    const std::uint32_t frames = 11025;
    const std::string data = Ramp(frames * align);
    ASSERT_EQ(Open(AviWithAudio(FormatRecord(1, c.channels, 11025, c.bits, true), align, 11025, frames, data)), 0);
    const platform::WaveFormat& f = source_.GetFormat();
    EXPECT_EQ(f.formatTag, 1);
    EXPECT_EQ(f.channels, c.channels);
    EXPECT_EQ(f.samplesPerSec, 11025u);
    EXPECT_EQ(f.bitsPerSample, c.expectedBits);
    EXPECT_EQ(f.blockAlign, align);
    EXPECT_EQ(f.avgBytesPerSec, align * 11025);
    EXPECT_EQ(f.extraSize, 0);
    EXPECT_EQ(source_.GetTotalBytes(), data.size());
    // In milliseconds: 11025 frames at 11025 per second.
    EXPECT_EQ(source_.GetLength(), 1000u);
    EXPECT_EQ(ReadAll(), data);
    EXPECT_EQ(source_.GetCurrentSample(), frames);

    // Seeking goes by time: byte p is the sample at p x 1000 / rate ms.
    source_.Seek(align * 5000 + 1);
    EXPECT_EQ(source_.GetPosition(), align * 5000 + 1u);
    EXPECT_EQ(source_.GetCurrentSample(), 4994u);  // 453 ms
    std::vector<std::uint8_t> bytes(align);
    ASSERT_EQ(source_.Read(bytes), align);
    EXPECT_EQ(bytes[0], static_cast<std::uint8_t>((4994 * align) % 251));
    EXPECT_TRUE(source_.Rewind());
    EXPECT_EQ(source_.GetCurrentSample(), 0u);
    ASSERT_EQ(source_.Read(bytes), align);
    EXPECT_EQ(bytes[0], 0);
  }
}

// A stream that claims 24 bits is read as 16-bit PCM: converted, not relabelled.
TEST_F(AviAudioSourceTest, WidePcmBecomes16Bit) {
  std::string data;
  for (int i = 0; i < 1000; ++i) {
    // The product stays below 8388608 for these i, so the values run from -4194304 to -99403 and
    // are all negative, which tests the sign as well.
    const std::int32_t v = (i * 4099) % 8388608 - 4194304;
    data += static_cast<char>(v & 0xFF);
    data += static_cast<char>((v >> 8) & 0xFF);
    data += static_cast<char>((v >> 16) & 0xFF);
  }
  ASSERT_EQ(Open(AviWithAudio(FormatRecord(1, 1, 8000, 24, true), 3, 8000, 1000, data)), 0);
  EXPECT_EQ(source_.GetFormat().bitsPerSample, 16);
  EXPECT_EQ(source_.GetTotalBytes(), 2000u);
  const std::string pcm = ReadAll();
  ASSERT_EQ(pcm.size(), 2000u);
  for (int i : {0, 1, 500, 999}) {
    std::int16_t v;
    std::memcpy(&v, &pcm[2 * static_cast<std::size_t>(i)], 2);
    // The upper two of three bytes remain, rounded down: for i = 1, -4190205 >> 8 is -16368.
    EXPECT_EQ(v, ((i * 4099) % 8388608 - 4194304) >> 8) << i;
  }
}

// Compressed sound is decoded to 16-bit PCM, whatever width the stream names.
TEST_F(AviAudioSourceTest, CompressedSoundIsDecoded) {
  constexpr int kFrames = 8000;
  std::string data;
  std::vector<std::int16_t> expected;
  for (int i = 0; i < kFrames; ++i) {
    // 500 Hz at 8000 samples a second repeats after 16 samples.
    const auto v = static_cast<std::int16_t>(std::lround(12000 * std::sin(2 * 3.14159265358979 * 500 * i / 8000.0)));
    expected.push_back(v);
    data += static_cast<char>(MuLaw(v));
  }
  // Format tag 7 (mu-law), 8 bits a sample.
  ASSERT_EQ(Open(AviWithAudio(FormatRecord(7, 1, 8000, 8, true), 1, 8000, kFrames, data)), 0);
  const platform::WaveFormat& f = source_.GetFormat();
  EXPECT_EQ(f.formatTag, 1);
  EXPECT_EQ(f.bitsPerSample, 16);
  EXPECT_EQ(f.blockAlign, 2);
  EXPECT_EQ(source_.GetTotalBytes(), 2u * kFrames);
  const std::string pcm = ReadAll();
  ASSERT_EQ(pcm.size(), 2u * kFrames);
  // 397 and 16 share no factor, so the samples checked fall on different phases of the wave. The
  // tolerance grows with the level: 40 at zero, 415 at the peak of 12000.
  for (int i = 0; i < kFrames; i += 397) {
    std::int16_t v;
    std::memcpy(&v, &pcm[2 * static_cast<std::size_t>(i)], 2);
    // Mu-law keeps about 3% of the magnitude.
    EXPECT_NEAR(v, expected[static_cast<std::size_t>(i)], 40 + std::abs(expected[static_cast<std::size_t>(i)]) / 32)
        << i;
  }
}

TEST_F(AviAudioSourceTest, FilesWithoutSoundAreRefusedWithTheirCodes) {
  // A missing file and one that isn't a movie share a code; a movie without sound has its own.
  EXPECT_EQ(source_.Open(CPath(temp_.Engine() + "none.avi")), CAviAudioSource::kCannotOpen);
  EXPECT_EQ(Open("this is not a movie at all, only a few words of text"), CAviAudioSource::kCannotOpen);
  EXPECT_EQ(Open(AviWithVideoOnly()), CAviAudioSource::kNoAudioStream);
  std::vector<std::uint8_t> buffer(16);
  // After a refused Open, reading yields no bytes.
  EXPECT_EQ(source_.Read(buffer), 0u);
}

}  // namespace
