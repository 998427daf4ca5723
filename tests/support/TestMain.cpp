#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "support/SoftwareGlDriver.h"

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

// A desktop child (run by RunTestUnderXvfb) keeps Mesa's software GL driver loaded for good: its blocks stay its own.
void KeepGlDriverLoaded() {
  if (const char* driver = SoftwareGlDriver(); *driver != '\0') {
    dlopen(driver, RTLD_LAZY | RTLD_NODELETE);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("MQ_DESKTOP_CHILD") != nullptr) {
    KeepGlDriverLoaded();
  }
  // Line by line: a child run that is killed (a desktop test's, at its time limit) still shows how far it came.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Tests never open a window or a desktop dialog.
  setenv("MOONQUILL_HEADLESS", "1", 1);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ShardingEndsWithTheChoice);
  return RUN_ALL_TESTS();
}
