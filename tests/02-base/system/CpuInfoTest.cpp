/*
 * Checks processor detection and the choice between plain, MMX and SSE kernels that rests on it. A
 * fake processor supplies the identity and feature bits, so the cases do not depend on the
 * machine, apart from the last one. Detection runs once and its result is kept. A case must
 * therefore set up the fake before its first query, and reset detection before it expects changed
 * values to show.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "01-platform/CpuId.h"
#include "02-base/system/CpuInfo.h"
#include "02-base/system/ShellServices.h"
#include "support/FakeCpu.h"

namespace {

constexpr std::uint32_t kFpu = FakeCpu::kFpu;
constexpr std::uint32_t kTsc = FakeCpu::kTsc;
constexpr std::uint32_t kMmx = FakeCpu::kMmx;
constexpr std::uint32_t kSse = FakeCpu::kSse;
constexpr std::uint32_t kSse2 = FakeCpu::kSse2;

class CpuInfoTest : public testing::Test {
 protected:
  FakeCpu cpu_;
  // Declared after cpu_ because it refers to it: members are built in this order and destroyed in
  // reverse, so the fake outlives its use.
  ScopedFakeCpu scope_{cpu_};
};

TEST_F(CpuInfoTest, ReadsIdentityAndFeaturesOnce) {
  // The low bits are 0xF6B: stepping 0xB, model 6 and family nibble 0xF. Masked to three bits, 0xF
  // gives the family 7 expected below.
  cpu_.leaf1Eax = 0xF6Bu | (0xFu << 8);  // family bits 8-11 = 0xF: only three bits count
  cpu_.leaf1Edx = kFpu | kMmx | kSse | kSse2;
  const CpuInfo& info = GetCpuInfo();
  EXPECT_TRUE(info.fpu && info.mmx && info.sse && info.sse2);
  EXPECT_FALSE(info.amd3DNow);
  EXPECT_EQ(info.family, 7);
  EXPECT_EQ(info.model, 6);
  EXPECT_EQ(info.stepping, 0xB);
  EXPECT_EQ(GetCpuVendor(), "GenuineIntel");
  EXPECT_EQ(GetCpuName(), "Intel");
  // The query count shows that a second DetectCpu does not ask the processor again.
  const int queries = cpu_.queries;
  DetectCpu();
  EXPECT_EQ(cpu_.queries, queries);
}

TEST_F(CpuInfoTest, VendorTableAndAmdExtensions) {
  // Known vendor texts map to short names, and an unknown one serves as its own name.
  const std::map<std::string, std::string> kNames = {{"AuthenticAMD", "AMD"},
                                                     {"CyrixInstead", "Cyrix"},
                                                     {"CentaurHauls", "IDT"},
                                                     {"RiseRiseRise", "Rise"},
                                                     {"SomeNewVendr", "SomeNewVendr"}};
  for (const auto& [vendor, name] : kNames) {
    // Without the reset, the second vendor would still show the first one's result.
    ResetCpuDetectionForTest();
    cpu_.vendor = vendor;
    // The top two bits are set for every vendor here, but they count as 3DNow! features only for
    // AMD.
    cpu_.extEdx = 0xC0000000u;
    const CpuInfo& info = GetCpuInfo();
    EXPECT_EQ(info.vendorName, name);
    EXPECT_EQ(info.amd3DNow, name == "AMD") << vendor;
    EXPECT_EQ(info.amd3DNowExtended, name == "AMD") << vendor;
  }
}

TEST_F(CpuInfoTest, NoCpuIdLeavesEverythingOffAndUnknown) {
  cpu_.hasCpuId = false;
  // The feature bits are set on purpose: without the CPUID instruction they must not be believed.
  cpu_.leaf1Edx = kFpu | kMmx | kSse | kTsc;
  const CpuInfo& info = GetCpuInfo();
  EXPECT_TRUE(info.detected);
  EXPECT_FALSE(info.fpu || info.mmx || info.sse || info.sse2);
  EXPECT_EQ(info.vendor, "Unknown");
  EXPECT_EQ(info.vendorName, "Unknown");
  EXPECT_EQ(ReadTimeStampCounter(), 0u);
  EXPECT_EQ(ChooseKernelPath(true, true), KernelPath::kPlain);
}

TEST_F(CpuInfoTest, SseNeedsTheSystemToo) {
  cpu_.leaf1Edx = kMmx | kSse | kSse2;
  // The processor reports SSE, but running it fails. That switches off SSE and SSE2 and leaves MMX
  // on.
  cpu_.sseRuns = false;
  EXPECT_FALSE(GetCpuInfo().sse);
  EXPECT_FALSE(GetCpuInfo().sse2);
  EXPECT_TRUE(GetCpuInfo().mmx);
}

TEST_F(CpuInfoTest, TimeStampCounterNeedsTheTscBit) {
  EXPECT_EQ(ReadTimeStampCounter(), 0u);
  // There is no reset between the two reads, so the time stamp bit is looked at again and not
  // taken from the kept detection.
  cpu_.leaf1Edx = kTsc;
  EXPECT_EQ(ReadTimeStampCounter(), 0x123456789ull);
}

// A path is chosen only if the kernel has it, the user switches allow it and the processor
// supports it. SSE needs both switches: with only useSse on, the choice is plain. It does not need
// MMX in the processor, so that row still gives SSE, while a kernel with only an MMX path falls
// back to plain.
TEST_F(CpuInfoTest, KernelPathChoiceMatrix) {
  struct Case {
    bool useMmx, useSse, cpuMmx, cpuSse;
    KernelPath both, mmxOnly, sseOnly;  // kernels with MMX and SSE paths, an MMX path only, an SSE path only
  };
  using K = KernelPath;
  const Case kCases[] = {
      {false, false, true, true, K::kPlain, K::kPlain, K::kPlain},
      {false, true, true, true, K::kPlain, K::kPlain, K::kPlain},
      {true, false, true, true, K::kMmx, K::kMmx, K::kPlain},
      {true, true, true, true, K::kSse, K::kMmx, K::kSse},
      {true, true, true, false, K::kMmx, K::kMmx, K::kPlain},
      {true, true, false, true, K::kSse, K::kPlain, K::kSse},
      {true, true, false, false, K::kPlain, K::kPlain, K::kPlain},
      {true, false, false, true, K::kPlain, K::kPlain, K::kPlain},
  };
  for (const Case& c : kCases) {
    ResetCpuDetectionForTest();
    cpu_.leaf1Edx = (c.cpuMmx ? kMmx : 0u) | (c.cpuSse ? kSse : 0u);
    IsUseMMX = c.useMmx;
    IsUseSSE = c.useSse;
    // Names the failing row by its four flags: "1101" means both switches on, MMX present and SSE
    // absent.
    const std::string where =
        std::to_string(c.useMmx) + std::to_string(c.useSse) + std::to_string(c.cpuMmx) + std::to_string(c.cpuSse);
    EXPECT_EQ(ChooseKernelPath(true, true), c.both) << where;
    EXPECT_EQ(ChooseKernelPath(true, false), c.mmxOnly) << where;
    EXPECT_EQ(ChooseKernelPath(false, true), c.sseOnly) << where;
    EXPECT_EQ(ChooseKernelPath(false, false), K::kPlain) << where;
  }
}

TEST(CpuInfoRealTest, ThisMachineHasTheX86Basics) {
#if defined(__x86_64__)
  // Drops what an earlier case detected through the fake. The x86-64 architecture includes these
  // four features, so they can be expected on any such machine.
  ResetCpuDetectionForTest();
  const CpuInfo& info = GetCpuInfo();
  EXPECT_TRUE(info.fpu);
  EXPECT_TRUE(info.mmx);
  EXPECT_TRUE(info.sse);
  EXPECT_TRUE(info.sse2);
  EXPECT_NE(info.vendor, "Unknown");
#else
  GTEST_SKIP() << "not an x86-64 machine";
#endif
}

}  // namespace
