#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

// ctest runs the big test programs as shards side by side. A case that starts this same program again as a child
// (a case run under Xvfb, a lock holder) must get the case it names, whichever shard its parent is.

constexpr const char* kProbeFile = "MQ_SHARD_PROBE_FILE";

std::string Self() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

TEST(ShardProbe, First) {
  const char* file = std::getenv(kProbeFile);
  if (file == nullptr) {
    GTEST_SKIP() << "runs only in the children of ShardedRunTest";
  }
  std::ofstream(file, std::ios::app) << "first\n";
}

// In the second shard of two, the first case fell to the other shard: it runs it as a child.
TEST(ShardProbe, Second) {
  const char* file = std::getenv(kProbeFile);
  if (file == nullptr) {
    GTEST_SKIP() << "runs only in the children of ShardedRunTest";
  }
  const std::string log = std::string(file) + ".child";
  ChildProcess child({Self(), "--gtest_filter=ShardProbe.First"}, {}, log);
  ASSERT_TRUE(child.Started());
  EXPECT_EQ(child.Wait(std::chrono::seconds(120)), 0) << ReadWhole(log);
}

TEST(ShardedRunTest, TheChildrenOfAShardRunTheCaseTheyName) {
  TempFolder temp;
  const std::filesystem::path file = temp.Host() / "probe";
  const std::filesystem::path log = temp.Host() / "shard";
  ChildProcess shard({Self(), "--gtest_filter=ShardProbe.*"},
                     {{"GTEST_TOTAL_SHARDS", "2"}, {"GTEST_SHARD_INDEX", "1"}, {kProbeFile, file.string()}}, log);
  ASSERT_TRUE(shard.Started());
  ASSERT_EQ(shard.Wait(std::chrono::seconds(240)), 0) << ReadWhole(log);
  // Once, by the child of the second shard: the shard itself ran only its own case.
  EXPECT_EQ(ReadWhole(file), "first\n") << ReadWhole(log);
}

}  // namespace
