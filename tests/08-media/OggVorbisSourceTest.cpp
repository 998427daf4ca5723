#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "02-base/pack/PackTable.h"
#include "08-media/source/OggVorbisHeaderCheck.h"
#include "08-media/source/OggVorbisSource.h"
#include "08-media/source/VorbisSetupHeader.h"
#include "tests/02-base/pack/PackTestSupport.h"
#include "tests/08-media/MovieFixtures.h"
#include "tests/08-media/SoundFixtures.h"
#include "tests/08-media/SourceTestSupport.h"
#include "tests/08-media/VorbisFixtures.h"
#include "tests/support/AllocationMeter.h"
#include "tests/support/CallInChild.h"
#include "tests/support/CorpusSeeds.h"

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

// Every quality of the reference encoder, the demo's and the tests' sounds among them, loads and plays whole.
TEST_F(OggVorbisSourceTest, EveryQualityOfTheEncoderPlays) {
  constexpr int kTenth = 4410;
  for (const int channels : {1, 2}) {
    for (int quality = -1; quality <= 10; ++quality) {
      const std::string ogg = EncodeVorbis(
          channels, 44100, kTenth, [](int frame, int channel) { return Sine(frame, 220.0 * (channel + 1), 44100); },
          quality / 10.0f);
      if (quality == -1 || quality == 10) {
        // The encoder's blocks at this rate: 256 and 2048 samples.
        WriteCorpusSeed("VorbisSetup", std::to_string(channels) + "ch-q" + std::to_string(quality),
                        VorbisSetupSeed(channels, 2, 3, OggPackets(ogg, 3).at(2)));
      }
      ASSERT_EQ(Open("q.ogg", ogg), 0) << channels << " channels, quality " << quality;
      EXPECT_EQ(ReadAll(4096).size(), kTenth * 2u * channels) << channels << " channels, quality " << quality;
      EXPECT_EQ(source_.GetReadStatus(), 0);
    }
  }
}

constexpr int kFifthOf8k = 1600;

// A class book and a stage book of values under one residue of the type, for the test's own streams.
VorbisTestSetup PlainSetup(std::uint32_t residueType) {
  VorbisTestSetup setup;
  setup.books = {VorbisBook({1, 1}), VorbisBook({1, 1}, true)};
  setup.residueType = residueType;
  setup.classBook = 0;
  setup.stageBook = 1;
  return setup;
}

// The test's own streams play: the hostile ones below differ from them only where they name.
TEST_F(OggVorbisSourceTest, StreamsOfTheTestsOwnHeadersPlay) {
  for (std::uint32_t residueType = 0; residueType < 3; ++residueType) {
    for (const bool loud : {false, true}) {
      const std::string ogg = VorbisTestStream(PlainSetup(residueType), 2, 8000, kFifthOf8k, 11, loud);
      if (loud) {
        WriteCorpusSeed("OggVorbis", "own-residue" + std::to_string(residueType) + ".ogg", ogg);
        WriteCorpusSeed("VorbisSetup", "own-residue" + std::to_string(residueType),
                        VorbisSetupSeed(2, 2, 0, VorbisSetupHeader(PlainSetup(residueType))));
      }
      ASSERT_EQ(Open("own.ogg", ogg), 0) << "residue " << residueType;
      EXPECT_EQ(source_.GetTotalBytes(), kFifthOf8k * 4u);
      EXPECT_EQ(ReadAll(4096).size(), kFifthOf8k * 4u) << "residue " << residueType;
      EXPECT_EQ(source_.GetReadStatus(), 0);
    }
  }
}

// Books the library builds whatever their shape: a lone code of one bit, a tree of codes of several lengths, and
// a book of as many codes as a header may hold.
TEST_F(OggVorbisSourceTest, BooksThatFillTheirTreesAreTaken) {
  VorbisTestBook largest;
  largest.firstLength = 16;
  largest.runs = {1u << 16};
  ASSERT_EQ(largest.Entries(), kVorbisBookEntriesMax);
  const std::vector<std::pair<const char*, VorbisTestBook>> books = {
      {"a lone code of one bit", VorbisBook({1}, true)},
      {"codes of one, two and three bits", VorbisBook({3, 1, 3, 2}, true)},
      {"as many codes as a book may have", largest},
  };
  for (const auto& [name, book] : books) {
    VorbisTestSetup setup = PlainSetup(0);
    setup.books.push_back(book);
    if (book.lattice) {
      setup.stageBook = 2;
    }
    ASSERT_EQ(Open("taken.ogg", VorbisTestStream(setup, 1, 8000, kFifthOf8k, 11, true)), 0) << name;
    EXPECT_EQ(ReadAll(4096).size(), kFifthOf8k * 2u) << name;
  }
}

