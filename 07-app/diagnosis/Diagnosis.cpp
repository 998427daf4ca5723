/*
 * Shows a start-up check of the computer as a scrolling text screen and decides whether sound can
 * be used. RunDiagnosis takes one set of gathered facts, creates the picture and hands both to a
 * series of check functions. Each check appends lines to the log, and each append places the
 * newest lines again, repaints the picture and presents it. Pauses after the findings give the
 * player time to read, longer for serious ones. ProbeSound is the silent way to settle the sound
 * question when no screen is wanted.
 */
#include "07-app/diagnosis/Diagnosis.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "01-platform/Clock.h"
#include "01-platform/CodePage.h"
#include "01-platform/HostFacts.h"
#include "01-platform/WindowSystem.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/system/ShellServices.h"
#include "02-base/text/SjisString.h"
#include "06-text/gdi/GdiText.h"
#include "07-app/Application.h"
#include "07-app/Window.h"
#include "07-app/config/SystemConfig.h"

bool SoundAvailable = false;

namespace {

constexpr int kDiagnosisFileId = 20653;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr std::uint32_t kBlack = 0xFF000000u;
// The shell's own texts follow the current measuring rules (only script texts of version 100 use the first ones).
constexpr std::int32_t kScreenTextVersion = 0;
constexpr int kLineHeight = 18;
constexpr int kHeaderSpace = 8;

// A header takes 18 + 8 = 26 pixels. RedrawDiagnosis uses this both to choose the lines that fit
// and to step down the screen, so the two stay in agreement.
int HeightOf(int kind) { return kind == CDiagnosis::kHeader ? kLineHeight + kHeaderSpace : kLineHeight; }

void CheckCpu(CDiagnosis& d, const DiagnosisFacts& facts) {
  d.AddHeaderLine("[CPU]");
  if (!facts.hasCpuId) {
    d.AddWarningLine(platform::Utf8ToCp932("警告: CPU情報を取得できません。旧式のCPUです。"));
    d.AddTextLine(platform::Utf8ToCp932("      システムが正常に動作しない可能性があります。"));
    d.Pause(1000);
    // Leaves before the vendor and feature line, since without CPUID there is nothing to fill it
    // with.
    return;
  }
  const CpuInfo& cpu = facts.cpu;
  if (!cpu.mmx) {
    d.AddWarningLine(platform::Utf8ToCp932("警告: CPUがMMX拡張命令をサポートしていません。"));
    d.AddWarningLine(platform::Utf8ToCp932("      処理が著しく重くなる可能性があります。"));
    d.Pause(1000);
  }
  std::vector<std::string> features;
  // The order here is the order on screen: a processor with SSE2, SSE and MMX but neither 3DNow!
  // set shows "(SSE2,SSE,MMX)" after its vendor name.
  const std::pair<bool, const char*> known[] = {{cpu.sse2, "SSE2"},
                                                {cpu.sse, "SSE"},
                                                {cpu.mmx, "MMX"},
                                                {cpu.amd3DNow, "3DNow!"},
                                                {cpu.amd3DNowExtended, "E3DNow!"}};
  for (const auto& [present, name] : known) {
    if (present) {
      features.push_back(name);
    }
  }
  if (features.empty()) {
    d.AddTextLine(FormatString("%s", cpu.vendorName.c_str()));
  } else {
    d.AddTextLine(FormatString("%s (%s)", cpu.vendorName.c_str(), JoinStrings(features, ",").c_str()));
  }
  d.Pause(100);
}

// The two shortages are judged separately and their pauses add up: with both, the check waits 1000
// + 1000 + 100 ms. The sizes are whole megabytes rounded down, so a total just below 64 MB counts
// as 63 and is warned about.
void CheckMemory(CDiagnosis& d, const DiagnosisFacts& facts) {
  d.AddHeaderLine("[Memoy]");
  const int total = MegaBytes(facts.totalMemory);
  d.AddTextLine(FormatString("Total %4d MB", total));
  if (total < 64) {
    d.AddWarningLine(platform::Utf8ToCp932("警告: 総メモリ容量が不足しています。"));
    d.AddTextLine(
        platform::Utf8ToCp932("      プログラムを正常に動作させるには、少なくとも64MB以上のメモリが必要です。"));
    d.Pause(1000);
  }
  const int free = MegaBytes(facts.freeMemory);
  d.AddTextLine(FormatString("Free  %4d MB", free));
  if (free < 32) {
    d.AddWarningLine(platform::Utf8ToCp932("警告: 空きメモリ容量が不足しています。"));
    d.AddTextLine(platform::Utf8ToCp932(
        "      プログラムを快適に動作させるには、少なくとも32MB以上の空きメモリ容量が必要です。"));
    d.Pause(1000);
  }
  d.Pause(100);
}

void CheckOs(CDiagnosis& d, const DiagnosisFacts& facts) {
  d.AddHeaderLine("[OS]");
  d.AddTextLine(facts.osText);
  // The warning adds to the ordinary pause: an unsupported system holds the screen for 2000 + 100
  // ms.
  if (!facts.osSupported) {
    d.AddWarningLine(platform::Utf8ToCp932("警告 : このOSは非サポートのOSです。"));
    d.AddTextLine(platform::Utf8ToCp932("       プログラムが正常に動作しない可能性があります。"));
    d.Pause(2000);
  }
  d.Pause(100);
}

// The media layer stands where DirectX stood.
void CheckMediaLayer(CDiagnosis& d, const DiagnosisFacts& facts) {
  d.AddHeaderLine("[DirectX]");
  // An empty version text is the sign that the layer is missing. The error is only shown; the
  // checks after this one still run.
  if (facts.mediaVersionText.empty()) {
    d.AddTextLine("No DirectX installed");
    d.AddErrorLine(platform::Utf8ToCp932("エラー: DirectXがイントールされていません。"));
    d.AddTextLine(platform::Utf8ToCp932("        本プログラムの起動にはDirectXが必要です。"));
    d.AddTextLine(platform::Utf8ToCp932("        コンピュータにDirectX6.1以降をインストールしてください。"));
    d.Pause(3000);
    return;
  }
  d.AddTextLine(facts.mediaVersionText);
  d.Pause(100);
}

void CheckGraphics(CDiagnosis& d, const DiagnosisFacts& facts) {
  d.AddHeaderLine("[Graphics]");
  const DisplayFacts& display = facts.display;
  // Without a display there is nothing further to examine, so the check ends here. Unreadable
  // capabilities are a milder case: they cost only the details and the tests that depend on them.
  if (!display.available) {
    d.AddErrorLine(platform::Utf8ToCp932("エラー: DirectDrawの準備に失敗しました。"));
    d.AddTextLine(platform::Utf8ToCp932("        DirectXが正常にインストールされているか確認してください。"));
    d.Pause(3000);
    return;
  }
  if (!display.capsRead) {
    d.AddWarningLine(platform::Utf8ToCp932("警告: DirectDraw情報の取得に失敗しました。"));
  } else {
    // The size, depth and acceleration facts are read only in this branch, where capsRead vouches
    // for them.
    d.AddTextLine(FormatString("%d x %d (%d bpp)", display.screenWidth, display.screenHeight, display.screenDepth));
    if (!display.hardware) {
      d.AddWarningLine(platform::Utf8ToCp932("警告: DirectDrawアクセラレーションを使用できません。"));
      d.AddWarningLine(platform::Utf8ToCp932("      グラフィックボードがDirectDrawに対応していないか、"));
      d.AddWarningLine(platform::Utf8ToCp932("      グラフィックアクセラレーションがOFFに設定されています。"));
      d.AddWarningLine(platform::Utf8ToCp932("      グラフィックの処理速度が著しく低下する可能性があります。"));
      d.Pause(3000);
    }
    if (display.screenDepth == 8) {
      d.AddWarningLine(platform::Utf8ToCp932("警告: 画面モードが256色モードになっています。"));
      d.AddTextLine(platform::Utf8ToCp932("      画面モードをハイカラーかフルカラーに変更してください。"));
      d.Pause(1000);
    }
  }
  d.Pause(100);
}

void CheckSound(CDiagnosis& d, const DiagnosisFacts& facts) {
  d.AddHeaderLine("[Sound]");
  const SoundFacts& sound = facts.sound;
  // Settled from the device alone. The warnings below, about emulation, muting or low volume, do
  // not withdraw it.
  SoundAvailable = sound.deviceAvailable;
  if (!SoundAvailable) {
    d.AddWarningLine(platform::Utf8ToCp932("警告: DirectSoundの起動に失敗しました。サウンドは再生されません。"));
    d.AddTextLine(
        platform::Utf8ToCp932("      サウンドボード及びサウンドドライバが正常に動作しているか確認してください。"));
    d.Pause(3000);
    return;
  }
  // Two separate notes steer the ending. A volume finding brings the advice about the volume
  // control, an acceleration finding alone brings neither advice nor "OK", and "OK" needs both to
  // be absent.
  bool accelerationProblem = false;
  if (sound.emulated) {
    d.AddWarningLine(platform::Utf8ToCp932("警告: DirectSoundアクセラレーションを使用できません。"));
    d.AddWarningLine(platform::Utf8ToCp932("      サウンドボードがDirectSoundに対応していないか、"));
    d.AddWarningLine(platform::Utf8ToCp932("      ハードウェアアクセラレーションがOFFに設定されています。"));
    d.AddWarningLine(platform::Utf8ToCp932("      サウンドの処理速度が著しく低下する可能性があります。"));
    d.Pause(3000);
    accelerationProblem = true;
  }
  // A mixer line the system does not show the program raises no warning.
  bool volumeProblem = false;
  if (sound.master.readable && sound.master.muted) {
    d.AddWarningLine(platform::Utf8ToCp932("警告: マスターサウンドがミュートに設定されています。"));
    volumeProblem = true;
  }
  // Not an else branch: a line that is both muted and turned down gets both warnings. A volume of
  // 4 warns, 5 does not.
  if (sound.master.readable && sound.master.volume < 5) {
    d.AddWarningLine(platform::Utf8ToCp932("警告: マスターサウンドの音量が非常に小さく設定されています。"));
    volumeProblem = true;
  }
  if (sound.wave.readable && sound.wave.muted) {
    d.AddWarningLine(platform::Utf8ToCp932("警告: Waveサウンドがミュートに設定されています。"));
    volumeProblem = true;
  }
  const bool quietWave = sound.wave.readable && sound.wave.volume < 5;
  if (quietWave) {
    d.AddWarningLine(platform::Utf8ToCp932("警告: Waveサウンドの音量が非常に小さく設定されています。"));
  }
  // The advice is shared by the master and wave findings, so it appears once however many of them
  // there were.
  if (quietWave || volumeProblem) {
    d.AddTextLine(platform::Utf8ToCp932("      音楽は再生されますが、聞こえない可能性があります。"));
    d.AddTextLine(platform::Utf8ToCp932("      Windowsのボリュームコントロールを確認してください。"));
    d.Pause(1000);
  } else if (!accelerationProblem) {
    d.AddTextLine("OK");
  }
  d.Pause(100);
}

void Summarize(CDiagnosis& d, const DiagnosisFacts& facts) {
  const CSystemConfig& config = GetSystemConfig();
  // The empty header adds no text but takes 26 pixels, which sets the summary apart from the
  // checks.
  d.AddHeaderLine("");
  // Collects the findings so that they share one 3000 ms pause at the end instead of waiting after
  // each.
  bool warned = false;
  if (!config.IsUseSound) {
    d.AddWarningLine(platform::Utf8ToCp932("警告: サウンドを使用しないように設定されています。"));
    d.AddWarningLine(platform::Utf8ToCp932("      サウンドの再生は行われません。"));
    warned = true;
  }
  if (facts.programDriveType == platform::DRIVE_CDROM) {
    d.AddWarningLine(
        platform::Utf8ToCp932("警告: CD-ROM,DVD-ROMなどの読み取り専用ドライブからプログラムを起動しています。"));
    d.AddWarningLine(platform::Utf8ToCp932("      ファイルの保存が行えない可能性があります。"));
    warned = true;
  } else if (facts.programDriveType == platform::DRIVE_REMOTE) {
    d.AddWarningLine(platform::Utf8ToCp932("警告: ネットワークを介してプログラムを起動しています。"));
    d.AddWarningLine(
        platform::Utf8ToCp932("      システムが不安定になったり、パフォーマンスが低下する可能性があります。"));
    warned = true;
  }
  // Asks the process-wide flag, because the field of the live record does not hold the choice in
  // force.
  if (!::IsUseMMX) {
    d.AddWarningLine(platform::Utf8ToCp932("警告: MMX拡張命令を使用しないように設定されています。"));
    d.AddWarningLine(platform::Utf8ToCp932("      パフォーマンスが著しく低下する可能性があります。"));
    warned = true;
  }
  // A length of exactly 128 passes and 129 warns. This branch pauses by itself, so earlier
  // findings do not add a second 3000 ms.
  if (facts.baseFolder.size() > 128) {
    d.AddWarningLine(platform::Utf8ToCp932("警告: ファイルパスが128文字を超えています。"));
    d.AddWarningLine(platform::Utf8ToCp932("      予期せぬエラーが発生する可能性があります。"));
    d.AddWarningLine(platform::Utf8ToCp932("      パスが短くなるようにフォルダ構成を整理してください。"));
    d.Pause(3000);
  } else if (warned) {
    d.Pause(3000);
  }
  if (config.ScreenMode != 1) {
    d.AddTextLine(platform::Utf8ToCp932("フルスクリーンモードに切り替えます。"));
  }
  d.Pause(100);
}

}  // namespace

