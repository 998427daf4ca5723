#pragma once

#include <cstdint>
#include <memory>

#include "09-scene/tasks/CAction.h"

// SetChip: the image node that receives it shows the cell at column x, row y of a grid whose cells have the size of
// its current source rectangle.
class CSetChipAction : public CAction {
 public:
  CSetChipAction(std::int32_t x, std::int32_t y) : x(x), y(y) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CSetChipAction>(*this); }
  int GetCategory() const override { return kActionCategoryImageSource; }
  int GetTypeCode() const override { return kActionSetChip; }

  std::int32_t x;
  std::int32_t y;
};
