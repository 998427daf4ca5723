// The image cache over pictures read from a pack: sharing by name and tint, the memory budget, the eviction order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "01-platform/SystemMemory.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/core/PixelBuffer.h"
#include "support/TempFolder.h"
#include "tests/02-base/pack/PackTestSupport.h"
#include "tests/03-image/codecs/ImageFixtures.h"

namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// A top-down 24-bit bitmap of width x height pixels, all of one colour.
Bytes Bitmap(int width, int height, std::uint32_t colour) {
  // The negative height marks the rows as stored top row first.
  BmpLayout layout{.width = width, .height = -height, .bitCount = 24};
  layout.pixelData = PackRows(
      std::vector<std::vector<std::uint32_t>>(static_cast<std::size_t>(height),
                                              std::vector<std::uint32_t>(static_cast<std::size_t>(width), colour)),
      24);
  return BuildBmp(layout);
}

// Lists the entries front first, the end that Trim evicts from. For a name without a backslash,
// rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
std::vector<std::string> Order(const CImageCache& cache) {
  std::vector<std::string> names;
  for (const CImageCacheEntry& entry : cache.GetOrder()) {
    const std::size_t slash = entry.name.rfind('\\');
    names.push_back(entry.name.substr(slash + 1) + (entry.tint ? "+tint" : ""));
  }
  return names;
}

// Gives each test a fresh folder holding one pack, bg.dat, whose entries are reached as bg\name.
// The base directory, the pack table and the memory override outlive a cache, so they are set or
// cleared around each test; otherwise one test's pack or budget could reach the next. The four
// good pictures take 240 bytes together at 4 bytes a pixel, the sum behind the budgets chosen
// below.
class ImageCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    SetBaseDirectory(temp_.Engine());
    GetPackTable().Clear();
    // 8 x 4, 4 x 4, 4 x 2 and 2 x 2 pictures: 128, 64, 32 and 16 bytes of pixels.
    const Bytes big = Bitmap(8, 4, 0x102030);
    temp_.Write("bg.dat", AsText(BuildTestPack("bg.dat", {{"a.bmp", Bitmap(4, 4, 0x405060)},
                                                          {"b.bmp", Bitmap(4, 2, 0x708090)},
                                                          {"c.bmp", Bitmap(2, 2, 0xA0B0C0)},
                                                          {"big.bmp", big},
                                                          {"broken.bmp", {'B', 'M', 1, 2}}})));
  }
  void TearDown() override {
    platform::OverrideTotalPhysicalMemory(std::nullopt);
    GetPackTable().Clear();
    ResetProgramFolderForTest();
  }

  // A cache on a machine with 64 MiB plus `spare` bytes: the budget is `spare` (up to 32 MiB).
  static std::unique_ptr<CImageCache> CacheWithBudget(std::uint64_t spare) {
    // The memory is set before the cache is built, so the budget comes from it. The override stays
    // in force until TearDown or the next call.
    platform::OverrideTotalPhysicalMemory(64 * kMiB + spare);
    return std::make_unique<CImageCache>();
  }

  TempFolder temp_;
  const CPath a_{"bg\\a.bmp"};
  const CPath b_{"bg\\b.bmp"};
  const CPath c_{"bg\\c.bmp"};
  const CPath big_{"bg\\big.bmp"};
};

// The budget is the physical memory less 64 MiB, held between 0 and 32 MiB: 80 MiB leaves 16, and
// 16384 MiB is capped at 32. The 63 MiB case matters because an unsigned subtraction would wrap to
// a huge budget instead of 0, and the last case shows that single bytes count.
TEST_F(ImageCacheTest, BudgetFromPhysicalMemory) {
  const struct {
    std::uint64_t memory;
    std::int64_t budget;
  } cases[] = {{96 * kMiB, 32 * kMiB}, {80 * kMiB, 16 * kMiB},    {64 * kMiB, 0},
               {63 * kMiB, 0},         {16384 * kMiB, 32 * kMiB}, {64 * kMiB + 100, 100}};
  for (const auto& c : cases) {
    platform::OverrideTotalPhysicalMemory(c.memory);
    EXPECT_EQ(CImageCache().GetBudget(), c.budget) << c.memory;
  }
}