// Opens the file in a child process, so that a file that ends the process fails the case rather than the test
// program. 0: refused as no Vorbis stream, holding under 16 MB at once; 1: opened (then read whole); 2: refused
// otherwise, or at a greater cost.
std::optional<int> RefusedInChild(const TempFolder& folder, const std::string& name, const std::string& bytes) {
  folder.Write(name, bytes);
  const CPath path(folder.Engine() + name);
  return CallInChild([&] {
    const AllocationMeter meter;
    COggVorbisSource source;
    const int opened = source.Open(path);
    if (opened == 0) {
      ReadAllPcm(source, 4096);
      return 1;
    }
    return opened == COggVorbisSource::kNotVorbis && meter.PeakBytes() < (std::size_t{16} << 20) ? 0 : 2;
  });
}

// Setup headers the library would build into a crash or at a cost no sound is worth are refused with the load's own
// error before it sees them: books too large to build on the stack or too many large ones (a few kilobytes of
// file, seconds and hundreds of megabytes before), a book whose codes over- or under-fill its tree (the library
// leaves the books after it empty, and the residue divides by the empty class book's dimensions), a residue stage
// book of no dimensions (a division by zero).
TEST_F(OggVorbisSourceTest, HostileSetupHeadersAreRefused) {
  struct Case {
    std::string name;
    VorbisTestSetup setup;
    int channels = 1;
    bool loud = false;
  };
  std::vector<Case> cases;
  for (const std::uint32_t length : {20u, 21u, 22u, 23u}) {
    Case c{"an unused book of 2^" + std::to_string(length) + "-1 codes", PlainSetup(0)};
    c.setup.books.push_back(OrderedVorbisBook(length));
    cases.push_back(c);
  }
  Case tooLong{"a book of 2^17-1 codes", PlainSetup(0)};
  tooLong.setup.books.push_back(OrderedVorbisBook(17));
  cases.push_back(tooLong);
  Case many{"64 books of 2^19-1 codes", PlainSetup(0)};
  many.setup.books.insert(many.setup.books.end(), 64, OrderedVorbisBook(19));
  cases.push_back(many);
  Case manyAtBound{"5 books of 2^16-1 codes", PlainSetup(0)};
  manyAtBound.setup.books.insert(manyAtBound.setup.books.end(), 5, OrderedVorbisBook(16));
  cases.push_back(manyAtBound);
  const std::vector<std::pair<std::string, std::vector<std::uint32_t>>> trees = {
      {"over-full", {1, 1, 1}}, {"under-full", {1, 2}}, {"a lone code of two bits", {2}}};
  for (const auto& [name, lengths] : trees) {
    Case c{"a book whose tree is " + name + ", before the class book of a residue 2", PlainSetup(2), 2};
    c.setup.books.insert(c.setup.books.begin(), VorbisBook(lengths));
    c.setup.classBook = 1;
    c.setup.stageBook = 2;
    cases.push_back(c);
  }
  Case flat{"a residue stage book of no dimensions", PlainSetup(0), 1, true};
  flat.setup.books[1] = VorbisBook({1, 1}, true, 0);
  cases.push_back(flat);

  for (const Case& c : cases) {
    EXPECT_EQ(RefusedInChild(temp_, "hostile.ogg", VorbisTestStream(c.setup, c.channels, 8000, kFifthOf8k, 11, c.loud)),
              0)
        << c.name;
  }
}

