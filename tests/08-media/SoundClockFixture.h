#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "01-platform/Clock.h"
#include "01-platform/PeriodicTimers.h"
#include "01-platform/headless/NullSoundOutput.h"
#include "08-media/device/SoundDevice.h"
#include "08-media/source/WaveSource.h"
#include "tests/08-media/SoundFixtures.h"
#include "tests/support/TempFolder.h"

// Sound played on the headless device under a test clock: the streaming timers run when the test steps the clock,
// 10 ms at a time, so every cursor, refill and end falls on a known millisecond.
class SoundClockFixture : public testing::Test {
 protected:
  SoundClockFixture() : previous_(platform::SetClockSource(&clock_)) {
    platform::GetPeriodicTimers().SetStepped(true);
    user_ = std::make_unique<CSoundUser>();
  }
  ~SoundClockFixture() override {
    user_.reset();
    platform::GetPeriodicTimers().SetStepped(false);
    platform::SetClockSource(previous_);
  }

  // Moves the clock on by ms in steps of 10 ms, running the timers that fall due.
  void RunFor(std::uint32_t ms) {
    for (std::uint32_t done = 0; done < ms; done += 10) {
      clock_.Advance(10);
      platform::GetPeriodicTimers().RunDue();
    }
  }
  std::uint32_t Now() { return clock_.NowMs(); }

  platform::NullSoundOutput& Device() { return *dynamic_cast<platform::NullSoundOutput*>(GetSharedSoundOutput()); }

  // A PCM WAVE file of the given data, written under the name; its engine path.
  std::string WriteWave(const std::string& name, std::uint32_t rate, std::uint16_t bits, std::uint16_t channels,
                        const std::string& data) {
    temp_.Write(name, Riff("WAVE", {Chunk("fmt ", FormatRecord(1, channels, rate, bits)), Chunk("data", data)}));
    return temp_.Engine() + name;
  }
  // An opened source of such a file.
  std::unique_ptr<CWaveSource> OpenWave(const std::string& name, std::uint32_t rate, std::uint16_t bits,
                                        std::uint16_t channels, const std::string& data) {
    auto source = std::make_unique<CWaveSource>();
    EXPECT_EQ(source->Open(CPath(WriteWave(name, rate, bits, channels, data))), 0);
    return source;
  }

  platform::ManualClock clock_{0};
  platform::IClockSource* previous_;
  std::unique_ptr<CSoundUser> user_;
  TempFolder temp_;
};

// 16-bit mono samples whose values are their frame numbers (mod 65536): where a sound plays from shows exactly.
inline std::string FrameRamp16(std::uint32_t frames) {
  std::string data;
  data.reserve(2 * std::size_t{frames});
  for (std::uint32_t i = 0; i < frames; ++i) {
    data += Le16(i & 0xFFFF);
  }
  return data;
}