TEST_F(ImageCacheTest, OneBufferPerNameInAnyCase) {
  auto cache = CacheWithBudget(1000);
  temp_.Write("bg/a.bmp", AsText(Bitmap(1, 1, 0)));  // a loose file beside the pack is not a picture's source
  CPixelBuffer* first = cache->Load(a_, nullptr, true, 1000);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetWidth(), 4) << "read from the pack";
  EXPECT_EQ(first->Row(0)[0] & 0xFFFFFF, 0x405060u);
  // A hit adds a reference to the one entry and hands out the same buffer, so the use stays at 64
  // bytes for two holders.
  EXPECT_EQ(cache->Load(CPath("BG\\A.BMP"), nullptr, false, 1000), first);
  EXPECT_EQ(cache->GetOrder().front().references, 2);
  EXPECT_EQ(cache->GetUsed(), 64);

  // Three ways to fail: no such entry, an entry too short to decode, and a name the pack does not
  // hold.
  EXPECT_EQ(cache->Load(CPath("bg\\missing.bmp"), nullptr, true, 1000), nullptr);
  EXPECT_EQ(cache->Load(CPath("bg\\broken.bmp"), nullptr, true, 1000), nullptr);
  EXPECT_EQ(cache->Load(CPath("bg\\a.txt"), nullptr, true, 1000), nullptr);
  EXPECT_EQ(Order(*cache), std::vector<std::string>{"a.bmp"}) << "failed loads leave no entry";
  EXPECT_FALSE(cache->Contains(CPath("bg\\missing.bmp"), nullptr));
  EXPECT_EQ(cache->GetUsed(), 64);
}

TEST_F(ImageCacheTest, LastReleaseKeepsOnlyKeptPicturesUnderBudget) {
  auto cache = CacheWithBudget(1000);
  CPixelBuffer* kept = cache->Load(a_, nullptr, true, 1000);
  CPixelBuffer* loose = cache->Load(b_, nullptr, false, 1000);
  // Both are last releases under budget, so only the keep flag given to Load decides: a stays at
  // 64 bytes, and b leaves with its 32.
  cache->Release(kept);
  cache->ReleaseByName(CPath("BG\\b.bmp"), nullptr);
  EXPECT_TRUE(cache->Contains(a_, nullptr));
  EXPECT_FALSE(cache->Contains(b_, nullptr));
  EXPECT_EQ(cache->GetUsed(), 64);
  EXPECT_EQ(cache->Load(a_, nullptr, false, 1000), kept) << "handed out again without decoding";

  cache->Release(loose);  // no longer cached: ignored
  // A buffer the cache never handed out, a null pointer and an unknown name are ignored as well.
  // The count of 1 checked below is the reference taken by the Load above, which none of these
  // calls may lower.
  CPixelBuffer stranger;
  cache->Release(&stranger);
  cache->Release(nullptr);
  cache->ReleaseByName(CPath("bg\\never.bmp"), nullptr);
  EXPECT_EQ(cache->GetOrder().front().references, 1);

  // Keep is sticky: the second Load asked no keep, but the entry stays kept.
  cache->Release(kept);
  EXPECT_TRUE(cache->Contains(a_, nullptr));
}

TEST_F(ImageCacheTest, WithoutBudgetEveryPictureGoesAtItsLastRelease) {
  auto cache = CacheWithBudget(0);
  CPixelBuffer* image = cache->Load(a_, nullptr, true, 1000);
  ASSERT_NE(image, nullptr);
  // The 64 bytes in use exceed a budget of 0, so the keep flag does not help.
  cache->Release(image);
  EXPECT_FALSE(cache->Contains(a_, nullptr));
  EXPECT_EQ(cache->GetUsed(), 0);
}

