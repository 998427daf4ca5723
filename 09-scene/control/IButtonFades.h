#pragma once

#include <cstdint>
#include <memory>

class CAction;

// The opacity fades an extended button gives its pictures: Opaque actions, which the action library builds.
class IButtonFades {
 public:
  // To the opacity (0..1) in time ms, linear or with the accelerating curve.
  virtual std::unique_ptr<CAction> MakeFade(std::uint32_t time, double opacity, bool accelerate) const = 0;

 protected:
  IButtonFades() = default;
  ~IButtonFades() = default;
};
