#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "01-platform/CpuId.h"
#include "02-base/system/CpuInfo.h"
#include "02-base/system/ShellServices.h"

// Plays a processor for the CPU detection: a vendor string, leaf-1 EDX and EAX, and leaf-0x80000001 EDX.
class FakeCpu : public platform::ICpuIdSource {
 public:
  bool hasCpuId = true;
  bool sseRuns = true;
  std::string vendor = "GenuineIntel";
  std::uint32_t leaf1Eax = 0;
  std::uint32_t leaf1Edx = 0;
  std::uint32_t extEdx = 0;
  int queries = 0;

  static constexpr std::uint32_t kFpu = 1u << 0;
  static constexpr std::uint32_t kTsc = 1u << 4;
  static constexpr std::uint32_t kMmx = 1u << 23;
  static constexpr std::uint32_t kSse = 1u << 25;
  static constexpr std::uint32_t kSse2 = 1u << 26;

  bool HasCpuId() override { return hasCpuId; }
  platform::CpuIdRegisters Query(std::uint32_t leaf) override {
    ++queries;
    platform::CpuIdRegisters r;
    if (leaf == 0) {
      std::memcpy(&r.ebx, vendor.data(), 4);
      std::memcpy(&r.edx, vendor.data() + 4, 4);
      std::memcpy(&r.ecx, vendor.data() + 8, 4);
    } else if (leaf == 1) {
      r.eax = leaf1Eax;
      r.edx = leaf1Edx;
    } else if (leaf == 0x80000001u) {
      r.edx = extEdx;
    }
    return r;
  }
  bool CanRunSse() override { return sseRuns; }
  std::uint64_t ReadTimeStamp() override { return 0x123456789ull; }
};

// Installs a fake processor for a scope: the detection is forgotten on both ends, and the kernel path settings are
// back on afterwards.
class ScopedFakeCpu {
 public:
  explicit ScopedFakeCpu(FakeCpu& cpu) : previous_(platform::SetCpuIdSource(&cpu)) { ResetCpuDetectionForTest(); }
  ~ScopedFakeCpu() {
    platform::SetCpuIdSource(previous_);
    ResetCpuDetectionForTest();
    IsUseMMX = true;
    IsUseSSE = true;
  }
  ScopedFakeCpu(const ScopedFakeCpu&) = delete;
  ScopedFakeCpu& operator=(const ScopedFakeCpu&) = delete;

 private:
  platform::ICpuIdSource* previous_;
};
