#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/NeededProgram.h"
#include "support/TempFolder.h"
#include "support/WindowManagerRun.h"
#include "support/XTestInput.h"
#include "support/XvfbRun.h"

// The harness of the desktop tests: a child on an X server of its own counts only when it ran the one test it names
// and passed it, a program the desktop needs that is missing fails the test where MQ_REQUIRE_DESKTOP is set, and the
// tests' X reader survives windows that go while it reads.

namespace {

constexpr const char* kOwnChild = "MQ_XVFB_RUN_OWN_CHILD";
constexpr const char* kFailingChild = "MQ_XVFB_RUN_FAILING_CHILD";
constexpr const char* kNoTestChild = "MQ_XVFB_RUN_NO_TEST_CHILD";
constexpr const char* kGoneChild = "MQ_XVFB_RUN_GONE_CHILD";
constexpr const char* kWindowManagerChild = "MQ_XVFB_RUN_WINDOW_MANAGER_CHILD";
constexpr const char* kSkippingChild = "MQ_XVFB_RUN_SKIPPING_CHILD";
constexpr const char* kSkippingChildsParent = "MQ_XVFB_RUN_SKIPPING_CHILDS_PARENT";

TEST(XvfbRunTest, AChildWhoseFilterNamesNoTestFails) {
  SKIP_OR_FAIL_WITHOUT_PROGRAM("Xvfb");
  // GoogleTest exits 0 when its filter names no test: one letter dropped from a name must not pass.
  EXPECT_NONFATAL_FAILURE(RunTestUnderXvfb("XvfbRunTest.TheChildRunsOnAnXServerAndAsAUserOfItsOw", kNoTestChild),
                          "the child ran 0 tests");
}

// Fails in the child alone: run directly, it has nothing to do.
TEST(XvfbRunTest, FailsAsAChild) {
  if (std::getenv(kFailingChild) != nullptr) {
    ADD_FAILURE() << "the child's failure";
  }
}

TEST(XvfbRunTest, AChildsFailureFailsTheTest) {
  SKIP_OR_FAIL_WITHOUT_PROGRAM("Xvfb");
  EXPECT_NONFATAL_FAILURE(RunTestUnderXvfb("XvfbRunTest.FailsAsAChild", kFailingChild), "the child's failure");
}

// Skips in the child alone, as a test does on a desktop that lacks something it needs.
TEST(XvfbRunTest, SkipsAsAChild) {
  if (std::getenv(kSkippingChild) != nullptr) {
    GTEST_SKIP() << "this desktop lacks what the test needs";
  }
}

// Runs the skipping child under Xvfb in a process of its own, whose result the next test reads.
TEST(XvfbRunTest, RunsTheSkippingChild) {
  if (std::getenv(kSkippingChildsParent) != nullptr) {
    RunTestUnderXvfb("XvfbRunTest.SkipsAsAChild", kSkippingChild);
  }
}

// A child that skips for any other reason than a missing program skips the test on a developer's own machine; where
// MQ_REQUIRE_DESKTOP is set it fails the test and names the reason, as ctest would count the skip as a pass.
TEST(XvfbRunTest, AChildsSkipFailsTheTestWhereTheDesktopIsRequired) {
  SKIP_OR_FAIL_WITHOUT_PROGRAM("Xvfb");
  const std::string test = "XvfbRunTest.RunsTheSkippingChild";
  for (const bool required : {false, true}) {
    SCOPED_TRACE(required ? "required" : "not required");
    const TempFolder temp;
    const ChildTestRun run =
        RunTestInChild(test, {{kSkippingChildsParent, "1"}, {"MQ_REQUIRE_DESKTOP", required ? "1" : ""}}, temp.Host(),
                       std::chrono::seconds(kChildTestSeconds));
    ASSERT_TRUE(run.started);
    if (required) {
      EXPECT_EQ(CheckChildReport(run.report, test), "the child's test " + test + " failed") << run.output;
      EXPECT_NE(run.output.find("the child's test XvfbRunTest.SkipsAsAChild skipped (MQ_REQUIRE_DESKTOP is set: the "
                                "test may not skip): this desktop lacks what the test needs"),
                std::string::npos)
          << run.output;
    } else {
      EXPECT_EQ(CheckChildReport(run.report, test), "skipped") << run.output;
      EXPECT_EQ(run.status, 0) << run.output;
    }
  }
}

// ctest gives the desktop cases entries of their own by their names: one whose name does not say so, found among the
// headless cases, fails and says how a desktop case is named.
TEST(XvfbRunTest, ADesktopCaseAmongTheHeadlessCasesFailsAndSaysWhy) {
  const std::string test = "XvfbRunTest.RunsTheSkippingChild";
  const TempFolder temp;
  const ChildTestRun run = RunTestInChild(test, {{kSkippingChildsParent, "1"}, {"MQ_TEST_ENTRY", "headless"}},
                                          temp.Host(), std::chrono::seconds(kChildTestSeconds));
  ASSERT_TRUE(run.started);
  EXPECT_EQ(CheckChildReport(run.report, test), "the child's test " + test + " failed") << run.output;
  EXPECT_NE(run.output.find("the name of a desktop case holds \"Desktop\" or \"Xvfb\""), std::string::npos)
      << run.output;
}

// A filter that matches one test of another name (a pattern, a prefix) runs one test that passes: it still is not
// the test named.
TEST(XvfbRunTest, AChildThatRanAnotherTestThanTheOneNamedFails) {
  SKIP_OR_FAIL_WITHOUT_PROGRAM("Xvfb");
  for (const char* named : {"XvfbRunTest.TheXReaderTakesAGoneWindowAsGon?", "*.TheXReaderTakesAGoneWindowAsGone"}) {
    SCOPED_TRACE(named);
    EXPECT_NONFATAL_FAILURE(RunTestUnderXvfb(named, kGoneChild), "the child ran another test than");
  }
}

// Runs the test in a child whose PATH holds only links to the programs given, with MQ_REQUIRE_DESKTOP set or not.
ChildTestRun RunWithOnlyThesePrograms(const std::string& test, const std::vector<std::string>& programs, bool required,
                                      const TempFolder& temp) {
  const std::filesystem::path bin = temp.Host() / "bin";
  std::filesystem::create_directories(bin);
  for (const std::string& program : programs) {
    std::filesystem::create_symlink(FindProgram(program), bin / program);
  }
  return RunTestInChild(test, {{"PATH", bin.string()}, {"MQ_REQUIRE_DESKTOP", required ? "1" : ""}}, temp.Host(),
                        std::chrono::seconds(kChildTestSeconds));
}

// Without Xvfb a desktop test skips on a developer's own machine; where MQ_REQUIRE_DESKTOP is set it fails instead
// and names what is missing.
TEST(XvfbRunTest, WithoutXvfbADesktopTestSkipsUnlessTheDesktopIsRequired) {
  const std::string test = "XvfbRunTest.TheChildRunsOnAnXServerAndAsAUserOfItsOwn";
  for (const bool required : {false, true}) {
    SCOPED_TRACE(required ? "required" : "not required");
    const TempFolder temp;
    const ChildTestRun run = RunWithOnlyThesePrograms(test, {}, required, temp);
    ASSERT_TRUE(run.started);
    if (required) {
      EXPECT_EQ(CheckChildReport(run.report, test), "the child's test " + test + " failed") << run.output;
      EXPECT_NE(run.output.find("Xvfb is not installed (MQ_REQUIRE_DESKTOP is set"), std::string::npos) << run.output;
    } else {
      EXPECT_EQ(CheckChildReport(run.report, test), "skipped") << run.output;
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_NE(run.output.find("Xvfb is not installed"), std::string::npos) << run.output;
    }
  }
}

// An X server without the window manager: the desktop test fails and names it.
TEST(XvfbRunTest, WithoutTheWindowManagerADesktopTestFailsAndNamesIt) {
  SKIP_OR_FAIL_WITHOUT_PROGRAM("Xvfb");
  const std::string test = "XvfbRunTest.AWindowManagerRunsOnTheChildsServer";
  const TempFolder temp;
  const ChildTestRun run = RunWithOnlyThesePrograms(test, {"Xvfb"}, true, temp);
  ASSERT_TRUE(run.started);
  EXPECT_EQ(CheckChildReport(run.report, test), "the child's test " + test + " failed") << run.output;
  EXPECT_NE(run.output.find("jwm is not installed"), std::string::npos) << run.output;
}

TEST(XvfbRunTest, AWindowManagerRunsOnTheChildsServer) {
  RunOnXvfb("XvfbRunTest.AWindowManagerRunsOnTheChildsServer", kWindowManagerChild, [] {
    const ScopedWindowManager manager;
    ASSERT_TRUE(manager.IsRunning()) << manager.Output();
    XTestInput x;
    EXPECT_TRUE(x.HasWindowManager());
  });
}

TEST(XvfbRunTest, TheChildRunsOnAnXServerAndAsAUserOfItsOwn) {
  RunOnXvfb("XvfbRunTest.TheChildRunsOnAnXServerAndAsAUserOfItsOwn", kOwnChild, [] {
    XTestInput x;
    ASSERT_TRUE(x.IsOpen()) << "the child reaches its X server";
    EXPECT_NE(x.Root(), 0u);
    // The per-user folders are fresh ones of the child's own: the game's lock and channel live there.
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
      const char* value = std::getenv(name);
      ASSERT_NE(value, nullptr) << name;
      EXPECT_TRUE(std::filesystem::is_directory(value)) << name << "=" << value;
      EXPECT_TRUE(std::filesystem::is_empty(value)) << name << "=" << value;
    }
    struct stat runtime {};
    ASSERT_EQ(stat(std::getenv("XDG_RUNTIME_DIR"), &runtime), 0);
    EXPECT_EQ(runtime.st_mode & 0777, 0700u);
  });
}

