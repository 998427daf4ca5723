/*
 * Draws parts of the 2D scene into a buffer the node owns and shows that buffer as the texture of
 * its mesh. A request is read into a rectangle, a target and name patterns; TakeSnapshot then
 * finds the source, readies the buffer, collects and draws the nodes, and fits the mesh to the new
 * size. The mesh keeps a plain pointer to the buffer, so TakeSnapshot and StopAllActions take it
 * off the mesh before they let go of it.
 */
#include "12-nodes3d/C3DSnapshot.h"

#include <algorithm>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "02-base/misc/NamePath.h"
#include "02-base/text/SjisString.h"
#include "03-image/core/PixelBuffer.h"
#include "04-render3d/mesh/CMesh3D.h"
#include "05-script/CScriptCommand.h"
#include "09-scene/node/SnapshotCapture.h"
#include "09-scene/redraw/CNodeLinkSet.h"

namespace {

constexpr int kC3DSnapshotFileId = 20139;
constexpr int kNoTargetLine = 170;
constexpr int kPictureLine = 180;
constexpr std::int32_t kOwnSpaceLevel = 600;
constexpr std::int32_t kDrawKindPlain = 1;
constexpr std::int32_t kDrawKindAlpha = 3;

}  // namespace

C3DSnapshot::C3DSnapshot(std::int32_t drawMode, std::int32_t blendMode, bool smoothSampling)
    : C3DImage(CPath(), drawMode, blendMode, smoothSampling) {}

C3DSnapshot::C3DSnapshot(const C3DSnapshot& other) : C3DImage(other) {}

C3DSnapshot::~C3DSnapshot() = default;

void C3DSnapshot::Reset() {
  // GetTextureHook hands out picture_, so the picture must stand before the base reset runs.
  picture_ = std::make_unique<CPixelBuffer>();
  if (picture_->CreateFilled(1, 1, 0) != 0) {
    RaiseGraphicError(kC3DSnapshotFileId, kPictureLine);
  }
  picture_->SetHasAlpha(true);
  C3DImage::Reset();
}

void C3DSnapshot::StopAllActions() {
  // The mesh refers to the picture: it leaves the renderer's tree with the stop of the node.
  if (CMesh3D* mesh = GetMesh()) {
    mesh->SetTexture(0, nullptr);
  }
  picture_.reset();
  C3DImage::StopAllActions();
}

void C3DSnapshot::Request(const CScriptCommand& message) {
  if (message.GetName() != "Snapshot") {
    return;
  }
  std::string target;
  std::string select;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 800;
  std::int32_t h = 600;
  message.GetArgs({CArgEntry::String("target", target), CArgEntry::String("select", select), CArgEntry::Int("x", x),
                   CArgEntry::Int("y", y), CArgEntry::Int("w", w), CArgEntry::Int("h", h)});
  TakeSnapshot(CaptureRect(x, y, w, h), target, select);
}

void C3DSnapshot::TakeSnapshot(const CRect& rect, const std::string& target, const std::string& select) {
  const std::int32_t width = rect.right - rect.left;
  const std::int32_t height = rect.bottom - rect.top;
  CNodeBase* root = GetRelative(kRelativeStageRoot);
  CNodeBase* source = root;
  if (!target.empty()) {
    // A missing root or a path that finds nothing leaves source null, which is raised as an error
    // below.
    source = root != nullptr ? root->ResolvePath(target) : nullptr;
  }
  if (source == nullptr) {
    RaiseInternalError(kC3DSnapshotFileId, kNoTargetLine);
  }
  // A picture of no pixels cannot be made: the node keeps showing what it showed.
  if (width <= 0 || height <= 0 || !CPixelBuffer::IsAllowedSize(width, height)) {
    return;
  }
  CMesh3D* mesh = GetMesh();
  // A picture of the right size is drawn over again; a new one is made only for a first shot or a
  // new size.
  if (picture_ == nullptr || picture_->GetWidth() != width || picture_->GetHeight() != height) {
    if (mesh != nullptr) {
      mesh->SetTexture(0, nullptr);
    }
    auto picture = std::make_unique<CPixelBuffer>();
    if (picture->Create(width, height) != 0) {
      RaiseGraphicError(kC3DSnapshotFileId, kPictureLine);
    }
    picture_ = std::move(picture);
  }

  CNodeLinkSet set(true);
  const CTransform2D translation = BeginCapture(*source, rect, set);
  if (select.empty()) {
    CollectCaptureSource(*source, translation, GetLanguageLevel() >= kOwnSpaceLevel, set);
  } else {
    std::vector<std::string> patterns;
    SplitString(select, ',', patterns);
    const std::vector<CNodeBase*> order = source->GetDrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      const std::string name = (*it)->GetName();
      // any_of stops at the first match, so a node that fits two patterns, as with select "bg,bg",
      // is collected once.
      if (std::any_of(patterns.begin(), patterns.end(),
                      [&name](const std::string& pattern) { return MatchWildcard(pattern, name); })) {
        (*it)->CollectDrawList(translation, set, nullptr);
      }
    }
  }
  if (set.IsRegionEmpty()) {
    picture_->SetHasAlpha(false);
    set.DrawEntries(*picture_, kDrawKindPlain);
  } else {
    // A reused buffer still holds the former picture, which would show through the alpha drawing,
    // so it is cleared to 0 first.
    FillRectUnclipped(nullptr, 0, *picture_);
    picture_->SetHasAlpha(true);
    set.DrawEntries(*picture_, kDrawKindAlpha);
  }

  if (mesh != nullptr && mesh->GetVertexCount() >= 4) {
    mesh->SetTexture(0, picture_.get());
    // The corners run bottom left, bottom right, top right, top left with y upwards: 800 x 600
    // gives (0, -600), (800, -600), (800, 0), (0, 0).
    mesh->GetVertex(0).position = CVector3(0.0, -height, 0.0);
    mesh->GetVertex(1).position = CVector3(width, -height, 0.0);
    mesh->GetVertex(2).position = CVector3(width, 0.0, 0.0);
    mesh->GetVertex(3).position = CVector3(0.0, 0.0, 0.0);
  }
  // The origin is the middle of the picture: (400, -300, 0) for 800 x 600.
  SetOrigin(CVector3(width / 2.0, -height / 2.0, 0.0));
  Invalidate3D();
}
