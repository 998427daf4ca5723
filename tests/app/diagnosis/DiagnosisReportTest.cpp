/*
 * Checks the text of the diagnosis report byte for byte against a golden file, then the wording
 * for missing or failing components, then the writing to disk. The tests start from the fixed
 * facts of WorkingComputer() instead of probing the real machine, so the result does not depend on
 * where they run.
 */
#include "app/diagnosis/DiagnosisReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/diagnosis/Diagnosis.h"
#include "base/errors/ErrorReport.h"
#include "base/path/CPath.h"
#include "platform/headless/HeadlessMessageBoxSink.h"
#include "tests/app/diagnosis/DiagnosisTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

std::string ReadGolden(const std::string& name) {
  // The path is built from this source file's own location, so the source tree must still be there
  // when the test runs. Binary mode keeps the CR LF pairs intact. A file that cannot be opened
  // reads as an empty string, which shows up as a failed comparison.
  const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path() / "golden" / name;
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(DiagnosisReportTest, AWorkingComputersReportMatchesTheGoldenBytes) {
  EXPECT_EQ(FormatDiagnosisReport(WorkingComputer()), ReadGolden("Info.txt"));
}

TEST(DiagnosisReportTest, ReportVariants) {
  DiagnosisFacts facts = WorkingComputer();
  facts.mediaVersionText.clear();
  facts.display.available = false;
  facts.sound.deviceAvailable = false;
  facts.sound.master = {true, true, 42};
  // Drive type 4 is DRIVE_REMOTE in the Windows API, printed as REMOTE below.
  facts.drives.push_back({"Y:\\", 4});
  facts.moduleKnown = false;
  facts.moduleError = 2;
  facts.modulePath.clear();
  const std::string report = FormatDiagnosisReport(facts);
  // The literals here are UTF-8 while the report is in Shift-JIS, so the expected text is
  // converted before the byte search.
  const auto contains = [&report](const std::string& utf8) { return report.find(Sjis(utf8)) != std::string::npos; };
  EXPECT_TRUE(contains("■DirectX\r\n\r\nDirectXがインストールされていません\r\n■システムディレクトリ"));
  // The display mode is still printed from the facts although DirectDraw is unavailable, and the
  // message appears in both sections.
  EXPECT_TRUE(contains("■グラフィックス\r\n\r\nDirectDrawが使用できません\r\n\r\n[現在のディスプレイモード]\r\n1920×1080 "
                       "32bit\r\nDirectDrawが使用できません\r\n"));
  EXPECT_TRUE(contains("[DirectSound Caps]\r\nDirectSoundが使用できません\r\n[Sound Control Settings]\r\n"
                       "Master Sound  : OFF\r\nMaster Volume : 42%\r\nWave Sound    : 不明\r\n"));
  EXPECT_TRUE(contains("Y:\\ REMOTE\r\n"));
  // The system text comes in code page 932 and is turned into UTF-8 first, since contains()
  // converts the whole string back.
  EXPECT_TRUE(contains("！GetModuleFileName Error\r\n" + platform::Cp932ToUtf8(GetSystemErrorText(2)) + "\r\n"));
  EXPECT_TRUE(contains("ModulePath      : \r\nComments        : \r\n"));
}

TEST(DiagnosisReportTest, WritingGoesToTheFileOrReportsTheFailure) {
  TempFolder folder;
  CDiagnosis diagnosis;
  diagnosis.SetFacts(WorkingComputer());
  EXPECT_EQ(WriteDiagnosisReport(CPath(folder.Engine() + "Info.txt"), diagnosis), 0);
  EXPECT_EQ(folder.Read("Info.txt"), ReadGolden("Info.txt"));

  // Installed before the failing write, so that its error box is recorded and can be examined.
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  EXPECT_EQ(WriteDiagnosisReport(CPath(folder.Engine() + "missing\\Info.txt"), diagnosis), 1);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].sourceFileId, 20653);
  EXPECT_EQ(boxes.Boxes()[0].line, 1168);
  // A failed write must not create the missing folder either.
  EXPECT_FALSE(std::filesystem::exists(folder.Host() / "missing"));
  ResetErrorReportsForTest();
}

}  // namespace
