/*
 * Feeds the diagnosis check made-up facts about a computer, then compares the log it writes, the
 * pauses it makes and the SoundAvailable flag it leaves. Tests of the check start from
 * WorkingComputer(), change a few facts, hand them over with SetFacts and only then call
 * RunDiagnosis. Tests of layout and drawing add lines by hand and look at their places, pixels or
 * presented frames. The settings and the two flags are shared by the whole process, so the fixture
 * puts them back around each of its tests, while a recording clock stands in for the real one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "01-platform/headless/HeadlessWindowSystem.h"
#include "02-base/system/ShellServices.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "tests/07-app/AppTestSupport.h"
#include "tests/07-app/diagnosis/DiagnosisTestSupport.h"

namespace {

// The two globals are set as well as the settings because Reset() is called on the settings object
// alone; a test that changes a flag would otherwise pass its value on to the next.
class DiagnosisTest : public testing::Test {
 protected:
  void SetUp() override {
    GetSystemConfig().Reset();
    IsUseMMX = true;
    SoundAvailable = false;
  }
  void TearDown() override {
    GetSystemConfig().Reset();
    IsUseMMX = true;
    SoundAvailable = false;
  }

  // Runs the check on the facts; the log's texts and the pauses it made.
  void Run(const DiagnosisFacts& facts) {
    diagnosis.SetFacts(facts);
    // A true result is expected whatever the check finds: the test whose log holds errors runs
    // through here too.
    EXPECT_TRUE(RunDiagnosis(diagnosis));
  }
  // Gives the texts of one kind in log order, so a comparison with a list checks order and count
  // as well as wording.
  std::vector<std::string> Lines(int kind) const {
    std::vector<std::string> texts;
    for (const CDiagnosis::Line& line : diagnosis.Log()) {
      if (line.kind == kind) {
        texts.push_back(line.text);
      }
    }
    return texts;
  }
  // The log holds Shift_JIS text while the literals here are UTF-8, hence the conversion. The text
  // must equal a whole line, not a part of one.
  bool Has(const std::string& utf8) const {
    for (const CDiagnosis::Line& line : diagnosis.Log()) {
      if (line.text == Sjis(utf8)) {
        return true;
      }
    }
    return false;
  }

  // Constructing it installs it as the clock source. It is declared before the diagnosis, so it is
  // still in place when the diagnosis is destroyed.
  RecordingClock clock;
  CDiagnosis diagnosis;
};

TEST_F(DiagnosisTest, AWorkingComputerPassesWithoutWarningsOrWarningPauses) {
  Run(WorkingComputer());
  EXPECT_EQ(Lines(CDiagnosis::kHeader), (std::vector<std::string>{"Please Wait ...", "[CPU]", "[Memoy]", "[OS]",
                                                                  "[DirectX]", "[Graphics]", "[Sound]", ""}));
  // The sizes are whole megabytes, rounded down: 9 GB + 123 MB + 5 bytes is 9 * 1024 + 123 = 9339,
  // and the 5 bytes vanish.
  EXPECT_EQ(Lines(CDiagnosis::kText), (std::vector<std::string>{"Intel (SSE2,SSE,MMX)", "Total 16384 MB",
                                                                "Free  9339 MB", "Linux 6.1.0-18-amd64 (x86_64)",
                                                                "SDL 2.26.5 (x11)", "1920 x 1080 (32 bpp)", "OK"}));
  EXPECT_TRUE(Lines(CDiagnosis::kWarning).empty());
  EXPECT_TRUE(Lines(CDiagnosis::kError).empty());
  // Round brackets make this seven pauses of 100 ms; braces would make a list of the two numbers 7
  // and 100.
  EXPECT_EQ(clock.sleeps, (std::vector<std::uint32_t>(7, 100)));
  EXPECT_TRUE(SoundAvailable);
  // Eight headers of 26 pixels and seven texts of 18 take 334 of the 600 pixels, so nothing
  // scrolls off.
  EXPECT_EQ(diagnosis.FirstVisibleLine(), 0);
}

TEST_F(DiagnosisTest, WithoutReadingPausesTheSameLogComesAtOnce) {
  diagnosis.SetReadingPauses(false);
  Run(WorkingComputer());
  EXPECT_EQ(Lines(CDiagnosis::kText).size(), 7u);
  EXPECT_TRUE(clock.sleeps.empty());
}

// A logout (or another request to end the program) that comes while the check pauses for the player: that pause and
// the later ones end at once, and the check still runs through to its summary.
class LogoutClock : public RecordingClock {
 public:
  explicit LogoutClock(platform::HeadlessWindowSystem& system) : system_(system) {}
  void SleepMs(std::uint32_t ms) override {
    // The list is still empty only during the first pause, so the request is made once. Recording
    // before this test would leave the list filled and the request would never come.
    if (sleeps.empty()) {
      system_.InjectQuitRequest();
    }
    RecordingClock::SleepMs(ms);
  }

 private:
  platform::HeadlessWindowSystem& system_;
};

// This test stands outside the fixture, so it resets the settings itself at both ends.
TEST(DiagnosisLogoutTest, ALogoutEndsThePausesOfTheCheck) {
  platform::ScopedHeadlessWindowSystem system;
  GetSystemConfig().Reset();
  DiagnosisFacts facts = WorkingComputer();
  // Short memory and an unsupported system bring warnings, whose pauses give the logout something
  // to cut short.
  facts.totalMemory = 32ull << 20;
  facts.freeMemory = 8ull << 20;
  facts.osSupported = false;
  std::uint32_t wholePause = 0;
  {
    // The first run, without a logout, measures the full pauses. Its clock lives in this block so
    // that it has handed the clock source back before the LogoutClock installs itself.
    RecordingClock clock;
    CDiagnosis diagnosis;
    diagnosis.SetFacts(facts);
    RunDiagnosis(diagnosis);
    for (const std::uint32_t ms : clock.sleeps) {
      wholePause += ms;
    }
  }
  ASSERT_GT(wholePause, 3000u) << "the warnings make long pauses";

  LogoutClock clock(system);
  CDiagnosis diagnosis;
  diagnosis.SetFacts(facts);
  EXPECT_TRUE(RunDiagnosis(diagnosis));
  std::uint32_t paused = 0;
  for (const std::uint32_t ms : clock.sleeps) {
    paused += ms;
  }
  // A test clock sleeps a pause whole: the one the logout came in is all.
  EXPECT_LE(paused, 1000u) << "the check paused on after the logout";
  EXPECT_TRUE(system.IsTerminationRequested());
  // The empty header is the last header of a complete log, so finding it shows that the check went
  // on to the end.
  EXPECT_NE(
      std::find_if(diagnosis.Log().begin(), diagnosis.Log().end(),
                   [](const CDiagnosis::Line& line) { return line.kind == CDiagnosis::kHeader && line.text.empty(); }),
      diagnosis.Log().end())
      << "the check ran to its summary";
  GetSystemConfig().Reset();
}

TEST_F(DiagnosisTest, ShortMemoryIsWarned) {
  DiagnosisFacts facts = WorkingComputer();
  facts.totalMemory = 48ull << 20;
  facts.freeMemory = 20ull << 20;
  Run(facts);
  EXPECT_TRUE(Has("警告: 総メモリ容量が不足しています。"));
  EXPECT_TRUE(Has("警告: 空きメモリ容量が不足しています。"));
  // The number is padded to four places: 48 gets two extra spaces, while a five-digit 16384 simply
  // runs wider.
  EXPECT_TRUE(Has("Total   48 MB"));
  EXPECT_TRUE(Has("Free    20 MB"));

  // Exactly 64 MB in total and 32 MB free already count as enough. A second diagnosis is used so
  // that the warnings logged above don't mix in.
  CDiagnosis enough;
  facts.totalMemory = 64ull << 20;
  facts.freeMemory = 32ull << 20;
  enough.SetFacts(facts);
  RunDiagnosis(enough);
  for (const CDiagnosis::Line& line : enough.Log()) {
    EXPECT_NE(line.kind, CDiagnosis::kWarning) << line.text;
  }
}

TEST_F(DiagnosisTest, WithoutSoundThereIsNoSoundBlockAndTheSummaryWarns) {
  GetSystemConfig().IsUseSound = false;
  // Set beforehand so that the false expected below proves the check cleared it.
  SoundAvailable = true;
  Run(WorkingComputer());
  EXPECT_FALSE(Has("[Sound]"));
  EXPECT_FALSE(SoundAvailable);
  EXPECT_TRUE(Has("警告: サウンドを使用しないように設定されています。"));
  EXPECT_EQ(clock.sleeps.back(), 100u);
  // The long pause for the warning comes second to last, just ahead of the short closing one.
  EXPECT_EQ(clock.sleeps[clock.sleeps.size() - 2], 3000u);
}

TEST_F(DiagnosisTest, TheBasePathMayHold128Bytes) {
  DiagnosisFacts facts = WorkingComputer();
  // 3 bytes of drive and backslash, 124 letters and a closing backslash make 128, the longest path
  // that passes; the letter inserted below makes 129.
  facts.baseFolder = "Z:\\" + std::string(124, 'a') + "\\";
  ASSERT_EQ(facts.baseFolder.size(), 128u);
  Run(facts);
  EXPECT_FALSE(Has("警告: ファイルパスが128文字を超えています。"));

  CDiagnosis longer;
  facts.baseFolder.insert(3, "b");
  longer.SetFacts(facts);
  RunDiagnosis(longer);
  // The warning belongs to the end of the log, with exactly two lines after it.
  EXPECT_EQ(longer.Log()[longer.Log().size() - 3].text, Sjis("警告: ファイルパスが128文字を超えています。"));
}

TEST_F(DiagnosisTest, MissingDisplayAndSoundAndOtherFindings) {
  DiagnosisFacts facts = WorkingComputer();
  facts.mediaVersionText.clear();
  facts.display.available = false;
  facts.sound.deviceAvailable = false;
  facts.cpu.mmx = false;
  facts.osSupported = false;
  // Drive type 4 brings the warning about starting over a network; the 3 of WorkingComputer()
  // brings none.
  facts.programDriveType = 4;
  facts.totalMemory = 32ull << 20;
  facts.freeMemory = 8ull << 20;
  // This is the setting, apart from what the processor can do: each has a warning of its own, and
  // both are expected below.
  IsUseMMX = false;
  GetSystemConfig().ScreenMode = 5;
  Run(facts);
  EXPECT_EQ(Lines(CDiagnosis::kError), (std::vector<std::string>{Sjis("エラー: DirectXがイントールされていません。"),
                                                                 Sjis("エラー: DirectDrawの準備に失敗しました。")}));
  EXPECT_TRUE(Has("警告: CPUがMMX拡張命令をサポートしていません。"));
  EXPECT_TRUE(Has("Intel (SSE2,SSE)"));
  EXPECT_TRUE(Has("警告 : このOSは非サポートのOSです。"));
  EXPECT_TRUE(Has("警告: DirectSoundの起動に失敗しました。サウンドは再生されません。"));
  EXPECT_TRUE(Has("警告: ネットワークを介してプログラムを起動しています。"));
  EXPECT_TRUE(Has("警告: MMX拡張命令を使用しないように設定されています。"));
  EXPECT_EQ(diagnosis.Log().back().text, Sjis("フルスクリーンモードに切り替えます。"));
  EXPECT_FALSE(SoundAvailable);
  // The log outgrew the screen: only the newest lines show, and a last pause lets the player read them.
  EXPECT_GT(diagnosis.FirstVisibleLine(), 0);
  EXPECT_EQ(clock.sleeps.back(), 1000u);
}

TEST_F(DiagnosisTest, SoundMixerFindings) {
  // One sound setup with the warnings it must give, in log order, and whether an "OK" line
  // appears.
  struct Case {
    MixerLineFacts master;
    MixerLineFacts wave;
    bool emulated;
    std::vector<std::string> warnings;
    bool ok;
  };
  // A volume of 80 passes while 4 and 3 are called very small, and a muted, quiet line gets both
  // warnings. In the last case the first value of each line is false, so neither its mute nor its
  // volume of 0 is reported, only the missing acceleration.
  const std::vector<Case> cases = {
      {{true, false, 80}, {true, false, 80}, false, {}, true},
      {{true, true, 80}, {true, false, 80}, false, {"警告: マスターサウンドがミュートに設定されています。"}, false},
      {{true, false, 4},
       {true, false, 80},
       false,
       {"警告: マスターサウンドの音量が非常に小さく設定されています。"},
       false},
      {{true, false, 80},
       {true, true, 3},
       false,
       {"警告: Waveサウンドがミュートに設定されています。", "警告: Waveサウンドの音量が非常に小さく設定されています。"},
       false},
      {{false, true, 0}, {false, true, 0}, true, {"警告: DirectSoundアクセラレーションを使用できません。"}, false},
  };
  for (const Case& c : cases) {
    DiagnosisFacts facts = WorkingComputer();
    facts.sound.master = c.master;
    facts.sound.wave = c.wave;
    facts.sound.emulated = c.emulated;
    CDiagnosis d;
    d.SetFacts(facts);
    RunDiagnosis(d);
    std::vector<std::string> warnings;
    bool ok = false;
    for (const CDiagnosis::Line& line : d.Log()) {
      // Warning lines that begin with the indent are skipped, so the cases list only the
      // unindented ones. The rest go back to UTF-8 to match the literals.
      if (line.kind == CDiagnosis::kWarning && line.text.find(Sjis("      ")) != 0) {
        warnings.push_back(platform::Cp932ToUtf8(line.text));
      }
      ok = ok || line.text == "OK";
    }
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(ok, c.ok);
  }
}

TEST_F(DiagnosisTest, LinesArePlacedFromTheTopInTheirKindsColours) {
  diagnosis.AddHeaderLine("head");
  diagnosis.AddTextLine("text");
  diagnosis.AddErrorLine("error");
  diagnosis.AddWarningLine("warning");
  // A header takes 26 pixels and has its text 8 down; other lines take 18. The tops therefore run
  // 8, 26, 44.
  const std::vector<PlacedDiagnosisLine>& screen = diagnosis.Screen();
  ASSERT_EQ(screen.size(), 4u);
  EXPECT_EQ(screen[0].x, 4);
  EXPECT_EQ(screen[0].y, 8);
  EXPECT_EQ(screen[1].x, 24);
  EXPECT_EQ(screen[1].y, 26);
  // Colours are COLORREF values, with red in the lowest byte: 0x4040FF is a red and 0x80FFFF a
  // light yellow.
  EXPECT_EQ(screen[2].colour, 0x4040FFu);
  EXPECT_EQ(screen[2].y, 44);
  EXPECT_EQ(screen[3].colour, 0x80FFFFu);
  EXPECT_EQ(screen[0].colour, 0xFFFFFFu);

  // 600 pixels hold 33 text lines; a header line takes 26.
  CDiagnosis full;
  for (int i = 0; i < 33; ++i) {
    full.AddTextLine(std::to_string(i));
  }
  EXPECT_EQ(full.FirstVisibleLine(), 0);
  full.AddHeaderLine("next");
  // 33 texts take 594 pixels and the header brings that to 620. Dropping one line leaves 602,
  // still too much; dropping two leaves 584.
  EXPECT_EQ(full.FirstVisibleLine(), 2);
  EXPECT_EQ(full.Screen().front().text, "2");
  // The 31 texts still showing take 558 pixels, and the header's text sits 8 below them, at 566.
  EXPECT_EQ(full.Screen().back().y, 32 * 18 - 2 * 18 + 18 + 8);
}

TEST_F(DiagnosisTest, LinesAreDrawnOnTheBlackPictureWhileItExists) {
  diagnosis.AddTextLine("A");  // no picture yet: placed only
  diagnosis.CreatePicture();
  ASSERT_EQ(diagnosis.Picture().GetWidth(), 800);
  ASSERT_EQ(diagnosis.Picture().GetHeight(), 600);
  diagnosis.AddHeaderLine("H");
  diagnosis.AddWarningLine("W");
  // The box font of headless runs: the default 16-pixel font draws a one-byte character as the outline of the 6 x 14
  // box one pixel inside its 8 x 16 cell, in the line's colour (white text, the header at y + 8, yellow warning).
  const CPixelBuffer& picture = diagnosis.Picture();
  // Pixels hold red above green above blue, the reverse of COLORREF, so the warning's 0x80FFFF
  // reads back as 0xFFFF80. The mask drops the top byte.
  const auto pixel = [&picture](int x, int y) { return picture.Row(y)[x] & 0x00FFFFFFu; };
  // "A" was added before the picture existed and shows all the same, so the drawing covers the
  // earlier lines too.
  EXPECT_EQ(pixel(25, 1), 0xFFFFFFu);          // "A" at (24, 0)
  EXPECT_EQ(pixel(5, 18 + 8 + 1), 0xFFFFFFu);  // "H" at (4, 26)
  EXPECT_EQ(pixel(25, 44 + 1), 0xFFFF80u);     // "W" at (24, 44): COLORREF 0x80FFFF
  EXPECT_EQ(pixel(26, 3), 0u);                 // inside the box: black
  EXPECT_EQ(pixel(0, 0), 0u);
  EXPECT_EQ(pixel(799, 599), 0u);
  diagnosis.DestroyPicture();
  EXPECT_EQ(diagnosis.Picture().GetPixels(), nullptr);
}

// The start-up waits on the log outside the message loop: each line reaches the screen as it is drawn, before any
// message is taken.
TEST_F(DiagnosisTest, EachRedrawReachesTheScreenAtOnce) {
  platform::ScopedHeadlessWindowSystem system;
  TestApplication application;
  // Both values start at 0 and are checked after Execute(), so the test also fails if the run
  // function is never called or no frame is found.
  int framesAfterFirstLine = 0;
  std::uint32_t headerPixel = 0;
  application.run = [&](TestApplication& app) {
    const platform::WindowHandle window = app.GetWindow().GetHWND();
    diagnosis.CreatePicture();
    diagnosis.AddHeaderLine("H");
    framesAfterFirstLine = system.PresentedFrameCount(window);
    diagnosis.AddTextLine("T");
    if (const platform::PresentedFrame* frame = system.LastPresentedFrame(window)) {
      headerPixel = frame->At(5, 8 + 1) & 0xFFFFFFu;            // the box of "H" at (4, 8)
      EXPECT_EQ(frame->At(25, 26 + 1) & 0xFFFFFFu, 0xFFFFFFu);  // "T" at (24, 26)
    }
    // One frame for each added line; creating the picture presents none of its own.
    EXPECT_EQ(system.PresentedFrameCount(window), 2);
    diagnosis.DestroyPicture();
  };
  EXPECT_EQ(application.Execute(), 0);
  EXPECT_EQ(framesAfterFirstLine, 1);
  EXPECT_EQ(headerPixel, 0xFFFFFFu);
}

TEST_F(DiagnosisTest, TheSoundProbeAsksTheDeviceOnlyWithSoundOn) {
  FakeEnvironment environment;
  environment.sound.deviceAvailable = true;
  EXPECT_TRUE(ProbeSound());
  EXPECT_TRUE(SoundAvailable);
  // The device is still there, so only the setting can turn the flag off here; further down the
  // setting is on and the device is missing.
  GetSystemConfig().IsUseSound = false;
  ProbeSound();
  EXPECT_FALSE(SoundAvailable);
  GetSystemConfig().IsUseSound = true;
  environment.sound.deviceAvailable = false;
  ProbeSound();
  EXPECT_FALSE(SoundAvailable);
  EXPECT_TRUE(clock.sleeps.empty());
}

}  // namespace