TEST_F(ImageCacheTest, KeptPicturesGoAtOnceWhenOverBudget) {
  auto cache = CacheWithBudget(100);
  CPixelBuffer* bigImage = cache->Load(big_, nullptr, true, 1000);  // 128 bytes: over budget
  CPixelBuffer* small = cache->Load(c_, nullptr, true, 1000);
  // With big still held the use is 128 + 16 = 144, over the budget of 100, so the small picture
  // goes although it was kept.
  cache->Release(small);
  EXPECT_FALSE(cache->Contains(c_, nullptr));
  // The picture being released still counts in the use: 128 is over 100, so it goes, although the
  // cache would be empty without it.
  cache->Release(bigImage);
  EXPECT_FALSE(cache->Contains(big_, nullptr));
}

TEST_F(ImageCacheTest, EvictionOrder) {
  auto cache = CacheWithBudget(1000);
  // Load's last argument is the priority that places a new entry. b (500) goes before a (1000),
  // big (2000) goes last, and c (1000) lands behind its equal a but ahead of big.
  cache->Load(a_, nullptr, true, 1000);
  cache->Load(b_, nullptr, true, 500);
  cache->Load(big_, nullptr, true, 2000);
  cache->Load(c_, nullptr, true, 1000);
  EXPECT_EQ(Order(*cache), (std::vector<std::string>{"b.bmp", "a.bmp", "c.bmp", "big.bmp"}))
      << "before the first higher priority, after equal ones";
  // After this hit the list is no longer sorted by priority, since b with 500 stands behind big
  // with 2000. Code that walks the list must not count on sorted priorities.
  cache->Load(b_, nullptr, true, 500);
  EXPECT_EQ(Order(*cache), (std::vector<std::string>{"a.bmp", "c.bmp", "big.bmp", "b.bmp"}))
      << "a hit goes to the end whatever its priority";
}

TEST_F(ImageCacheTest, TrimEvictsReleasedPicturesFromTheFrontWhileOverBudget) {
  auto cache = CacheWithBudget(1000);
  CPixelBuffer* a = cache->Load(a_, nullptr, true, 1000);      // 64
  CPixelBuffer* b = cache->Load(b_, nullptr, true, 1000);      // 32
  CPixelBuffer* c = cache->Load(c_, nullptr, true, 1000);      // 16
  CPixelBuffer* big = cache->Load(big_, nullptr, true, 1000);  // 128
  cache->Release(b);
  cache->Release(c);
  cache->Release(big);
  cache->Trim();
  EXPECT_EQ(Order(*cache).size(), 4u) << "under budget: nothing";

  // Budget 200: three pictures released while under budget stay; a fourth, still held, takes the use to 240.
  cache = CacheWithBudget(200);
  // Assigning the new cache destroyed the old one with its buffers, so each pointer has to be
  // loaded again before it is used.
  a = cache->Load(a_, nullptr, true, 1000);
  b = cache->Load(b_, nullptr, true, 1000);
  c = cache->Load(c_, nullptr, true, 1000);
  // These releases happen at 64 + 32 + 16 = 112 bytes, under the budget of 200, which is why the
  // three entries are still there for Trim to choose from.
  cache->Release(a);
  cache->Release(b);
  cache->Release(c);
  big = cache->Load(big_, nullptr, true, 1000);
  ASSERT_EQ(cache->GetUsed(), 240);
  cache->Trim();
  // a goes first (240 -> 176); b and c stay once the running total is under budget; big is held.
  EXPECT_EQ(Order(*cache), (std::vector<std::string>{"b.bmp", "c.bmp", "big.bmp"}));
  EXPECT_EQ(cache->GetUsed(), 176);

  // Under budget again, so the kept picture stays at its release.
  cache->Release(big);
  EXPECT_TRUE(cache->Contains(big_, nullptr));

  // Far over budget with everything referenced: Trim evicts nothing.
  cache = CacheWithBudget(10);
  a = cache->Load(a_, nullptr, true, 1000);
  cache->Trim();
  EXPECT_TRUE(cache->Contains(a_, nullptr));
  // Trim had to leave the held picture alone, but its last release finds 64 bytes against a budget
  // of 10 and evicts it at once.
  cache->Release(a);
  EXPECT_FALSE(cache->Contains(a_, nullptr));
}

