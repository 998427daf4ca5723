/*
 * Copies what another node's subtree looks like into a pixel buffer the node owns, then draws that
 * buffer like an image. A "Snapshot" request is unpacked into an area, a target and a name list;
 * the target is resolved to a node, its draw entries are collected into a link set and painted
 * into the buffer at once. Later draws only read the buffer, so changes in the target stay unseen
 * until the next request. While the capturing flag is set, the node reports an empty rectangle and
 * paints nothing, which keeps a capture from reading the picture it is writing.
 */
#include "09-scene/node/CSnapshotNode.h"

#include <algorithm>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "03-image/draw/DrawImage.h"
#include "05-script/CDecorRef.h"
#include "05-script/CScriptCommand.h"
#include "09-scene/node/SnapshotCapture.h"
#include "09-scene/redraw/CNodeLinkSet.h"

namespace {

constexpr int kSnapshotNodeFileId = 20093;
constexpr int kNoTargetLine = 245;
constexpr int kNullNodeLine = 257;
constexpr int kTargetKindLine = 262;
constexpr int kCaptureLine = 301;
constexpr int kDrawKindTarget = 3;
constexpr std::int32_t kOwnSpaceLevel = 600;

// The comma list's names, blanks around them dropped.
std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  // The bound includes the size, so an empty last field still gets its pass and is dropped below:
  // "a,, b " gives "a" and "b".
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) {
      end = list.size();
    }
    std::string name = list.substr(start, end - start);
    // A field of blanks alone is emptied here; the next line then computes npos + 1, which wraps
    // to 0 and erases nothing more.
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    if (!name.empty()) {
      names.push_back(std::move(name));
    }
    start = end + 1;
  }
  return names;
}

}  // namespace

CSnapshotNode::CSnapshotNode(std::int32_t x, std::int32_t y, std::int32_t depth, int blendMode, std::uint8_t sampling)
    : CImageNodeBase(x, y, depth, blendMode, sampling) {}

CSnapshotNode::CSnapshotNode(const CSnapshotNode& other)
    : CImageNodeBase(other), captureRect_(other.captureRect_), clipRect_(other.clipRect_) {}

CSnapshotNode::~CSnapshotNode() = default;

void CSnapshotNode::StopAllActions() {
  // Without a picture the node has size 0 by 0 and draws nothing until the next snapshot.
  capture_.reset();
  CImageNodeBase::StopAllActions();
}

void CSnapshotNode::Request(const CScriptCommand& message) {
  if (message.GetName() != "Snapshot") {
    return;
  }
  CScriptValue target = MakeStringValue(std::string());
  std::string select;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 800;
  std::int32_t h = 600;
  message.GetArgs({CArgEntry::Value("target", target), CArgEntry::String("select", select), CArgEntry::Int("x", x),
                   CArgEntry::Int("y", y), CArgEntry::Int("w", w), CArgEntry::Int("h", h)});
  // A new picture replaces what a running effect was showing.
  StopEffect();
  TakeSnapshot(CaptureRect(x, y, w, h), target, select);
}

// The caller uses the result without a null check, so each failing branch relies on the raised
// error not returning.
CNodeBase* CSnapshotNode::ResolveTarget(const CScriptValue& target) {
  switch (target.GetKind()) {
    case kKindString: {
      if (target.GetString().empty()) {
        CNodeBase* root = GetRelative(kRelativeStageRoot);
        if (root == nullptr) {
          RaiseInternalError(kSnapshotNodeFileId, kNoTargetLine);
        }
        return root;
      }
      CNodeBase* base = GetRelative(kRelativeNearestHost);
      // A missing host and a path that leads nowhere end in the same error.
      CNodeBase* found = base != nullptr ? base->ResolvePath(target.GetString()) : nullptr;
      if (found == nullptr) {
        RaiseInternalError(kSnapshotNodeFileId, kNoTargetLine);
      }
      return found;
    }
    case kKindDecor: {
      const CDecorRef* decor = target.GetDecor();
      if (decor == nullptr || decor->GetNode() == nullptr) {
        RaiseInternalError(kSnapshotNodeFileId, kNullNodeLine);
      }
      return decor->GetNode();
    }
    default:
      RaiseInternalError(kSnapshotNodeFileId, kTargetKindLine);
  }
}

