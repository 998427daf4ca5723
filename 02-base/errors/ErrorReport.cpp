/*
 * Turns a failure into a box for the player and then either returns to the caller or unwinds the
 * run with CException_Abort. Each report fills a constant text through FormatBoxText, usually with
 * a code from FormatErrorCode, and shows it through ShowBox. Three pieces of shared state steer
 * this: the flags that silence repeatable reports, the innermost save-error site, and the depth of
 * quiet scopes, which lets RaiseFatalError throw without a box. The texts are converted on first
 * use and kept in function statics.
 */
#include "02-base/errors/ErrorReport.h"

#include <initializer_list>

#include "01-platform/CodePage.h"
#include "01-platform/MessageBox.h"
#include "01-platform/SystemError.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/CQuietFatalErrors.h"
#include "02-base/path/CPath.h"
#include "02-base/system/ShellServices.h"
#include "02-base/text/SjisString.h"

namespace {

struct ReportFlags {
  bool errorShown = false;
  bool saveSuppressed = false;
  bool loadSuppressed = false;
  bool loopSuppressed = false;
};

// Constant-initialized, so a report made while other static objects are still being constructed
// already finds valid flags.
constinit ReportFlags gFlags;
CSaveErrorSite* gSaveSite = nullptr;

// Box texts are written here in UTF-8 and shown in the engine's code page.
const std::string& TerminateText() {
  static const std::string text = platform::Utf8ToCp932("処理の続行が不可能なためプログラムを強制終了します。");
  return text;
}

// Box texts are cut to 32,767 bytes, so that a huge argument (a long path, a whole script line) cannot make a box
// of any size. The texts are constants converted at run time, so their "%s" places are filled here rather than by a
// printf-style formatter.
constexpr std::size_t kMessageLimit = 32767;

// Fills each "%s" with the next argument in order. Only the format is scanned, never the inserted
// text, so a path that itself holds "%s" goes in unchanged and takes no argument. A "%s" left over
// once the arguments run out is copied as it stands. Going byte by byte is sound in Shift-JIS: '%'
// (0x25) lies below the range of second bytes (from 0x40), so it cannot be half of a character.
std::string FormatBoxText(const std::string& format, std::initializer_list<std::string_view> args) {
  std::string out;
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next != args.end()) {
      out += *next++;
      ++i;
    } else {
      out += format[i];
    }
  }
  // The limit holds for the filled text as a whole, not for each argument: a 40,000-byte path
  // still gives a box text of 32,767 bytes.
  if (out.size() > kMessageLimit) {
    out.resize(kMessageLimit);
  }
  return out;
}

// terminationAnswer: the answer when the program is told to end while the box is up (BoxRequest).
int ShowBox(std::string text, std::string_view title, std::uint32_t style, int fileId, int line,
            int terminationAnswer = 0) {
  // Callers whose box asks Yes or No pass IDNO as the termination answer, so a box cut short by
  // the program's end counts as a refusal; boxes with only OK keep the default 0, as their result
  // is not read.
  platform::BoxRequest request;
  request.owner = GetMainWindowHandle();
  request.text = std::move(text);
  request.title = std::string(title);
  request.style = style | platform::MB_SETFOREGROUND;
  request.sourceFileId = fileId;
  request.line = line;
  request.terminationAnswer = terminationAnswer;
  return platform::ShowMessageBox(request);
}

// Second step after a question was not answered with Yes: the player is told that the program
// ends, then the exception unwinds the run. It does not look at the quiet depth.
[[noreturn]] void TerminateAfterRefusal(std::string_view title, int fileId, int line) {
  InvalidateMainWindow();
  ShowBox(TerminateText(), title, platform::MB_ICONERROR | platform::MB_OK, fileId, line);
  throw CException_Abort();
}

}  // namespace

const std::string& InternalErrorMessage() {
  static const std::string text = platform::Utf8ToCp932("内部で不正な処理を行いました");
  return text;
}

