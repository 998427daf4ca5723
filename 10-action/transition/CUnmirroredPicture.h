#pragma once

#include <cstdint>

#include "02-base/math/CRect.h"
#include "03-image/core/PixelBuffer.h"
#include "09-scene/tasks/CDrawEffectAction.h"

// A node's picture as it shows, for the drawers that take no flips (those that mix it with a second picture or a
// mask): the picture itself when it shows unmirrored, else its shown part copied mirrored. The copy is kept until
// the picture changes: a node draws once for every dirty area over it, and copying the picture at each draw costs
// a whole picture per area.
class CUnmirroredPicture {
 public:
  // The picture to draw and, in `source`, the part of it that shows. The copy of an earlier call serves while the
  // picture, the place and size of its pixels, its alpha flag, the source rectangle and the flips are those it was
  // made from, and Forget was not called since. When no copy can be made, the picture and an empty rectangle.
  const CPixelBuffer& Get(const CShownPicture& shown, CRect& source);
  // The picture's pixels changed in place, or the node let go of it (another may come at its address): the next
  // Get copies again.
  void Forget();
  // Forgets the copy and gives its memory back.
  void Release();

 private:
  CPixelBuffer copy_;
  bool held_ = false;
  // What the copy was made from.
  const CPixelBuffer* picture_ = nullptr;
  const std::uint32_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool alpha_ = false;
  CRect source_;
  bool flipH_ = false;
  bool flipV_ = false;
};