// A file of two streams one after the other: vorbisfile reads the second's headers when it opens the file, so they
// are checked as the first's are; good ones play one after the other.
TEST_F(OggVorbisSourceTest, EveryLinkOfAChainIsChecked) {
  const std::string first = EncodeVorbis(1, 8000, kFifthOf8k, [](int frame, int) { return Sine(frame, 440, 8000); });
  const std::string second = EncodeVorbis(
      1, 8000, kFifthOf8k, [](int frame, int) { return Sine(frame, 660, 8000); }, 0.3f, 9);
  ASSERT_EQ(Open("chain.ogg", first + second), 0);
  EXPECT_EQ(source_.GetTotalBytes(), kFifthOf8k * 4u);
  const std::string pcm = ReadAll(4096);
  ASSERT_EQ(pcm.size(), kFifthOf8k * 4u);
  EXPECT_EQ(source_.GetReadStatus(), 0);
  for (const int link : {0, 1}) {
    std::int16_t peak = 0;
    for (int frame = kFifthOf8k * link + 400; frame < kFifthOf8k * link + 1200; ++frame) {
      std::int16_t v;
      std::memcpy(&v, &pcm[static_cast<std::size_t>(frame) * 2], 2);
      peak = std::max(peak, v);
    }
    EXPECT_GT(peak, 10000) << "link " << link;
  }
  const std::string withOwn = first + VorbisTestStream(PlainSetup(0), 1, 8000, kFifthOf8k, 11);
  WriteCorpusSeed("OggVorbis", "chain.ogg", withOwn);
  ASSERT_EQ(Open("chain.ogg", withOwn), 0);
  EXPECT_EQ(ReadAll(4096).size(), kFifthOf8k * 4u);

  VorbisTestSetup hostile = PlainSetup(0);
  hostile.books.push_back(OrderedVorbisBook(20));
  EXPECT_EQ(RefusedInChild(temp_, "chain.ogg", first + VorbisTestStream(hostile, 1, 8000, kFifthOf8k, 11)), 0);

  // Second links vorbisfile would fail on, keeping a little memory each time: cut inside their headers, a comment
  // header longer than its packet, a beginning page of no Vorbis stream, a page after a whole link of a stream that
  // no link began (vorbisfile's search for the next link lands on it), a page cut off by the end of the file between
  // a link's beginning pages and the rest of its headers (libogg waits there for the rest of the cut page).
  const std::string own = withOwn.substr(first.size());
  const std::vector<std::string> ownPages = OggPages(own);
  const std::string cut = own.substr(0, ownPages.at(0).size() + 9);
  VorbisBitWriter longComment;
  longComment.Put(3, 8).Text("vorbis").Put(4000, 32).Text("test").Put(0, 32).Put(1, 1);
  VorbisBitWriter notVorbis;
  notVorbis.Put(1, 8).Text("vorbiz").Put(0, 64);
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"cut inside its headers", cut},
      {"a comment header longer than its packet",
       VorbisTestStream({VorbisIdHeader(1, 8000), longComment.Bytes(), VorbisSetupHeader(PlainSetup(0))}, 1, kFifthOf8k,
                        11)},
      {"no Vorbis stream", VorbisTestStream({notVorbis.Bytes()}, 1, kFifthOf8k, 11)},
      {"a page of no stream begun", VorbisTestStream(PlainSetup(0), 1, 8000, kFifthOf8k, 11) +
                                        OggPages(VorbisTestStream(PlainSetup(0), 1, 8000, kFifthOf8k, 12)).back()},
      {"a cut page among its headers",
       ownPages.at(0) + "OggS" + std::string(22, '\0') + std::string(256, '\xFF') + own.substr(ownPages.at(0).size())},
  };
  for (const auto& [name, second] : damaged) {
    ASSERT_EQ(Open("damaged.ogg", first + second), COggVorbisSource::kNotVorbis) << name;
    const AllocationMeter meter;
    EXPECT_EQ(Open("damaged.ogg", first + second), COggVorbisSource::kNotVorbis) << name;
    EXPECT_EQ(meter.LiveBytes(), 0) << name;
  }
}

