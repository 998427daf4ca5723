#pragma once

#include <cstdint>
#include <vector>

#include "01-platform/Clock.h"
#include "07-app/diagnosis/DiagnosisFacts.h"
#include "07-app/diagnosis/EnvironmentSource.h"
#include "tests/support/SjisLiteral.h"

// The facts of a working computer: nothing in them gives a warning.
inline DiagnosisFacts WorkingComputer() {
  DiagnosisFacts f;
  f.year = 2024;
  f.month = 3;
  f.day = 5;
  f.hour = 9;
  f.minute = 7;
  f.second = 3;
  f.computerName = "quill-desk";
  f.osText = "Linux 6.1.0-18-amd64 (x86_64)";
  f.osMajor = 6;
  f.osMinor = 1;
  f.osBuild = 0;
  f.osPlatformId = 3;
  f.osExtra = "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)";
  f.unicodeOs = true;
  f.osSupported = true;
  f.mediaVersionText = "SDL 2.26.5 (x11)";
  f.windowsFolder = "Z:\\";
  f.systemFolder = "Z:\\usr\\lib";
  f.tempFolder = "Z:\\tmp\\";
  f.currentFolder = "Z:\\home\\player";
  f.baseFolder = "Z:\\opt\\moonquill\\";
  // The numbers are not in order, entries 5 and 7 have no folder, and 1 and 2 share the one that
  // is also the active folder.
  f.userDataFolders = {{1, "Z:\\opt\\moonquill\\UserData\\"},
                       {2, "Z:\\opt\\moonquill\\UserData\\"},
                       {4, "Z:\\home\\player\\.local\\share\\Thornbeacon cobalt\\UserData\\"},
                       {5, ""},
                       {6, "Z:\\home\\player\\.local\\share\\games\\Thornbeacon cobalt\\UserData\\"},
                       {3, "Z:\\opt\\Thornbeacon cobalt\\UserData\\"},
                       {7, ""}};
  f.activeUserDataFolder = "Z:\\opt\\moonquill\\UserData\\";
  f.hasCpuId = true;
  f.cpu.detected = true;
  f.cpu.fpu = true;
  f.cpu.mmx = true;
  f.cpu.sse = true;
  f.cpu.sse2 = true;
  f.cpu.family = 6;
  f.cpu.model = 158;
  f.cpu.stepping = 10;
  f.cpu.vendor = "GenuineIntel";
  f.cpu.vendorName = "Intel";
  // The ull suffix matters: 16 shifted left by 30 does not fit a 32-bit int.
  f.totalMemory = 16ull << 30;
  // The odd 5 bytes make the amount no whole number of megabytes, so a test can see it rounded
  // down to 9339 MB.
  f.freeMemory = (9ull << 30) + (123ull << 20) + 5;
  f.drives = {{"Z:\\", 3, 500ull << 30, (200ull << 30) + (7ull << 20)}};
  f.programDriveType = 3;
  f.display.available = true;
  f.display.capsRead = true;
  f.display.hardware = true;
  f.display.blt = true;
  f.display.bltColorFill = true;
  f.display.bltStretch = true;
  f.display.screenWidth = 1920;
  f.display.screenHeight = 1080;
  f.display.screenDepth = 32;
  // The modes are unsorted, and two sizes come twice at the same depth, differing only in the
  // fourth value: 60 and 75 for 1920 x 1080, 75 and 0 for 800 x 600.
  f.display.modes = {{1920, 1080, 32, 60, false, 0xFF0000, 0xFF00, 0xFF},
                     {800, 600, 16, 75, false, 0xF800, 0x7E0, 0x1F},
                     {1920, 1080, 32, 75, false, 0xFF0000, 0xFF00, 0xFF},
                     {800, 600, 16, 0, false, 0xF800, 0x7E0, 0x1F},
                     {640, 480, 8, 60, true, 0, 0, 0},
                     {1024, 768, 32, 60, false, 0xFF, 0xFF00, 0xFF0000}};
  // The mixer facts keep their defaults, which give no warning; the sound block then reports "OK".
  f.sound.deviceAvailable = true;
  f.moduleKnown = true;
  f.modulePath = "Z:\\opt\\moonquill\\moonquill";
  return f;
}

// A clock that records every pause.
class RecordingClock : public platform::ManualClock {
 public:
  // SetClockSource returns the source it replaces, which is kept for the destructor.
  RecordingClock() : previous_(platform::SetClockSource(this)) {}
  ~RecordingClock() override { platform::SetClockSource(previous_); }
  // A copy would hold the same earlier source and put it back a second time when destroyed,
  // perhaps while another clock is installed.
  RecordingClock(const RecordingClock&) = delete;
  RecordingClock& operator=(const RecordingClock&) = delete;
  void SleepMs(std::uint32_t ms) override {
    // The pause is noted first and then passed on, so the manual clock still handles it as usual.
    sleeps.push_back(ms);
    ManualClock::SleepMs(ms);
  }
  std::vector<std::uint32_t> sleeps;

 private:
  // Not owned; it must outlive this clock. Being declared after the list, it is initialised later,
  // so the list exists before the clock is installed.
  platform::IClockSource* previous_;
};

// An environment of fixed display and sound facts.
class FakeEnvironment : public IEnvironmentSource {
 public:
  FakeEnvironment() : previous_(SetEnvironmentSource(this)) {}
  ~FakeEnvironment() override { SetEnvironmentSource(previous_); }
  FakeEnvironment(const FakeEnvironment&) = delete;
  FakeEnvironment& operator=(const FakeEnvironment&) = delete;
  std::string MediaVersionText() override { return media; }
  DisplayFacts QueryDisplay() override { return display; }
  // Each query returns a copy of the current facts, so a test can change a field between two
  // probes and the next one sees it.
  SoundFacts QuerySound() override { return sound; }

  std::string media = "SDL 2.26.5 (x11)";
  DisplayFacts display;
  SoundFacts sound;

 private:
  // Declared last so that the facts above are built before the constructor installs this object as
  // the source.
  IEnvironmentSource* previous_;
};
