/*
 * Checks what a failing program tells its user: the box each report shows, the answer taken from
 * it, and whether the call returns or throws CException_Abort. Boxes go to a headless sink, where
 * a test queues the answer first, makes the report and then reads back title, style and text.
 * Suppressed reports, the flag behind IsErrorShown and the installed shell services outlive a
 * single call, so the fixture resets them around its tests. Two plain tests at the end cover
 * exception names and system error texts.
 */
#include <gtest/gtest.h>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "01-platform/headless/HeadlessWindowSystem.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/system/ShellServices.h"
#include "support/ProgramEndRequest.h"
#include "support/SjisLiteral.h"

namespace {

using platform::IDNO;
using platform::IDYES;
using platform::MB_ICONERROR;
using platform::MB_ICONWARNING;
using platform::MB_OK;
using platform::MB_SETFOREGROUND;
using platform::MB_YESNO;

// Installed as a shell service by the tests that expect codes to begin with a tag instead of "?".
const char* TestBuildTag() { return "KZD01T-1.0"; }

// The report state and the services are reached through free functions, not through an object a
// test owns. They are therefore put back both before and after a test, so that a Yes given in one
// cannot silence a box in another.
class ErrorReportTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetErrorReportsForTest();
    InstallShellServices({});
    boxes_.SetEcho(false);
  }
  void TearDown() override {
    ResetErrorReportsForTest();
    InstallShellServices({});
  }

  platform::ScopedHeadlessMessageBoxes boxes_;
};

// The code is tag, file id, line and the error as eight uppercase hex digits padded with zeros:
// 123 is 7B and reads [0000007B]. With no build tag service installed the tag is "?".
TEST_F(ErrorReportTest, SupportCodeFormat) {
  struct Case {
    std::uint32_t error;
    const char* expected;
  };
  const Case cases[] = {{0, "?-10151-42 [00000000]"},
                        {5, "?-10151-42 [00000005]"},
                        {123, "?-10151-42 [0000007B]"},
                        {0xDEADBEEF, "?-10151-42 [DEADBEEF]"}};
  for (const Case& c : cases) {
    EXPECT_EQ(FormatErrorCode(10151, 42, c.error), c.expected);
  }
  InstallShellServices({nullptr, nullptr, &TestBuildTag});
  EXPECT_EQ(FormatErrorCode(38001, 7, 0), "KZD01T-1.0-38001-7 [00000000]");
}

TEST_F(ErrorReportTest, FatalErrorShowsCodedBoxAndAborts) {
  static int invalidations = 0;
  // A static is initialised once per process, so it is set again here for a run that repeats the
  // test.
  invalidations = 0;
  InstallShellServices({nullptr, [](platform::WindowHandle) { ++invalidations; }, &TestBuildTag});
  // Caught by hand rather than with EXPECT_THROW because the exception's name and its empty
  // message are checked too; the user has already read the text in the box.
  try {
    RaiseFatalError(Sjis("壊れた"), 10157, 88, 2, "FileI/O Error");
    FAIL() << "RaiseFatalError returned";
  } catch (const CException_Abort& e) {
    EXPECT_EQ(e.GetName(), "AbortException");
    EXPECT_TRUE(e.GetMessage().empty());
  }
  // An assertion that stops the test, since the lines below index the first box.
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  const platform::BoxRequest& box = boxes_.Boxes()[0];
  EXPECT_EQ(box.title, "FileI/O Error");
  EXPECT_EQ(box.style, MB_ICONERROR | MB_OK | MB_SETFOREGROUND);
  EXPECT_EQ(box.sourceFileId, 10157);
  EXPECT_EQ(box.line, 88);
  EXPECT_EQ(box.text,
            Sjis("壊れた\n以下のエラーコードをサポートまでご報告ください。\n\nCode: KZD01T-1.0-10157-88 [00000002]"
                 "\n\n処理の続行が不可能なためプログラムを強制終了します。"));
  EXPECT_TRUE(IsErrorShown());
  EXPECT_EQ(invalidations, 1);
}

TEST_F(ErrorReportTest, InternalErrorUsesFixedMessageAndTitle) {
  EXPECT_THROW(RaiseInternalError(10236, 740), CException_Abort);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].title, "Internal Error");
  // rfind with position 0 can match only at the start, so a result of 0 means the text begins with
  // this prefix.
  EXPECT_EQ(boxes_.Boxes()[0].text.rfind(Sjis("内部で不正な処理を行いました\n"), 0), 0u);
  EXPECT_NE(boxes_.Boxes()[0].text.find("?-10236-740 [00000000]"), std::string::npos);
}

