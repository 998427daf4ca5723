#pragma once

#include <cstdint>

namespace platform {

struct CpuIdRegisters {
  std::uint32_t eax = 0;
  std::uint32_t ebx = 0;
  std::uint32_t ecx = 0;
  std::uint32_t edx = 0;
};

// The processor's identification instruction. Tests install a source that plays any processor.
class ICpuIdSource {
 public:
  virtual ~ICpuIdSource() = default;
  // False when the processor has no identification instruction.
  virtual bool HasCpuId() = 0;
  virtual CpuIdRegisters Query(std::uint32_t leaf) = 0;
  // True when SSE instructions run: the processor has them and the system saves their registers.
  virtual bool CanRunSse() = 0;
  virtual std::uint64_t ReadTimeStamp() = 0;
};

bool HasCpuId();
CpuIdRegisters CpuId(std::uint32_t leaf);
bool CanRunSse();
// The raw time-stamp counter; the caller checks that the processor has one.
std::uint64_t ReadTimeStamp();

// Installs a source (nullptr restores the real processor). Returns the previous one.
ICpuIdSource* SetCpuIdSource(ICpuIdSource* source);

}  // namespace platform
