/*
 * Turns a DiagnosisFacts record into the Shift-JIS text of the report and writes that text to a
 * file. FormatDiagnosisReport runs the software, hardware and module builders in that order on one
 * ReportText, whose Finish then makes the final line ends. Japanese labels are UTF-8 literals
 * converted as they are added, while texts from the record go in unchanged. The module part also
 * asks GetFileVersionString, which reads the current game description, so the text depends on more
 * than the record passed in.
 */
#include "07-app/diagnosis/DiagnosisReport.h"

#include <cstdio>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

#include "01-platform/CodePage.h"
#include "01-platform/HostFacts.h"
#include "01-platform/SystemError.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/FileCompat.h"
#include "02-base/path/CPath.h"
#include "02-base/path/PathText.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/text/SjisString.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "07-app/game/GameDescription.h"

namespace {

// Both numbers only go to ReportSaveError, where they mark the failed open in
// WriteDiagnosisReport.
constexpr int kDiagnosisReportFileId = 20653;
constexpr int kOpenLine = 1168;

// The report is built with "\n" and ends its lines with CR LF, as a text-mode file does on Windows.
class ReportText {
 public:
  // Takes bytes that are already Shift-JIS or plain ASCII. Japanese literals must go through
  // AddUtf8 instead, or the report would mix two encodings.
  void Add(const std::string& text) { text_ += text; }
  void AddUtf8(std::string_view utf8) { text_ += platform::Utf8ToCp932(utf8); }
  void Rule() { text_ += std::string(90, '=') + "\n"; }
  void Section(std::string_view utf8Title) {
    Add("\n");
    Rule();
    Add(" " + platform::Utf8ToCp932(utf8Title) + "\n");
    Rule();
  }
  // The mark and the title are converted together, so the title must still be UTF-8 here.
  void Subsection(std::string_view utf8Title) { AddUtf8("\n■" + std::string(utf8Title) + "\n\n"); }
  // A "label : value" line of a Shift-JIS value.
  void Line(std::string_view utf8Label, const std::string& value) {
    Add(platform::Utf8ToCp932(utf8Label) + value + "\n");
  }
  void Mark(std::string_view utf8Label, bool yes) { Line(utf8Label, platform::Utf8ToCp932(yes ? "○" : "×")); }

  // Puts a CR before every LF, so added text must use a bare "\n": a "\r\n" would come out as CR
  // CR LF. Going byte by byte is sound because the second byte of a Shift-JIS character is 0x40 or
  // higher and cannot equal LF.
  std::string Finish() const {
    std::string out;
    // Leaves a sixteenth for the added CRs, so 1600 bytes reserve 1700. With more line ends the
    // string simply grows.
    out.reserve(text_.size() + text_.size() / 16);
    for (char c : text_) {
      if (c == '\n') {
        out += '\r';
      }
      out += c;
    }
    return out;
  }

