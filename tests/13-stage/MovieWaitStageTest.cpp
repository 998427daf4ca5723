// A script that waits on a movie: CreateMovie, Enter, WaitDecor. The wait ends with the movie's last picture,
// also where the file states no length of its own and only decoding finds the end.
#include "01-platform/Clock.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "09-scene/node/CMovieNode.h"
#include "StageTestSupport.h"
#include "tests/08-media/MovieFixtures.h"
#include "tests/08-media/MpegFixtures.h"

namespace {

class MovieWaitStageTest : public stagetest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    previousClock_ = platform::SetClockSource(&clock_);
    SoundAvailable = true;
    ASSERT_EQ(screen_.CreateFilled(800, 600, 0xFF000000), 0);
  }
  void TearDown() override {
    manager_.reset();
    SoundAvailable = false;
    platform::SetClockSource(previousClock_);
    StageTest::TearDown();
  }

  // One main-loop frame of ms, drawn.
  void Step(CStage& stage, std::uint32_t ms) {
    clock_.Advance(ms);
    Frame(stage, ms);
    stage.PrepareDraw(CTransform2D());
    stage.Draw(screen_, CTransform2D(), CRect{0, 0, 800, 600});
  }
  // The movie frame the screen shows (the 32 x 32 movie sits at the top-left corner); for an MPEG movie modulo 55,
  // as the fixtures' grey levels repeat after 55 frames.
  int Shown(bool avi) const {
    const std::uint32_t pixel = screen_.Row(16)[16];
    if (!avi) {
      return MpegFrameShown(pixel, 55);
    }
    for (int f = 0; f < 100; ++f) {
      if ((pixel & 0xFFFFFF) == AviFrameColour(f, 16, 16)) {
        return f;
      }
    }
    return -1;
  }

  platform::ManualClock clock_{0};
  platform::IClockSource* previousClock_ = nullptr;
  CPixelBuffer screen_;
};

// 100 pictures at 25 per second: the wait ends once frame 99 has been on the screen and the clock reached 4000 ms.
// A stated length counts down to that moment; a length that only decoding finds is noticed in the frame that
// reaches it, and the script goes on in the next. A variable-rate stream's guessed length was next to nothing, a
// constant-rate one's 3.5 s, a program stream's 2.3 s: the waits ended there.
TEST_F(MovieWaitStageTest, AWaitOnAMovieEndsWithItsLastPicture) {
  WriteScript(
      "int $waited = 0;\n"
      "motion Main() {\n"
      "  CreateMovie(name = \"v\", movie = \"m.mpg\");\n"
      "  Enter(to = \"v\");\n"
      "  WaitDecor(to = \"v\");\n"
      "  operate $waited = 1;\n"
      "}\n");
  const struct {
    const char* what;
    std::string bytes;
    bool withSound;
    int lastPicture;  // as Shown tells it
    bool avi;
  } cases[] = {
      {"MPEG-1, variable rate", EncodeMpeg({AV_CODEC_ID_MPEG1VIDEO, 100, 25, 0, false}), false, 99 % 55, false},
      {"MPEG-1, constant rate", EncodeMpeg({AV_CODEC_ID_MPEG1VIDEO, 100, 25, 200000, false}), false, 99 % 55, false},
      {"program stream with sound", EncodeMpeg({AV_CODEC_ID_MPEG1VIDEO, 100, 25, 0, true}), true, 99 % 55, false},
      // The same player reads whatever the file holds: an AVI file states its length.
      {"stated length", AviMovie(32, 32, 25, 1, 100), false, 99, true},
  };
  constexpr std::uint32_t kFrameMs = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.bytes.empty());
    // Beside the script, where its relative paths start.
    temp_.Write("Script/m.mpg", c.bytes);
    clock_.Set(0);
    CStage& stage = Start("Main");
    auto* movie = dynamic_cast<CMovieNode*>(stage.GetRootNode()->FindByPath("v"));
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetPlayer().HasAudio(), c.withSound);
    std::uint32_t t = 0;
    int lastShown = -1;
    while (t < 6000 && Variable(stage, "waited").GetInt() == 0) {
      lastShown = Shown(c.avi);
      Step(stage, kFrameMs);
      t += kFrameMs;
    }
    EXPECT_GE(t, 4000u) << "the wait held until the last picture's time was over";
    EXPECT_LE(t, 4000u + kFrameMs) << "and ended then";
    EXPECT_EQ(lastShown, c.lastPicture) << "the last picture was on the screen";
    manager_ = std::make_unique<CSceneManager>();
  }
  EXPECT_TRUE(BoxTitles().empty());
}

}  // namespace
