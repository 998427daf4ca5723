/*
 * Projects and paints a 3D scene inside the 2D scene graph. Update runs the node update and
 * refreshes the frames' matrices; Prepare, when the stage is marked changed, takes light, eye and
 * target from named children and gives the renderer its viewport, projection and view. Drawing,
 * the hit tests and the reported rectangle then use what the renderer holds, so they follow the
 * last Prepare that projected.
 */
#include "12-nodes3d/C3DStage.h"

#include <algorithm>
#include <cmath>

#include "04-render3d/mesh/CMesh3D.h"
#include "04-render3d/renderer/ProjectionMatrices.h"
#include "09-scene/redraw/PaintedRect.h"
#include "12-nodes3d/C3DNodeSide.h"
#include "12-nodes3d/ScreenRects.h"

namespace {

constexpr std::size_t kReservedRecords = 1024;
constexpr std::uint32_t kAmbientColour = 0xFF808080u;
constexpr std::uint32_t kLightColour = 0xFFFFFFFFu;

// The right and bottom edges are outside, so of two rectangles side by side only one holds a point
// on the shared edge.
bool InHalfOpen(const CRectF& rect, double x, double y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

}  // namespace

C3DStage::C3DStage(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height,
                   double centreX, double centreY)
    : CNode(x, y, depth),
      renderer_(std::make_unique<C3DRenderer>()),
      width_(width),
      height_(height),
      centreX_(centreX),
      centreY_(centreY) {}

C3DStage::C3DStage(const C3DStage& other)
    : CNode(other),
      renderer_(std::make_unique<C3DRenderer>()),
      width_(other.width_),
      height_(other.height_),
      centreX_(other.centreX_),
      centreY_(other.centreY_),
      orthographic_(other.orthographic_),
      renderMode_(other.renderMode_),
      near_(other.near_),
      far_(other.far_),
      fieldOfView_(other.fieldOfView_),
      aspect_(other.aspect_) {}

C3DStage::~C3DStage() {
  // An exception leaving a destructor ends the program, so a failed stop is dropped here.
  try {
    renderer_->Clear();
    CNode::StopAllActions();
  } catch (...) {
  }
}

std::unique_ptr<CNodeBase> C3DStage::Clone() const { return std::make_unique<C3DStage>(*this); }

void C3DStage::Reset() {
  // The render mode reaches the renderer here, so SetRenderMode on a running stage takes effect
  // with the next reset.
  renderer_->defaultDrawMode = renderMode_;
  renderer_->Clear();
  renderer_->Reserve(kReservedRecords, kReservedRecords);
  // The base reset marks the stage changed: the first frame projects.
  CNode::Reset();
}

void C3DStage::StopAllActions() {
  renderer_->Clear();
  CNode::StopAllActions();
}

void C3DStage::Update(std::uint32_t ms) {
  CNode::Update(ms);
  // This follows the node update so that frames moved in this step get matrices for their new
  // places.
  renderer_->UpdateMatrices();
}

void C3DStage::GetSize(std::int32_t* width, std::int32_t* height) {
  *width = width_;
  *height = height_;
}

CTransform2D& C3DStage::ComputeLocalMatrix(CTransform2D& out) {
  out = CTransform2D();
  out.opacity = GetOpacity();
  return out;
}

// Without such a child, or while it has no frame, value keeps the caller's default and stored
// stays as it was.
void C3DStage::TakeChildPosition(const char* name, CVector3& value, CVector3& stored) {
  CNodeBase* child = FindByPath(name);
  C3DNodeSide* side = child != nullptr ? Get3DSide(*child) : nullptr;
  if (side == nullptr || side->GetFrame() == nullptr) {
    return;
  }
  value = side->GetFrame()->position;
  if (!(value == stored)) {
    stored = value;
    UpdateTransform();
  }
}

void C3DStage::Prepare(const CTransform2D& parentMatrix) {
  CNode::Prepare(parentMatrix);
  if (!IsChanged()) {
    return;
  }
  const CTransform2D transform = PaintMatrix(parentMatrix);
  // Centre (400, 300) with 800 x 600 gives 0, 0 to 800, 600 before the transform.
  CRectF viewport{centreX_ - width_ / 2.0, centreY_ - height_ / 2.0, centreX_ + width_ / 2.0, centreY_ + height_ / 2.0};
  transform.TransformRectF(viewport);

  // Defaults for a stage without these children: a light vector (-1, 1, -1) brought to length 1,
  // and an eye at z = -1 looking at the origin along +z.
  CVector3 light(-1.0, 1.0, -1.0);
  light.Normalize();
  CVector3 eye(0.0, 0.0, -1.0);
  CVector3 target;
  const CVector3 up(0.0, 1.0, 0.0);
  renderer_->ambientColour = kAmbientColour;
  TakeChildPosition("ParallelLight", light, light_);
  TakeChildPosition("Camera", eye, camera_);
  TakeChildPosition("Target", target, target_);
  // 800 x 600 gives 1.333; without the casts the integer division would give 1.
  const double aspect = aspect_ == 0.0 ? static_cast<double>(width_) / static_cast<double>(height_) : aspect_;

  renderer_->Clear();
  renderer_->lightVector = light;
  renderer_->lightColour = kLightColour;
  renderer_->SetViewport(viewport.left, viewport.top, viewport.right - viewport.left, viewport.bottom - viewport.top);
  if (orthographic_) {
    renderer_->SetOrthographic(width_, height_, near_, far_);
  } else {
    renderer_->SetPerspective(near_, far_, fieldOfView_, aspect);
  }
  renderer_->viewMatrix = BuildLookAtMatrix(eye, target, up);
  renderer_->Prepare();
}

void C3DStage::GetDrawRect(CRect* rect) { *rect = MapScreenRectToLocal(*this, renderer_->GetScreenRect()); }

bool C3DStage::IsVisibleUnder(const CTransform2D& parentMatrix) {
  return IsActive() && PaintMatrix(parentMatrix).IsVisible();
}

void C3DStage::UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* /*clip*/) {
  if (IsVisibleUnder(parentMatrix)) {
    CTransform2D content;
    UnitePaintedRect(*this, ComputeContentMatrix(content));
  }
}

