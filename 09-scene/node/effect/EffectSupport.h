#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"
#include "02-base/math/NumberConversion.h"
#include "02-base/path/CPath.h"

class CPixelBuffer;
class CPlacement2D;
class CTransform2D;

// The pieces every effect module shares: its picture from the image cache, the area clip, sprites drawn through
// placements, fixed time steps and remainders that never divide by zero.

// A picture held from the image cache (kept cached, priority 1000) and given back when released or destroyed.
class CEffectImage {
 public:
  CEffectImage() = default;
  ~CEffectImage() { Release(); }
  CEffectImage(const CEffectImage&) = delete;
  CEffectImage& operator=(const CEffectImage&) = delete;

  // Loads the picture; when that fails, shows the load error with the module's file id and line and holds nothing.
  bool Load(const CPath& path, int fileId, int line);
  void Release();
  CPixelBuffer* Get() const { return image_; }
  // 0 x 0 without a picture.
  void GetSize(int& width, int& height) const;

 private:
  CPixelBuffer* image_ = nullptr;
};

// The area (0, 0, width, height) mapped to the target (rounded bounding box), cut to clip when given. False when
// nothing is left.
bool ComputeAreaClip(const CTransform2D& transform, std::int32_t width, std::int32_t height, const CRect* clip,
                     CRect& out);

// A sprite: the placement's transform then the node's (opacities multiply), drawn with DrawImage.
void DrawSprite(CPixelBuffer& target, const CPixelBuffer& image, const CTransform2D& node, CPlacement2D& placement,
                const CRect* source, int blendMode, bool smooth, std::int32_t flags, const CRect& clip);

// The run-time generator's next value (0..32767) modulo n with C remainders; 0 when n is 0 (the value is drawn all
// the same, so the sequence does not depend on the area).
std::int32_t RandMod(std::int32_t n);

// pending += ms, a negative ms taken as 0 and the sum held at 65536 ms at most, so that a frame after a long stop
// costs a bounded amount of work.
void AddPending(std::int32_t& pending, std::int32_t ms);
// AddPending, then returns how many steps of stepMs are due: while pending >= stepMs (strict: while
// pending > stepMs) one step is taken off.
int TakeFixedSteps(std::int32_t& pending, std::int32_t ms, std::int32_t stepMs, bool strict);
