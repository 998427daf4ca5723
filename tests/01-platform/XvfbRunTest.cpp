#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/XTestInput.h"
#include "support/XvfbRun.h"

// The harness of the desktop tests: a child on an X server of its own counts only when it ran the one test it names
// and passed it, and the tests' X reader survives windows that go while it reads.

namespace {

constexpr const char* kOwnChild = "MQ_XVFB_RUN_OWN_CHILD";
constexpr const char* kFailingChild = "MQ_XVFB_RUN_FAILING_CHILD";
constexpr const char* kNoTestChild = "MQ_XVFB_RUN_NO_TEST_CHILD";
constexpr const char* kGoneChild = "MQ_XVFB_RUN_GONE_CHILD";

bool HasXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

TEST(XvfbRunTest, AChildWhoseFilterNamesNoTestFails) {
  if (!HasXvfb()) {
    GTEST_SKIP() << "Xvfb is not installed";
  }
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
  if (!HasXvfb()) {
    GTEST_SKIP() << "Xvfb is not installed";
  }
  EXPECT_NONFATAL_FAILURE(RunTestUnderXvfb("XvfbRunTest.FailsAsAChild", kFailingChild), "the child's failure");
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

}  // namespace
