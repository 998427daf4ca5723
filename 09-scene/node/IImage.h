#pragma once

// The mirroring of an image node, reached by SetFlip.
class IImage {
 public:
  // Each stores the flag and marks the node changed, only when it differs.
  virtual void SetFlipH(bool flip) = 0;
  virtual void SetFlipV(bool flip) = 0;
  virtual bool GetFlipH() const = 0;
  virtual bool GetFlipV() const = 0;

 protected:
  ~IImage() = default;
};
