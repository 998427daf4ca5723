/*
 * Checks how the system settings are read, clamped, written and applied, and which change notices
 * follow. Parsing and formatting work on a separate record, but the two processor flags live in
 * globals that both of them use, so even a test with a local record touches shared state. Applying
 * an edited record and the single setters change the live record behind GetSystemConfig, and a
 * ConfigChangeRecorder collects the notices. The fixture therefore restores the live record and
 * both flags around each test.
 */
#include <gtest/gtest.h>

#include "02-base/system/ShellServices.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/SystemConfig.h"
#include "tests/07-app/config/ConfigChangeRecorder.h"
#include "tests/07-app/config/GoldenFile.h"

namespace {

class SystemConfigTest : public testing::Test {
 protected:
  void SetUp() override { RestoreDefaults(); }
  void TearDown() override { RestoreDefaults(); }
  // Runs before and after each test, so neither the order of tests nor a failed check lets changed
  // settings leak into the next one. Resetting the live record is not relied on for the processor
  // flags; they are set on their own.
  static void RestoreDefaults() {
    GetSystemConfig().Reset();
    IsUseMMX = true;
    IsUseSSE = true;
  }
  // Returns a fresh record, but also stores any processor flags in the text in the globals.
  static CSystemConfig Parse(const std::string& text) {
    CSystemConfig config;
    ParseSystemConfig(text, config);
    return config;
  }
};

TEST_F(SystemConfigTest, DefaultFileMatchesTheGoldenBytes) {
  // The processor lines are written from the global flags, so this match relies on SetUp having
  // set both to true.
  EXPECT_EQ(FormatSystemConfig(CSystemConfig()), ReadGoldenFile("Config.ini"));
}

TEST_F(SystemConfigTest, EmptyOrDamagedTextsGiveTheDefaults) {
  EXPECT_EQ(Parse(""), CSystemConfig());
  // The first key has no "=", and the second line starts with "=" where a key should be.
  EXPECT_EQ(Parse("\x81\r\n= = ="), CSystemConfig());
  // The unclosed comment swallows the rest of the text, so BaseFPS stays at its default of 60
  // instead of 30.
  EXPECT_EQ(Parse("/* never closed\r\nBaseFPS = 30"), CSystemConfig());
}

TEST_F(SystemConfigTest, ValuesAreReadThenClamped) {
  struct Case {
    std::string line;
    int CSystemConfig::*field;
    int expected;
  };
  // Not every bad value goes to the nearest bound: BaseFPS 0 and 50 both give 60, while 15, 30 and
  // 45 are kept. Volumes stop at 0 and 100. Width and FullVirtualX are cut at the 16-bit limits
  // 65535 and -32768, but PosY is limited only by the integer reader, which saturates at
  // 2147483647. PosX = 007 gives 0 because a leading zero ends the number.
  const std::vector<Case> cases = {
      {"BaseFPS = 50", &CSystemConfig::BaseFPS, 60},
      {"BaseFPS = 0", &CSystemConfig::BaseFPS, 60},
      {"BaseFPS = 30", &CSystemConfig::BaseFPS, 30},
      {"BaseFPS = 15", &CSystemConfig::BaseFPS, 15},
      {"BaseFPS = 45", &CSystemConfig::BaseFPS, 45},
      {"BaseFPS = 120", &CSystemConfig::BaseFPS, 60},
      {"ScreenMode = 7", &CSystemConfig::ScreenMode, 1},
      {"ScreenMode = 5", &CSystemConfig::ScreenMode, 5},
      {"FullMode = 1", &CSystemConfig::FullMode, 0},
      {"FullMode = 4", &CSystemConfig::FullMode, 4},
      {"FullVirtualMode = 0", &CSystemConfig::FullVirtualMode, 1},
      {"SEVolume = 150", &CSystemConfig::SEVolume, 100},
      {"BGMVolume = -3", &CSystemConfig::BGMVolume, 0},
      {"FullVirtualW = -5", &CSystemConfig::FullVirtualW, 0},
      {"FullVirtualX = -40000", &CSystemConfig::FullVirtualX, -32768},
      {"Width = 70000", &CSystemConfig::Width, 65535},
      {"PosX = 007", &CSystemConfig::PosX, 0},
      {"PosX = -250", &CSystemConfig::PosX, -250},
      {"PosY = 99999999999", &CSystemConfig::PosY, 2147483647},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.line).*c.field, c.expected) << c.line;
  }
  // Only the lower-case word counts as true, so this reads as false.
  EXPECT_FALSE(Parse("IsDiagnosis = TRUE").IsDiagnosis);
  EXPECT_FALSE(Parse("IsAutoPause = false").IsAutoPause);
  EXPECT_TRUE(Parse("IsAutoMute = true").IsAutoMute);
}

