#pragma once

#include <cstdint>
#include <string>

#include "02-base/startup/CGlobalInit.h"

// The processor's identity and instruction-set extensions, found once per process. The pixel kernels choose their
// path from them; the diagnosis report prints all of them.
struct CpuInfo {
  bool detected = false;
  bool fpu = false;
  bool mmx = false;
  bool sse = false;
  bool sse2 = false;
  bool amd3DNow = false;
  bool amd3DNowExtended = false;
  int family = 0;
  int model = 0;
  int stepping = 0;
  std::string vendor = "Unknown";
  std::string vendorName = "Unknown";
};

// Fills the record on its first call; later calls return at once.
void DetectCpu();
// The record, detected first.
const CpuInfo& GetCpuInfo();
// The 12-byte vendor string ("GenuineIntel") and the vendor's short name ("Intel"), detected first.
const std::string& GetCpuVendor();
const std::string& GetCpuName();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kCpuTextsGlobal;
// The 64-bit time-stamp counter, or 0 on a processor without one. Seeds random generators.
std::uint64_t ReadTimeStampCounter();

// Forgets the detection so that the next call asks the processor again. Tests only.
void ResetCpuDetectionForTest();

// The path a pixel kernel takes at this call, from the IsUseMMX and IsUseSSE settings and the processor: the plain
// path whenever IsUseMMX is off; the SSE path when the kernel has one, IsUseSSE is on and the processor has SSE;
// else the MMX path when the kernel has one and the processor has MMX; else the plain path.
enum class KernelPath { kPlain, kMmx, kSse };
KernelPath ChooseKernelPath(bool hasMmxPath, bool hasSsePath);