// Chains of many short links as an encoder writes them: each link carries its own setup header, which costs far more
// than the link's few pages of sound, so the links together cost more than their file's bytes. Each plays whole, in
// its place.
TEST_F(OggVorbisSourceTest, ChainsOfManyShortLinksPlay) {
  const struct {
    int links;
    int frames;
    long rate;
    int channels;
    float quality;
  } cases[] = {
      {100, 400, 8000, 1, 0.3f},    // 50 ms each
      {128, 960, 48000, 2, 0.3f},   // 20 ms
      {100, 882, 22050, 4, 0.5f},   // 40 ms
      {24, 12000, 48000, 2, 0.3f},  // 250 ms
      {15, 24000, 48000, 6, 0.8f},  // 500 ms of 5.1 at a high quality
      {16, 4410, 44100, 6, 1.0f},   // 100 ms of 5.1 at the highest, the setup header costing most for its bytes
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.links) + " links of " + std::to_string(c.frames) + " frames at " +
                             std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels";
    SCOPED_TRACE(what);
    std::string chain;
    for (int link = 0; link < c.links; ++link) {
      // Each link a tone of its own, on pages of its own serial number.
      const double hz = 150.0 + 10.0 * link;
      chain += EncodeVorbis(
          c.channels, c.rate, c.frames, [&](int frame, int) { return Sine(frame, hz, c.rate); }, c.quality, 100 + link);
    }
    ASSERT_EQ(Open("links.ogg", chain), 0);
    const std::size_t frameBytes = 2u * static_cast<std::size_t>(c.channels);
    const std::size_t linkBytes = static_cast<std::size_t>(c.frames) * frameBytes;
    EXPECT_EQ(source_.GetTotalBytes(), linkBytes * static_cast<std::size_t>(c.links));
    const std::string pcm = ReadAll(4096);
    ASSERT_EQ(pcm.size(), linkBytes * static_cast<std::size_t>(c.links));
    EXPECT_EQ(source_.GetReadStatus(), 0);
    for (int link = 0; link < c.links; ++link) {
      std::int16_t peak = 0;
      for (int frame = c.frames / 4; frame < c.frames * 3 / 4; ++frame) {
        std::int16_t v;
        std::memcpy(&v, &pcm[static_cast<std::size_t>(link) * linkBytes + static_cast<std::size_t>(frame) * frameBytes],
                    2);
        peak = std::max(peak, v);
      }
      EXPECT_GT(peak, 8000) << "link " << link;
    }
  }
}

// The sound plays in one format, its first link's: a chain whose links differ in channels or rate would play the
// others garbled (a stereo link read as mono, a link of 8 kHz at 44.1 kHz). It is refused, and keeps nothing.
TEST_F(OggVorbisSourceTest, AChainWhoseLinksDifferInFormatIsRefused) {
  auto link = [](int channels, long rate, int serial) {
    return EncodeVorbis(
        channels, rate, static_cast<int>(rate / 10), [&](int frame, int) { return Sine(frame, 440, rate); }, 0.3f,
        serial);
  };
  const struct {
    const char* what;
    std::string chain;
  } cases[] = {
      {"mono at 44.1 kHz, then stereo at 22.05 kHz", link(1, 44100, 1) + link(2, 22050, 2)},
      {"stereo, then mono", link(2, 44100, 1) + link(1, 44100, 2)},
      {"44.1 kHz, then 8 kHz", link(1, 44100, 1) + link(1, 44100, 2) + link(1, 8000, 3)},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Open("mixed.ogg", c.chain), COggVorbisSource::kNotVorbis) << c.what;
    const AllocationMeter meter;
    EXPECT_EQ(Open("mixed.ogg", c.chain), COggVorbisSource::kNotVorbis) << c.what;
    EXPECT_EQ(meter.LiveBytes(), 0) << c.what;
  }
  // Links alike in format but not in quality play on.
  const std::string alike =
      link(2, 22050, 1) + EncodeVorbis(
                              2, 22050, 2205, [](int frame, int) { return Sine(frame, 660, 22050); }, 0.9f, 2);
  ASSERT_EQ(Open("alike.ogg", alike), 0);
  EXPECT_EQ(ReadAll(4096).size(), 2 * 2205 * 4u);
}

