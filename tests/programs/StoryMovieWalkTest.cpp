// The story's movies as the player sees them: the demo game, played by demowalk on a copy of the demo tree whose
// prologue first plays two movies, one placed unscaled on a coloured background (the player draws straight into the
// screen's picture) and skipped, one stretched over the whole screen and played to its end; then the prologue's
// page reads as always. The pictures on the screen are compared with the movie files' frames.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "01-platform/CodePage.h"
#include "03-image/codecs/PngCodec.h"
#include "03-image/core/PixelBuffer.h"
#include "14-compiler/CompilerTestSupport.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/TestSourceDir.h"
#include "tests/08-media/MovieFixtures.h"

namespace storymoviewalk {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kWalkGuard{300};

// The placed movie: its top-left corner at (100, 80) on a blue background.
constexpr int kPlacedX = 100;
constexpr int kPlacedY = 80;
constexpr std::uint32_t kBlue = 0x0000FFu;
constexpr int kMovieWidth = 64;
constexpr int kMovieHeight = 48;

// The prologue's movie steps, before its first page.
constexpr const char* kMovieSteps =
    "  Movie(movie=\"Placed.ogv\", x=100, y=80, ox=\"Left\", oy=\"Top\", back=#0000FFFF);\n"
    "  Movie(movie=\"Stretched.ogv\", auto_scale=true, skip=false);\n";

// The walk: the title's Start, the placed movie for two seconds and more, a click that skips it, its fade-out half
// way, then the stretched movie twice, then the prologue's first page. While a movie plays the game's frames follow
// its pictures: 30 a second.
constexpr const char* kWalk =
    "until title 104\n"
    "frames 60\n"
    "click Menu/Start\n"
    "until movie\n"
    "frames 20\n"
    "shot placed-early\n"
    "frames 50\n"
    "shot placed-late\n"
    "click 400 300\n"
    "frames 15\n"
    "shot placed-fading\n"
    "frames 40\n"
    "shot stretched-early\n"
    "frames 20\n"
    "shot stretched-late\n"
    "until game any 3000\n"
    "frames 240\n"
    "shot first-line\n";

class StoryMovieWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(BuildFile("bin/demowalk")) || !fs::exists(BuildFile("data/demo"))) {
      GTEST_SKIP() << "demowalk or the demo data is not built";
    }
  }

  // The demo tree with the movie steps at the start of the prologue and the two movies beside its scripts.
  fs::path MakeGame() {
    const fs::path game = temp.Host() / "game";
    fs::create_directories(game);
    fs::copy(BuildFile("data/demo"), game, fs::copy_options::recursive);
    std::string story = ReadWhole(TestSourceDir().parent_path() / "data/demo/Story/Story.txt");
    const std::string anchor = "  episode \"Prologue\";\n";
    const std::size_t at = story.find(anchor);
    EXPECT_NE(at, std::string::npos) << "the demo's prologue";
    story.insert(at + anchor.size(), kMovieSteps);
    WritePack(temp, "game/Story", {{"Story.txt", Crlf(platform::Utf8ToCp932(story))}});
    TheoraClip placed;
    placed.frames = 200;  // the skip ends it
    TheoraClip stretched;
    stretched.frames = 100;  // played to the end
    WriteFile(game / "Script" / "Placed.ogv", EncodeTheora(placed));
    WriteFile(game / "Script" / "Stretched.ogv", EncodeTheora(stretched));
    return game;
  }

  static void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  CPixelBuffer Shot(const std::string& name) {
    const std::string bytes = ReadWhole(temp.Host() / "shots" / (name + ".png"));
    CPixelBuffer picture;
    EXPECT_EQ(DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), picture), 0)
        << name;
    return picture;
  }

  TempFolder temp;
};

std::uint32_t Rgb(const CPixelBuffer& picture, int x, int y) { return picture.Row(y)[x] & 0xFFFFFFu; }

