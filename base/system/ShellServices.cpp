/*
 * Holds the record of shell callbacks and answers through it, with a default where a callback is
 * not installed: no window, nothing to repaint, or the tag "?". Apart from that it starts other
 * programs. A command line is split into Shift-JIS arguments, each is converted to UTF-8, and the
 * list goes to the platform layer, after which the child is either waited for or detached.
 * Starting returns 0 for success and 1 for failure.
 */
#include "base/system/ShellServices.h"

#include <optional>

#include "base/errors/ErrorReport.h"
#include "base/text/SjisString.h"
#include "platform/CodePage.h"
#include "platform/Process.h"

namespace {

ShellServices gServices;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Starts argv (Shift-JIS) and, with wait, waits for its end; otherwise the child goes on alone.
int StartArguments(const std::vector<std::string>& argv, bool wait) {
  if (argv.empty()) {
    return 1;
  }
  std::vector<std::string> utf8;
  utf8.reserve(argv.size());
  // All arguments are converted before anything starts, so one that cannot be converted fails the
  // call without leaving a child behind.
  for (const std::string& arg : argv) {
    std::optional<std::string> converted = platform::Cp932ToUtf8Checked(arg);
    if (!converted) {
      return 1;
    }
    utf8.push_back(std::move(*converted));
  }
  const std::optional<platform::ProcessId> pid = platform::StartProcess(utf8);
  if (!pid) {
    return 1;
  }
  if (wait) {
    platform::WaitForProcess(*pid);
  } else {
    platform::DetachProcess(*pid);
  }
  // 0 means that the program was started; how the child ended is not reported.
  return 0;
}

}  // namespace

bool IsUseMMX = true;
bool IsUseSSE = true;

void InstallShellServices(const ShellServices& services) { gServices = services; }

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
    // Quotes only switch the splitting at blanks off and on and are dropped themselves: ab"c d"e
    // gives the one argument abc de, and "" gives an empty one.
    while (pos < size && (quoted || !IsBlank(commandLine[pos]))) {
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
    while (pos < size && IsBlank(commandLine[pos])) {
      ++pos;
    }
  }
  return args;
}

int RunProgram(const std::string& commandLine, bool wait) { return StartArguments(SplitCommandLine(commandLine), wait); }

int RunRegisteredProgram(const std::string& /*programName*/, const std::string& argument) {
  return StartArguments({"xdg-open", argument}, false);
}