void CSnapshotNode::TakeSnapshot(const CRect& rect, const CScriptValue& target, const std::string& select) {
  captureRect_ = rect;
  // A clip does not carry over to the new picture, so SetClipRect has to follow the snapshot it is
  // meant for.
  clipRect_ = CRect();
  const std::int32_t w = rect.right - rect.left;
  const std::int32_t h = rect.bottom - rect.top;
  // Resolved before the size is looked at, so an unknown target is an error even for an empty
  // area.
  CNodeBase* source = ResolveTarget(target);
  SetChanged();
  if (w <= 0 || h <= 0) {
    // Nothing to capture: the node shows nothing.
    capture_.reset();
    SetSourceRectValues(MakeIntValue(0), MakeIntValue(0), MakeIntValue(0), MakeIntValue(0));
    return;
  }
  // A buffer of the same size is reused. Otherwise the old one is released before the new one is
  // allocated, so the two never exist together and a failure leaves the node without a picture.
  if (capture_ == nullptr || capture_->GetWidth() != w || capture_->GetHeight() != h) {
    capture_.reset();
    auto picture = std::make_unique<CPixelBuffer>();
    if (!CPixelBuffer::IsAllowedSize(w, h) || picture->Create(w, h) != 0) {
      RaiseGraphicError(kSnapshotNodeFileId, kCaptureLine);
    }
    capture_ = std::move(picture);
  }
  SetSourceRectValues(MakeIntValue(0), MakeIntValue(0), MakeIntValue(w), MakeIntValue(h));

  // A capture that holds this node shows it without its picture, which is being written.
  struct CaptureScope {
    bool& flag;
    explicit CaptureScope(bool& f) : flag(f) { flag = true; }
    // Clears the flag however the function is left, also by an exception; a flag left set would
    // keep the node hidden.
    ~CaptureScope() { flag = false; }
  } scope(capturing_);
  CNodeLinkSet set(true);
  const CTransform2D transform = BeginCapture(*source, rect, set);
  if (select.empty()) {
    // From level 600 the target shows in its own space: its placement is undone.
    CollectCaptureSource(*source, transform, GetLanguageLevel() >= kOwnSpaceLevel, set);
  } else {
    const std::vector<std::string> names = SplitNames(select);
    CTransform2D local;
    // The named children are collected directly, bypassing the target's own collecting, so the
    // target's local matrix has to be applied here.
    const CTransform2D childMatrix = ThenTransform(source->ComputeLocalMatrix(local), transform);
    const auto& order = source->GetDrawOrder();
    // Draw order runs from back to front, and the list is gathered from the front.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      // Names must match exactly. Children sharing a name are all taken, a name without a match is
      // ignored, and a list such as "," captures none.
      if (std::find(names.begin(), names.end(), (*it)->GetName()) != names.end()) {
        (*it)->CollectDrawList(childMatrix, set, nullptr);
      }
    }
  }
  // A reused buffer still holds the previous capture, so it is cleared before the entries are
  // painted over it.
  FillRectUnclipped(nullptr, 0, *capture_);
  capture_->SetHasAlpha(true);
  set.DrawEntries(*capture_, kDrawKindTarget);
}

void CSnapshotNode::GetImageSize(std::int32_t* width, std::int32_t* height) {
  *width = 0;
  *height = 0;
  if (capture_ != nullptr) {
    capture_->GetSize(*width, *height);
  }
}

const CRect* CSnapshotNode::GetPictureLimit(bool /*filtered*/) {
  // An empty clip means no limit, not that nothing shows.
  if (clipRect_.IsEmpty()) {
    return nullptr;
  }
  // The result points to a member, which the next call with a clip overwrites.
  pictureClip_ = SourceToPicture(clipRect_);
  return &pictureClip_;
}

void CSnapshotNode::GetDrawRect(CRect* rect) {
  if (capture_ == nullptr || capturing_) {
    *rect = CRect();
    return;
  }
  CImageNodeBase::GetDrawRect(rect);
}

void CSnapshotNode::DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip,
                             std::int32_t flags) {
  if (capture_ == nullptr || capturing_) {
    return;
  }
  // A running effect paints through the base class; the direct path below serves only the still
  // picture.
  if (GetEffectAction() != nullptr) {
    CImageNodeBase::DrawSelf(target, parentMatrix, clip, flags);
    return;
  }
  const CRect source = GetSourceRect();
  DrawImage(target, *capture_, PaintMatrix(parentMatrix), &source, GetBlendMode(), GetSampling() == kSamplingBilinear,
            false, false, GetColor(), GetDynamicBlend(), flags, &clip, GetClipRect());
}