TEST_F(SystemConfigTest, UnknownLinesAreSkippedAndAMissingEqualsSignEndsTheReading) {
  // The unknown key takes the rest of its line with it, including BaseFPS = 15, and reading goes
  // on at the next line.
  const CSystemConfig skipped = Parse("Unknown = 5 BaseFPS = 15\r\nBaseFPS = 30\r\nSEVolume = 40\r\n");
  EXPECT_EQ(skipped.BaseFPS, 30);
  EXPECT_EQ(skipped.SEVolume, 40);

  // The key without "=" stops the walk: BaseFPS was already read, while SEVolume and the BGMVolume
  // after it keep 100.
  const CSystemConfig stopped = Parse("BaseFPS = 30\r\nSEVolume 40\r\nBGMVolume = 20\r\n");
  EXPECT_EQ(stopped.BaseFPS, 30);
  EXPECT_EQ(stopped.SEVolume, 100);
  EXPECT_EQ(stopped.BGMVolume, 100);
}

TEST_F(SystemConfigTest, LinesEndingInLineFeedAloneAreReadWhole) {
  // Such files are read as fully as CR LF files, so a file saved by a Linux editor keeps its settings.
  const CSystemConfig config = Parse("// System Config\nBaseFPS\t\t\t= 30\nIsDiagnosis\t\t= false\nSEVolume = 5\n");
  EXPECT_EQ(config.BaseFPS, 30);
  EXPECT_FALSE(config.IsDiagnosis);
  EXPECT_EQ(config.SEVolume, 5);
}

TEST_F(SystemConfigTest, ProcessorFlagsAreReadIntoTheGlobalFlags) {
  // Starts from false, so a parser that set missing flags back to true would be noticed.
  IsUseMMX = false;
  CSystemConfig config = Parse("IsUseSSE = false");
  EXPECT_FALSE(IsUseMMX) << "a missing key keeps the flag";
  EXPECT_FALSE(IsUseSSE);
  EXPECT_TRUE(config.IsUseSSE) << "the record's own choice is not read";
  // Called only for its effect on the global flag; the returned record is not needed.
  Parse("IsUseMMX = true");
  EXPECT_TRUE(IsUseMMX);

  IsUseMMX = false;
  // The record passed here has its default flags, yet both lines say false: the writer takes them
  // from the globals.
  const std::string text = FormatSystemConfig(CSystemConfig());
  EXPECT_NE(text.find("IsUseMMX\t\t= false\r\n"), std::string::npos);
  EXPECT_NE(text.find("IsUseSSE\t\t= false\r\n"), std::string::npos);
}

TEST_F(SystemConfigTest, AWrittenRecordReadsBackTheSame) {
  // Each number is inside its accepted range, since a clamped one would come back different. The
  // processor flags are left alone because reading does not put them in the record.
  CSystemConfig config;
  config.PosX = -1234;
  config.PosY = 56;
  config.Width = 1024;
  config.Height = 768;
  config.BaseFPS = 45;
  config.IsSyncReflesh = true;
  config.IsCancelScreenSave = false;
  config.IsCancelSleep = false;
  config.IsCancelMonitorOff = false;
  config.IsDiagnosis = false;
  config.IsAutoPause = false;
  config.IsAutoMute = true;
  config.IsValidExitDialog = false;
  config.IsReadyable = false;
  config.IsSyncable = false;
  config.IsHideCursor = true;
  config.IsLockWindowSize = false;
  config.IsAntiText = false;
  config.IsPlayMovie = false;
  config.IsSmoothScreen = false;
  config.ScreenMode = 5;
  config.FullMode = 3;
  config.FullVirtualMode = 5;
  config.FullVirtualX = -10;
  config.FullVirtualY = 20;
  config.FullVirtualW = 640;
  config.FullVirtualH = 480;
  config.IsUseSound = false;
  config.IsNoiseCut = false;
  config.IsPlaySE = false;
  config.IsPlayVoice = false;
  config.IsPlayBGM = false;
  config.IsPlaySystem = false;
  config.SEVolume = 1;
  config.VoiceVolume = 2;
  config.BGMVolume = 3;
  config.SystemVolume = 4;
  const std::string text = FormatSystemConfig(config);
  EXPECT_EQ(Parse(text), config);
  EXPECT_EQ(FormatSystemConfig(Parse(text)), text);
}

