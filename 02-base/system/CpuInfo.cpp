/*
 * Identifies the processor through CPUID and picks a pixel kernel's path from the result. The
 * facts sit in one shared record that GetCpuInfo fills on first use, so the vendor, name and path
 * queries need no earlier call to DetectCpu. The time-stamp reader asks the processor directly and
 * leaves the record alone.
 */
#include "02-base/system/CpuInfo.h"

#include <cstring>
#include <string_view>

#include "01-platform/CpuId.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/system/ShellServices.h"

namespace {

constinit CGlobalSlot<CpuInfo> gCpuSlot;

CpuInfo& Cpu() { return gCpuSlot.Get(); }

bool Bit(std::uint32_t value, int bit) { return ((value >> bit) & 1u) != 0; }

std::string VendorNameOf(std::string_view vendor) {
  struct Entry {
    std::string_view vendor;
    std::string_view name;
  };
  static constexpr Entry kVendors[] = {{"GenuineIntel", "Intel"},
                                       {"AuthenticAMD", "AMD"},
                                       {"CyrixInstead", "Cyrix"},
                                       {"CentaurHauls", "IDT"},
                                       {"RiseRiseRise", "Rise"}};
  for (const Entry& entry : kVendors) {
    if (entry.vendor == vendor) {
      return std::string(entry.name);
    }
  }
  // A vendor outside the table keeps its raw CPUID text as its name.
  return std::string(vendor);
}

}  // namespace

constinit const CGlobalInit kCpuTextsGlobal = GlobalSlotInit<gCpuSlot>("two texts \"Unknown\"");

void DetectCpu() {
  if (Cpu().detected) {
    return;
  }
  // Set before the CPUID test, so a processor without CPUID is also asked just once and keeps the
  // "Unknown" texts and false flags.
  Cpu().detected = true;
  if (!platform::HasCpuId()) {
    return;
  }

  const platform::CpuIdRegisters leaf0 = platform::CpuId(0);
  char vendor[12];
  // Leaf 0 spreads the vendor text over EBX, EDX and ECX in that order: "Genu", "ineI" and "ntel"
  // make "GenuineIntel".
  std::memcpy(vendor, &leaf0.ebx, 4);
  std::memcpy(vendor + 4, &leaf0.edx, 4);
  std::memcpy(vendor + 8, &leaf0.ecx, 4);
  // The 12 bytes stand as they are; a zero among them ends the text as it would in a C string.
  Cpu().vendor.assign(vendor, strnlen(vendor, sizeof vendor));
  Cpu().vendorName = VendorNameOf(Cpu().vendor);

  const platform::CpuIdRegisters leaf1 = platform::CpuId(1);
  Cpu().fpu = Bit(leaf1.edx, 0);
  Cpu().mmx = Bit(leaf1.edx, 23);
  Cpu().family = static_cast<int>((leaf1.eax >> 8) & 0x7u);
  Cpu().model = static_cast<int>((leaf1.eax >> 4) & 0xFu);
  Cpu().stepping = static_cast<int>(leaf1.eax & 0xFu);
  // The CPUID bit alone is not enough: CanRunSse must agree before either SSE flag is set.
  if (Bit(leaf1.edx, 25)) {
    Cpu().sse = platform::CanRunSse();
  }
  if (Bit(leaf1.edx, 26)) {
    Cpu().sse2 = platform::CanRunSse();
  }

  if (Cpu().vendorName == "AMD") {
    const platform::CpuIdRegisters ext = platform::CpuId(0x80000001u);
    Cpu().amd3DNow = Bit(ext.edx, 31);
    Cpu().amd3DNowExtended = Bit(ext.edx, 30);
  }
}

const CpuInfo& GetCpuInfo() {
  DetectCpu();
  return Cpu();
}

const std::string& GetCpuVendor() { return GetCpuInfo().vendor; }

const std::string& GetCpuName() { return GetCpuInfo().vendorName; }

std::uint64_t ReadTimeStampCounter() {
  if (!platform::HasCpuId() || !Bit(platform::CpuId(1).edx, 4)) {
    return 0;
  }
  return platform::ReadTimeStamp();
}

void ResetCpuDetectionForTest() { Cpu() = CpuInfo{}; }

KernelPath ChooseKernelPath(bool hasMmxPath, bool hasSsePath) {
  // Turning IsUseMMX off rules out SSE as well, and returns before the processor is detected.
  if (!IsUseMMX) {
    return KernelPath::kPlain;
  }
  const CpuInfo& cpu = GetCpuInfo();
  if (hasSsePath && IsUseSSE && cpu.sse) {
    return KernelPath::kSse;
  }
  if (hasMmxPath && cpu.mmx) {
    return KernelPath::kMmx;
  }
  return KernelPath::kPlain;
}