TEST(XvfbRunTest, TheXReaderTakesAGoneWindowAsGone) {
  RunOnXvfb("XvfbRunTest.TheXReaderTakesAGoneWindowAsGone", kGoneChild, [] {
    XTestInput x;
    ASSERT_TRUE(x.IsOpen());
    // A window that is gone (or never was) reads as one without state or place, and the reader goes on: Xlib's
    // default answer to the error would end this process.
    const XTestInput::WindowId gone = 0x3FFFFFE;
    EXPECT_FALSE(x.HasWindowState(gone, "_NET_WM_STATE_HIDDEN"));
    EXPECT_EQ(x.GetGeometry(gone), XTestInput::Geometry{});
    EXPECT_FALSE(x.IsMenuShown());
    EXPECT_EQ(x.FindWindow("no such window"), 0u);
  });
}

constexpr const char* kFramedPlacesChild = "MQ_XVFB_RUN_FRAMED_PLACES_CHILD";

// The places a window had each time it was framed, as the tests read them: also when its program moved it while the
// window manager still held it in a frame, so that the frame moved and the window came back to the root window there.
TEST(XvfbRunTest, TheXReaderFollowsWhereAWindowManagerGivesAWindowBack) {
  RunOnXvfb("XvfbRunTest.TheXReaderFollowsWhereAWindowManagerGivesAWindowBack", kFramedPlacesChild, [] {
    XTestInput watcher;
    XTestInput program;
    XTestInput manager;
    ASSERT_TRUE(watcher.IsOpen() && program.IsOpen() && manager.IsOpen());
    watcher.WatchUnframedPlaces();
    const XTestInput::WindowId window = program.AddWindow({10, 20, 100, 50});
    ASSERT_NE(window, 0u);
    manager.MoveFramedWindow(window, 300, 200);
    EXPECT_EQ(watcher.PlacesWhenFramed(window),
              (std::vector<XTestInput::Geometry>{{10, 20, 100, 50}, {300, 200, 100, 50}}));
  });
}

}  // namespace
