#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "09-scene/node/CNode.h"

// A plain node of a width and a height that clips its subtree to its rectangle (CreateWindow, type 2000): the
// children are drawn, redrawn and hit only inside (0, 0, width, height) of the window's own space. It paints
// nothing itself. Clipping works on whole screen pixels, so a window that is rotated, mirrored or sheared on the
// screen shows none of its children.
class CWindowNode : public CNode {
 public:
  static constexpr std::int32_t kTypeCode = 2000;

  CWindowNode(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height);
  CWindowNode(const CWindowNode& other) = default;

  std::unique_ptr<CNodeBase> Clone() const override;
  void Draw(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void GetSize(std::int32_t* width, std::int32_t* height) override;
  void GetDrawRect(CRect* rect) override { *rect = CRect{0, 0, width_, height_}; }
  bool HitTest(double x, double y, const CTransform2D& parentMatrix, bool force) override;
  bool PickNode(double x, double y, const CTransform2D& parentMatrix, bool force, std::string& path) override;
  void CollectRedraw(CDirtyGrid& grid, const CTransform2D& parentMatrix, const CRect* clip, bool opaquePass) override;
  void CollectDrawList(const CTransform2D& parentMatrix, CNodeLinkSet& set, const CRect* clip) override;
  bool HasOwnRedrawWalk() const override { return true; }
  // The window rectangle in the parent's space.
  bool GetChildClip(CRect* rect) override;
  // The children's areas are cut to the window rectangle (and to the clip when one is given).
  void Invalidate(const CRect* clip, bool take) override;

 private:
  // The window's pixels on the target under the parent matrix: its rectangle widened to whole pixels, in which the
  // children show as they show alone.
  CRect ScreenRect(const CTransform2D& parentMatrix);
  // What the children's areas are cut to in the parent's space: the window's rectangle there, widened to whole units
  // and to the window's pixels where the parent is painted now, on the screen or in a layer's picture (a child's edge
  // in a pixel the window's edge crosses shows, and its area must reach that pixel).
  CRect ParentRect();
  // Whether the children can be shown under the parent matrix: visible, and both axes keep their directions.
  bool ClipsOnScreen(const CTransform2D& parentMatrix);
  // Whether the point lies in the window, under a transform the window clips with.
  bool Contains(double x, double y, const CTransform2D& parentMatrix);

  std::int32_t width_;
  std::int32_t height_;
};