 private:
  std::string text_;
};

// The capitals tell a drive the system calls unknown ("UNKNOWN") from a number outside the listed
// kinds ("Unknown").
std::string DriveTypeText(int type) {
  switch (type) {
    case platform::DRIVE_REMOVABLE:
      return "REMOVABLE";
    case platform::DRIVE_FIXED:
      return "FIXED";
    case platform::DRIVE_REMOTE:
      return "REMOTE";
    case platform::DRIVE_CDROM:
      return "CDROM";
    case platform::DRIVE_RAMDISK:
      return "RAMDISK";
    case platform::DRIVE_UNKNOWN:
      return "UNKNOWN";
    default:
      return "Unknown";
  }
}

// Names the common mask layouts and spells out the rest: masks 0xFF, 0xFF00 and 0xFF0000 give
// "R000000FF,G0000FF00,B00FF0000". Indexed modes leave first, whatever their masks hold.
std::string PixelFormatText(const DisplayModeFact& mode) {
  if (mode.indexed) {
    return "indexed";
  }
  const std::uint32_t masks[3] = {mode.redMask, mode.greenMask, mode.blueMask};
  if (masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF) {
    return "R8G8B8";
  }
  // Five bits of red, six of green and five of blue; the next test has five of each, with the top
  // bit unused.
  if (masks[0] == 0xF800 && masks[1] == 0x7E0 && masks[2] == 0x1F) {
    return "R5G6B5";
  }
  if (masks[0] == 0x7C00 && masks[1] == 0x3E0 && masks[2] == 0x1F) {
    return "R5G5B5";
  }
  return FormatString("R%08X,G%08X,B%08X", masks[0], masks[1], masks[2]);
}

void AddSoftware(ReportText& r, const DiagnosisFacts& f) {
  r.Section("ソフトウェア情報");
  r.Subsection("OS");
  r.Line("OSの種類         : ", f.osText);
  // The minor number is padded to two digits: 6, 1 and 7601 print as "6.01.7601".
  r.Line("バージョン       : ", FormatString("%d.%02d.%u", f.osMajor, f.osMinor, f.osBuild));
  r.Line("プラットフォーム : ", FormatString("%d", f.osPlatformId));
  r.Line("追加情報         : ", f.osExtra);
  r.Mark("ユニコード対応   : ", f.unicodeOs);
  r.Subsection("DirectX");
  if (f.mediaVersionText.empty()) {
    r.AddUtf8("DirectXがインストールされていません");
  } else {
    r.Add("Version : " + f.mediaVersionText + "\n");
  }
  r.Subsection("システムディレクトリ");
  r.Add("Windows : " + f.windowsFolder + "\n");
  r.Add("System  : " + f.systemFolder + "\n");
  r.Add("Temp    : " + f.tempFolder + "\n");
  r.Add("Current : " + f.currentFolder + "\n");
  r.Add("Base    : " + f.baseFolder + "\n");
  r.Subsection("ユーザーデータディレクトリ");
  // The map only supplies labels; the order of the lines is that of userDataFolders. A kind
  // without an entry here is left out of the report, so a new kind needs its label added.
  const std::map<int, std::string> labels = {
      {1, "Module          : "}, {2, "Current         : "}, {4, "ApplicationData : "}, {5, "MyDocuments     : "},
      {6, "SavedGames      : "}, {3, "ProgramFiles    : "}, {7, "Custom          : "}};
  for (const auto& [kind, folder] : f.userDataFolders) {
    const auto label = labels.find(kind);
    if (label != labels.end()) {
      r.Add(label->second + folder + "\n");
    }
  }
  r.Add("Active          : " + f.activeUserDataFolder + "\n");
}

// The current mode is printed even without a usable display, while the capabilities and the mode
// list depend on d.available.
void AddGraphics(ReportText& r, const DisplayFacts& d) {
  r.Subsection("グラフィックス");
  if (!d.available) {
    r.AddUtf8("DirectDrawが使用できません\n");
  } else {
    r.Mark("CoCreateInstance : ", true);
    const std::uint64_t total = d.videoMemoryTotal;
    // Below one megabyte the size is given in KB, since whole megabytes would print 0: 524288
    // bytes show as 512KB. A total of 0 means unknown.
    if (total >= (1u << 20)) {
      r.Add(FormatString("Video Memory     : %dMB(Free %dMB)\n", MegaBytes(total), MegaBytes(d.videoMemoryFree)));
    } else if (total > 0) {
      r.Add(FormatString("Video Memory     : %dKB(Free %dKB)\n", static_cast<int>(total >> 10),
                         static_cast<int>(d.videoMemoryFree >> 10)));
    } else {
      r.AddUtf8("Video Memory     : 不明");
    }
    r.Add("\n[DirectDraw HAL Caps]\n");
    r.Mark("Hardware Support : ", d.hardware);
    r.Mark("3D-HAL Support   : ", d.hardware3D);
    r.Mark("Blt              : ", d.blt);
    r.Mark("Blt Color Fill   : ", d.bltColorFill);
    r.Mark("Blt Stretch      : ", d.bltStretch);
    r.Mark("Color Key        : ", d.colorKey);
    r.Mark("Overlay          : ", d.overlay);
  }
  r.AddUtf8("\n[現在のディスプレイモード]\n");
  // The converted sign is passed as an argument, and its temporary string lives until the whole
  // statement ends, so the c_str() pointer stays valid while the text is formatted.
  r.Add(FormatString("%4d%s%4d %2dbit\n", d.screenWidth, platform::Utf8ToCp932("×").c_str(), d.screenHeight,
                     d.screenDepth));
  if (!d.available) {
    r.AddUtf8("DirectDrawが使用できません\n");
    return;
  }
  r.AddUtf8("\n[有効なディスプレイモード]\n");
  // Modes of one size, depth and format share a line listing their refresh rates; lines in byte order.
  std::map<std::string, std::vector<std::string>> rates;
  for (const DisplayModeFact& mode : d.modes) {
    // The padded numbers make byte order follow size: " 800" sorts before "1024" because a space
    // is lower than a digit.
    const std::string key = FormatString("%4d%s%4d %2dbit(%s)", mode.width, platform::Utf8ToCp932("×").c_str(),
                                         mode.height, mode.bitsPerPixel, PixelFormatText(mode).c_str());
    // Rates stay in the order the display lists them, repeats included: 60 and then 75 give
    // "FPS[60,75]".
    rates[key].push_back(mode.refreshRate == 0 ? platform::Utf8ToCp932("不明") : FormatString("%d", mode.refreshRate));
  }
  for (const auto& [key, list] : rates) {
    r.Add(key + " FPS[" + JoinStrings(list, ",") + "]\n");
  }
}

// An unreadable line still prints both labels, marked unknown, so that the default volume of 0 is
// not taken for a reading.
void AddMixerLine(ReportText& r, std::string_view utf8Sound, std::string_view utf8Volume, const MixerLineFacts& line) {
  if (!line.readable) {
    r.Line(utf8Sound, platform::Utf8ToCp932("不明"));
    r.Line(utf8Volume, platform::Utf8ToCp932("不明"));
    return;
  }
  r.Line(utf8Sound, line.muted ? "OFF" : "ON");
  r.Line(utf8Volume, FormatString("%d%%", line.volume));
}

void AddHardware(ReportText& r, const DiagnosisFacts& f) {
  r.Section("ハードウェア情報");
  r.Subsection("CPU");
  const CpuInfo& cpu = f.cpu;
  r.Add(FormatString("Vender  : %s(%s)\n", cpu.vendorName.c_str(), cpu.vendor.c_str()));
  r.Add(FormatString("Version : Family %d Model %d Stepping %d\n", cpu.family, cpu.model, cpu.stepping));
  r.Mark("CPUID   : ", f.hasCpuId);
  r.Mark("FPU     : ", cpu.fpu);
  r.Mark("MMX     : ", cpu.mmx);
  r.Mark("SSE     : ", cpu.sse);
  r.Mark("SSE2    : ", cpu.sse2);
  r.Mark("3DNow!  : ", cpu.amd3DNow);
  r.Mark("E3DNow! : ", cpu.amd3DNowExtended);
  r.Subsection("メモリ");
  r.Line("総メモリ容量   : ", FormatString("%d MB", MegaBytes(f.totalMemory)));
  r.Line("空きメモリ容量 : ", FormatString("%d MB", MegaBytes(f.freeMemory)));
  r.Subsection("ドライブ");
  for (const DiagnosisFacts::Drive& drive : f.drives) {
    // Only fixed drives show their sizes; the others get just root and kind.
    if (drive.type == platform::DRIVE_FIXED) {
      r.Add(FormatString("%s %s %dMB(Free:%dMB)\n", drive.root.c_str(), "FIXED", MegaBytes(drive.totalBytes),
                         MegaBytes(drive.freeBytes)));
    } else {
      r.Add(FormatString("%s %s\n", drive.root.c_str(), DriveTypeText(drive.type).c_str()));
    }
  }
  AddGraphics(r, f.display);
  r.Subsection("サウンド");
  r.Add("[DirectSound Caps]\n");
  if (!f.sound.deviceAvailable) {
    r.AddUtf8("DirectSoundが使用できません");
  } else {
    // The mark answers whether sound is accelerated, so it is the reverse of the emulated flag.
    r.Line("Accelerate    : ", platform::Utf8ToCp932(f.sound.emulated ? "×" : "○"));
  }
  r.Add("\n[Sound Control Settings]\n");
  AddMixerLine(r, "Master Sound  : ", "Master Volume : ", f.sound.master);
  AddMixerLine(r, "Wave Sound    : ", "Wave Volume   : ", f.sound.wave);
}

// An unknown program name does not end the section: the system's error text goes in ahead of the
// heading, and the labels still follow.
void AddModule(ReportText& r, const DiagnosisFacts& f) {
  if (!f.moduleKnown) {
    r.AddUtf8("！GetModuleFileName Error\n");
    r.Add(GetSystemErrorText(f.moduleError) + "\n");
  }
  r.Section("モジュール情報");
  r.Add("\n");
  r.Add("ModulePath      : " + f.modulePath + "\n");
  // Lines appear in this order. A key that GetFileVersionString has no value for, such as
  // CompanyName, keeps its label with nothing after it.
  const std::pair<const char*, const char*> keys[] = {
      {"Comments        : ", "Comments"},        {"CompanyName     : ", "CompanyName"},
      {"FileDescription : ", "FileDescription"}, {"FileVersion     : ", "FileVersion"},
      {"InternalName    : ", "InternalName"},    {"LegalCopyright  : ", "LegalCopyright"},
      {"LegalTrademarks : ", "LegalTrademarks"}, {"OriginalFilename: ", "OriginalFilename"},
      {"PrivateBuild    : ", "PrivateBuild"},    {"ProductName     : ", "ProductName"},
      {"ProductVersion  : ", "ProductVersion"},  {"SpecialBuild    : ", "SpecialBuild"},
  };
  for (const auto& [label, key] : keys) {
    r.Add(label + GetFileVersionString(f.modulePath, key) + "\n");
  }
}

}  // namespace