TEST_F(StoryMovieWalkTest, TheProloguesMoviesShowOnTheScreenAndTheStoryGoesOn) {
  const fs::path game = MakeGame();
  const fs::path walk = temp.Host() / "movies.walk";
  WriteFile(walk, kWalk);
  const fs::path output = temp.Host() / "walk.txt";
  std::optional<int> status;
  {
    ChildProcess child(
        {BuildFile("bin/demowalk").string(), game.string(), walk.string(), "--shots", (temp.Host() / "shots").string()},
        {{"MOONQUILL_HEADLESS", "1"}, {"TMPDIR", temp.Host().string()}}, output);
    ASSERT_TRUE(child.Started());
    status = child.Wait(kWalkGuard);
  }
  ASSERT_EQ(status, 0) << ReadWhole(output);

  // The placed movie plays at its place, the background all around it; its pictures go on with the time.
  const CPixelBuffer early = Shot("placed-early");
  const CPixelBuffer late = Shot("placed-late");
  ASSERT_EQ(early.GetWidth(), 800);
  ASSERT_EQ(late.GetWidth(), 800);
  for (const CPixelBuffer* picture : {&early, &late}) {
    EXPECT_EQ(Rgb(*picture, 0, 0), kBlue);
    EXPECT_EQ(Rgb(*picture, kPlacedX - 1, kPlacedY + 10), kBlue);
    EXPECT_EQ(Rgb(*picture, kPlacedX + kMovieWidth, kPlacedY + 10), kBlue);
    EXPECT_EQ(Rgb(*picture, kPlacedX + 10, kPlacedY + kMovieHeight), kBlue);
    EXPECT_EQ(Rgb(*picture, 799, 599), kBlue);
  }
  const int earlyFrame = TheoraFrameShown(early, kPlacedX, kPlacedY, kMovieWidth, kMovieHeight);
  const int lateFrame = TheoraFrameShown(late, kPlacedX, kPlacedY, kMovieWidth, kMovieHeight);
  // 20 and 70 frames after the one that showed the movie's first.
  EXPECT_NEAR(earlyFrame, 20, 1);
  EXPECT_NEAR(lateFrame, 70, 1);

  // Half way through the fade-out the movie's grey leans towards the blue; the background stays.
  const CPixelBuffer fading = Shot("placed-fading");
  const std::uint32_t mixed = Rgb(fading, kPlacedX + kMovieWidth / 4, kPlacedY + kMovieHeight / 2);
  const int red = static_cast<int>(mixed >> 16);
  const int green = static_cast<int>((mixed >> 8) & 0xFF);
  const int blue = static_cast<int>(mixed & 0xFF);
  EXPECT_EQ(red, green) << std::hex << mixed;
  EXPECT_GT(blue, red + 60) << std::hex << mixed;
  EXPECT_GT(red, 0) << std::hex << mixed;
  EXPECT_EQ(Rgb(fading, 0, 0), kBlue);

  // The stretched movie covers the whole screen, its halves each one grey, and goes on with the time.
  const CPixelBuffer stretchedEarly = Shot("stretched-early");
  const CPixelBuffer stretchedLate = Shot("stretched-late");
  const int first = TheoraFrameShown(stretchedEarly, 0, 0, 800, 600);
  const int second = TheoraFrameShown(stretchedLate, 0, 0, 800, 600);
  EXPECT_GT(first, 0);
  EXPECT_EQ(second - first, 20) << "20 frames later";
  for (const CPixelBuffer* picture : {&stretchedEarly, &stretchedLate}) {
    // Away from the smoothed middle.
    EXPECT_EQ(Rgb(*picture, 0, 0), Rgb(*picture, 360, 599));
    EXPECT_EQ(Rgb(*picture, 440, 0), Rgb(*picture, 799, 599));
  }

  // After the movies the story opens the prologue's page: the screen is no movie any more.
  const CPixelBuffer page = Shot("first-line");
  EXPECT_NE(Rgb(page, 0, 0), kBlue);
  EXPECT_EQ(ReadWhole(output).find("box:"), std::string::npos) << ReadWhole(output);
}

}  // namespace storymoviewalk
