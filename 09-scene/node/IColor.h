#pragma once

#include <cstdint>

// The colour (0xAARRGGBB) of a drawing node, read and written by the colour tween: the dynamic colour laid over a
// picture, or the colour of a colour rectangle or a line.
class IColor {
 public:
  // Stores the colour and marks the node changed, only when it differs.
  virtual void SetColor(std::uint32_t colour) = 0;
  virtual std::uint32_t GetColor() const = 0;

 protected:
  ~IColor() = default;
};
