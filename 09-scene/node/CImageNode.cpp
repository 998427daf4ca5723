/*
 * Supplies the picture that the base class draws, from one of two sources: borrowed from the image
 * cache (fromCache_ set) or owned by the node (owned_). image_ points at either. fromCache_ with a
 * null image_ means the picture is still to be fetched, because loading was deferred or the node
 * was suspended; GetImage or Resume then fetches it. ReleaseImage ends both kinds of holding and
 * must run before the source changes. A layered file gives the node no picture of its own but a
 * tree of children.
 */
#include "09-scene/node/CImageNode.h"

#include <string>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/codecs/LayeredImage.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/kernels/NormalKernels.h"
#include "05-script/CScriptContext.h"
#include "09-scene/node/DeferImageLoading.h"

namespace {

// The file id and a line code go together into an error report, one code for each place that can
// fail.
constexpr int kImageNodeFileId = 20059;
constexpr int kImageNodeResumeLoadLine = 127;
constexpr int kDrawLoadLine = 190;
constexpr int kEmptyPathLine = 228;
constexpr int kRefreshLoadLine = 274;
constexpr int kSizeReadLine = 292;
constexpr int kLayerWithoutPictureLine = 484;
constexpr int kBlankImageLine = 538;
constexpr int kImageNodeCachePriority = 1000;

}  // namespace

CImageNode::CImageNode(std::int32_t x, std::int32_t y, std::int32_t depth, int blendMode, std::uint8_t sampling)
    : CImageNodeBase(x, y, depth, blendMode, sampling) {}

// refreshed_ is not copied, so the copy's first Reset calls Refresh and takes its own reference
// from the cache.
CImageNode::CImageNode(const CImageNode& other) : CImageNodeBase(other), path_(other.path_), tint_(other.tint_) {}

CImageNode::~CImageNode() { ReleaseImage(); }

std::unique_ptr<CNodeBase> CImageNode::Clone() const { return std::make_unique<CImageNode>(*this); }

// Path and tint together are the cache key. ReleaseByName is given the same pair, so neither may
// change while a cached picture is held, or the release would name another entry.
CPixelBuffer* CImageNode::LoadFromCache() { return GetImageCache().Load(path_, &tint_, true, kImageNodeCachePriority); }

std::int32_t CImageNode::Refresh() {
  refreshed_ = true;
  if (path_.GetText().empty()) {
    RaiseInternalError(kImageNodeFileId, kEmptyPathLine);
  }
  // A second refresh starts from nothing rather than keeping a reference it would lose.
  ReleaseImage();
  const std::string extension = path_.GetExtension();
  if (extension == "psx") {
    imageWidth_ = 0;
    imageHeight_ = 0;
    BuildLayerTree();
    UpdateSourceRect();
    return 0;
  }
  const bool loadNow = !IsDeferImageLoading() || GetImageCache().Contains(path_, &tint_) || extension == "bmp";
  // Set before any load: if loading is deferred, this flag with a null image_ is what tells
  // GetImage to load later.
  fromCache_ = true;
  if (loadNow) {
    image_ = LoadFromCache();
    if (image_ == nullptr) {
      // The node has no picture from here on; asking again at every draw would repeat the box.
      fromCache_ = false;
      imageWidth_ = 0;
      imageHeight_ = 0;
      ReportLoadError(kImageNodeFileId, kRefreshLoadLine, 0);
      return 0;
    }
    image_->GetSize(imageWidth_, imageHeight_);
  } else {
    // Only the size is read here, so that layout and source percentages work before the pixels are
    // loaded.
    CPixelBuffer header;
    if (CPixelBuffer::ReadFileSize(path_, header) == 0) {
      imageWidth_ = header.GetWidth();
      imageHeight_ = header.GetHeight();
    } else {
      fromCache_ = false;
      imageWidth_ = 0;
      imageHeight_ = 0;
      ReportLoadError(kImageNodeFileId, kSizeReadLine, 0);
    }
  }
  // Source values may be percentages, so they are resolved again once the new size is known.
  UpdateSourceRect();
  return 0;
}

void CImageNode::Reset() {
  if (!refreshed_) {
    Refresh();
  }
  CImageNodeBase::Reset();
}

void CImageNode::StopAllActions() {
  ReleaseImage();
  CImageNodeBase::StopAllActions();
}

void CImageNode::Suspend() {
  // An owned picture stays, since there is no file to fetch it from again. fromCache_ remains set
  // so that Resume knows what to restore.
  if (!IsSuspended() && image_ != nullptr && fromCache_) {
    GetImageCache().ReleaseByName(path_, &tint_);
    image_ = nullptr;
    PicturePixelsChanged();
  }
  CImageNodeBase::Suspend();
}

void CImageNode::Resume() {
  // This also loads a deferred picture that had not been drawn before the suspension.
  if (IsSuspended() && fromCache_ && image_ == nullptr) {
    image_ = LoadFromCache();
    if (image_ == nullptr) {
      // Stays suspended with its children, so that a later Resume tries again.
      ReportLoadError(kImageNodeFileId, kImageNodeResumeLoadLine, 0);
      return;
    }
  }
  CImageNodeBase::Resume();
}

void CImageNode::OnEnter(std::int32_t /*arg*/) {
  if (!path_.GetText().empty()) {
    if (CScriptContext* stage = GetStage()) {
      stage->NotifyImagePath(path_);
    }
  }
}

CPixelBuffer* CImageNode::GetImage() {
  if (image_ == nullptr && fromCache_) {
    image_ = LoadFromCache();
    if (image_ == nullptr) {
      // Clearing the flag makes later calls return null at once, so the failure is reported a
      // single time.
      fromCache_ = false;
      ReportLoadError(kImageNodeFileId, kDrawLoadLine, 0);
    }
  }
  return image_;
}