// Month, day, hour and minute are padded with spaces and the seconds not at all, so 5 March 2024,
// 9:07:03 reads "2024年 3月 5日  9時 7分3秒".
std::string FormatDiagnosisReport(const DiagnosisFacts& f) {
  ReportText r;
  r.Rule();
  r.AddUtf8(" コンピュータ診断情報\n");
  r.Rule();
  r.Add("\n");
  // "診断日時 : %04d年%2d月%2d日 %2d時%2d分%d秒"
  r.Add(platform::Utf8ToCp932("診断日時 : ") + FormatString("%04d", f.year) + platform::Utf8ToCp932("年") +
        FormatString("%2d", f.month) + platform::Utf8ToCp932("月") + FormatString("%2d", f.day) +
        platform::Utf8ToCp932("日 ") + FormatString("%2d", f.hour) + platform::Utf8ToCp932("時") +
        FormatString("%2d", f.minute) + platform::Utf8ToCp932("分") + FormatString("%d", f.second) +
        platform::Utf8ToCp932("秒") + "\n");
  r.Line("コンピュータ名 : ", f.computerName);
  r.AddUtf8("＠表示は1MB=1024KB換算です\n");
  AddSoftware(r, f);
  AddHardware(r, f);
  AddModule(r, f);
  return r.Finish();
}