TEST_F(ErrorReportTest, SaveErrorYesSuppressesOnlySaveBoxes) {
  boxes_.QueueAnswer(IDYES);
  ReportSaveError(10157, 10, 28, Sjis("Z:\\home\\a\\UserData\\VPPlay0001.dat"));
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  const platform::BoxRequest& box = boxes_.Boxes()[0];
  EXPECT_EQ(box.title, "Save Error");
  EXPECT_EQ(box.style, MB_ICONERROR | MB_YESNO | MB_SETFOREGROUND);
  EXPECT_EQ(box.text.rfind(Sjis("ファイルの保存に失敗しました。\nZ:\\home\\a\\UserData\\VPPlay0001.dat\n\n"), 0), 0u);
  // The error 28 is 1C in hex.
  EXPECT_NE(box.text.find("Code: ?-10157-10 [0000001C]"), std::string::npos);
  // A save report that is answered Yes lets the program go on and leaves the flag unset, unlike
  // the fatal reports.
  EXPECT_FALSE(IsErrorShown());

  // No answer is queued because no box may come up: the count stays at 1.
  ReportSaveError(10157, 11, 0, "x");
  EXPECT_EQ(boxes_.Boxes().size(), 1u) << "suppressed after Yes";

  // Load and loop reports each keep their own suppression, so the Yes to the save box leaves them
  // alone: 1 + 1 + 1 boxes.
  boxes_.QueueAnswer(IDYES);
  ReportLoadError(10157, 12, 0);
  boxes_.QueueAnswer(IDYES);
  ReportInfiniteLoop(20001, 13, 0);
  EXPECT_EQ(boxes_.Boxes().size(), 3u) << "load and loop boxes are still shown";
}

TEST_F(ErrorReportTest, SaveErrorNoKeepsReporting) {
  boxes_.QueueAnswer(IDNO);
  ReportSaveError(10157, 10, 0, "a");
  ReportSaveError(10157, 10, 0, "b");
  EXPECT_EQ(boxes_.Boxes().size(), 2u);
}

// A site names the writer of a whole set of files in the reports made below it; the innermost site holds and the
// outer one takes over again when it ends.
TEST_F(ErrorReportTest, SaveErrorSiteNamesItsFileIdAndLine) {
  boxes_.QueueAnswer(IDNO);
  boxes_.QueueAnswer(IDNO);
  boxes_.QueueAnswer(IDNO);
  CSaveErrorSite outer(38167, 832);
  {
    CSaveErrorSite inner(38167, 835);
    EXPECT_FALSE(inner.WasReported());
    // The report passes 10157 and 72, but the box carries the inner site's 38167 and 835.
    ReportSaveError(10157, 72, 0, "a");
    EXPECT_TRUE(inner.WasReported());
  }
  // A report made under the inner site marks that site alone; the outer one is marked only by the
  // report after the block.
  EXPECT_FALSE(outer.WasReported());
  ReportSaveError(10157, 84, 0, "b");
  EXPECT_TRUE(outer.WasReported());
  ASSERT_EQ(boxes_.Boxes().size(), 2u);
  EXPECT_EQ(boxes_.Boxes()[0].line, 835);
  EXPECT_EQ(boxes_.Boxes()[1].sourceFileId, 38167);
  EXPECT_EQ(boxes_.Boxes()[1].line, 832);
}

// The box has only an OK button, so there is no answer that could suppress the next one, even for
// the same data file.
TEST_F(ErrorReportTest, DataErrorIsShownEveryTime) {
  ReportDataError(38100, 5, 0, "Z:\\d\\Data.def");
  ReportDataError(38100, 6, 0, "Z:\\d\\Data.def");
  ASSERT_EQ(boxes_.Boxes().size(), 2u);
  EXPECT_EQ(boxes_.Boxes()[0].title, "Data Error");
  EXPECT_EQ(boxes_.Boxes()[0].style, MB_ICONERROR | MB_OK | MB_SETFOREGROUND);
  EXPECT_EQ(boxes_.Boxes()[0].text,
            Sjis("データファイルの読み込みに失敗しました。\n下記のデータファイルが破損している可能性があります。\n\n"
                 "Z:\\d\\Data.def\n\nファイル名と以下のエラーコードをサポートまでご報告ください。\n\nCode: "
                 "?-38100-5 [00000000]\n\n"));
}

TEST_F(ErrorReportTest, ContinuableReportsEndTheRunOnNo) {
  struct Case {
    void (*report)(int, int, std::uint32_t);
    const char* title;
    std::uint32_t icon;
  };
  const Case cases[] = {{&ReportLoadError, "Load Error", MB_ICONERROR},
                        {&ReportInfiniteLoop, "InfiniteLoop Error", MB_ICONWARNING}};
  for (const Case& c : cases) {
    // Each pass needs a fresh start: the pass before left the error flag set and two boxes in the
    // sink.
    ResetErrorReportsForTest();
    boxes_.Clear();
    boxes_.QueueAnswer(IDNO);
    EXPECT_THROW(c.report(10001, 3, 0), CException_Abort);
    // The first box asks whether to go on; after No a second one, with OK only, announces the end
    // before the exception is thrown.
    ASSERT_EQ(boxes_.Boxes().size(), 2u) << c.title;
    EXPECT_EQ(boxes_.Boxes()[0].title, c.title);
    EXPECT_EQ(boxes_.Boxes()[0].style, c.icon | MB_YESNO | MB_SETFOREGROUND);
    EXPECT_EQ(boxes_.Boxes()[1].title, c.title);
    EXPECT_EQ(boxes_.Boxes()[1].style, MB_ICONERROR | MB_OK | MB_SETFOREGROUND);
    EXPECT_EQ(boxes_.Boxes()[1].text, Sjis("処理の続行が不可能なためプログラムを強制終了します。"));
    EXPECT_TRUE(IsErrorShown());
  }
}