TEST_F(ImageCacheTest, PurgeAndClear) {
  auto cache = CacheWithBudget(1000);
  CPixelBuffer* a = cache->Load(a_, nullptr, true, 1000);
  CPixelBuffer* b = cache->Load(b_, nullptr, true, 1000);
  cache->Load(c_, nullptr, true, 1000);
  cache->Release(a);
  cache->Release(b);
  // Purging ignores both the budget and the keep flag: a and b go although only 112 of 1000 bytes
  // are in use. Only a reference protects an entry, here c's.
  cache->PurgeUnreferenced();
  EXPECT_EQ(Order(*cache), std::vector<std::string>{"c.bmp"});
  EXPECT_EQ(cache->GetUsed(), 16);
  // Clear drops c although it is still referenced, so buffers handed out earlier must not be used
  // after it.
  cache->Clear();
  EXPECT_TRUE(cache->GetOrder().empty());
  EXPECT_EQ(cache->GetUsed(), 0);
  EXPECT_FALSE(cache->Contains(c_, nullptr));
}

TEST_F(ImageCacheTest, TintedVariants) {
  auto cache = CacheWithBudget(1000);
  // Blend mode and colour are both part of an entry's identity: below, addRed shares red's colour
  // yet is not found.
  const CImageTint red{kBlendNormal, 0xFFFF0000};
  const CImageTint invisible{kBlendNormal, 0x00FF0000};
  const CImageTint green{kBlendNormal, 0xFF00FF00};
  const CImageTint addRed{kBlendAdd, 0xFFFF0000};
  CPixelBuffer* tinted = cache->Load(a_, &red, false, 1000);
  ASSERT_NE(tinted, nullptr);
  // For the red channel that is 255 * 255 + 0x40 = 65089, and 65089 >> 8 = 254 = 0xFE, one short
  // of full red.
  EXPECT_EQ(tinted->Row(3)[3] & 0xFFFFFF, 0xFE0000u) << "an opaque Normal fill through the loops: (c 255 + d) >> 8";
  EXPECT_EQ(Order(*cache), std::vector<std::string>{"a.bmp+tint"})
      << "the untinted picture left again at the variant's release of it";

  // An alpha of 0 makes this the same request as a null tint, so the entry is found below under
  // either.
  CPixelBuffer* plain = cache->Load(a_, &invisible, true, 1000);
  EXPECT_NE(plain, tinted);
  EXPECT_EQ(plain->Row(0)[0] & 0xFFFFFF, 0x405060u) << "a transparent tint is no tint";
  EXPECT_TRUE(cache->Contains(a_, nullptr));
  EXPECT_TRUE(cache->Contains(a_, &invisible));
  EXPECT_FALSE(cache->Contains(a_, &green));
  EXPECT_FALSE(cache->Contains(a_, &addRed));

  // With the untinted picture kept, a new tint leaves both entries.
  ASSERT_NE(cache->Load(b_, &green, true, 1000), nullptr);
  EXPECT_EQ(Order(*cache), (std::vector<std::string>{"a.bmp+tint", "a.bmp", "b.bmp+tint", "b.bmp"}));
  EXPECT_EQ(cache->GetOrder().back().references, 0) << "the variant holds no reference on it";
  // The variant was loaded with keep and the use is under budget, so it stays. Variants are
  // charged for their own pixels: two of 64 bytes and two of 32.
  cache->ReleaseByName(b_, &green);
  EXPECT_EQ(cache->GetUsed(), 64 + 64 + 32 + 32);

  // A tinted load needs the untinted picture first; when that fails, neither of the two names may
  // be left behind.
  EXPECT_EQ(cache->Load(CPath("bg\\missing.bmp"), &red, true, 1000), nullptr);
  EXPECT_FALSE(cache->Contains(CPath("bg\\missing.bmp"), &red));
  EXPECT_FALSE(cache->Contains(CPath("bg\\missing.bmp"), nullptr));
}

}  // namespace
