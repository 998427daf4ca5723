#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "01-platform/WindowSystem.h"
#include "03-image/codecs/ImageFormat.h"
#include "03-image/core/PixelBuffer.h"
#include "support/ChildProcess.h"
#include "support/NeededProgram.h"
#include "support/TempFolder.h"
#include "support/TestSourceDir.h"
#include "support/UserEnvironment.h"

// Tests on a real desktop: the test program runs one of its tests again as a child under Xvfb, which finds the
// variable set and does the work.

// An X server of the test's own for as long as the object lives. Xvfb picks a free display number itself and
// tells it through a pipe (-displayfd), so test programs that start side by side never race for one; only clients
// with the cookie of the folder's authority file get in.
class ScopedXvfb {
 public:
  ScopedXvfb(const std::string& screen, const std::filesystem::path& folder) : authority_(folder / "Xauthority") {
    WriteAuthority();
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) {
      problem_ = "no pipe for Xvfb's display number";
      return;
    }
    // The writing end alone goes to Xvfb.
    fcntl(ends[1], F_SETFD, 0);
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0", screen, "-nolisten",
                                 "tcp", "-auth", authority_.string()},
        std::map<std::string, std::string>{}, folder / "xvfb.txt");
    close(ends[1]);
    output_ = folder / "xvfb.txt";
    if (server_->Started()) {
      ReadDisplayNumber(ends[0]);
    } else {
      problem_ = "Xvfb did not start";
    }
    close(ends[0]);
  }
  ~ScopedXvfb() {
    if (server_ != nullptr) {
      // Asked to end, Xvfb removes its lock file and socket.
      server_->Stop(std::chrono::seconds(10));
    }
  }
  ScopedXvfb(const ScopedXvfb&) = delete;
  ScopedXvfb& operator=(const ScopedXvfb&) = delete;

  bool IsRunning() const { return !display_.empty(); }
  // ":N", for DISPLAY.
  const std::string& Display() const { return display_; }
  // For XAUTHORITY.
  const std::filesystem::path& Authority() const { return authority_; }
  // Why it is not running, with Xvfb's own words.
  std::string Problem() const { return problem_ + "\n" + ReadWhole(output_); }

 private:
  // One entry for any display of this machine (family "wild", no number), as the server reads every cookie of its
  // file and a client takes the entry that matches its display: the file is ready before the number is known.
  void WriteAuthority() {
    std::random_device random;
    std::string cookie;
    for (int i = 0; i < 16; ++i) {
      cookie.push_back(static_cast<char>(random() & 0xFF));
    }
    std::string entry;
    const auto counted = [&entry](std::string_view text) {
      entry.push_back(static_cast<char>(text.size() >> 8));
      entry.push_back(static_cast<char>(text.size() & 0xFF));
      entry.append(text);
    };
    entry.append("\xFF\xFF", 2);  // FamilyWild
    counted("");                  // address
    counted("");                  // display number
    counted("MIT-MAGIC-COOKIE-1");
    counted(cookie);
    std::ofstream(authority_, std::ios::binary).write(entry.data(), static_cast<std::streamsize>(entry.size()));
    std::filesystem::permissions(authority_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }

  // Waits for the number Xvfb writes once it takes connections; a busy machine may take long to start it.
  void ReadDisplayNumber(int fd) {
    constexpr int kSeconds = 60;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds);
    std::string text;
    while (text.find('\n') == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
      pollfd waiting{fd, POLLIN, 0};
      if (left <= 0 || poll(&waiting, 1, static_cast<int>(left)) <= 0) {
        problem_ = "Xvfb gave no display number within " + std::to_string(kSeconds) + " s";
        return;
      }
      char buffer[32];
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got <= 0) {
        problem_ = "Xvfb ended before it gave a display number";
        return;
      }
      text.append(buffer, static_cast<std::size_t>(got));
    }
    text.erase(text.find('\n'));
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
      problem_ = "Xvfb gave no display number but \"" + text + "\"";
      return;
    }
    display_ = ":" + text;
  }

  std::filesystem::path authority_;
  std::filesystem::path output_;
  std::unique_ptr<ChildProcess> server_;
  std::string display_;
  std::string problem_;
};

