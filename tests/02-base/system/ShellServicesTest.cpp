/*
 * Checks how command lines, files, folders and web pages are handed to other programs. A command
 * line is split into an argument vector and started directly, without a shell, and documents go to
 * xdg-open. A recording launcher takes the place of the real one in most cases and notes what was
 * started, waited for or detached. Text enters as Shift-JIS with drive paths and reaches the
 * launcher as UTF-8 with host paths.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "01-platform/Process.h"
#include "02-base/path/CPath.h"
#include "02-base/system/ShellServices.h"
#include "support/SjisLiteral.h"

namespace {

// Records what would run instead of running it.
class RecordingLauncher : public platform::IProcessLauncher {
 public:
  // Installs itself for its own lifetime and puts the previous launcher back in the destructor, so
  // a case needs only a local object.
  RecordingLauncher() : previous_(platform::SetProcessLauncher(this)) {}
  ~RecordingLauncher() override { platform::SetProcessLauncher(previous_); }

  std::optional<platform::ProcessId> Start(const std::vector<std::string>& argv) override {
    // Recorded before the refusal, so a refused start still counts in started.
    started.push_back(argv);
    if (refuse) {
      return std::nullopt;
    }
    // The process number is the count of starts so far: the first program gets 1, the second 2.
    return static_cast<platform::ProcessId>(started.size());
  }
  int Wait(platform::ProcessId pid) override {
    waited.push_back(pid);
    return 0;
  }
  void Detach(platform::ProcessId pid) override { detached.push_back(pid); }

  bool refuse = false;
  std::vector<std::vector<std::string>> started;
  std::vector<platform::ProcessId> waited;
  std::vector<platform::ProcessId> detached;

 private:
  platform::IProcessLauncher* previous_;
};

using Args = std::vector<std::string>;

// Blanks and tabs separate arguments except inside quotes, and the quotes themselves are dropped.
// A quoted piece joins the text around it, so a"b c"d is the single argument "ab cd". An unclosed
// quote runs to the end of the line.
TEST(ShellServicesTest, SplitCommandLine) {
  const struct {
    std::string line;
    Args expected;
  } kCases[] = {
      {"sndvol32.exe", {"sndvol32.exe"}},
      {"\"C:\\Program Files\\x.exe\" -a  \"b c\"", {"C:\\Program Files\\x.exe", "-a", "b c"}},
      {"  prog\targ1 arg2  ", {"prog", "arg1", "arg2"}},
      {"prog \"unclosed quote", {"prog", "unclosed quote"}},
      {"prog a\"b c\"d", {"prog", "ab cd"}},
      {"", {}},
      // The trail byte of "ソ" is 0x5C and of "\x81\x22"-like pairs never a quote: characters stay whole.
      {Sjis("ソフト.exe ソ"), {Sjis("ソフト.exe"), Sjis("ソ")}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(SplitCommandLine(c.line), c.expected) << c.line;
  }
}

TEST(ShellServicesTest, RunProgramStartsFromAnArgumentVector) {
  RecordingLauncher launcher;
  // The second parameter says whether to wait: true waits for the process, and false, as used
  // further down, detaches it.
  EXPECT_EQ(RunProgram(Sjis("\"/opt/ゲーム/tool\" --x \"a;rm -rf b\""), true), 0);
  ASSERT_EQ(launcher.started.size(), 1u);
  // UTF-8 arguments, the shell-looking text one plain argument.
  EXPECT_EQ(launcher.started[0], (Args{"/opt/ゲーム/tool", "--x", "a;rm -rf b"}));
  EXPECT_EQ(launcher.waited, (std::vector<platform::ProcessId>{1}));

  EXPECT_EQ(RunProgram("viewer file", false), 0);
  EXPECT_EQ(launcher.detached, (std::vector<platform::ProcessId>{2}));

  launcher.refuse = true;
  // A program that cannot be started gives 1, and so does an empty command line.
  EXPECT_EQ(RunProgram("missing", false), 1);
  EXPECT_EQ(RunProgram("", false), 1);
  EXPECT_EQ(launcher.started.size(), 3u);  // an empty command line starts nothing
}

TEST(ShellServicesTest, RegisteredProgramOpensThroughXdgOpen) {
  RecordingLauncher launcher;
  // The program name asked for plays no part: the address goes to xdg-open, which picks the
  // program.
  EXPECT_EQ(RunRegisteredProgram("iexplore.exe", "https://example.org/page"), 0);
  ASSERT_EQ(launcher.started.size(), 1u);
  EXPECT_EQ(launcher.started[0], (Args{"xdg-open", "https://example.org/page"}));
  EXPECT_EQ(launcher.detached.size(), 1u);
}

TEST(ShellServicesTest, FilesAndFoldersOpenThroughXdgOpenWithHostPaths) {
  RecordingLauncher launcher;
  // Drive Z: stands for the host's root folder. The final separator of a folder is dropped, except
  // for the root itself, which must remain "/". The "/n" parameter is not passed on.
  EXPECT_EQ(OpenWithAssociatedProgram(Sjis("Z:\\no\\such\\読んでね.txt"), "/n"), 0);
  EXPECT_EQ(OpenFolderInExplorer(CPath("Z:\\no\\such\\folder\\")), 0);
  EXPECT_EQ(OpenFolderInExplorer(CPath("Z:\\")), 0);
  EXPECT_EQ(
      launcher.started,
      (std::vector<Args>{{"xdg-open", "/no/such/読んでね.txt"}, {"xdg-open", "/no/such/folder"}, {"xdg-open", "/"}}));
  EXPECT_EQ(launcher.detached.size(), 3u);

  // Another drive names nothing here.
  EXPECT_EQ(OpenWithAssociatedProgram("C:\\x.txt", ""), 1);
  EXPECT_EQ(launcher.started.size(), 3u);
}

// Runs real processes with the normal launcher, so it needs the true and sh programs. A program
// that does not exist gives 1 even when waiting was asked for, and WaitForProcess returns the exit
// code of the child, here 7.
TEST(ShellServicesTest, RealProcessesStartWaitAndFail) {
  EXPECT_EQ(RunProgram("true", true), 0);
  EXPECT_EQ(RunProgram("/nonexistent/program/for/sure", true), 1);
  const std::optional<platform::ProcessId> pid = platform::StartProcess({"sh", "-c", "exit 7"});
  ASSERT_TRUE(pid.has_value());
  EXPECT_EQ(platform::WaitForProcess(*pid), 7);
}

}  // namespace
