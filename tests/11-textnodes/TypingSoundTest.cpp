// Typing sounds in a stage with a sound device: every node kind that types plays its style's sound as each glyph
// appears and the SOUND elements of its text, on channel "0" of the stage's SE group, and the headless mixer's
// output shows which sound played in which frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "01-platform/Clock.h"
#include "01-platform/headless/NullSoundOutput.h"
#include "03-image/core/PixelBuffer.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "08-media/CSoundManager.h"
#include "08-media/channel/CSoundGroup.h"
#include "08-media/device/SoundDevice.h"
#include "13-stage/StageTestSupport.h"

namespace {

// A mono 8-bit WAVE file of 20 ms at 44100 Hz whose every sample is the given byte (0x80 is silence).
std::string LevelWave(std::uint8_t level) {
  const auto le = [](std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
      out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    return out;
  };
  const std::string data(882, static_cast<char>(level));
  const std::string format = le(1, 2) + le(1, 2) + le(44100, 4) + le(44100, 4) + le(1, 2) + le(8, 2);
  return "RIFF" + le(static_cast<std::uint32_t>(4 + 8 + format.size() + 8 + data.size()), 4) + "WAVE" + "fmt " +
         le(static_cast<std::uint32_t>(format.size()), 4) + format + "data" +
         le(static_cast<std::uint32_t>(data.size()), 4) + data;
}

class TypingSoundTest : public stagetest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    previousClock_ = platform::SetClockSource(&clock_);
    available_ = SoundAvailable;
    SoundAvailable = true;
    user_ = std::make_unique<CSoundUser>();
    manager_ = std::make_unique<CSceneManager>(std::make_unique<CSoundManager>());
    // The typing sound is above the silence, the SOUND element's below it.
    temp_.Write("up.wav", LevelWave(0xC0));
    temp_.Write("down.wav", LevelWave(0x40));
    CPixelBuffer picture;
    picture.CreateFilled(4, 4, 0xFFFF0000u);
    ASSERT_EQ(CPixelBuffer::SaveFile(CPath(temp_.Engine() + "red.png"), picture), 0);
    WritePack(temp_, "Img", {{"red.png", temp_.Read("red.png")}});
  }
  void TearDown() override {
    manager_.reset();
    user_.reset();
    SoundAvailable = available_;
    platform::SetClockSource(previousClock_);
    StageTest::TearDown();
  }

  static platform::NullSoundOutput& Device() {
    return *dynamic_cast<platform::NullSoundOutput*>(GetSharedSoundOutput());
  }

  // What the mixer put out since the last look: "+" the typing sound, "-" the SOUND element, "." silence (both
  // would be "+-").
  static std::string Heard() {
    Device().CatchUp();
    bool up = false;
    bool down = false;
    for (const std::int16_t sample : Device().TakeCapture()) {
      up = up || sample > 0;
      down = down || sample < 0;
    }
    return up || down ? std::string(up ? "+" : "") + (down ? "-" : "") : ".";
  }

  platform::ManualClock clock_{0};
  platform::IClockSource* previousClock_ = nullptr;
  bool available_ = false;
  std::unique_ptr<CSoundUser> user_;
};

TEST_F(TypingSoundTest, EveryTypingNodePlaysItsGlyphSoundsAndItsSoundElements) {
  // A character and a picture at 100 ms each with the typing sound, then the SOUND element, and after 100 ms a
  // character whose sound is loaded again; frames of 50 ms. Each sound lasts 20 ms and is heard in the frame after
  // the one that reached it.
  const std::string text =
      "<FONT sound='../up.wav' interval=100>a<IMG src='../Img/red.png'>"
      "<SOUND src='../down.wav'><WAIT time=100>b</FONT>";
  // The dynamic text gets its text after it is shown (the command's TextAdd), and its typing events run with the
  // frames: the first glyph's sound comes with the first frame.
  const struct {
    const char* command;
    const char* heard;
  } nodes[] = {{"CreateText", "+.+.-.+."}, {"CreateDynamicText", ".++.-.+."}, {"CreateBalloon", "+.+.-.+."}};
  std::string script;
  for (const auto& [command, heard] : nodes) {
    script += std::string("motion ") + command + "() {\n  " + command +
              "(name = \"t\", x = 10, y = 10, w = 300, h = 100, text = \"" + text + "\");\n  wait 100000;\n}\n";
  }
  WriteScript(script);
  for (const auto& [command, expected] : nodes) {
    SCOPED_TRACE(command);
    Device().StartCapture();
    Heard();
    CStage& stage = Start(command);
    std::string heard;
    for (int frame = 0; frame < 8; ++frame) {
      clock_.Advance(50);
      heard += Heard();
      Frame(stage, 50);
    }
    EXPECT_EQ(heard, expected);
    // The sounds went through channel "0" of the stage's SE group.
    CSoundGroup* se = manager_->GetSoundManager()->GetSEGroup();
    ASSERT_NE(se, nullptr);
    EXPECT_TRUE(se->HasChannel("0"));
    manager_ = std::make_unique<CSceneManager>(std::make_unique<CSoundManager>());
  }
}

}  // namespace
