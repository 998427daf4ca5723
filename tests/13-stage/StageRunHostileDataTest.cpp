// Hostile data through the real stage: stagerun plays scripts over layered images whose layers claim rectangles far
// beyond their pictures or whose folders nest thousands deep, a node made under a path that goes down and up tens of
// thousands of times, a string doubled every frame, and long messages, each under a ceiling on its memory. Every
// case ends in its box, or plays, well within it; what plays shows its nodes in the trace and its picture.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "03-image/codecs/LayeredImage.h"
#include "03-image/codecs/PngCodec.h"
#include "support/ChildProcess.h"
#include "support/MemoryLimitedRun.h"
#include "support/TempFolder.h"
#include "tests/02-base/pack/PackTestSupport.h"
#include "tests/08-media/MovieFixtures.h"
#include "tests/08-media/MpegFixtures.h"

namespace {

// Each run's address space (or, instrumented, its resident memory): a few times what the tool needs to play, far
// below what the runaway cases took (gigabytes).
constexpr std::size_t kLimitMb = 1024;
constexpr std::chrono::seconds kTimeout{300};

std::unique_ptr<CLayeredImageLayer> LayerRecord(std::int32_t kind, const std::string& name) {
  auto layer = std::make_unique<CLayeredImageLayer>();
  layer->kind = kind;
  layer->name = name;
  return layer;
}

std::unique_ptr<CLayeredImageLayer> PictureRecord(const std::string& name, CRect rect) {
  auto layer = LayerRecord(CLayeredImageLayer::kPicture, name);
  layer->rect = rect;
  layer->picture = std::make_unique<CPixelBuffer>();
  layer->picture->CreateFilled(1, 1, 0xFF336699u);
  return layer;
}

// A picture layer inside folders nested the given number of levels (in file order: the end records first).
std::vector<std::uint8_t> NestedFolders(std::size_t levels) {
  CLayeredImage image;
  image.version = CLayeredImage::kVersion;
  for (std::size_t i = 0; i < levels; ++i) {
    image.layers.push_back(LayerRecord(CLayeredImageLayer::kFolderEnd, ""));
  }
  image.layers.push_back(PictureRecord("core", {0, 0, 1, 1}));
  for (std::size_t i = 0; i < levels; ++i) {
    image.layers.push_back(LayerRecord(CLayeredImageLayer::kFolder, "f"));
  }
  return image.Encode();
}

std::vector<std::uint8_t> ClaimingLayers(std::size_t count, CRect rect) {
  CLayeredImage image;
  image.version = CLayeredImage::kVersion;
  for (std::size_t i = 0; i < count; ++i) {
    image.layers.push_back(PictureRecord("dot" + std::to_string(i), rect));
  }
  return image.Encode();
}

// A message of n characters, letters and digits in turn.
std::string MessageOf(std::size_t n) {
  static const std::string kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string text;
  for (std::size_t i = 0; i < n; ++i) {
    text += kChars[i % kChars.size()];
  }
  return text;
}

// The script as a file of the pack: CR LF line ends.
std::vector<std::uint8_t> ScriptFile(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  for (const char c : text) {
    if (c == '\n') {
      bytes.push_back('\r');
    }
    bytes.push_back(static_cast<std::uint8_t>(c));
  }
  return bytes;
}

// Each case a script of its own: a stage compiles the whole file it plays.
std::vector<TestPackEntry> CaseScripts() {
  std::string downAndUp;
  for (int i = 0; i < (1 << 16); ++i) {
    downAndUp += "a/../";
  }
  std::string images;
  for (const char* label : {"AtTheBound", "Deep8000", "Deep100000", "IntRange", "Claiming", "Dots"}) {
    images += std::string("motion ") + label + "() { CreateImage(name = \"i\", image = \"../Img/" + label +
              ".psx\"); Wait(time = 100000); }\n";
  }
  std::string movies;
  for (const char* label : {"Huge", "Bound", "HugeAvi", "HugeMpeg"}) {
    const std::string file = label == std::string("HugeAvi")    ? "Huge.avi"
                             : label == std::string("HugeMpeg") ? "Huge.mpg"
                                                                : std::string(label) + ".ogv";
    movies += std::string("motion ") + label + "() { CreateMovie(name = \"m\", movie = \"../Movie/" + file +
              "\", audio = false); Wait(time = 100000); }\n";
  }
  const auto message = [](std::size_t n) {
    return "motion Main() { CreateDynamicText(name = \"m\", x = 0, y = 0, w = 800, h = 600, text = \"" + MessageOf(n) +
           "\"); Wait(time = 100000); }\n";
  };
  return {
      {"Images.txt", ScriptFile(images)},
      {"Movies.txt", ScriptFile(movies)},
      {"Path.txt", ScriptFile("motion DownAndUp() { CreateNode(name = \"a\"); CreateNode(name = \"" + downAndUp +
                              "x\"); Wait(time = 100000); }\n")},
      {"Grow.txt", ScriptFile("string $s = \"ab\";\n"
                              "motion Grow() { while (true) { operate $s = $s + $s; Wait(time = 17); } }\n")},
      {"Message64k.txt", ScriptFile(message(64 * 1024))},
      {"Message256k.txt", ScriptFile(message(256 * 1024))},
  };
}

class StageRunHostileDataTest : public testing::Test {
 protected:
  void SetUp() override {
    temp_.Write("Script.dat", AsText(BuildTestPack("Script.dat", CaseScripts())));
    temp_.Write("Img.dat",
                AsText(BuildTestPack("Img.dat",
                                     {{"AtTheBound.psx", NestedFolders(CLayeredImage::kMaxFolderDepth)},
                                      {"Deep8000.psx", NestedFolders(8000)},
                                      {"Deep100000.psx", NestedFolders(100000)},
                                      {"IntRange.psx", ClaimingLayers(1, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX})},
                                      {"Claiming.psx", ClaimingLayers(4096, {0, 0, 16384, 16384})},
                                      {"Dots.psx", ClaimingLayers(4, {0, 0, 4096, 4096})}})));
    // Movies of under 4 KB whose headers claim pictures of 16384 a side and of 4096 x 2304 (the bound).
    TheoraClip clip;
    clip.fpsNumerator = 10;
    clip.frames = 10;
    const std::string movie = EncodeTheora(clip);
    temp_.Write("Movie/Huge.ogv", TheoraClaimingFrame(movie, 16384, 16384));
    temp_.Write("Movie/Bound.ogv", TheoraClaimingFrame(movie, 4096, 2304));
    // An AVI and an MPEG stream of a few hundred bytes claiming 16000 a side.
    temp_.Write("Movie/Huge.avi", AviClaimingFrame(AviMovie(2, 2, 25, 1, 1), 16000, 16000));
    temp_.Write("Movie/Huge.mpg",
                MpegClaimingFrame(EncodeMpeg(MpegClip{AV_CODEC_ID_MPEG2VIDEO, 2, 25, 0, false}), 16000, 16000));
  }

