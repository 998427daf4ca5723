#pragma once

#include <cstdint>
#include <memory>

#include "09-scene/tasks/CAction.h"

// SetSource: the image node that receives it shows the rectangle (x, y, width, height) of its picture.
class CSetSourceAction : public CAction {
 public:
  CSetSourceAction(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
      : x(x), y(y), width(width), height(height) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CSetSourceAction>(*this); }
  int GetCategory() const override { return kActionCategoryImageSource; }
  int GetTypeCode() const override { return kActionSetSource; }

  std::int32_t x;
  std::int32_t y;
  std::int32_t width;
  std::int32_t height;
};
