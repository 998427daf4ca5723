/*
 * Builds WAVE files as byte strings from RIFF chunks, opens them with CWaveSource and checks the
 * format, the extent of the data and the codes for damaged headers. The fixture's Open has to
 * return 0 before data is read from source_. Ramp gives a known byte at each position, so a read
 * also shows where in the data it began.
 */
#include <gtest/gtest.h>

#include <string>

#include "08-media/source/WaveSource.h"
#include "tests/08-media/SoundFixtures.h"
#include "tests/08-media/SourceTestSupport.h"

namespace {

class WaveSourceTest : public SourceFileTest<CWaveSource> {
 protected:
  int Open(const std::string& bytes) { return SourceFileTest::Open("s.wav", bytes); }
};

TEST_F(WaveSourceTest, TheFormatAndDataChunksAreFoundPastOtherChunksAndPadBytes) {
  // 17640 bytes at 22050 x 4 = 88200 bytes a second last 200 ms.
  const std::string data = Ramp(4410 * 4);
  // An odd-sized chunk before "fmt " and a LIST chunk between it and "data".
  ASSERT_EQ(Open(Riff("WAVE", {Chunk("junk", "abc"), Chunk("fmt ", FormatRecord(1, 2, 22050, 16)),
                               List("INFO", {Chunk("INAM", "x")}), Chunk("data", data), Chunk("tail", "zz")})),
            0);
  const platform::WaveFormat& f = source_.GetFormat();
  EXPECT_EQ(f.formatTag, 1);
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.samplesPerSec, 22050u);
  EXPECT_EQ(f.avgBytesPerSec, 88200u);
  EXPECT_EQ(f.blockAlign, 4);
  EXPECT_EQ(f.bitsPerSample, 16);
  // A 16-byte record has no extra size.
  EXPECT_EQ(f.extraSize, 0);
  EXPECT_EQ(source_.GetTotalBytes(), data.size());
  EXPECT_EQ(source_.GetLength(), 200u);
  EXPECT_EQ(source_.GetBlockAlign(), 4u);
  EXPECT_EQ(source_.GetAvgBytesPerSec(), 88200u);
  // RIFF header 12, junk 8 + 3 + 1 pad byte, format 8 + 16, LIST 8 + 4 + 10 for its padded inner
  // chunk, then the 8-byte header of data: 78.
  EXPECT_EQ(source_.GetDataOffset(), 12u + 12 + 24 + 22 + 8);
  // The data, and not a byte of the chunk after it.
  EXPECT_EQ(ReadAll(1000), data);
  EXPECT_EQ(source_.GetPosition(), data.size());
}

TEST_F(WaveSourceTest, SeekAndRewindPlaceTheNextRead) {
  const std::string data = Ramp(1000);
  ASSERT_EQ(Open(Riff("WAVE", {Chunk("fmt ", FormatRecord(1, 1, 8000, 8, true)), Chunk("data", data)})), 0);
  EXPECT_EQ(source_.GetLength(), 125u);
  std::vector<std::uint8_t> bytes(4);
  source_.Seek(700);
  EXPECT_EQ(source_.GetPosition(), 700u);
  ASSERT_EQ(source_.Read(bytes), 4u);
  // The ramp repeats after 251 bytes, so byte 700 holds 198 and a read from a wrong place shows.
  EXPECT_EQ(bytes[0], 700 % 251);
  EXPECT_EQ(source_.GetPosition(), 704u);
  EXPECT_TRUE(source_.Rewind());
  EXPECT_EQ(source_.GetPosition(), 0u);
  ASSERT_EQ(source_.Read(bytes), 4u);
  EXPECT_EQ(bytes[3], 3);
  // Past the data nothing more comes.
  source_.Seek(998);
  EXPECT_EQ(source_.Read(bytes), 2u);
  EXPECT_EQ(source_.Read(bytes), 0u);
}

TEST_F(WaveSourceTest, AFileShorterThanItsDataChunkClaimsOpensWithTheBytesItHolds) {
  const std::string data = Ramp(300);
  ASSERT_EQ(Open(Riff("WAVE", {Chunk("fmt ", FormatRecord(1, 1, 11025, 16)), Chunk("data", data, 1000000)})), 0);
  EXPECT_EQ(source_.GetTotalBytes(), 300u);
  // 300 bytes at 22050 bytes a second are 13.6 ms, rounded down; the claimed million bytes would
  // give over 45 seconds.
  EXPECT_EQ(source_.GetLength(), 13u);
  EXPECT_EQ(ReadAll(256), data);
}

// A chunk claiming more than the file holds is no error in itself: the code names the chunk that
// is then found missing. An oversized junk chunk hides the fmt behind it, and an oversized fmt
// leads to the missing data chunk.
TEST_F(WaveSourceTest, EveryBrokenHeaderHasItsCode) {
  const std::string fmt = Chunk("fmt ", FormatRecord(1, 1, 8000, 8));
  const struct {
    const char* what;
    std::string bytes;
    int code;
  } cases[] = {
      {"empty", "", CWaveSource::kNoRiffId},
      {"cut RIFF", "RIF", CWaveSource::kNoRiffId},
      {"not RIFF", "RIFX" + Le32(4) + "WAVE", CWaveSource::kNotRiff},
      {"no size", "RIFF", CWaveSource::kNoRiffSize},
      {"no form", "RIFF" + Le32(4), CWaveSource::kNoFormType},
      {"not WAVE", "RIFF" + Le32(4) + "AVI ", CWaveSource::kNotWave},
      {"no chunk", "RIFF" + Le32(4) + "WAVE", CWaveSource::kNoFormatChunk},
      {"no fmt size", "RIFF" + Le32(4) + "WAVEfmt ", CWaveSource::kNoFormatSize},
      {"skipped past the end", Riff("WAVE", {Chunk("junk", "", 0x7FFFFFF0), fmt}), CWaveSource::kNoFormatChunk},
      {"no data", Riff("WAVE", {fmt}), CWaveSource::kNoDataChunk},
      {"no data size", Riff("WAVE", {fmt}) + "data", CWaveSource::kNoDataSize},
      {"fmt longer than the file", Riff("WAVE", {Chunk("fmt ", "", 0xFFFFFFFF)}), CWaveSource::kNoDataChunk},
  };
  // source_ is reused, so what one failed Open leaves must not change the code of the next.
  for (const auto& c : cases) {
    EXPECT_EQ(Open(c.bytes), c.code) << c.what;
  }
  EXPECT_EQ(source_.Open(CPath(temp_.Engine() + "missing.wav")), CWaveSource::kCannotOpen);
  EXPECT_EQ(source_.GetPath().GetText(), temp_.Engine() + "missing.wav");
}

// Four zero bytes are less than a 16-byte format record. The open still succeeds, and a byte rate
// of 0 gives length 0 instead of a division by zero.
TEST_F(WaveSourceTest, AFormatWithoutARateHasNoLength) {
  ASSERT_EQ(Open(Riff("WAVE", {Chunk("fmt ", std::string(4, '\0')), Chunk("data", Ramp(10))})), 0);
  EXPECT_EQ(source_.GetFormat().avgBytesPerSec, 0u);
  EXPECT_EQ(source_.GetLength(), 0u);
}

}  // namespace