const std::string& SintaxErrorMessage() {
  static const std::string text = platform::Utf8ToCp932("スクリプト解析中に不正な処理を行いました");
  return text;
}

const std::string& ScriptErrorMessage() {
  static const std::string text = platform::Utf8ToCp932("スクリプト処理中に不正な処理を行いました");
  return text;
}

const std::string& GraphicErrorMessage() {
  static const std::string text = platform::Utf8ToCp932("グラフィックス処理中に不正な処理を行いました");
  return text;
}

std::string FormatErrorCode(int fileId, int line, std::uint32_t systemError) {
  return FormatString("%s-%d-%d [%08X]", GetCurrentBuildTag().c_str(), fileId, line,
                      static_cast<unsigned>(systemError));
}

namespace {

// A depth rather than a bool: when an inner scope closes, the outer one must still keep errors
// quiet.
int gQuietFatalDepth = 0;

}  // namespace

CQuietFatalErrors::CQuietFatalErrors() { ++gQuietFatalDepth; }

CQuietFatalErrors::~CQuietFatalErrors() { --gQuietFatalDepth; }

void RaiseFatalError(std::string_view message, int fileId, int line, std::uint32_t systemError,
                     std::string_view title) {
  // Comes before anything the player could notice, so a quiet failure neither invalidates the
  // window nor opens a box. The exception is the same type as in the loud case, and the caller
  // with the fallback has to catch it. The Raise functions below that forward here are silenced
  // too; RaiseLoadError shows its own box and is not.
  if (gQuietFatalDepth > 0) {
    throw CException_Abort();
  }
  InvalidateMainWindow();
  static const std::string format = platform::Utf8ToCp932(
      "%s\n以下のエラーコードをサポートまでご報告ください。\n\nCode: %s\n\n"
      "処理の続行が不可能なためプログラムを強制終了します。");
  const std::string code = FormatErrorCode(fileId, line, systemError);
  ShowBox(FormatBoxText(format, {message, code}), title, platform::MB_ICONERROR | platform::MB_OK, fileId, line);
  throw CException_Abort();
}

// Like the three Raise functions after it, passes 0 as the system error, so its support code ends
// in [00000000].
void RaiseInternalError(int fileId, int line) {
  RaiseFatalError(InternalErrorMessage(), fileId, line, 0, kInternalErrorTitle);
}

void RaiseSintaxError(int fileId, int line) {
  RaiseFatalError(SintaxErrorMessage(), fileId, line, 0, kSintaxErrorTitle);
}

void RaiseScriptError(int fileId, int line) {
  RaiseFatalError(ScriptErrorMessage(), fileId, line, 0, kScriptErrorTitle);
}

void RaiseGraphicError(int fileId, int line) {
  RaiseFatalError(GraphicErrorMessage(), fileId, line, 0, kGraphicErrorTitle);
}

namespace {

// The save-error text up to its code, with the places of the paths and the code.
const std::string& SaveErrorFormat() {
  // Stops right after the code so that ReportSaveError can append its question, while
  // ReportUnsavedFiles uses the text as it is.
  static const std::string format = platform::Utf8ToCp932(
      "ファイルの保存に失敗しました。\n%s\n\nお手数ですが次の点をご確認ください。\n"
      "・空き容量が充分にあるか\n・ファイルが読み取り専用になっていないか\n"
      "・CD,DVDなどの書き込み不可能なメディアからプログラムを実行していないか\n"
      "・UserDataフォルダが存在しているか\n\n問題が解決しない場合は以下のエラーコードをサポートまでご報告ください。\n\n"
      "Code: %s\n\n");
  return format;
}

}  // namespace

// The sites form a stack linked through outer_, and the destructor puts back the site that was
// current before. They must therefore end in the reverse order of their creation, as local
// variables do.
CSaveErrorSite::CSaveErrorSite(int fileId, int line) : fileId_(fileId), line_(line), outer_(gSaveSite) {
  gSaveSite = this;
}

