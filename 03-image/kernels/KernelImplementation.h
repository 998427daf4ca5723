#pragma once

// Which code computes the pixel kernels. Whatever is chosen, every kernel path gives the same pixels: the scalar
// models are the reference, and the SSE2 and AVX2 code reproduces them bit for bit. The choice is the best the build
// and the processor offer, unless the environment variable MOONQUILL_KERNELS ("scalar", "sse2" or "avx2") or a call
// of SetKernelImplementation asks for another.
enum class KernelImplementation { kScalar, kSse2, kAvx2 };

// True when this build has the code and this processor runs it (the scalar models always).
bool IsKernelImplementationAvailable(KernelImplementation implementation);

KernelImplementation GetKernelImplementation();

// Chooses the implementation; one that is not available falls back to the best available below it. Returns the one
// now in force.
KernelImplementation SetKernelImplementation(KernelImplementation implementation);

// "scalar", "sse2", "avx2".
const char* GetKernelImplementationName(KernelImplementation implementation);
// False for an unknown name.
bool ParseKernelImplementation(const char* name, KernelImplementation& out);