int WriteDiagnosisReport(const CPath& path, CDiagnosis& diagnosis) {
  const std::string text = FormatDiagnosisReport(diagnosis.Facts());
  // Binary mode, because Finish has already made the CR LF ends and a Windows text-mode file would
  // add a second CR.
  std::FILE* file = OpenFileCompat("wb", path);
  if (file == nullptr) {
    // Read straight after the failed open, before another system call can replace the code.
    const std::uint32_t error = platform::LastSystemError();
    ReportSaveError(kDiagnosisReportFileId, kOpenLine, error, path);
    return 1;
  }
  std::fwrite(text.data(), 1, text.size(), file);
  return std::fclose(file);
}

// ELF files carry no version resources, so the program file's block is made as its resource would have been built:
// the product's names and version from the game description, the build tag of this build. Other files have none.
std::string GetFileVersionString(const std::string& path, const std::string& key) {
  const CGameDescription* description = GetCurrentGameDescription();
  CPath program;
  // The order matters: GetModuleFileNameCompat fills program, which the comparison after it needs.
  // An empty path leaves before that call.
  if (description == nullptr || path.empty() || GetModuleFileNameCompat(program) == 0 || !CPath(path).Equals(program)) {
    return {};
  }
  const std::pair<std::string_view, std::string> block[] = {
      {"Comments", description->engineBanner},       {"FileDescription", description->windowTitle},
      {"FileVersion", description->version},         {"InternalName", GetFileTitle(program.GetFullPath())},
      {"LegalCopyright", description->rightsNotice}, {"OriginalFilename", program.GetFileName()},
      {"PrivateBuild", description->buildTag},       {"ProductName", description->productTitle},
      {"ProductVersion", description->version},
  };
  // Keys are compared exactly, case included: "FileVersion" finds the version, "fileversion" gives
  // an empty string.
  for (const auto& [name, value] : block) {
    if (name == key) {
      return value;
    }
  }
  return {};
}
