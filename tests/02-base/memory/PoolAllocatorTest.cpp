/*
 * Checks the block pool and the PoolOrHeap calls built over it by watching block addresses and
 * GetPoolStats. The pool gives 64-byte blocks to its owner thread for requests up to 60 bytes and
 * answers null where it cannot serve. It drops its arena once the last live block is freed, so
 * several tests hold one block in keep while they study the order of reuse. PoolOrHeapAlloc takes
 * over what the pool refuses, and PoolOrHeapFree accepts both kinds of memory. Each test has to
 * free its blocks, since the next one expects none to be live.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>

#include "01-platform/SystemMemory.h"
#include "02-base/memory/PoolAllocator.h"

namespace {

class PoolAllocatorTest : public testing::Test {
 protected:
  void SetUp() override {
    // A block leaked by an earlier test stops the next one here, before the reset could hide it.
    ASSERT_EQ(GetPoolStats().liveCount, 0);
    // Pretends that the machine has 4 GiB, so the outcome does not depend on the host. The pool
    // looks at the size on its first allocation after a reset, which lets a test still override
    // it.
    platform::OverrideTotalPhysicalMemory(std::uint64_t{1} << 32);
    ResetPoolForTest();
  }
  void TearDown() override {
    platform::OverrideTotalPhysicalMemory(std::nullopt);
    ResetPoolForTest();
  }
};

TEST_F(PoolAllocatorTest, SizeLimitAndBlockOrder) {
  void* a = PoolAlloc(60);
  ASSERT_NE(a, nullptr);
  // Blocks are 64 bytes apart but 60 is the limit for a request. A request for 0 bytes still gets
  // a block of its own.
  EXPECT_EQ(PoolAlloc(61), nullptr);
  void* b = PoolAlloc(0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 64) << "ascending blocks 64 bytes apart";
  EXPECT_EQ(GetPoolStats().arenaBase, a) << "the first block is the arena's start";
  EXPECT_EQ(GetPoolStats().liveCount, 2);

  EXPECT_TRUE(PoolFree(b));
  EXPECT_EQ(PoolAlloc(16), b) << "last in, first out";
  EXPECT_TRUE(PoolFree(b));
  EXPECT_TRUE(PoolFree(a));
  EXPECT_FALSE(GetPoolStats().arenaPresent) << "the arena is released when nothing is live";
  EXPECT_EQ(GetPoolStats().arenaBase, nullptr);
}

TEST_F(PoolAllocatorTest, BlocksFreedInBulkAreReusedInAddressOrder) {
  // Keeps the arena alive while the other blocks are freed; without it the last free would release
  // the arena and the order of reuse with it.
  void* keep = PoolAlloc(8);
  constexpr std::size_t kCount = 4096;
  std::vector<void*> blocks(kCount);
  for (void*& p : blocks) {
    p = PoolAlloc(8);
  }
  // Free in a scattered order, as a large tree is torn down.
  for (std::size_t i = 0; i < kCount; ++i) {
    // 1237 is odd and 4096 is a power of two, so they share no factor and each index comes up
    // exactly once: 0, 1237, 2474, 3711, 852 and so on.
    EXPECT_TRUE(PoolFree(blocks[(i * 1237) % kCount]));
  }
  std::vector<void*> again(kCount);
  for (void*& p : again) {
    p = PoolAlloc(8);
    ASSERT_NE(p, nullptr);
  }
  EXPECT_EQ(again[0], blocks[(kCount - 1) * 1237 % kCount]) << "the last freed block comes back first";
  EXPECT_EQ(std::set<void*>(again.begin(), again.end()), std::set<void*>(blocks.begin(), blocks.end()));
  // Starts past the middle because just the older frees are expected in address order; the most
  // recent ones come back last in, first out.
  for (std::size_t i = kCount / 2 + 1; i < kCount; ++i) {
    ASSERT_LT(again[i - 1], again[i]) << "older frees come back lowest address first, at " << i;
  }
  for (void* p : again) {
    EXPECT_TRUE(PoolFree(p));
  }
  EXPECT_TRUE(PoolFree(keep));
  EXPECT_FALSE(GetPoolStats().arenaPresent);
}

TEST_F(PoolAllocatorTest, MidSizedRequestsAreReusedInAddressOrderWithoutCountingInThePool) {
  void* keep = PoolAlloc(8);
  // The sizes lie on both sides of 128, 256 and 512, starting just above the pool's limit of 60.
  for (std::size_t size : {std::size_t{61}, std::size_t{128}, std::size_t{129}, std::size_t{256}, std::size_t{257},
                           std::size_t{512}, std::size_t{513}, std::size_t{1024}}) {
    SCOPED_TRACE(size);
    constexpr std::size_t kCount = 2048;
    std::vector<void*> blocks(kCount);
    for (void*& p : blocks) {
      p = PoolOrHeapAlloc(size);
      // Writes the full requested size, so blocks that were too small or overlapped would damage
      // their neighbours.
      std::memset(p, 0xA5, size);
    }
    // The one live block is keep: these requests are served outside the pool's own count.
    EXPECT_EQ(GetPoolStats().liveCount, 1);
    for (std::size_t i = 0; i < kCount; ++i) {
      PoolOrHeapFree(blocks[(i * 1237) % kCount]);
    }
    std::vector<void*> again(kCount);
    for (void*& p : again) {
      p = PoolOrHeapAlloc(size);
    }
    EXPECT_EQ(std::set<void*>(again.begin(), again.end()), std::set<void*>(blocks.begin(), blocks.end()));
    for (std::size_t i = kCount / 2 + 1; i < kCount; ++i) {
      ASSERT_LT(again[i - 1], again[i]) << "at " << i;
    }
    for (void* p : again) {
      PoolOrHeapFree(p);
    }
  }
  // Another thread gets heap memory and may free the owner's blocks.
  void* owners = PoolOrHeapAlloc(100);
  std::thread worker([&] {
    void* own = PoolOrHeapAlloc(100);
    std::memset(own, 0, 100);
    PoolOrHeapFree(own);
    PoolOrHeapFree(owners);
  });
  worker.join();
  EXPECT_EQ(PoolOrHeapAlloc(100), owners) << "returned at the owner's next call";
  PoolOrHeapFree(owners);
  EXPECT_TRUE(PoolFree(keep));
  EXPECT_FALSE(GetPoolStats().arenaPresent);
}

TEST_F(PoolAllocatorTest, FirstOversizedRequestStillCreatesArena) {
  // The refusal still sets up the arena, which then exists without a live block.
  EXPECT_EQ(PoolAlloc(100), nullptr);
  EXPECT_TRUE(GetPoolStats().arenaPresent);
  void* p = PoolAlloc(8);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(PoolFree(p));
}

TEST_F(PoolAllocatorTest, ReleaseAndRecreate) {
  void* p = PoolAlloc(32);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(PoolFree(p));
  EXPECT_FALSE(GetPoolStats().arenaPresent);
  void* q = PoolAlloc(32);
  ASSERT_NE(q, nullptr);
  EXPECT_TRUE(GetPoolStats().arenaPresent);
  EXPECT_TRUE(GetPoolStats().memoryChecked);
  EXPECT_TRUE(PoolFree(q));
}

TEST_F(PoolAllocatorTest, ForeignPointersAreNotTaken) {
  int onStack = 0;
  // A false result tells the caller that the pointer is not the pool's, so it has to be released
  // in another way.
  EXPECT_FALSE(PoolFree(&onStack)) << "no arena";
  void* p = PoolAlloc(8);
  EXPECT_FALSE(PoolFree(&onStack)) << "outside the arena";
  EXPECT_TRUE(PoolFree(p));
  PoolOrHeapFree(nullptr);
}

TEST_F(PoolAllocatorTest, SmallMachineNeverUsesThePool) {
  // Takes effect because nothing has been allocated since the reset in SetUp. At 127 MiB the pool
  // declares itself unusable and the heap serves the request.
  platform::OverrideTotalPhysicalMemory(std::uint64_t{127} * 1024 * 1024);
  EXPECT_EQ(PoolAlloc(8), nullptr);
  EXPECT_FALSE(GetPoolStats().usable);
  EXPECT_EQ(PoolAlloc(8), nullptr);
  void* heap = PoolOrHeapAlloc(8);
  ASSERT_NE(heap, nullptr);
  PoolOrHeapFree(heap);
  EXPECT_FALSE(GetPoolStats().arenaPresent);
}

TEST_F(PoolAllocatorTest, ArenaExhaustionFallsBackToHeap) {
  std::vector<void*> blocks;
  blocks.reserve(kPoolArenaSize / kPoolBlockSize);
  while (void* p = PoolAlloc(8)) {
    blocks.push_back(p);
  }
  // The blocks fill the arena completely, with no space set aside for a header.
  EXPECT_EQ(blocks.size(), kPoolArenaSize / kPoolBlockSize);
  void* heap = PoolOrHeapAlloc(8);
  EXPECT_FALSE(PoolFree(heap));
  PoolOrHeapFree(heap);
  for (void* p : blocks) {
    EXPECT_TRUE(PoolFree(p));
  }
  EXPECT_FALSE(GetPoolStats().arenaPresent);
}

TEST_F(PoolAllocatorTest, OtherThreadsUseHeapAndReturnPoolBlocksSafely) {
  void* keep = PoolAlloc(8);
  void* handedOver = PoolAlloc(8);
  ASSERT_NE(handedOver, nullptr);
  // Starts as a non-null value, so the null seen after the join proves that the worker stored its
  // result.
  void* fromThread = reinterpret_cast<void*>(1);
  std::thread worker([&] {
    fromThread = PoolAlloc(8);
    PoolOrHeapFree(handedOver);
  });
  worker.join();
  EXPECT_EQ(fromThread, nullptr) << "only the owner thread gets pool blocks";
  // The worker's free has not been counted yet: keep and handedOver both still show as live.
  EXPECT_EQ(GetPoolStats().liveCount, 2) << "returned at the owner's next pool call";
  // The owner's call first takes back the block freed by the worker and then hands that same block
  // out.
  void* again = PoolAlloc(8);
  EXPECT_EQ(again, handedOver);
  EXPECT_TRUE(PoolFree(again));
  EXPECT_TRUE(PoolFree(keep));
  EXPECT_FALSE(GetPoolStats().arenaPresent);
}

struct Counted {
  explicit Counted(int* counter) : counter_(counter) {}
  virtual ~Counted() { ++*counter_; }
  int* counter_;
};

TEST_F(PoolAllocatorTest, DeleteAllAndFreeSkipsNulls) {
  int deleted = 0;
  std::vector<Counted*> items{new Counted(&deleted), nullptr, new Counted(&deleted)};
  DeleteAllAndFree(items);
  EXPECT_EQ(deleted, 2);
  EXPECT_TRUE(items.empty());
  // Capacity 0 shows that the vector's storage is gone as well; clear() alone would keep it.
  EXPECT_EQ(items.capacity(), 0u);
}

TEST_F(PoolAllocatorTest, ReleasePooledBlocksEmptiesList) {
  CBlockList list;
  list.count = 3;
  // ReleasePooledBlocks takes ownership of the array as well as its entries, so both come from
  // operator new. The null entry has to be skipped, and 10 and 100 bytes lie on either side of the
  // pool's size limit.
  list.blocks = static_cast<void**>(::operator new(sizeof(void*) * 3));
  list.blocks[0] = ::operator new(10);
  list.blocks[1] = nullptr;
  list.blocks[2] = ::operator new(100);
  // Non-zero values, so that the resets checked below can be seen.
  list.marker = 77;
  list.nesting = 2;
  ReleasePooledBlocks(list);
  EXPECT_EQ(list.blocks, nullptr);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.nesting, 0);
  EXPECT_EQ(list.marker, 0u);
}

}  // namespace

namespace {

#ifndef MQ_SANITIZE
// The size is beyond what a heap can supply, yet 4096 below the maximum, so adding a small header
// does not wrap it round to a small request. Sanitizer allocators by default abort on such sizes
// instead of throwing.
TEST(PoolOrHeapAllocTest, ExhaustedHeapThrowsInsteadOfReturningNull) {
  EXPECT_THROW(PoolOrHeapAlloc(SIZE_MAX - 4096), std::bad_alloc);
}
#endif

}  // namespace
