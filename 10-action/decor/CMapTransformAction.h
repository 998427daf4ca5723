#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "02-base/path/CPath.h"
#include "09-scene/tasks/CDrawEffectAction.h"
#include "10-action/CEasingProgress.h"
#include "10-action/decor/CMeshMap.h"

// MapTransform: warps an image node's picture through a grid whose points move from the offsets of a begin map to
// those of an end map. Each grid cell of the picture is drawn onto the quadrilateral of its four moved points. The
// warp stays on the node in its end shape until something replaces it.
class CMapTransformAction final : public CDrawEffectAction {
 public:
  CMapTransformAction(CPath beginMap, CPath endMap, std::uint32_t time, EasingCurve curve);
  // A running copy: the map paths, nothing loaded, bound to no node.
  CMapTransformAction(const CMapTransformAction& other);

  int GetTypeCode() const override { return kActionMapTransform; }
  std::string DescribeFields() const override;

  // Loads both maps (the second must have the first one's grid size, else "Sintax Error").
  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;
  void Finish(CNodeBase& node) override;
  bool IsRunning() const override { return !progress_.IsOver(); }
  bool IsInProgress() const override { return progress_.IsInProgress(); }
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CMapTransformAction>(*this); }
  std::uint32_t GetRestTime() const override { return progress_.GetRestTime(); }

  void Prepare(const CTransform2D&) override {}
  void Invalidate() override {}
  bool KeepsOpaqueArea(const CPixelBuffer&, const CRect&, const CTransform2D&) override { return false; }
  bool KeepsHitArea(const CTransform2D&) override { return true; }
  bool IsDone() const override { return false; }
  double GetValue() const override { return value_; }
  // The bounds of the moved grid over an area of width x height; with a limit, of the cells that hold pixels of it.
  void ExpandRect(CRect& out, std::int32_t width, std::int32_t height, const CRect* limit) override;
  void GetSourceRect(CRect& out, const CPixelBuffer& picture, const CRect& source) override;
  // The grid lies on the picture as it shows (mirrored).
  void DrawEffect(CPixelBuffer& target, const CShownPicture& shown, const CTransform2D& transform, const CRect& clip,
                  int blendMode, bool blendFlag, std::uint32_t tintColor, int tintMode, int drawMode) override;
  // Each cell filled with the colour.
  void DrawEffectFill(CPixelBuffer& target, std::uint32_t color, const CTransform2D& transform, std::int32_t width,
                      std::int32_t height, const CRect& clip, int blendMode, int drawMode) override;

  // A moved grid point in the node's local pixels.
  struct Point {
    std::int32_t x;
    std::int32_t y;
  };
  // The grid for an area of width x height at the current value (row after row).
  const std::vector<Point>& GetGrid(std::int32_t width, std::int32_t height);

 private:
  // The regular cell (column, row) of an area of width x height, in its pixels.
  CRect Cell(std::int32_t column, std::int32_t row, std::int32_t width, std::int32_t height) const;

  CPath beginPath_;
  CPath endPath_;
  CEasingProgress progress_;
  double value_ = -1.0;
  CNodeBase* node_ = nullptr;
  CMeshMap begin_;
  CMeshMap end_;
  // The last grid and what it was computed for.
  std::vector<Point> grid_;
  CRect gridBounds_;
  double gridValue_ = -1.0;
  std::int32_t gridWidth_ = 0;
  std::int32_t gridHeight_ = 0;
};
