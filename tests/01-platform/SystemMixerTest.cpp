#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "01-platform/SystemMixer.h"
#include "01-platform/alsa/AlsaSystemMixer.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace {

using namespace platform;

// The mixer is read through ALSA itself, on a test card of controls only (tests/support/AlsaTestCard.cpp) that a
// configuration of the test's own makes the default control device: no sound hardware is needed.
std::filesystem::path TestCardLibrary() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return self.parent_path().parent_path() / "lib" / "libmq_test_alsa_card.so";
}

// ALSA reads this file in place of the system's configuration while the object lives. Each configuration gets a
// file of its own: ALSA reloads when the file list changes.
class AlsaConfiguration {
 public:
  AlsaConfiguration(const TempFolder& temp, const std::string& defaultControl) {
    static int counter = 0;
    const std::string file = "alsa-" + std::to_string(counter++) + ".conf";
    temp.Write(file, "ctl_type.moonquill_test_card { lib \"" + TestCardLibrary().string() + "\" }\n" +
                         "ctl.!default {\n" + defaultControl + "\n}\n");
    environment_.emplace(
        std::map<std::string, std::optional<std::string>>{{"ALSA_CONFIG_PATH", (temp.Host() / file).string()}});
  }

 private:
  std::optional<ScopedEnvironment> environment_;
};

std::string TestCard(const std::string& controls) {
  return "type moonquill_test_card\ncontrols {\n" + controls + "\n}";
}

struct Reading {
  bool found = false;
  MixerControl control;
  bool read = false;
  std::uint32_t value = 0;
};

Reading Read(SystemMixer& mixer, std::uint32_t line, std::uint32_t type) {
  Reading r;
  r.found = mixer.FindControl(line, type, r.control);
  if (r.found) {
    r.read = mixer.ReadControl(r.control.id, r.value);
  }
  return r;
}

class SystemMixerTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(std::filesystem::exists(TestCardLibrary())) << TestCardLibrary(); }
  TempFolder temp;
};

// The speakers line is the card's Master element, wave output its PCM element; volumes come with ranges that start
// at 0 and mute is the playback switch turned round.
TEST_F(SystemMixerTest, LinesReadTheMasterAndPcmElements) {
  struct Expected {
    std::uint32_t line;
    std::uint32_t type;
    bool found;
    std::uint32_t maximum;
    std::uint32_t value;
  };
  const struct {
    const char* name;
    std::string controls;
    std::vector<Expected> expected;
  } cases[] = {
      {"a card at half volume with wave output muted",
       "m { name \"Master Playback Volume\" min 0 max 65535 value 32767 }\n"
       "s { name \"Master Playback Switch\" value 1 }\n"
       "p { name \"PCM Playback Volume\" min 0 max 255 value 255 }\n"
       "q { name \"PCM Playback Switch\" value 0 }",
       {{kMixerLineSpeakers, kMixerControlVolume, true, 65535, 32767},
        {kMixerLineSpeakers, kMixerControlMute, true, 1, 0},
        {kMixerLineWaveOut, kMixerControlVolume, true, 255, 255},
        {kMixerLineWaveOut, kMixerControlMute, true, 1, 1}}},
      {"a range below zero moves up to start at 0",
       "m { name \"Master Playback Volume\" min -6400 max 0 value -1600 }",
       {{kMixerLineSpeakers, kMixerControlVolume, true, 6400, 4800}}},
      {"values outside their range are held to it",
       "m { name \"Master Playback Volume\" min 10 max 20 value 25 }\n"
       "p { name \"PCM Playback Volume\" min 10 max 20 value 3 }",
       {{kMixerLineSpeakers, kMixerControlVolume, true, 10, 10},
        {kMixerLineWaveOut, kMixerControlVolume, true, 10, 0}}},
      {"a master without a switch and no PCM element",
       "m { name \"Master Playback Volume\" min 0 max 100 value 40 }",
       {{kMixerLineSpeakers, kMixerControlVolume, true, 100, 40},
        {kMixerLineSpeakers, kMixerControlMute, false, 0, 0},
        {kMixerLineWaveOut, kMixerControlVolume, false, 0, 0},
        {kMixerLineWaveOut, kMixerControlMute, false, 0, 0}}},
      {"a switch without a volume, and lines and types the mixer does not know",
       "s { name \"Master Playback Switch\" value 0 }",
       {{kMixerLineSpeakers, kMixerControlVolume, false, 0, 0},
        {kMixerLineSpeakers, kMixerControlMute, true, 1, 1},
        {0x1003, kMixerControlMute, false, 0, 0},
        {kMixerLineSpeakers, 0x50030002, false, 0, 0}}},
      {"a card without controls", "", {{kMixerLineSpeakers, kMixerControlVolume, false, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AlsaConfiguration config(temp, TestCard(c.controls));
    std::unique_ptr<SystemMixer> mixer = OpenAlsaSystemMixer(0);
    ASSERT_NE(mixer, nullptr);
    for (const Expected& e : c.expected) {
      SCOPED_TRACE(testing::Message() << "line " << e.line << " control " << e.type);
      const Reading r = Read(*mixer, e.line, e.type);
      ASSERT_EQ(r.found, e.found);
      if (e.found) {
        EXPECT_NE(r.control.id, 0xFFFFFFFFu);
        EXPECT_EQ(r.control.minimum, 0u);
        EXPECT_EQ(r.control.maximum, e.maximum);
        EXPECT_TRUE(r.read);
        EXPECT_EQ(r.value, e.value);
      }
    }
    std::uint32_t value = 0;
    EXPECT_FALSE(mixer->ReadControl(1000, value)) << "an id never handed out";
  }
}

// Without a card there is no mixer: the default control device is a card that does not exist, as on a machine
// without sound hardware. Only device 0 exists.
TEST_F(SystemMixerTest, NoCardGivesNoMixer) {
  {
    const AlsaConfiguration config(temp, "type hw\ncard \"MoonquillNoSuchCard\"");
    EXPECT_EQ(OpenAlsaSystemMixer(0), nullptr);
  }
  const AlsaConfiguration config(temp, TestCard("m { name \"Master Playback Volume\" min 0 max 1 value 1 }"));
  EXPECT_NE(OpenAlsaSystemMixer(0), nullptr);
  EXPECT_EQ(OpenAlsaSystemMixer(1), nullptr);
  EXPECT_EQ(OpenAlsaSystemMixer(-1), nullptr);
}

// The program reaches the mixer through the desktop's back end, which this test program installs; a headless run
// reports none even where the machine has a card, since it plays on the null device.
TEST_F(SystemMixerTest, OnlyARunOnTheDesktopReadsTheSystemMixer) {
  const AlsaConfiguration config(temp, TestCard("m { name \"Master Playback Volume\" min 0 max 8 value 2 }"));
  EXPECT_EQ(OpenSystemMixer(0), nullptr) << "headless";
  const ScopedEnvironment desktop({{"MOONQUILL_HEADLESS", std::nullopt}, {"SDL_VIDEODRIVER", "dummy"}});
  std::unique_ptr<SystemMixer> mixer = OpenSystemMixer(0);
  ASSERT_NE(mixer, nullptr);
  const Reading r = Read(*mixer, kMixerLineSpeakers, kMixerControlVolume);
  EXPECT_TRUE(r.read);
  EXPECT_EQ(r.value, 2u);
}

}  // namespace
