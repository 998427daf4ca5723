/*
 * Decides which kernel code runs and keeps that choice in two file-level variables. The first
 * query picks the best available implementation, then lets the environment variable replace it. An
 * explicit set also counts as the choice, so if it comes first the environment is not read.
 * GetActiveSimdSet turns the choice into a function set, with null meaning the scalar models.
 */
#include "03-image/kernels/KernelImplementation.h"

#include <cstdlib>
#include <cstring>

#include "03-image/kernels/KernelDispatch.h"
#include "03-image/kernels/simd/SimdKernelSet.h"

namespace {

bool gChosen = false;
KernelImplementation gImplementation = KernelImplementation::kScalar;

bool ProcessorHasAvx2() {
#if MQ_KERNELS_SIMD
  // Makes the feature query valid even when this runs before static constructors.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}

KernelImplementation Best() {
  if (IsKernelImplementationAvailable(KernelImplementation::kAvx2)) {
    return KernelImplementation::kAvx2;
  }
  if (IsKernelImplementationAvailable(KernelImplementation::kSse2)) {
    return KernelImplementation::kSse2;
  }
  return KernelImplementation::kScalar;
}

// An unknown name in the variable is ignored, which leaves the result of Best in force.
void ChooseOnce() {
  if (gChosen) {
    return;
  }
  gChosen = true;
  gImplementation = Best();
  KernelImplementation wanted;
  const char* name = std::getenv("MOONQUILL_KERNELS");
  if (name != nullptr && ParseKernelImplementation(name, wanted)) {
    // Going through the setter lets a request the processor cannot meet step down.
    SetKernelImplementation(wanted);
  }
}

}  // namespace

bool IsKernelImplementationAvailable(KernelImplementation implementation) {
  switch (implementation) {
    case KernelImplementation::kScalar:
      return true;
    case KernelImplementation::kSse2:
      // SSE2 depends on the build alone; only AVX2 is also checked at run time.
      return MQ_KERNELS_SIMD != 0;
    case KernelImplementation::kAvx2:
      return MQ_KERNELS_SIMD != 0 && ProcessorHasAvx2();
  }
  return false;
}

KernelImplementation GetKernelImplementation() {
  ChooseOnce();
  return gImplementation;
}

KernelImplementation SetKernelImplementation(KernelImplementation implementation) {
  gChosen = true;
  // Stepping down relies on the enum running from kScalar to kAvx2 in rising order. It ends at
  // kScalar at the latest, which is available in every build.
  while (!IsKernelImplementationAvailable(implementation)) {
    implementation = static_cast<KernelImplementation>(static_cast<int>(implementation) - 1);
  }
  gImplementation = implementation;
  return gImplementation;
}

const char* GetKernelImplementationName(KernelImplementation implementation) {
  switch (implementation) {
    case KernelImplementation::kScalar:
      return "scalar";
    case KernelImplementation::kSse2:
      return "sse2";
    case KernelImplementation::kAvx2:
      return "avx2";
  }
  return "?";
}

// The match is exact and case-sensitive; out is written only on success, and name must not be
// null.
bool ParseKernelImplementation(const char* name, KernelImplementation& out) {
  for (const KernelImplementation k :
       {KernelImplementation::kScalar, KernelImplementation::kSse2, KernelImplementation::kAvx2}) {
    if (std::strcmp(name, GetKernelImplementationName(k)) == 0) {
      out = k;
      return true;
    }
  }
  return false;
}

namespace kernels {

const SimdKernelSet* GetActiveSimdSet() {
#if MQ_KERNELS_SIMD
  switch (GetKernelImplementation()) {
    case KernelImplementation::kAvx2:
      return &GetAvx2KernelSet();
    case KernelImplementation::kSse2:
      return &GetSse2KernelSet();
    case KernelImplementation::kScalar:
      break;
  }
#endif
  return nullptr;
}

}  // namespace kernels