TEST_F(SystemConfigTest, ApplyingAnEditedRecordNotifiesEachChange) {
  ConfigChangeRecorder recorder;
  // A copy, so the edits below reach the live record only through ApplySystemConfig.
  CSystemConfig edited = GetSystemConfig();
  ApplySystemConfig(edited);
  EXPECT_TRUE(recorder.notices.empty()) << "nothing changed";

  edited.PosX = 10;
  edited.Width = 0;  // raised to 1
  edited.BaseFPS = 30;
  edited.IsAutoMute = true;
  edited.IsUseMMX = false;
  edited.ScreenMode = 4;
  edited.FullVirtualX = 5;
  edited.FullVirtualW = 100;
  edited.FullVirtualH = 100;
  edited.IsPlayBGM = false;
  edited.SEVolume = 40;
  edited.FullMode = 2;  // never taken from the edited record
  ApplySystemConfig(edited);

  using N = ConfigChangeRecorder::Notice;
  // The order is checked as well as the content. PosX and Width change without a notice, and the
  // new width and height of the virtual screen share one. The last field is true for the screen
  // mode and virtual screen notices and false for the others.
  const std::vector<N> expected = {
      {kChangeBaseFPS, 30, false},  {kChangeAutoMute, 1, false},      {kChangeUseMMX, 0, false},
      {kChangeScreenMode, 4, true}, {kChangeFullVirtualPos, 0, true}, {kChangeFullVirtualSize, 0, true},
      {kChangePlayBGM, 0, false},   {kChangeSEVolume, 40, false},
  };
  EXPECT_EQ(recorder.notices, expected);
  const CSystemConfig& live = GetSystemConfig();
  EXPECT_EQ(live.PosX, 10);
  EXPECT_EQ(live.Width, 1);
  EXPECT_EQ(live.ScreenMode, 4);
  // Taken from the new ScreenMode 4, not from the 2 in the edited record.
  EXPECT_EQ(live.FullMode, 4) << "a full-screen mode is remembered";
  EXPECT_EQ(live.FullVirtualX, 5);
  EXPECT_EQ(live.SEVolume, 40);
  // Applying passes the record's choice on to the global flag, which reading a file does not do in
  // the other direction.
  EXPECT_FALSE(IsUseMMX);

  // The live record is copied again because applying changed it; the old copy still has width 0
  // and FullMode 2.
  edited = live;
  edited.ScreenMode = 1;
  ApplySystemConfig(edited);
  EXPECT_EQ(GetSystemConfig().ScreenMode, 1);
  EXPECT_EQ(GetSystemConfig().FullMode, 4) << "the window mode leaves the last full-screen mode";
}

TEST_F(SystemConfigTest, SettersClampAndNotifyOnlyChanges) {
  ConfigChangeRecorder recorder;
  SetBaseFPS(100);  // clamped to 60: no change
  // The setter raises 0 to 1, whereas a file's BaseFPS = 0 gives 60.
  SetBaseFPS(0);
  SetSEVolume(-5);
  SetVoiceVolume(50);
  SetVoiceVolume(50);
  SetBGMVolume(101);
  SetSystemVolume(0);
  using N = ConfigChangeRecorder::Notice;
  // Seven calls give four notices. The comparison is made after clamping, so BaseFPS 100 and
  // BGMVolume 101 end at the values already held, and the second VoiceVolume 50 changes nothing.
  const std::vector<N> expected = {
      {kChangeBaseFPS, 1, false},
      {kChangeSEVolume, 0, false},
      {kChangeVoiceVolume, 50, false},
      {kChangeSystemVolume, 0, false},
  };
  EXPECT_EQ(recorder.notices, expected);
}

TEST_F(SystemConfigTest, NoSinkNoNotice) {
  SetBaseFPS(30);  // no application window: nothing is sent, nothing fails
  EXPECT_EQ(GetSystemConfig().BaseFPS, 30);
}

}  // namespace
