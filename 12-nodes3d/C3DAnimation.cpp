/*
 * Plays the frames of an animation's "Main" action as the changing texture of one quad.
 * CreateFrame acquires the definition from the shared cache, builds the mesh and sets the clock to
 * 0. Update only advances the clock; Prepare turns the time into a frame index and changes the
 * quad when that index changes. The acting queries read the same clock, so waits follow the time
 * and not the drawing. ReleaseDefinition gives the definition back, both on stopping and on
 * destruction.
 */
#include "12-nodes3d/C3DAnimation.h"

#include <algorithm>
#include <cmath>

#include "03-image/core/PixelBuffer.h"
#include "04-render3d/mesh/CMesh3D.h"
#include "09-scene/animation/CAnimationDefCache.h"
#include "09-scene/tasks/ActionCodes.h"

namespace {

constexpr const char* kMainAnimation = "Main";
// The animation's texels are drawn taller by this factor.
const double kYScale = std::sqrt(2.0);

}  // namespace

C3DAnimation::C3DAnimation(CPath definitionPath, std::uint32_t interval, bool loop, std::int32_t drawMode,
                           std::int32_t blendMode)
    : C3DDrawnNode(drawMode, blendMode, false),
      definitionPath_(std::move(definitionPath)),
      interval_(std::max<std::uint32_t>(interval, 1)),
      loop_(loop) {}

// yScaled_ goes with the settings, so a clone of a node that already took the y factor does not
// take it again, which would stretch the quad by 2 instead of 1.414.
C3DAnimation::C3DAnimation(const C3DAnimation& other)
    : C3DDrawnNode(other),
      definitionPath_(other.definitionPath_),
      interval_(other.interval_),
      loop_(other.loop_),
      yScaled_(other.yScaled_) {}

C3DAnimation::~C3DAnimation() {
  // An exception leaving a destructor would end the program.
  try {
    ReleaseDefinition();
  } catch (...) {
  }
}

void C3DAnimation::ReleaseDefinition() {
  // The null test pairs one Release with one Acquire, even when a stop is followed by the
  // destructor. Both pointers are cleared first because the cache may drop what they point to.
  if (definition_ != nullptr) {
    definition_ = nullptr;
    main_ = nullptr;
    GetAnimationDefCache().Release(definitionPath_);
  }
}

void C3DAnimation::Reset() {
  // CreateFrame does not clear this flag; left set, SelectFrame would return at once and the new
  // mesh would get no frame.
  finished_ = false;
  C3DDrawnNode::Reset();
}

void C3DAnimation::StopAllActions() {
  ReleaseDefinition();
  C3DDrawnNode::StopAllActions();
}

std::unique_ptr<C3DFrame> C3DAnimation::CreateFrame() {
  // A reset without a stop in between acquires once only.
  if (definition_ == nullptr) {
    definition_ = &GetAnimationDefCache().Acquire(definitionPath_, GetLanguageLevel());
    main_ = definition_->FindAction(kMainAnimation);
  }
  elapsed_ = 0;
  // No index equals -1, so the next SelectFrame applies a frame to the new mesh even when it is
  // frame 0.
  frameIndex_ = -1;
  std::unique_ptr<CMesh3D> mesh = MakeMesh();
  C3DQuadFace face;
  face.u1 = 1.0 - kQuadTextureInset;
  face.v1 = 1.0 - kQuadTextureInset;
  const std::int32_t surface = AddFlatSurface(*mesh, "Image", 0xFFFFFFFFu, true);
  AddQuadFace(*mesh, face, surface);
  mesh->NormalizeVertexNormals();
  if (!yScaled_) {
    yScaled_ = true;
    const CVector3 scale = GetScale();
    SetScale(CVector3(scale.x, scale.y * kYScale, scale.z));
  }
  return mesh;
}

void C3DAnimation::Update(std::uint32_t ms) {
  C3DDrawnNode::Update(ms);
  if (IsActive()) {
    // The sum stops at UINT32_MAX, as a wrapped clock would bring a finished time back to the
    // beginning.
    elapsed_ = ms > UINT32_MAX - elapsed_ ? UINT32_MAX : elapsed_ + ms;
  }
}