// Told to end while a report asks (a logout): nobody is there to answer, so a report whose Yes goes on ends the run
// as No does, and the save report does not stop the reports of the end's own writes.
TEST_F(ErrorReportTest, ToldToEndWhileAReportAsksTheRunEndsAndNothingIsSilenced) {
  for (void (*report)(int, int, std::uint32_t) : {&ReportLoadError, &ReportInfiniteLoop}) {
    ResetErrorReportsForTest();
    boxes_.Clear();
    // Made anew in each pass, so that the request to end from one report does not reach the next.
    platform::ScopedHeadlessWindowSystem system;
    EndTheProgramWhileTheNextBoxIsUp(system, boxes_);
    EXPECT_THROW(report(10001, 3, 0), CException_Abort);
    ASSERT_EQ(boxes_.Boxes().size(), 2u);
    EXPECT_EQ(boxes_.Boxes()[1].text, Sjis("処理の続行が不可能なためプログラムを強制終了します。"));
  }
  ResetErrorReportsForTest();
  boxes_.Clear();
  platform::ScopedHeadlessWindowSystem system;
  EndTheProgramWhileTheNextBoxIsUp(system, boxes_);
  ReportSaveError(10157, 10, 0, "a");
  ReportSaveError(10157, 11, 0, "b");
  // After a real Yes the second save report would show nothing and the count would be 1.
  EXPECT_EQ(boxes_.Boxes().size(), 2u) << "the end silenced the save reports";
}

TEST_F(ErrorReportTest, LoadErrorTextsDifferBetweenContinuableAndFatal) {
  boxes_.QueueAnswer(IDYES);
  ReportLoadError(10001, 1, 0);
  // The two forms differ in small ways that are easy to merge by mistake: this one has a full stop
  // after its first sentence and the fatal one has none, and the word for the damage differs as
  // well.
  EXPECT_EQ(boxes_.Boxes()[0].text.rfind(Sjis("ファイルを開けません。\n\n"), 0), 0u);
  EXPECT_NE(boxes_.Boxes()[0].text.find(Sjis("構成ファイルに破損が見つかった場合")), std::string::npos);

  // The Yes above silences this second load report, which returns without a box.
  ReportLoadError(10001, 2, 0);
  EXPECT_EQ(boxes_.Boxes().size(), 1u) << "suppressed";

  // The terminating form ignores the suppression.
  EXPECT_THROW(RaiseLoadError(10001, 3, 0), CException_Abort);
  ASSERT_EQ(boxes_.Boxes().size(), 2u);
  const std::string& fatal = boxes_.Boxes()[1].text;
  EXPECT_EQ(fatal.rfind(Sjis("ファイルを開けません\n\n"), 0), 0u);
  EXPECT_NE(fatal.find(Sjis("構成ファイルに欠損が見つかった場合")), std::string::npos);
  EXPECT_EQ(boxes_.Boxes()[1].style, MB_ICONERROR | MB_OK | MB_SETFOREGROUND);
  EXPECT_TRUE(IsErrorShown());
}

TEST_F(ErrorReportTest, LongMessagesAreCut) {
  const std::string huge(40000, 'x');
  EXPECT_THROW(RaiseFatalError(huge, 10001, 1, 0, "System Error"), CException_Abort);
  // The limit holds for the finished box text in bytes, not for the message alone: 40000 bytes
  // plus the code and closing lines still give 32767.
  EXPECT_EQ(boxes_.Boxes()[0].text.size(), 32767u);
}

TEST(ExceptionTest, NamesAndMessages) {
  EXPECT_EQ(CException_IO("m").GetName(), "IOException");
  EXPECT_EQ(CException_IO("m").GetMessage(), "m");
  EXPECT_EQ(CException_Movie().GetName(), "MovieException");
  EXPECT_EQ(CException_Operate().GetName(), "OperateException");
  EXPECT_EQ(CException_Variant().GetName(), "VariantException");
  const CException_IO copy(CException_IO("copied"));
  EXPECT_EQ(copy.GetMessage(), "copied");
}

// Only the presence of a text is checked, not its wording. Zero and an unknown code both give an
// empty string, not a placeholder.
TEST(SystemErrorTextTest, KnownAndUnknownCodes) {
  EXPECT_FALSE(GetSystemErrorText(2).empty());
  EXPECT_TRUE(GetSystemErrorText(0).empty());
  EXPECT_TRUE(GetSystemErrorText(99999).empty());
}

}  // namespace