  LimitedRun Play(const std::string& script, const std::string& label, int frames,
                  std::map<std::string, std::string> environment = {}, std::vector<std::string> options = {}) {
    environment["MOONQUILL_HEADLESS"] = "1";
    std::vector<std::string> argv = {BuildFile("bin/stagerun").string(),
                                     temp_.Host().string(),
                                     "Script\\" + script,
                                     "--label",
                                     label,
                                     "--frames",
                                     std::to_string(frames)};
    argv.insert(argv.end(), options.begin(), options.end());
    return RunWithMemoryLimit(argv, environment, kLimitMb, kTimeout);
  }

  TempFolder temp_;
};

}  // namespace

TEST_F(StageRunHostileDataTest, EachCaseEndsInItsBoxOrPlaysWithinTheCeiling) {
  const struct {
    const char* script;
    const char* label;
    int frames;
    const char* box;   // the title of the one box the run shows, or none
    std::string code;  // the code the box shows
    bool playsOn;      // the stage plays every frame
    // Lines of the last frame's node tree (a node's name indented two spaces a level, its type, place, size,
    // opacity and depth), and the colour of the last frame's top-left pixel (the stage's background is white), where
    // the case plays without a box.
    std::vector<std::string> tree = {};
    std::uint32_t topLeft = 0;
  } cases[] = {
      // The picture inside 64 folders: a node for each folder, the picture's node at the bottom, and its pixel shows.
      {"Images.txt",
       "AtTheBound",
       3,
       nullptr,
       "",
       true,
       {"  i type 1001 at 0,0 size 0x0 alpha 1 depth 0", "    f type 1000 at 0,0 size 0x0 alpha 1 depth 128",
        std::string(2 * 65 + 2, ' ') + "core type 1001 at 0,0 size 1x1 alpha 1 depth 64"},
       0x336699u},
      // The layered image reader refuses the file; the image node stays without children and the stage plays on.
      {"Images.txt", "Deep8000", 3, "Load Error", FormatErrorCode(10069, 72, 5), true},
      {"Images.txt", "Deep100000", 3, "Load Error", FormatErrorCode(10069, 72, 5), true},
      {"Images.txt", "IntRange", 3, "Load Error", FormatErrorCode(10069, 72, 4), true},
      {"Images.txt", "Claiming", 3, "Load Error", FormatErrorCode(10069, 72, 4), true},
      // The path goes down and up again 65536 times: the node is made at the top, beside "a".
      {"Path.txt",
       "DownAndUp",
       3,
       nullptr,
       "",
       true,
       {"  a type 1000 at 0,0 size 0x0 alpha 1 depth 0", "  x type 1000 at 0,0 size 0x0 alpha 1 depth 0"},
       0xFFFFFFu},
      // 2 bytes doubled every frame pass the bound of script strings in the 19th frame, which the box ends.
      {"Grow.txt", "Grow", 40, "Script Error", FormatErrorCode(20738, 1540, 0), false},
  };
  for (const auto& c : cases) {
    const std::filesystem::path png = temp_.Host() / (std::string(c.label) + ".png");
    const LimitedRun run = Play(c.script, c.label, c.frames, {}, {"--trace", "--png", png.string()});
    const std::string shown = run.output.substr(0, 2000);
    EXPECT_TRUE(run.exited) << c.label << " ended by a signal or the time-out, after " << run.peakKb << " KiB:\n"
                            << shown;
    // stagerun ends with 1 after any box.
    EXPECT_EQ(run.status, c.box == nullptr ? 0 : 1) << c.label << "\n" << shown;
    const std::string last = "\nframe " + std::to_string(c.frames) + ":";
    EXPECT_EQ(run.output.find(last) != std::string::npos, c.playsOn) << c.label << "\n" << shown;
    std::vector<std::string> boxes;
    for (std::size_t at = run.output.find("box: "); at != std::string::npos; at = run.output.find("box: ", at + 1)) {
      boxes.push_back(run.output.substr(at + 5, run.output.find(':', at + 5) - at - 5));
    }
    EXPECT_EQ(boxes, c.box == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.box}) << c.label << "\n"
                                                                                                      << shown;
    EXPECT_NE(run.output.find(c.code), std::string::npos) << c.label << "\n" << shown;
    if (c.box == nullptr) {
      const std::size_t lastFrame = run.output.rfind(last);
      ASSERT_NE(lastFrame, std::string::npos) << c.label;
      const std::string tree = run.output.substr(lastFrame, run.output.find("\ncrc ", lastFrame) - lastFrame) + "\n";
      for (const std::string& line : c.tree) {
        EXPECT_NE(tree.find("\n" + line + "\n"), std::string::npos) << c.label << ": no line\n"
                                                                    << line << "\nin\n"
                                                                    << tree.substr(0, 2000);
      }
      const std::string file = ReadWhole(png);
      CPixelBuffer picture;
      ASSERT_EQ(DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()), picture), kPngOk)
          << c.label;
      EXPECT_EQ(picture.Row(0)[0] & 0xFFFFFFu, c.topLeft) << c.label;
    }
  }
}