void CDiagnosis::AddHeaderLine(const std::string& text) { AddLine(kHeader, text); }
void CDiagnosis::AddTextLine(const std::string& text) { AddLine(kText, text); }
void CDiagnosis::AddErrorLine(const std::string& text) { AddLine(kError, text); }
void CDiagnosis::AddWarningLine(const std::string& text) { AddLine(kWarning, text); }

// The single way into the log. Each call redraws everything, so a finding is on the screen before
// the pause that follows it.
void CDiagnosis::AddLine(int kind, const std::string& text) {
  log_.push_back({kind, text});
  RedrawDiagnosis();
}

void CDiagnosis::RedrawDiagnosis() {
  int height = 0;
  int first = static_cast<int>(log_.size());
  // Walks back from the newest line until the next one would pass 600 pixels. Plain lines alone
  // fit 33 times (594 pixels; a 34th would need 612). One header among them leaves room for 31
  // plain lines, 26 + 558 = 584. The walk stops at the first line that does not fit, so the shown
  // lines are always the unbroken end of the log.
  while (first > 0 && height + HeightOf(log_[static_cast<std::size_t>(first - 1)].kind) <= kScreenHeight) {
    height += HeightOf(log_[static_cast<std::size_t>(--first)].kind);
  }
  firstVisible_ = first;
  // Rebuilt from nothing on each redraw, since a scroll changes the top of the lines that stay.
  screen_.clear();
  int y = 0;
  for (std::size_t i = static_cast<std::size_t>(first); i < log_.size(); ++i) {
    const Line& line = log_[i];
    switch (line.kind) {
      case kHeader:
        // The 8 extra pixels go above the header's text, separating it from the section before.
        screen_.push_back({4, y + kHeaderSpace, 0xFFFFFF, line.text});
        break;
      case kText:
        screen_.push_back({24, y, 0xFFFFFF, line.text});
        break;
      case kError:
        // Red is the low byte, so 0x4040FF is a light red, and the warnings' 0x80FFFF is a light
        // yellow.
        screen_.push_back({24, y, 0x4040FF, line.text});
        break;
      case kWarning:
        screen_.push_back({24, y, 0x80FFFF, line.text});
        break;
      default:
        // AddLine is private and its four callers pass the four kinds above, so reaching this
        // means a new kind was added without a case here.
        RaiseInternalError(kDiagnosisFileId, __LINE__);
    }
    y += HeightOf(line.kind);
  }
  // Placement is already finished, so FirstVisibleLine and Screen are up to date even when there
  // is no picture to draw on.
  if (picture_.GetPixels() == nullptr) {
    return;
  }
  // Old text has to go first, because lines move up as the log scrolls and would otherwise be
  // drawn over each other.
  FillRectUnclipped(nullptr, kBlack, picture_);
  for (const PlacedDiagnosisLine& line : screen_) {
    CGdiText text(kScreenTextVersion);
    text.text = line.text;
    text.textColor = line.colour;
    text.Draw(picture_, line.x, line.y);
  }
  // With no current window the picture is still drawn, only not presented.
  if (CWindow* window = GetCurrentWindow()) {
    window->Present(nullptr, picture_);
    // The log is read while the start-up waits, outside the message loop that shows presented frames.
    platform::GetWindowSystem().FlushPresentation();
  }
}

