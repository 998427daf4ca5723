/*
 * Runs one frame of partial redraw: changes under the root are marked in the grid, joined into
 * runs, and the runs become the region of the draw list, which then paints.
 */
#include "scene/redraw/CSceneRedraw.h"

#include "scene/node/CNodeBase.h"

namespace {

constexpr std::int32_t kSceneRedrawDrawKindKernels = 1;

}  // namespace

void CSceneRedraw::Init(std::int32_t width, std::int32_t height) {
  // A pending MarkAllDirty survives this call.
  grid_.Init(width, height, kTileWidth, kTileHeight);
  dirtyBounds_ = CRect();
  previousDirtyBounds_ = CRect();
}

void CSceneRedraw::Draw(CNodeBase& root, CPixelBuffer& target, const CRect& clip) {
  // Saved before the reset, so a clean frame leaves the current bounds empty and the previous ones
  // intact.
  previousDirtyBounds_ = dirtyBounds_;
  dirtyBounds_ = CRect();
  grid_.Reset();
  if (allDirty_) {
    allDirty_ = false;
    grid_.MarkAllDirty();
  }
  // Also with every tile dirty: the walk gives each changed node the area it now covers.
  const CTransform2D identity;
  root.CollectRedraw(grid_, identity, &clip, true);
  grid_.MergeRuns();
  if (!grid_.IsClean()) {
    drawList_.Clear();
    ForEachDirtyRun([this](const CRect& run) {
      drawList_.AddRegion(run);
      dirtyBounds_ = CRect::Union(dirtyBounds_, run);
    });
    root.CollectDrawList(identity, drawList_, nullptr);
    drawList_.DrawEntries(target, kSceneRedrawDrawKindKernels);
  }
  root.ClearDirty();
}
