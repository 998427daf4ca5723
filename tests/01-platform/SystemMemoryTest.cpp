#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "01-platform/SystemMemory.h"

namespace {

// Keeps the compiler from leaving out the allocations.
void* volatile gSeenBlock = nullptr;

// A large block freed at the heap's top stays with the program, ready for the next one, instead of going back to
// the system (which would make the next module fault the same pages in again).
TEST(SystemMemoryTest, HeapKeepsWhatIsFreedAtItsTop) {
#if defined(MQ_SANITIZE)
  GTEST_SKIP() << "the sanitizer's allocator replaces the heap";
#else
  platform::KeepReleasedHeapMemory();
  platform::KeepReleasedHeapMemory();  // a second call changes nothing
  constexpr std::size_t kBlock = 8u << 20;
  for (int round = 0; round < 2; ++round) {
    void* block = std::malloc(kBlock);
    ASSERT_NE(block, nullptr);
    std::memset(block, round, kBlock);
    gSeenBlock = block;
    std::free(block);
    EXPECT_GE(mallinfo2().keepcost, kBlock) << "round " << round;
  }
#endif
}

}  // namespace