void CDiagnosis::CreatePicture() {
  picture_.SetGdiBacked(true);
  picture_.CreateFilled(kScreenWidth, kScreenHeight, kBlack);
}

// Gathers at most once and returns a reference to the member, so a later SetFacts also changes
// what earlier callers see through it.
const DiagnosisFacts& CDiagnosis::Facts() {
  if (!factsGathered_) {
    facts_ = GatherDiagnosisFacts();
    factsGathered_ = true;
  }
  return facts_;
}

// A logout or another request to end the program ends the pause: nobody is left to read the log.
void CDiagnosis::Pause(std::uint32_t ms) const {
  // With reading pauses off this returns at once. The caller is not told whether the full time
  // passed, so the checks go on in the same way after a shortened pause.
  if (readingPauses_) {
    platform::SleepMsUnless(ms, [] { return platform::PollTerminationRequest(); });
  }
}

void CDiagnosis::SetFacts(const DiagnosisFacts& facts) {
  facts_ = facts;
  // Marks the facts as present, so Facts returns the given ones and does not query the system over
  // them.
  factsGathered_ = true;
}

bool RunDiagnosis(CDiagnosis& diagnosis) {
  // Taken before the picture exists, so any gathering is finished before the first line appears.
  const DiagnosisFacts& facts = diagnosis.Facts();
  diagnosis.CreatePicture();
  diagnosis.AddHeaderLine("Please Wait ...");
  CheckCpu(diagnosis, facts);
  CheckMemory(diagnosis, facts);
  CheckOs(diagnosis, facts);
  CheckMediaLayer(diagnosis, facts);
  CheckGraphics(diagnosis, facts);
  if (GetSystemConfig().IsUseSound) {
    CheckSound(diagnosis, facts);
  } else {
    // Written explicitly because CheckSound, which otherwise decides this, is skipped, and an
    // earlier probe may have left true.
    SoundAvailable = false;
  }
  Summarize(diagnosis, facts);
  // Some lines have scrolled off the top by now, so the player gets one more second with a full
  // screen.
  if (diagnosis.FirstVisibleLine() != 0) {
    diagnosis.Pause(1000);
  }
  diagnosis.DestroyPicture();
  return true;
}

bool ProbeSound() {
  // With sound switched off in the settings the device is not queried at all. The source is asked
  // directly, not through CDiagnosis, so the other facts need not be gathered.
  SoundAvailable = GetSystemConfig().IsUseSound && GetEnvironmentSource().QuerySound().deviceAvailable;
  return true;
}
