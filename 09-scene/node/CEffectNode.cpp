/*
 * Runs an effect module as a node of the scene, with a fixed area for its size, hits and clipping.
 * Reset looks the module up by the command's name, creates and starts it; UpdateActions then
 * advances it, Prepare readies it and DrawSelf lets it draw. StopAllActions and the destructor
 * drop it. There is no module before Reset or after a stop, so the other methods test module_
 * first.
 */
#include "09-scene/node/CEffectNode.h"

#include <algorithm>
#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "03-image/core/PixelBuffer.h"
#include "09-scene/node/AreaHitTest.h"
#include "09-scene/node/effect/EffectKinds.h"
#include "09-scene/redraw/PaintedRect.h"
#include "09-scene/tasks/ActionCodes.h"

CEffectNode::CEffectNode(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t areaWidth,
                         std::int32_t areaHeight, CScriptCommand effect, std::string scriptFolder)
    : CNode(x, y, depth),
      effect_(std::move(effect)),
      areaWidth_(areaWidth),
      areaHeight_(areaHeight),
      scriptFolder_(std::move(scriptFolder)) {}

// The running module is not copied; the clone gets its own from Reset.
CEffectNode::CEffectNode(const CEffectNode& other)
    : CNode(other),
      effect_(other.effect_),
      areaWidth_(other.areaWidth_),
      areaHeight_(other.areaHeight_),
      scriptFolder_(other.scriptFolder_) {}

CEffectNode::~CEffectNode() {
  // A destructor cannot pass an error on.
  try {
    DropModule();
  } catch (...) {
  }
}

std::unique_ptr<CNodeBase> CEffectNode::Clone() const { return std::make_unique<CEffectNode>(*this); }

void CEffectNode::DropModule() {
  // The node lets go of the module before stopping it, so anything Stop calls back on the node
  // finds none. The local pointer frees it on leaving, even when Stop throws.
  std::unique_ptr<CEffectModule> module = std::move(module_);
  running_ = false;
  if (module != nullptr) {
    module->Stop();
  }
}

void CEffectNode::Reset() {
  // The lookup comes first: an unknown name raises the error while the old module is still in
  // place.
  const EffectFactory factory = FindEffectKind(effect_.GetName());
  if (factory == nullptr) {
    RaiseInternalError(kFileId, kUnknownKindLine);
  }
  // A second reset starts a new module rather than keeping two.
  DropModule();
  module_ = factory(*this, effect_);
  module_->Configure(effect_);
  module_->Start();
  // Set last, so that UpdateActions does not advance a module whose Configure or Start threw.
  running_ = true;
  ResetState();
}

void CEffectNode::StopAllActions() {
  DropModule();
  CNode::StopAllActions();
}

void CEffectNode::Prepare(const CTransform2D& parentMatrix) {
  CNode::Prepare(parentMatrix);
  if (module_ != nullptr) {
    module_->PrepareDraw();
  }
}

void CEffectNode::Request(const CScriptCommand& message) {
  // A message that arrives while there is no module is dropped.
  if (module_ != nullptr) {
    module_->Request(message);
  }
}

void CEffectNode::GetSize(std::int32_t* width, std::int32_t* height) {
  *width = areaWidth_;
  *height = areaHeight_;
}

void CEffectNode::GetDrawRect(CRect* rect) { *rect = CRect{0, 0, areaWidth_, areaHeight_}; }

bool CEffectNode::IsVisibleUnder(const CTransform2D& parentMatrix) {
  return IsActive() && module_ != nullptr && PaintMatrix(parentMatrix).IsVisible();
}

bool CEffectNode::CountsModule(std::int32_t kind) const {
  // A module that is not animated does not count as a running action, though it is still drawn.
  return (kind == kChannelAll || kind == kChannelEffect) && module_ != nullptr && module_->IsAnimated();
}

bool CEffectNode::IsActing(std::int32_t kind) { return CNode::IsActing(kind) || CountsModule(kind); }

bool CEffectNode::TestActionFlag(std::int32_t kind) { return CNode::TestActionFlag(kind) || CountsModule(kind); }

std::uint32_t CEffectNode::GetRestActionTime(std::int32_t kind) {
  // An animated module has no known end, so the endless time replaces whatever the plain slots
  // have left.
  return CountsModule(kind) ? kEndlessRestTime : CNode::GetRestActionTime(kind);
}

bool CEffectNode::HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) {
  CTransform2D transform;
  if (!TakeLocalHitPoint(*this, parentMatrix, force, transform, x, y)) {
    return false;
  }
  // The particles leave no picture to ask: the whole area counts under "Detail".
  const CRectF area{0.0, 0.0, static_cast<double>(areaWidth_), static_cast<double>(areaHeight_)};
  return TestAreaHit(GetHitMode(), force, area, x, y) != AreaHit::kMiss;
}

void CEffectNode::DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip,
                           std::int32_t flags) {
  if (module_ == nullptr) {
    return;
  }
  const CTransform2D transform = PaintMatrix(parentMatrix);
  CRect area{0, 0, areaWidth_, areaHeight_};
  transform.TransformRect(area);
  // The module may draw only where the area and the clip meet: a 200 x 100 area moved by (50, 20)
  // spans x 50 to 250, and a clip ending at x 200 leaves 50 to 200.
  CRect::Intersect(area, clip, area);
  module_->Draw(transform, target, &area, flags);
}

void CEffectNode::UpdateActions(std::uint32_t ms) {
  // A hidden effect stands still and goes on from the same state when it shows again.
  if (running_ && module_ != nullptr && IsGloballyVisible()) {
    // The cap keeps the signed value from turning negative: 3000000000 ms becomes 2147483647.
    module_->Update(static_cast<std::int32_t>(std::min<std::uint32_t>(ms, INT32_MAX)));
    // Tested again because the module was created with this node and its Update may have led to a
    // stop. An animated module marks the node changed at each step so that it is redrawn.
    if (module_ != nullptr && module_->IsAnimated()) {
      SetChanged();
    }
  }
  CNode::UpdateActions(ms);
}

void CEffectNode::UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* /*clip*/) {
  // Without a module the node does not count as visible, so an empty area adds no painted
  // rectangle.
  if (IsVisibleUnder(parentMatrix)) {
    CTransform2D content;
    UnitePaintedRect(*this, ComputeContentMatrix(content));
  }
}
