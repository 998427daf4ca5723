#include "09-scene/redraw/CSceneRedraw.h"

#include "09-scene/node/CNodeBase.h"

namespace {

constexpr std::int32_t kSceneRedrawDrawKindKernels = 1;

}  // namespace

void CSceneRedraw::Init(std::int32_t width, std::int32_t height) {
  grid_.Init(width, height, kTileWidth, kTileHeight);
  dirtyBounds_ = CRect();
  previousDirtyBounds_ = CRect();
}

void CSceneRedraw::Draw(CNodeBase& root, CPixelBuffer& target, const CRect& clip) {
  previousDirtyBounds_ = dirtyBounds_;
  dirtyBounds_ = CRect();
  grid_.Reset();
  if (allDirty_) {
    allDirty_ = false;
    grid_.MarkAllDirty();
  }
  if (!grid_.HasTiles()) {
    root.ClearDirty();
    return;
  }
  listed_.clear();
  ownWalks_.clear();
  matrices_.clear();
  // Also with every tile dirty: the walk gives each changed node the area it now covers.
  const CTransform2D identity;
  matrices_.push_back(identity);
  Walk(root, identity, 0, clip, true);
  grid_.MergeRuns();
  if (!grid_.IsClean()) {
    drawList_.Clear();
    ForEachDirtyRun([this](const CRect& run) {
      drawList_.AddRegion(run);
      dirtyBounds_ = CRect::Union(dirtyBounds_, run);
    });
    // Front to back, as a walk of the tree would list them; nothing shows once the region is used up.
    for (const Listed& entry : listed_) {
      if (drawList_.IsRegionEmpty()) {
        break;
      }
      const CTransform2D& parentMatrix = matrices_[entry.parentMatrix];
      if (entry.subtree) {
        entry.node->CollectDrawList(parentMatrix, drawList_, nullptr);
      } else if (entry.hasArea) {
        entry.node->CollectOwnDrawList(parentMatrix, drawList_, nullptr, entry.area);
      } else {
        entry.node->CollectOwnDrawList(parentMatrix, drawList_, nullptr);
      }
    }
    drawList_.DrawEntries(target, kSceneRedrawDrawKindKernels);
  }
  for (CNodeBase* node : ownWalks_) {
    node->ClearDirty();
  }
}

void CSceneRedraw::Walk(CNodeBase& node, const CTransform2D& parentMatrix, std::size_t parentIndex, const CRect& clip,
                        bool listed) {
  if (node.HasOwnRedrawWalk()) {
    // Listed while its parent is: the class decides what its subtree shows.
    node.CollectRedraw(grid_, parentMatrix, &clip, true);
    if (listed) {
      AddListed(node, parentIndex, true);
    }
    ownWalks_.push_back(&node);
    return;
  }
  listed = listed && node.IsActive();
  node.CollectOwnRedraw(grid_, parentMatrix, &clip);
  const std::vector<CNodeBase*>& children = node.GetDrawOrder();
  if (!children.empty()) {
    CTransform2D local;
    const CTransform2D childMatrix = ThenTransform(node.ComputeLocalMatrix(local), parentMatrix);
    const std::size_t childIndex = matrices_.size();
    matrices_.push_back(childMatrix);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      Walk(**it, childMatrix, childIndex, clip, listed);
    }
  }
  // Nothing reads the node's dirty state after this in the frame; cleared first, so that the geometry the node
  // keeps from here on is the one of its present state.
  node.ClearOwnDirty();
  if (listed && !grid_.IsClean()) {
    // The node's area, worked out once for both the grid and the draw list, straight into its entry.
    Listed& entry = AddListed(node, parentIndex, false);
    entry.hasArea = true;
    node.CollectOpaqueArea(grid_, parentMatrix, &clip, &entry.area);
  } else {
    if (listed) {
      AddListed(node, parentIndex, false);
    }
    node.CollectOpaqueArea(grid_, parentMatrix, &clip);
  }
}

CSceneRedraw::Listed& CSceneRedraw::AddListed(CNodeBase& node, std::size_t parentIndex, bool subtree) {
  // Filled in place: an entry built on the stack and copied is written in small pieces and read back whole, which
  // stalls.
  Listed& entry = listed_.emplace_back();
  entry.node = &node;
  entry.parentMatrix = parentIndex;
  entry.subtree = subtree;
  return entry;
}
