#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CPath;

// Every failure the program reports to the player goes through these. A report carries a support code built from
// the build tag, a five-digit source-file id, the line of the report and the system error code, so that players
// can quote it. Messages, titles and paths are Shift-JIS.

// Title and message of broken internal invariants.
inline constexpr std::string_view kInternalErrorTitle = "Internal Error";
const std::string& InternalErrorMessage();

// "<build tag>-<file id>-<line> [<system error as 8 upper-case hex digits>]"
std::string FormatErrorCode(int fileId, int line, std::uint32_t systemError);

// Shows the terminating box and throws CException_Abort with an empty message.
[[noreturn]] void RaiseFatalError(std::string_view message, int fileId, int line, std::uint32_t systemError,
                                  std::string_view title);

// RaiseFatalError with the internal-error message and title.
[[noreturn]] void RaiseInternalError(int fileId, int line);

// Title and message of malformed script and definition text.
inline constexpr std::string_view kSintaxErrorTitle = "Sintax Error";
const std::string& SintaxErrorMessage();

// RaiseFatalError with the syntax-error message and title.
[[noreturn]] void RaiseSintaxError(int fileId, int line);

// Title and message of a script or definition file whose reading failed (the last box of a cascade).
inline constexpr std::string_view kScriptErrorTitle = "Script Error";
const std::string& ScriptErrorMessage();

// RaiseFatalError with the script-error message and title.
[[noreturn]] void RaiseScriptError(int fileId, int line);

// Title and message of a picture the program could not make (a buffer it could not allocate).
inline constexpr std::string_view kGraphicErrorTitle = "Graphic Error";
const std::string& GraphicErrorMessage();

// RaiseFatalError with the graphic-error message and title.
[[noreturn]] void RaiseGraphicError(int fileId, int line);

// Yes/No box that offers to stop save-error boxes until the program ends; returns either way.
void ReportSaveError(int fileId, int line, std::uint32_t systemError, std::string_view fullPath);
void ReportSaveError(int fileId, int line, std::uint32_t systemError, const CPath& path);
// While a site lives, save-error reports carry its file id and line in place of the reporter's: the caller that
// writes a whole set of files names the file the player should quote, and a failure shows one box, not one from
// each layer. The site remembers whether a report was made (shown or suppressed). Sites nest; the innermost holds.
class CSaveErrorSite {
 public:
  CSaveErrorSite(int fileId, int line);
  ~CSaveErrorSite();
  CSaveErrorSite(const CSaveErrorSite&) = delete;
  CSaveErrorSite& operator=(const CSaveErrorSite&) = delete;

  bool WasReported() const { return reported_; }

 private:
  friend void ReportSaveError(int, int, std::uint32_t, std::string_view);
  int fileId_;
  int line_;
  bool reported_ = false;
  CSaveErrorSite* outer_;
};
// Stops save-error boxes until the program ends (the player was already told that saving will fail).
void SuppressSaveErrorReports();
// The save-error box for files that were not written, one full path a line, shown even while save-error boxes are
// stopped: with an OK button only, it offers no stop.
void ReportUnsavedFiles(int fileId, int line, std::uint32_t systemError, std::string_view fullPaths);

// Plain box naming a damaged data file; shown every time.
void ReportDataError(int fileId, int line, std::uint32_t systemError, std::string_view fullPath);
void ReportDataError(int fileId, int line, std::uint32_t systemError, const CPath& path);

// Returns when the player continues (or load reports are suppressed); otherwise ends the run.
void ReportLoadError(int fileId, int line, std::uint32_t systemError);

// Terminating form of the load error; shown even while load reports are suppressed.
[[noreturn]] void RaiseLoadError(int fileId, int line, std::uint32_t systemError);

// Returns when the player continues (or loop reports are suppressed); otherwise ends the run.
void ReportInfiniteLoop(int fileId, int line, std::uint32_t systemError);

// Ends a script's loop that holds the thread when the program is told to end (a logout): as the refusal of
// ReportInfiniteLoop ends it, without a box, since nobody is there to read one. The program only unwinds to its end
// from here (the error-shown flag: no script runs any more).
[[noreturn]] void EndLoopAtTermination();

// The system's text for an error code; empty when it has none.
std::string GetSystemErrorText(std::uint32_t code);

// The error-shown flag: set once a terminating box is up; frames are no longer presented.
bool IsErrorShown();
void SetErrorShown();

// Clears the error-shown and suppression flags. Tests only: the program never clears them.
void ResetErrorReportsForTest();
