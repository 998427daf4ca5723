/*
 * Finds the picture that a script value names, either a file held by the image cache or a node
 * followed as a listener, and tells the node that runs the action where it lies and whether it
 * changed. Resolve picks one of the two sources, so at most one of node_ and loaded_ is set after
 * it. Prepare lets a followed node bring its image up to date and compares the outcome with what
 * the last call recorded. Release undoes Resolve, and also serves the destructor and a repeated
 * Resolve.
 */
#include "10-action/transition/CTransitPicture.h"

#include <algorithm>

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/text/SjisString.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/core/PixelBuffer.h"
#include "05-script/CDecorRef.h"
#include "09-scene/node/CImageNodeBase.h"
#include "09-scene/node/ISampling.h"
#include "10-action/PictureNodeTypes.h"

namespace {

// A picture is loaded once per action run; a failed load reports with the cache's silence as its code.
constexpr int kTransitPictureLoadLine = 121;
constexpr int kLoadPriority = 1000;

// The node classes that carry a picture: image, movie, buffer, mask and snapshot.
}  // namespace

CTransitPicture::CTransitPicture(CScriptValue argument, DrawPoint offset, const ErrorLines& lines)
    : argument_(std::move(argument)), offset_(offset), lines_(lines) {}

// The node and the loaded picture keep their null defaults: with copied pointers, two destructors
// would give back one loaded picture.
CTransitPicture::CTransitPicture(const CTransitPicture& other)
    : INodeListener(), argument_(other.argument_), offset_(other.offset_), lines_(other.lines_) {}

CTransitPicture::~CTransitPicture() { Release(); }

void CTransitPicture::Resolve(CNodeBase& target) {
  Release();
  target_ = &target;
  CNodeBase* found = nullptr;
  switch (argument_.GetKind()) {
    case kKindString: {
      const std::string& text = argument_.GetString();
      if (text.empty()) {
        // An empty string means no picture and raises no error.
        return;
      }
      if (FindChar('.', text) >= 0) {
        loaded_ = GetImageCache().Load(CPath(text), nullptr, true, kLoadPriority);
        // A failed load is reported but the action goes on: loaded_ stays null and IsPresent
        // answers false.
        if (loaded_ == nullptr) {
          ReportLoadError(lines_.fileId, kTransitPictureLoadLine, 0);
        }
        return;
      }
      CNodeBase* root = target.GetRelative(4);
      found = root != nullptr ? root->ResolvePath(text) : nullptr;
      break;
    }
    case kKindDecor: {
      const CDecorRef* decor = argument_.GetDecor();
      found = decor != nullptr ? decor->GetNode() : nullptr;
      break;
    }
    default:
      RaiseInternalError(lines_.fileId, lines_.wrongKind);
  }
  if (found == nullptr) {
    RaiseInternalError(lines_.fileId, lines_.missingNode);
  }
  auto* picture = dynamic_cast<CImageNodeBase*>(found);
  if (picture == nullptr || !IsPictureNodeType(found->GetTypeCode())) {
    RaiseInternalError(lines_.fileId, lines_.notPicture);
  }
  // Set after all checks, so an argument that raises an error leaves no half-followed node for
  // Release to undo.
  node_ = picture;
  node_->AddListener(this);
}

bool CTransitPicture::Prepare(const CTransform2D& transform) {
  // A nested call leaves shown_ alone, so the outer call still makes the comparison.
  if (preparing_) {
    return false;
  }
  bool followedChanged = false;
  if (node_ != nullptr) {
    preparing_ = true;
    try {
      node_->Prepare(transform);
    } catch (...) {
      // Left set, the flag would make all later calls answer false.
      preparing_ = false;
      throw;
    }
    preparing_ = false;
    followedChanged = node_->IsChanged() || node_->IsPictureRepainted();
  }
  const CPixelBuffer* picture = Get();
  const CRect bounds = GetBounds();
  const bool differs = picture != shown_ || !(bounds == shownBounds_);
  // Recorded even when followedChanged already decides the answer, so that the next call compares
  // with this frame.
  shown_ = picture;
  shownBounds_ = bounds;
  return differs || followedChanged;
}

void CTransitPicture::Release() {
  if (node_ != nullptr) {
    node_->RemoveListener(this);
    node_ = nullptr;
  }
  if (loaded_ != nullptr) {
    GetImageCache().Release(loaded_);
    loaded_ = nullptr;
  }
}

const CPixelBuffer* CTransitPicture::Get() const {
  if (node_ != nullptr) {
    const CPixelBuffer* picture = node_->GetImage();
    return picture != nullptr && picture->IsCreated() ? picture : nullptr;
  }
  return loaded_;
}

CRect CTransitPicture::GetBounds() const {
  const CPixelBuffer* picture = Get();
  if (picture == nullptr) {
    return CRect{};
  }
  // For example, bounds 0, 0, 100, 50 with the offset (10, 20) end as 10, 20, 110, 70.
  CRect bounds = picture->GetBounds();
  // The picture is drawn whole and unmirrored, with the sampling of the node that runs the action: the followed
  // node's limit for that drawing, in the picture's own pixels, cuts it.
  if (node_ != nullptr) {
    const ISampling* sampling = target_ != nullptr ? target_->GetSamplingInterface() : nullptr;
    const bool filtered = sampling != nullptr && sampling->GetSampling() == CDrawableNode::kSamplingBilinear;
    if (const CRect* clip = node_->GetPictureLimit(filtered)) {
      CRect::Intersect(bounds, *clip, bounds);
    }
  }
  return MoveRect(bounds, offset_.x, offset_.y);
}

void CTransitPicture::OnNodeDestroyed(CNodeBase* node) {
  if (node != node_) {
    return;
  }
  node_->RemoveListener(this);
  // Cleared so that a later Release does not reach into the deleted node.
  node_ = nullptr;
  if (target_ != nullptr) {
    target_->SetChanged();
  }
}