void CImageNode::GetImageSize(std::int32_t* width, std::int32_t* height) {
  *width = imageWidth_;
  *height = imageHeight_;
}

void CImageNode::SetImage(std::unique_ptr<CPixelBuffer> picture) {
  // Runs while fromCache_ still describes the old picture, so that one goes back to its proper
  // owner before owned_ is replaced.
  StopAllActions();
  owned_ = std::move(picture);
  image_ = owned_.get();
  fromCache_ = false;
  imageWidth_ = 0;
  imageHeight_ = 0;
  if (image_ != nullptr) {
    image_->GetSize(imageWidth_, imageHeight_);
  }
  // Marks the node as refreshed so that Reset does not call Refresh, which would drop this picture
  // and load path_ instead.
  refreshed_ = true;
  ResetState();
  UpdateSourceRect();
}

void CImageNode::SetBlankImage(std::int32_t width, std::int32_t height) {
  // A kept buffer is not cleared: its old pixels stay.
  if (owned_ != nullptr && image_ == owned_.get() && owned_->GetWidth() == width && owned_->GetHeight() == height) {
    return;
  }
  ReleaseImage();
  // The source rectangle is not recomputed here; BuildLayerTree calls UpdateSourceRect afterwards.
  imageWidth_ = width;
  imageHeight_ = height;
  auto blank = std::make_unique<CPixelBuffer>();
  // Create ends the program on a size below 1, which a damaged layered file can ask for: the same box as any other
  // size that cannot be made.
  if (!CPixelBuffer::IsAllowedSize(width, height) || blank->CreateFilled(width, height, 0) != 0) {
    RaiseGraphicError(kImageNodeFileId, kBlankImageLine);
  }
  owned_ = std::move(blank);
  image_ = owned_.get();
}

void CImageNode::ReleaseImage() {
  if (image_ != nullptr) {
    if (fromCache_) {
      GetImageCache().ReleaseByName(path_, &tint_);
    } else {
      owned_.reset();
    }
    PicturePixelsChanged();
  }
  // Cleared even when no picture was held, which also cancels a deferred load. A second call finds
  // nothing to release.
  fromCache_ = false;
  image_ = nullptr;
}

void CImageNode::BuildLayerTree() {
  CLayeredImage layered;
  if (layered.Load(path_) != CLayeredImage::kLoaded) {
    // The reader has shown its box; the node stays without children.
    return;
  }
  const bool tinted = IsTintEffective(tint_);
  // The open folders' nodes, outermost first: a layer goes into the innermost one. The reader has bounded how deep
  // they nest.
  std::vector<CNodeBase*> folders;
  // Walking from last to first meets a folder before its contents. With 0 = folder end, 1 =
  // picture, 2 = folder, the folder is opened first, the picture becomes its child at depth 1, and
  // the end entry closes it.
  for (std::size_t i = layered.layers.size(); i-- > 0;) {
    const CLayeredImageLayer& layer = *layered.layers[i];
    CNodeBase* group = folders.empty() ? this : folders.back();
    const auto depth = static_cast<std::int32_t>(i);
    const double opacity = layer.opacity / 255.0;
    switch (layer.kind) {
      case CLayeredImageLayer::kPicture: {
        if (layer.picture == nullptr) {
          RaiseInternalError(kImageNodeFileId, kLayerWithoutPictureLine);
        }
        const int mode = IsValidBlendMode(layer.blendMode) ? layer.blendMode : kBlendNormal;
        auto owned = std::make_unique<CImageNode>(layer.rect.left, layer.rect.top, depth, mode, kSamplingNearest);
        CImageNode* child = owned.get();
        group->AddChildByPath(layer.name, std::move(owned));
        child->StopAllActions();
        // The node takes the rectangle's size (the reader has bounded it) and the picture is copied in at its
        // top-left: cut where the rectangle is smaller, blank where it is larger.
        child->SetBlankImage(static_cast<std::int32_t>(layer.rect.right - layer.rect.left),
                             static_cast<std::int32_t>(layer.rect.bottom - layer.rect.top));
        // The child has no path, so a Refresh from Reset would end in the empty-path error; the
        // flag prevents that.
        child->refreshed_ = true;
        child->Reset();
        child->UpdateSourceRect();
        BlitCopy(*layer.picture, nullptr, *child->owned_, 0, 0, nullptr);
        // The base class lets a picture without alpha count as covering what lies below, so the
        // flag must come from the layer.
        child->owned_->SetHasAlpha(layer.picture->HasAlpha());
        if (tinted) {
          ApplyTint(tint_, *child->owned_);
        }
        // A hidden layer still gets its node; it is just not started.
        if (layer.visible != 0) {
          child->SetStarted(true, false);
        }
        child->SetOpacity(opacity);
        break;
      }
      case CLayeredImageLayer::kFolder: {
        auto owned = std::make_unique<CNode>(0, 0, depth);
        CNode* folder = owned.get();
        group->AddChildByPath(layer.name, std::move(owned));
        folder->Reset();
        if (layer.visible != 0) {
          folder->SetStarted(true, false);
        }
        folder->SetOpacity(opacity);
        folders.push_back(folder);
        break;
      }
      case CLayeredImageLayer::kFolderEnd: {
        // An end without an open folder is ignored, and later layers go on into this node.
        if (!folders.empty()) {
          folders.pop_back();
        }
        break;
      }
      default:
        break;
    }
  }
}