// What the child's GoogleTest report (--gtest_output=json) says of its run: empty when it ran exactly that one test
// and the test passed; "skipped" when the test skipped itself; else what went wrong. A filter that names no test runs
// none and exits 0, so the exit status alone cannot tell.
inline std::string CheckChildReport(const std::string& report, const std::string& test) {
  if (report.empty()) {
    return "the child wrote no report: it ended before its tests did";
  }
  const auto count = [&report](const std::string& text) {
    std::size_t found = 0;
    for (std::size_t at = report.find(text); at != std::string::npos; at = report.find(text, at + text.size())) {
      ++found;
    }
    return found;
  };
  // The first counts are the whole run's.
  const auto number = [&report](const std::string& key) -> long {
    const std::size_t at = report.find("\"" + key + "\": ");
    return at == std::string::npos ? -1 : std::strtol(report.c_str() + at + key.size() + 4, nullptr, 10);
  };
  const std::size_t dot = test.find('.');
  if (number("tests") != 1 || count("\"status\": \"RUN\"") != 1) {
    return "the child ran " + std::to_string(count("\"status\": \"RUN\"")) + " tests, not the one test " + test;
  }
  if (dot == std::string::npos || count("\"name\": \"" + test.substr(dot + 1) + "\"") != 1 ||
      count("\"classname\": \"" + test.substr(0, dot) + "\"") != 1) {
    return "the child ran another test than " + test;
  }
  if (count("\"result\": \"SKIPPED\"") == 1) {
    return "skipped";
  }
  if (number("failures") != 0 || number("errors") != 0 || count("\"failure\": ") != 0 ||
      count("\"result\": \"COMPLETED\"") != 1) {
    return "the child's test " + test + " failed";
  }
  return {};
}

// Why the child's test skipped, from GoogleTest's "<file>:<line>: Skipped" lines of its output (the report holds no
// reason).
inline std::string ChildSkipReason(const std::string& output) {
  const std::string mark = ": Skipped\n";
  const std::size_t at = output.find(mark);
  if (at == std::string::npos) {
    return "no reason given";
  }
  const std::size_t start = at + mark.size();
  const std::size_t end = output.find("\n[  SKIPPED ]", start);
  std::string reason = output.substr(start, end == std::string::npos ? std::string::npos : end - start);
  while (!reason.empty() && reason.back() == '\n') {
    reason.pop_back();
  }
  return reason.empty() ? "no reason given" : reason;
}

// The environment of a desktop child: its own X server and user, leak checks on in the sanitizer build (with the
// desktop libraries' own keeps suppressed), no accessibility bus.
inline std::map<std::string, std::string> DesktopChildEnvironment(const ScopedXvfb& server,
                                                                  const UserEnvironment& user) {
  const std::filesystem::path suppressions = TestSourceDir().parent_path() / "scripts" / "lsan.supp";
  return user.With({{"DISPLAY", server.Display()},
                    {"XAUTHORITY", server.Authority().string()},
                    {"ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1"},
                    {"LSAN_OPTIONS", "suppressions=" + suppressions.string() + ":print_suppressions=0"},
                    {"UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"},
                    {"NO_AT_BRIDGE", "1"},
                    {"MQ_DESKTOP_CHILD", "1"}});
}

// How long a child test may take, a hang guard: a few times what the slowest takes on a machine three times
// overloaded, and well within the timeout of its ctest (cmake/MoonquillTargets.cmake), so that a hang is named with
// the child's output before ctest ends the whole entry. The sanitizer build is several times slower.
#if defined(MQ_SANITIZE)
constexpr int kChildTestSeconds = 300;
#else
constexpr int kChildTestSeconds = 120;
#endif

// One test of this very program (its full gtest name, or a filter) run again in a child with the variables given
// over the test's own, until it ends or the time is up.
struct ChildTestRun {
  bool started = false;
  // The exit code; nothing when it died by a signal or was killed at the time limit (late).
  std::optional<int> status;
  bool late = false;
  // Its GoogleTest report (--gtest_output=json) and its output.
  std::string report;
  std::string output;
};