// Files of a few hundred bytes or a few kilobytes cost at most 200 MB above a plain run: layers whose rectangles
// claim 256 MB of blank (refused by the reader), a Theora movie claiming pictures of 16384 a side (refused, once
// 1.4 GB and most of a minute to open) and one at the bound of 4096 x 2304 (it plays), an AVI and an MPEG stream
// claiming 16000 a side (refused). The instrumented build's quarantine of
// freed blocks is off for the measure.
TEST_F(StageRunHostileDataTest, SmallHostileFilesCostLittleAboveAPlainRun) {
  const std::map<std::string, std::string> measured = {{"ASAN_OPTIONS", "quarantine_size_mb=0"}};
  const LimitedRun plain = Play("Images.txt", "AtTheBound", 3, measured);
  ASSERT_TRUE(plain.exited && plain.status == 0) << plain.output.substr(0, 2000);
  const struct {
    const char* script;
    const char* label;
    const char* box;  // the title of the box the run ends or goes on with, or none
  } cases[] = {
      {"Images.txt", "Dots", "Load Error"},
      {"Movies.txt", "Huge", "予期せぬエラー"},
      {"Movies.txt", "Bound", nullptr},
      // Once a gigabyte each, the MPEG stream playing on with it.
      {"Movies.txt", "HugeAvi", "予期せぬエラー"},
      {"Movies.txt", "HugeMpeg", "予期せぬエラー"},
  };
  for (const auto& c : cases) {
    const LimitedRun run = Play(c.script, c.label, 3, measured);
    const std::string shown = run.output.substr(0, 2000);
    ASSERT_TRUE(run.exited) << c.label << " ended by a signal or the time-out, after " << run.peakKb << " KiB:\n"
                            << shown;
    EXPECT_EQ(run.output.find(c.box == nullptr ? "box: " : std::string("box: ") + c.box) != std::string::npos,
              c.box != nullptr)
        << c.label << "\n"
        << shown;
    EXPECT_LT(run.peakKb - plain.peakKb, 200 * 1024)
        << c.label << ": " << run.peakKb << " KiB against " << plain.peakKb << " KiB";
  }
}

// What a message costs per character, from the peaks of a message of 64k characters and one of 256k: once 1.8 KiB
// (an element, its copy while the list doubled, and a glyph image of its own for every character), now a few
// hundred bytes. The instrumented build's quarantine of freed blocks is off for the measure.
TEST_F(StageRunHostileDataTest, AMessageCostsLittleMemoryPerCharacter) {
  // The frames after the message keep the program running while its peak is read.
  const LimitedRun small = Play("Message64k.txt", "Main", 100, {{"ASAN_OPTIONS", "quarantine_size_mb=0"}});
  const LimitedRun large = Play("Message256k.txt", "Main", 100, {{"ASAN_OPTIONS", "quarantine_size_mb=0"}});
  ASSERT_TRUE(small.exited && small.status == 0) << small.output.substr(0, 2000);
  ASSERT_TRUE(large.exited && large.status == 0) << large.output.substr(0, 2000);
  const double perCharacter = (large.peakKb - small.peakKb) * 1024.0 / (192 * 1024);
  EXPECT_LT(perCharacter, 700.0) << small.peakKb << " KiB and " << large.peakKb << " KiB";
}
