#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "02-base/errors/ErrorReport.h"
#include "09-scene/node/CNodeBase.h"
#include "09-scene/node/IImage.h"
#include "09-scene/tasks/CAction.h"

// FlipDirection: an image node keeps a copy and, every frame, mirrors its picture by the movement direction of the
// target node (a path from the nearest script host's node, "." that node itself; the node itself for an empty target).
// Direction is in degrees, 0 right, 90 up: horizontally the picture faces left outside -90 ... 90, vertically it is
// turned over while moving up (0 ... -180, both ends included, keeps it).
class CFlipDirectionAction : public CAction {
 public:
  static constexpr int kFileId = 20172;
  static constexpr int kTargetLine = 47;

  CFlipDirectionAction() = default;
  CFlipDirectionAction(std::string target, bool flipH, bool flipV)
      : target(std::move(target)), flipH(flipH), flipV(flipV) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CFlipDirectionAction>(*this); }
  int GetCategory() const override { return kActionCategoryImageSource; }
  int GetTypeCode() const override { return kActionFlipDirection; }
  std::string DescribeFields() const override {
    return "\"" + target + "\" h=" + (flipH ? "true" : "false") + " v=" + (flipV ? "true" : "false");
  }

  // Sets the image node's flips from the target's movement direction. A target that is not found is an internal
  // error, raised each time.
  virtual void ApplySourceSelection(CNodeBase& imageNode) const {
    const CNodeBase* source = &imageNode;
    if (!target.empty()) {
      CNodeBase* base = imageNode.GetRelative(relation);
      source = base != nullptr ? base->ResolvePath(target) : nullptr;
      if (source == nullptr) {
        RaiseInternalError(kFileId, kTargetLine);
      }
    }
    IImage* image = imageNode.GetImageInterface();
    if (image == nullptr) {
      return;
    }
    const double direction = source->GetMoveDirection();
    if (flipH) {
      image->SetFlipH(direction < -90.0 || direction > 90.0);
    }
    if (flipV) {
      image->SetFlipV(direction > 0.0 && direction < 180.0);
    }
  }

  std::string target;
  // Paths are found from the nearest script host's node (the stage root on a plain stage).
  std::int32_t relation = CNodeBase::kRelativeNearestHost;
  bool flipH = false;
  bool flipV = false;
};
