#pragma once

#include <cstdint>

// How a drawing node samples its pixels when scaled or rotated: 0 "Nearest", 1 "BieLinear".
class ISampling {
 public:
  // Stores the low byte and marks the node changed, only when it differs.
  virtual void SetSampling(std::uint32_t mode) = 0;
  virtual std::uint8_t GetSampling() const = 0;

 protected:
  ~ISampling() = default;
};
