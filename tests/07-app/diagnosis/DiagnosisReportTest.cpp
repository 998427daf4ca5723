/*
 * Checks the text of the diagnosis report, where its version lines come from and how it is written
 * to disk. The facts come from WorkingComputer, a prepared description, so the report does not
 * depend on the machine running the test, and the variants edit a copy of it. Reports are in code
 * page 932, so expected texts written in UTF-8 pass through Sjis before they are compared. The
 * test of version lines replaces the current game description and module name, and must put both
 * back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "07-app/diagnosis/DiagnosisReport.h"
#include "07-app/game/GameDescription.h"
#include "07-app/game/GameRuntime.h"
#include "tests/07-app/diagnosis/DiagnosisTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestSourceDir.h"

namespace {

// Read in binary so that CR LF stays as stored. A file that can't be opened gives an empty string,
// so the comparison fails instead of the read.
std::string ReadGolden(const std::string& name) {
  const std::filesystem::path path = TestSourceDir() / "07-app" / "diagnosis" / "golden" / name;
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(DiagnosisReportTest, AWorkingComputersReportMatchesTheGoldenBytes) {
  EXPECT_EQ(FormatDiagnosisReport(WorkingComputer()), ReadGolden("Info.txt"));
}

TEST(DiagnosisReportTest, ReportVariants) {
  // Several failures are put into one report, as each shows up in a section of its own.
  DiagnosisFacts facts = WorkingComputer();
  facts.mediaVersionText.clear();
  facts.display.available = false;
  facts.sound.deviceAvailable = false;
  facts.sound.master = {true, true, 42};
  // Drive type 4 is printed as REMOTE.
  facts.drives.push_back({"Y:\\", 4});
  facts.moduleKnown = false;
  facts.moduleError = 2;
  facts.modulePath.clear();
  const std::string report = FormatDiagnosisReport(facts);
  // Converts the expected text, not the report, so the search runs on the bytes as they would be
  // written.
  const auto contains = [&report](const std::string& utf8) { return report.find(Sjis(utf8)) != std::string::npos; };
  EXPECT_TRUE(contains("■DirectX\r\n\r\nDirectXがインストールされていません\r\n■システムディレクトリ"));
  EXPECT_TRUE(
      contains("■グラフィックス\r\n\r\nDirectDrawが使用できません\r\n\r\n[現在のディスプレイモード]\r\n1920×1080 "
               "32bit\r\nDirectDrawが使用できません\r\n"));
  EXPECT_TRUE(
      contains("[DirectSound Caps]\r\nDirectSoundが使用できません\r\n[Sound Control Settings]\r\n"
               "Master Sound  : OFF\r\nMaster Volume : 42%\r\nWave Sound    : 不明\r\n"));
  EXPECT_TRUE(contains("Y:\\ REMOTE\r\n"));
  // The system's error text is already in code page 932. It is turned into UTF-8 to join the
  // literal, and contains converts the whole back.
  EXPECT_TRUE(contains("！GetModuleFileName Error\r\n" + platform::Cp932ToUtf8(GetSystemErrorText(2)) + "\r\n"));
  // Without a module path the labels are still printed, with nothing after them.
  EXPECT_TRUE(contains("ModulePath      : \r\nComments        : \r\n"));
}

class VersionedDescription : public CGameDescription {
 public:
  VersionedDescription() {
    version = "1.0";
    buildTag = "KZD01T-1.0";
    windowTitle = Sjis("ヴェスプリン 体験版");
    productTitle = Sjis("ヴェスプリン 体験版");
    engineBanner = "HXM System version 6.084";
    rightsNotice = "(C) rights";
  }
  std::unique_ptr<IGameScene> CreateFirstScreen() override { return nullptr; }
};

TEST(DiagnosisReportTest, TheProgramFilesVersionLinesComeFromTheGameDescription) {
  VersionedDescription description;
  SetCurrentGameDescription(&description);
  // Set before the report is made. InternalName and OriginalFilename are the last part of this
  // path, and only this path is answered from the description.
  OverrideModuleFileNameForTest("Z:\\opt\\moonquill\\moonquill");
  const std::string report = FormatDiagnosisReport(WorkingComputer());
  EXPECT_NE(report.find(Sjis("ModulePath      : Z:\\opt\\moonquill\\moonquill\r\n"
                             "Comments        : HXM System version 6.084\r\n"
                             "CompanyName     : \r\n"
                             "FileDescription : ヴェスプリン 体験版\r\n"
                             "FileVersion     : 1.0\r\n"
                             "InternalName    : moonquill\r\n"
                             "LegalCopyright  : (C) rights\r\n"
                             "LegalTrademarks : \r\n"
                             "OriginalFilename: moonquill\r\n"
                             "PrivateBuild    : KZD01T-1.0\r\n"
                             "ProductName     : ヴェスプリン 体験版\r\n"
                             "ProductVersion  : 1.0\r\n"
                             "SpecialBuild    : \r\n")),
            std::string::npos)
      << platform::Cp932ToUtf8(report);
  EXPECT_EQ(GetFileVersionString("Z:\\opt\\moonquill\\other", "ProductName"), "") << "another file has no block";
  EXPECT_EQ(GetFileVersionString("Z:\\opt\\moonquill\\moonquill", "Unknown"), "");
  OverrideModuleFileNameForTest(std::nullopt);
  // The description is a local object, so the global pointer must be cleared before it is
  // destroyed.
  SetCurrentGameDescription(nullptr);
}

TEST(DiagnosisReportTest, WritingGoesToTheFileOrReportsTheFailure) {
  TempFolder folder;
  CDiagnosis diagnosis;
  diagnosis.SetFacts(WorkingComputer());
  EXPECT_EQ(WriteDiagnosisReport(CPath(folder.Engine() + "Info.txt"), diagnosis), 0);
  EXPECT_EQ(folder.Read("Info.txt"), ReadGolden("Info.txt"));

  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  // The missing folder is not created; the call returns 1 and reports the failure in a message
  // box.
  EXPECT_EQ(WriteDiagnosisReport(CPath(folder.Engine() + "missing\\Info.txt"), diagnosis), 1);
  // Asserted before the first box is examined. Its file id and line are compared as exact numbers,
  // so changing what the writer reports breaks this test.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].sourceFileId, 20653);
  EXPECT_EQ(boxes.Boxes()[0].line, 1168);
  EXPECT_FALSE(std::filesystem::exists(folder.Host() / "missing"));
  ResetErrorReportsForTest();
}

}  // namespace