inline ChildTestRun RunTestInChild(const std::string& test, const std::map<std::string, std::string>& environment,
                                   const std::filesystem::path& folder, std::chrono::seconds limit) {
  // This very program, even when a new build has replaced its file meanwhile.
  const std::string self = "/proc/self/exe";
  const std::filesystem::path report = folder / "report.json";
  const std::filesystem::path output = folder / "child.txt";
  ChildTestRun run;
  ChildProcess child({self, "--gtest_filter=" + test, "--gtest_output=json:" + report.string()}, environment, output);
  run.started = child.Started();
  if (run.started) {
    const auto start = std::chrono::steady_clock::now();
    run.status = child.Wait(limit);
    run.late = std::chrono::steady_clock::now() - start >= limit;
  }
  run.report = ReadWhole(report);
  run.output = ReadWhole(output);
  return run;
}

// Runs the test (its full gtest name) as a child on an X server of its own with the variable set, on a screen of
// that size and depth, as a user of its own; skips without Xvfb, but fails where MQ_REQUIRE_DESKTOP is set. The
// child must run that one test and pass it.
inline void RunTestUnderXvfb(const std::string& test, const char* childVariable,
                             const std::string& screen = "1024x768x24") {
  // ctest runs the desktop cases of a long program in entries of their own, by their names; one among the headless
  // cases would hold up their entry by the time a desktop takes.
  if (const char* entry = std::getenv("MQ_TEST_ENTRY"); entry != nullptr && std::string_view(entry) == "headless") {
    FAIL() << "this case runs a desktop test among the headless cases: the name of a desktop case holds \"Desktop\" "
              "or \"Xvfb\" (MQ_DESKTOP_TEST_FILTER in cmake/MoonquillTargets.cmake)";
  }
  SKIP_OR_FAIL_WITHOUT_PROGRAM("Xvfb");
  TempFolder temp;
  const ScopedXvfb server(screen, temp.Host());
  ASSERT_TRUE(server.IsRunning()) << server.Problem();
  const UserEnvironment user;
  ASSERT_FALSE(user.Variables().empty()) << "no folder for the child's user";
  std::map<std::string, std::string> environment = DesktopChildEnvironment(server, user);
  environment[childVariable] = "1";
  const ChildTestRun run = RunTestInChild(test, environment, temp.Host(), std::chrono::seconds(kChildTestSeconds));
  ASSERT_TRUE(run.started);
  ASSERT_TRUE(run.status.has_value()) << "the child test " << test
                                      << (run.late ? " did not end within " + std::to_string(kChildTestSeconds) +
                                                         " s (it is killed)"
                                                   : std::string(" died by a signal"))
                                      << "\n"
                                      << run.output;
  std::string problem = CheckChildReport(run.report, test);
  if (problem == "skipped" && *run.status == 0) {
    // A program the desktop needs that is missing fails the child itself where the desktop is required; a skip for
    // any other reason must not pass unseen there either.
    if (!IsDesktopRequired()) {
      GTEST_SKIP() << run.output;
    }
    problem = "the child's test " + test +
              " skipped (MQ_REQUIRE_DESKTOP is set: the test may not skip): " + ChildSkipReason(run.output);
  }
  if ((problem.empty() || problem == "skipped") && *run.status != 0) {
    problem = "the child's test " + test + " passed, then the child ended with status " + std::to_string(*run.status) +
              " (a leak report, a fault at its end)";
  }
  EXPECT_EQ(problem, "") << run.output;
}

// A desktop test's body: run in the child under Xvfb (which finds the variable set), else the test starts that child.
inline void RunOnXvfb(const std::string& test, const char* childVariable, const std::function<void()>& child,
                      const std::string& screen = "1024x768x24") {
  if (std::getenv(childVariable) != nullptr) {
    child();
    return;
  }
  RunTestUnderXvfb(test, childVariable, screen);
}

// The desktop as a PNG next to the tests, for people to look at.
inline void SaveScreenshot(const platform::PresentedFrame& frame, const std::filesystem::path& png) {
  CPixelBuffer picture;
  if (picture.Create(frame.width, frame.height) == 0) {
    std::copy(frame.pixels.begin(), frame.pixels.end(), picture.GetPixels());
    std::vector<std::uint8_t> bytes;
    if (EncodeImage(ImageFormat::kPng, picture, bytes) == 0) {
      std::ofstream(png, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
  }
}