CSaveErrorSite::~CSaveErrorSite() { gSaveSite = outer_; }

void ReportSaveError(int fileId, int line, std::uint32_t systemError, std::string_view fullPath) {
  // Done before the suppression check, so WasReported is true even when no box appears. Only the
  // innermost site is marked; the ones around it learn nothing of the failure.
  if (gSaveSite != nullptr) {
    gSaveSite->reported_ = true;
    fileId = gSaveSite->fileId_;
    line = gSaveSite->line_;
  }
  if (gFlags.saveSuppressed) {
    return;
  }
  static const std::string format =
      SaveErrorFormat() + platform::Utf8ToCp932("この種類のエラーを一時的に次回以降報告しないようにしますか？");
  const std::string code = FormatErrorCode(fileId, line, systemError);
  // Told to end, nobody decides to hear no more of these: the end's own writes still report their failures.
  const int answer = ShowBox(FormatBoxText(format, {fullPath, code}), "Save Error",
                             platform::MB_ICONERROR | platform::MB_YESNO, fileId, line, platform::IDNO);
  // After any other answer the flag stays clear and the next failure asks again.
  if (answer == platform::IDYES) {
    gFlags.saveSuppressed = true;
  }
}

// Reads neither the suppression flag nor the current save site: the code carries the caller's own
// file id and line, and a living site is not marked as having reported.
void ReportUnsavedFiles(int fileId, int line, std::uint32_t systemError, std::string_view fullPaths) {
  const std::string code = FormatErrorCode(fileId, line, systemError);
  ShowBox(FormatBoxText(SaveErrorFormat(), {fullPaths, code}), "Save Error", platform::MB_ICONERROR | platform::MB_OK,
          fileId, line);
}

void SuppressSaveErrorReports() { gFlags.saveSuppressed = true; }

void ReportDataError(int fileId, int line, std::uint32_t systemError, std::string_view fullPath) {
  static const std::string format = platform::Utf8ToCp932(
      "データファイルの読み込みに失敗しました。\n下記のデータファイルが破損している可能性があります。\n\n%s\n\n"
      "ファイル名と以下のエラーコードをサポートまでご報告ください。\n\nCode: %s\n\n");
  const std::string code = FormatErrorCode(fileId, line, systemError);
  ShowBox(FormatBoxText(format, {fullPath, code}), "Data Error", platform::MB_ICONERROR | platform::MB_OK, fileId,
          line);
}

// Forwards to the overload above, so the site and the suppression flag are handled in one place.
void ReportSaveError(int fileId, int line, std::uint32_t systemError, const CPath& path) {
  ReportSaveError(fileId, line, systemError, path.GetFullPath());
}

void ReportDataError(int fileId, int line, std::uint32_t systemError, const CPath& path) {
  ReportDataError(fileId, line, systemError, path.GetFullPath());
}

// A return means that the caller goes on without the file, so it must cope with missing data. Once
// the player has chosen Yes, later load failures return here at once without a box.
void ReportLoadError(int fileId, int line, std::uint32_t systemError) {
  if (gFlags.loadSuppressed) {
    return;
  }
  static const std::string format = platform::Utf8ToCp932(
      "ファイルを開けません。\n\n次のような原因が考えられます。\n・構成ファイルの一部が存在しないか、または壊れている\n"
      "・ハードウェア(ハードディスクやメモリ)に異常がある\n・特殊な常駐プログラムが実行されている\n"
      "・フォルダ名に特殊な文字が使用されている\n\n付属のファイル診断ツールを使用して構成ファイルの診断を行ってください"
      "。\n"
      "構成ファイルに破損が見つかった場合は、お手数ですがゲームの再インストールをお願い致します。\n"
      "問題が解決しない場合は以下のエラーコードをサポートまでご報告ください。\n\nCode: %s\n\n"
      "この種類のエラーを一時的に次回以降報告しないようにして処理を続行しますか？\n"
      "続行した場合、予期しないエラーが発生する可能性があります。");
  // Told to end, the run does not go on without the file: it ends.
  const int answer = ShowBox(FormatBoxText(format, {FormatErrorCode(fileId, line, systemError)}), "Load Error",
                             platform::MB_ICONERROR | platform::MB_YESNO, fileId, line, platform::IDNO);
  if (answer == platform::IDYES) {
    gFlags.loadSuppressed = true;
    return;
  }
  TerminateAfterRefusal("Load Error", fileId, line);
}