void C3DAnimation::Prepare(const CTransform2D& parentMatrix) {
  if (IsActive()) {
    SelectFrame();
  }
  C3DDrawnNode::Prepare(parentMatrix);
}

void C3DAnimation::SelectFrame() {
  if (main_ == nullptr || main_->frames.empty() || finished_) {
    return;
  }
  const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(main_->frames.size(), INT32_MAX));
  // With 3 frames of 100 ms, 250 ms gives frame 2. At 300 ms the index 3 is past the end: a loop
  // goes back to frame 0, a single run holds frame 2 and is finished.
  std::uint32_t index = elapsed_ / interval_;
  if (index >= count) {
    if (loop_) {
      index %= count;
    } else {
      index = count - 1;
      finished_ = true;
    }
  }
  if (static_cast<std::int32_t>(index) != frameIndex_) {
    frameIndex_ = static_cast<std::int32_t>(index);
    ApplyFrame(frameIndex_);
    Invalidate3D();
  }
}

void C3DAnimation::ApplyFrame(std::int32_t index) {
  CMesh3D* mesh = GetMesh();
  if (mesh == nullptr || mesh->GetVertexCount() < 4) {
    return;
  }
  const CAnimationFrame& frame = *main_->frames[static_cast<std::size_t>(index)];
  const CAnimationImage* image = nullptr;
  // A frame of another kind, or an image name that is not found, leaves the quad without a texture
  // and with its default corners.
  if (frame.GetKind() == CAnimationFrame::kImageFrame) {
    image = definition_->FindImage(static_cast<const CAnimationImageFrame&>(frame).GetImageName());
  }
  C3DQuadFace face;
  face.u1 = 1.0 - kQuadTextureInset;
  face.v1 = 1.0 - kQuadTextureInset;
  if (image != nullptr) {
    mesh->LoadTexture(0, image->path);
  } else {
    mesh->ReleaseTexture(0);
  }
  const CPixelBuffer* texture = image != nullptr ? mesh->GetTexture(0) : nullptr;
  if (texture != nullptr) {
    const double texW = texture->GetWidth();
    const double texH = texture->GetHeight();
    // The corners are shifted so that the image's origin falls on (0, 0): a 100 x 80 picture with
    // origin (50, 80) spans x from -50 to 50 and y from 0 to 80.
    const double x = image->originX;
    const double y = image->originY;
    face.corners[0] = CVector3(-x, y - texH, 0.0);
    face.corners[1] = CVector3(texW - x, y - texH, 0.0);
    face.corners[2] = CVector3(texW - x, y, 0.0);
    face.corners[3] = CVector3(-x, y, 0.0);
  }
  PlaceQuadFace(*mesh, 0, face);
}

bool C3DAnimation::IsPlaying() {
  if (!IsActive()) {
    return false;
  }
  if (loop_) {
    return true;
  }
  if (main_ == nullptr || finished_) {
    return false;
  }
  // The time is compared here as well because finished_ is set only in SelectFrame, so a single
  // run is over as soon as its time is up, even before the next Prepare. The product is taken in
  // 64 bits since a long interval could overflow 32.
  return std::uint64_t{elapsed_} < std::uint64_t{main_->frames.size()} * interval_;
}

bool C3DAnimation::IsActing(std::int32_t kind) { return C3DDrawnNode::IsActing(kind) || IsPlaying(); }

bool C3DAnimation::TestActionFlag(std::int32_t kind) { return C3DDrawnNode::TestActionFlag(kind) || IsPlaying(); }

std::uint32_t C3DAnimation::GetRestActionTime(std::int32_t kind) {
  const std::uint32_t base = C3DDrawnNode::GetRestActionTime(kind);
  if ((kind != kChannelAll && kind != kChannelEffect) || !IsPlaying()) {
    return base;
  }
  if (loop_) {
    return kEndlessRestTime;
  }
  const std::uint64_t total = std::uint64_t{main_->frames.size()} * interval_;
  // IsPlaying has made sure that main_ is set and elapsed_ is below total, so the difference
  // cannot wrap: 3 frames of 100 ms at 120 ms leave 180. The longer of this and the base's rest
  // wins.
  const auto rest = static_cast<std::uint32_t>(std::min<std::uint64_t>(total - elapsed_, UINT32_MAX));
  return std::max(base, rest);
}
