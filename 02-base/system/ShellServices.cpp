/*
 * Connects the base library to the application shell through a record of callbacks, and starts
 * external programs. Each callback is tested for null before use, so the queries have fallbacks
 * until the shell installs its own. Program starts converge on StartUtf8, which takes a ready
 * argument list: command lines are split first, Shift-JIS arguments are converted to UTF-8, and
 * engine paths are mapped to host paths.
 */
#include "02-base/system/ShellServices.h"

#include <optional>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/Process.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/path/PathText.h"
#include "02-base/text/SjisString.h"

namespace {

constinit ShellServices gServices;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Starts argv (UTF-8) and, with wait, waits for its end; otherwise the child goes on alone. 0 when started.
int StartUtf8(const std::vector<std::string>& argv, bool wait) {
  // A blank command line splits into no arguments and counts as a failed start.
  if (argv.empty()) {
    return 1;
  }
  const std::optional<platform::ProcessId> pid = platform::StartProcess(argv);
  if (!pid) {
    return 1;
  }
  // The child is either waited for or detached here, because its id is dropped on return.
  if (wait) {
    platform::WaitForProcess(*pid);
  } else {
    platform::DetachProcess(*pid);
  }
  return 0;
}

// The same for Shift-JIS arguments.
int StartArguments(const std::vector<std::string>& argv, bool wait) {
  std::vector<std::string> utf8;
  utf8.reserve(argv.size());
  for (const std::string& arg : argv) {
    std::optional<std::string> converted = platform::Cp932ToUtf8Checked(arg);
    // One argument that cannot be converted cancels the whole start, so the program never runs
    // with a missing argument.
    if (!converted) {
      return 1;
    }
    utf8.push_back(std::move(*converted));
  }
  return StartUtf8(utf8, wait);
}

// Opens an engine path with the user's preferred program.
int OpenHostPath(const std::string& enginePath) {
  const std::optional<std::string> host = platform::ToHostPath(enginePath);
  if (!host || host->empty()) {
    return 1;
  }
  return StartUtf8({"xdg-open", *host}, false);
}

}  // namespace

bool IsUseMMX = true;
bool IsUseSSE = true;

void InstallShellServices(const ShellServices& services) { gServices = services; }

const ShellServices& GetShellServices() { return gServices; }

platform::WindowHandle GetMainWindowHandle() {
  return gServices.getMainWindowHandle != nullptr ? gServices.getMainWindowHandle() : nullptr;
}

void InvalidateMainWindow() {
  SetErrorShown();
  if (gServices.invalidateWindow != nullptr) {
    gServices.invalidateWindow(GetMainWindowHandle());
  }
}

std::string GetCurrentBuildTag() {
  const char* tag = gServices.getBuildTag != nullptr ? gServices.getBuildTag() : nullptr;
  return tag != nullptr ? std::string(tag) : std::string("?");
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> args;
  std::size_t pos = 0;
  const std::size_t size = commandLine.size();
  while (pos < size && IsBlank(commandLine[pos])) {
    ++pos;
  }
  while (pos < size) {
    std::string arg;
    bool quoted = false;
    while (pos < size && (quoted || !IsBlank(commandLine[pos]))) {
      // A quote only toggles the state, so it may open inside a word: a"b c"d e gives "ab cd" and
      // "e". An empty pair "" still yields an empty argument.
      if (commandLine[pos] == '"') {
        quoted = !quoted;
        ++pos;
        continue;
      }
      // Copy whole characters: a trail byte is never taken for a quote or a blank.
      const std::size_t length = CharLengthAt(commandLine, pos);
      arg.append(commandLine, pos, length);
      pos += length;
    }
    args.push_back(std::move(arg));
    // Blanks after an argument are consumed here, so trailing ones do not produce an empty last
    // argument.
    while (pos < size && IsBlank(commandLine[pos])) {
      ++pos;
    }
  }
  return args;
}

int RunProgram(const std::string& commandLine, bool wait) {
  return StartArguments(SplitCommandLine(commandLine), wait);
}

int RunRegisteredProgram(const std::string& /*programName*/, const std::string& argument) {
  return StartArguments({"xdg-open", argument}, false);
}

int OpenWithAssociatedProgram(const std::string& file, const std::string& /*options*/) { return OpenHostPath(file); }

int OpenFolderInExplorer(const CPath& folder) {
  std::string path = folder.GetFullPath();
  int depth = 0;
  // At depth 0 the backslash belongs to the root and stays. Elsewhere it is dropped, after testing
  // the last character rather than the last byte, since a Shift-JIS trail byte can equal a
  // backslash.
  const bool driveRoot = GetPathDepth(path, depth) == kPathOk && depth == 0;
  if (!driveRoot && GetLastChar(path) == "\\") {
    path.pop_back();
  }
  return OpenHostPath(path);
}
