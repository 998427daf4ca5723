#include "01-platform/CpuId.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define MQ_HAS_X86 1
#else
#define MQ_HAS_X86 0
#endif

namespace platform {

namespace {

std::atomic<ICpuIdSource*> gCpuIdSource{nullptr};

}  // namespace

bool HasCpuId() {
  if (ICpuIdSource* source = gCpuIdSource.load(std::memory_order_acquire)) {
    return source->HasCpuId();
  }
  // Every x86-64 processor has the instruction; other architectures have none.
  return MQ_HAS_X86 != 0;
}

CpuIdRegisters CpuId(std::uint32_t leaf) {
  if (ICpuIdSource* source = gCpuIdSource.load(std::memory_order_acquire)) {
    return source->Query(leaf);
  }
  CpuIdRegisters r;
#if MQ_HAS_X86
  __cpuid_count(leaf, 0, r.eax, r.ebx, r.ecx, r.edx);
#else
  (void)leaf;
#endif
  return r;
}

bool CanRunSse() {
  if (ICpuIdSource* source = gCpuIdSource.load(std::memory_order_acquire)) {
    return source->CanRunSse();
  }
  // Linux saves the SSE registers on every x86 processor that has them (the FXSR/OSFXSR set-up at boot), so an SSE
  // instruction never faults where the processor reports it.
  return MQ_HAS_X86 != 0;
}

std::uint64_t ReadTimeStamp() {
  if (ICpuIdSource* source = gCpuIdSource.load(std::memory_order_acquire)) {
    return source->ReadTimeStamp();
  }
#if MQ_HAS_X86
  return __rdtsc();
#else
  return 0;
#endif
}

ICpuIdSource* SetCpuIdSource(ICpuIdSource* source) { return gCpuIdSource.exchange(source, std::memory_order_acq_rel); }

}  // namespace platform