// force passes over the hit mode but not over activity and visibility.
bool C3DStage::CanHit(const CTransform2D& parentMatrix, bool force) {
  if (!force && GetHitMode() == kHitNone) {
    return false;
  }
  return IsVisibleUnder(parentMatrix);
}

bool C3DStage::HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) {
  if (!CanHit(parentMatrix, force)) {
    return false;
  }
  const CRectF& area = renderer_->GetScreenRect();
  // The rectangle is tested first, which spares the renderer's own test for points outside it.
  if (force || GetHitMode() == kHitDetail) {
    return InHalfOpen(area, x, y) && renderer_->HitTest(x, y, force);
  }
  switch (GetHitMode()) {
    case kHitRect:
      return InHalfOpen(area, x, y);
    case kHitEllipse:
      return PointInEllipse(x, y, area);
    default:
      return false;
  }
}

bool C3DStage::PickNode(double x, double y, const CTransform2D& parentMatrix, bool force, std::string& path) {
  if (!CanHit(parentMatrix, force) || !InHalfOpen(renderer_->GetScreenRect(), x, y)) {
    return false;
  }
  CMesh3D* mesh = nullptr;
  std::int32_t polygon = 0;
  if (!renderer_->Pick(x, y, force, mesh, polygon) || mesh == nullptr || mesh->ownerNode == nullptr) {
    return false;
  }
  CNodeBase* owner = mesh->ownerNode;
  if (owner->GetHitMode() == kHitNone) {
    return false;
  }
  // The owner's path below the stage, by its parents.
  std::string found;
  // Names are put in front on the way up: an owner c in b in a gives c, b/c, a/b/c. Reaching a
  // null parent means the owner is not below this stage; path is then left untouched.
  for (CNodeBase* node = owner; node != this; node = node->GetParent()) {
    if (node == nullptr) {
      return false;
    }
    found = found.empty() ? node->GetName() : node->GetName() + "/" + found;
  }
  path = found;
  return true;
}

void C3DStage::DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) {
  CRect area{0, 0, width_, height_};
  PaintMatrix(parentMatrix).TransformRect(area);
  // The intersection is written back to area, so the renderer gets only the part of the stage
  // inside the clip.
  if (!CRect::Intersect(area, clip, area)) {
    return;
  }
  renderer_->Draw(target, &area, flags);
}
