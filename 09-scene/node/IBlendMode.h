#pragma once

// The blend mode of a drawing node (1 Normal ... 28 Luminosity), reached by SetBlend without knowing the class.
class IBlendMode {
 public:
  // Stores the mode and marks the node changed, only when it differs.
  virtual void SetBlendMode(int mode) = 0;
  virtual int GetBlendMode() const = 0;

 protected:
  ~IBlendMode() = default;
};