// Second links whose headers the library would build into a fault, each beside the same link made right: a floor
// with two points at one position, or one at an end of its range (a segment of no width divides by zero), a coupling
// step whose magnitude and angle are one channel, a residue stage book without values (read through a table never
// made), and a setup header's page holding a whole page of its stream (vorbisfile's search for the next link may land
// there). The right ones play; the others are refused before vorbisfile reads them, which keeps nothing.
TEST_F(OggVorbisSourceTest, ASecondLinkTheLibraryWouldMisbuildIsRefusedAndKeepsNothing) {
  auto second = [](const VorbisTestSetup& setup, int channels) {
    return VorbisTestStream(setup, channels, 8000, kFifthOf8k, 11, true);
  };
  VorbisTestSetup points = PlainSetup(0);
  points.floorPoints = {32, 64, 96};
  VorbisTestSetup samePoint = points;
  samePoint.floorPoints = {32, 64, 32};
  VorbisTestSetup endPoint = points;
  endPoint.floorPoints = {32, 64, 128};
  VorbisTestSetup coupled = PlainSetup(0);
  coupled.coupling = {{0, 1}};
  VorbisTestSetup selfCoupled = coupled;
  selfCoupled.coupling = {{1, 1}};
  VorbisTestSetup noValues = PlainSetup(0);
  noValues.stageBook = 0;
  // A page of the link's own stream after its setup header, in the header's packet (the library reads no further
  // than the header's closing bit); made right, the page's capture pattern is broken.
  const std::string page = OggPages(second(PlainSetup(0), 1)).back();
  std::string notPage = page;
  notPage[3] = 'T';
  auto withinSetup = [](const std::string& bytes) {
    return VorbisTestStream({VorbisIdHeader(1, 8000), VorbisCommentHeader(), VorbisSetupHeader(PlainSetup(0)) + bytes},
                            1, kFifthOf8k, 11, true);
  };
  const struct {
    const char* what;
    int channels;
    std::string right;
    std::string wrong;
  } cases[] = {
      {"a floor with two points at one position", 1, second(points, 1), second(samePoint, 1)},
      {"a floor with a point at the end of its range", 1, second(points, 1), second(endPoint, 1)},
      {"a coupling step of one channel with itself", 2, second(coupled, 2), second(selfCoupled, 2)},
      {"a residue stage book without values", 1, second(PlainSetup(0), 1), second(noValues, 1)},
      {"a page inside the setup header's page", 1, withinSetup(notPage), withinSetup(page)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string first = EncodeVorbis(
        c.channels, 8000, kFifthOf8k, [](int frame, int) { return Sine(frame, 440, 8000); }, 0.3f, 7);
    ASSERT_EQ(Open("right.ogg", first + c.right), 0);
    EXPECT_EQ(ReadAll(4096).size(), 2u * kFifthOf8k * 2 * static_cast<std::size_t>(c.channels));
    ASSERT_EQ(Open("wrong.ogg", first + c.wrong), COggVorbisSource::kNotVorbis);
    const AllocationMeter meter;
    EXPECT_EQ(Open("wrong.ogg", first + c.wrong), COggVorbisSource::kNotVorbis);
    EXPECT_EQ(meter.LiveBytes(), 0);
  }
}

// vorbisfile's search for the links of a chain goes a call deeper for each one: a file of sixty thousand small links
// (14 MB) overflowed the stack. A chain holds as many links as the bound and no more.
TEST_F(OggVorbisSourceTest, AChainHoldsNoMoreLinksThanTheBound) {
  // One small link again and again, each time on pages of its own serial number.
  const std::vector<std::string> pages = OggPages(VorbisTestStream(PlainSetup(0), 1, 8000, 128, 0));
  auto chain = [&](std::uint64_t links) {
    std::string bytes;
    for (std::uint64_t link = 0; link < links; ++link) {
      for (std::string page : pages) {
        page.replace(14, 4, Le32(static_cast<std::uint32_t>(1000 + link)));
        page.replace(22, 4, Le32(0));
        const std::uint32_t checksum =
            OggPageChecksum(std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()));
        bytes += page.replace(22, 4, Le32(checksum));
      }
    }
    return bytes;
  };
  ASSERT_EQ(Open("bound.ogg", chain(kOggVorbisLinksMax)), 0);
  EXPECT_EQ(source_.GetTotalBytes(), kOggVorbisLinksMax * 128 * 2);
  EXPECT_EQ(Open("past.ogg", chain(kOggVorbisLinksMax + 1)), COggVorbisSource::kNotVorbis);
  EXPECT_EQ(RefusedInChild(temp_, "many.ogg", chain(60000)), 0);
}

// Each link's setup header is bounded on its own, but a chain holds every link's books at once: links of a few hundred
// bytes whose headers each hold a book of a million values (64 MB once sixteen of them played) are refused, their
// file costing no more than its bytes hold.
TEST_F(OggVorbisSourceTest, AChainCostsNoMoreThanItsBytesHold) {
  VorbisTestBook wide;
  wide.firstLength = 16;
  wide.runs = {1u << 16};
  wide.lattice = true;
  wide.dim = 15;
  VorbisTestSetup costly = PlainSetup(0);
  costly.books.push_back(wide);
  std::string chain;
  for (int link = 0; link < 16; ++link) {
    chain += VorbisTestStream(costly, 1, 8000, 128, 11 + link);
  }
  ASSERT_LT(chain.size(), 8000u);
  EXPECT_EQ(RefusedInChild(temp_, "costly.ogg", chain), 0);
}

}  // namespace
