#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// GoogleTest has chosen this shard's cases before the first listener hears of the program. From then on the sharding
// variables would only reach the children that a test starts from this same program (a case run again under Xvfb, a
// lock holder), which would then skip the one case they name, unless it fell to the same shard, and pass on nothing.
class ShardingEndsWithTheChoice : public testing::EmptyTestEventListener {
  void OnTestProgramStart(const testing::UnitTest&) override {
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Line by line: a child run that is killed (a desktop test's, at its time limit) still shows how far it came.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Tests never open a window or a desktop dialog.
  setenv("MOONQUILL_HEADLESS", "1", 1);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ShardingEndsWithTheChoice);
  return RUN_ALL_TESTS();
}
