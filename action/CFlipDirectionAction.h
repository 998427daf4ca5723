#pragma once

#include <cstdint>
#include <string>

#include "action/CAction.h"

class CNodeBase;

// FlipDirection: an image node keeps a copy and, every frame, mirrors its picture by the movement direction of the
// target node (the node itself for an empty target).
class CFlipDirectionAction : public CAction {
 public:
  int GetCategory() const override { return kActionCategoryImageSource; }
  int GetTypeCode() const override { return kActionFlipDirection; }

  // Sets the image node's flips from the target's movement direction.
  virtual void ApplySourceSelection(CNodeBase& imageNode) const = 0;

  std::string target;
  std::int32_t relation = 2;
  bool flipH = false;
  bool flipV = false;
};