void RaiseLoadError(int fileId, int line, std::uint32_t systemError) {
  InvalidateMainWindow();
  static const std::string format = platform::Utf8ToCp932(
      "ファイルを開けません\n\n次のような原因が考えられます。\n・構成ファイルの一部が存在しないか、または壊れている\n"
      "・ハードウェア(ハードディスクやメモリ)に異常がある\n・特殊な常駐プログラムが実行されている\n"
      "・フォルダ名に特殊な文字が使用されている\n\n付属のファイル診断ツールを使用して構成ファイルの診断を行ってください"
      "。\n"
      "構成ファイルに欠損が見つかった場合は、お手数ですがゲームの再インストールをお願い致します。\n"
      "問題が解決しない場合は以下のエラーコードをサポートまでご報告ください。\n\nCode: %s\n\n"
      "処理の続行が不可能なためプログラムを強制終了します。");
  // The argument list holds a view of a temporary code string; that is sound because the string
  // lives until the whole ShowBox call is done, and FormatBoxText has copied it by then.
  ShowBox(FormatBoxText(format, {FormatErrorCode(fileId, line, systemError)}), "Load Error",
          platform::MB_ICONERROR | platform::MB_OK, fileId, line);
  throw CException_Abort();
}

// The flag is shared by all loops: a Yes given for one script's loop also silences the reports of
// others. CInfiniteLoopWatch clears its turn count before it calls here, so a loop allowed to go
// on gets another full round of turns before the next report.
void ReportInfiniteLoop(int fileId, int line, std::uint32_t systemError) {
  if (gFlags.loopSuppressed) {
    return;
  }
  static const std::string format = platform::Utf8ToCp932(
      "処理が無限ループに陥った可能性があります。\n\nコンピュータに高い負荷が生じた場合にもこのエラーが表示されることが"
      "あります。\n"
      "問題が解決しない場合は以下のエラーコードをサポートまでご報告ください。\n\nCode: %s\n\n"
      "この種類のエラーを一時的に次回以降報告しないようにして処理を続行しますか？\n"
      "続行した場合、フリーズまたは予期しないエラーが発生する可能性があります。");
  // Told to end, a loop that may never end by itself must not go on: it ends.
  const int answer = ShowBox(FormatBoxText(format, {FormatErrorCode(fileId, line, systemError)}), "InfiniteLoop Error",
                             platform::MB_ICONWARNING | platform::MB_YESNO, fileId, line, platform::IDNO);
  if (answer == platform::IDYES) {
    gFlags.loopSuppressed = true;
    return;
  }
  TerminateAfterRefusal("InfiniteLoop Error", fileId, line);
}

// The same steps as TerminateAfterRefusal without the box between them.
void EndLoopAtTermination() {
  InvalidateMainWindow();
  throw CException_Abort();
}

std::string GetSystemErrorText(std::uint32_t code) { return platform::SystemErrorText(code); }

bool IsErrorShown() { return gFlags.errorShown; }

// The report functions above do not touch this flag themselves; it is raised through this call.
void SetErrorShown() { gFlags.errorShown = true; }

// Leaves the save site and the quiet depth alone, since these belong to scopes that may still be
// open and undo their own changes.
void ResetErrorReportsForTest() { gFlags = ReportFlags(); }
