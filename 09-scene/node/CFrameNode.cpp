/*
 * Surrounds a picture with two generated children sized from the node's current source rectangle.
 * Refresh and Reset both lead to BuildChildren, and childrenBuilt_ keeps one start from building
 * the pair twice. StopAllActions clears that flag, so the next Reset builds them anew.
 */
#include "09-scene/node/CFrameNode.h"

#include <string>

#include "09-scene/node/COutlineNode.h"
#include "09-scene/node/CWindowNode.h"

namespace {

constexpr char kWindowName[] = "Window";
constexpr char kOutlineName[] = "Outline";

}  // namespace

CFrameNode::CFrameNode(std::int32_t x, std::int32_t y, std::int32_t depth, int blendMode, std::uint8_t sampling,
                       const Outline& outline)
    : CImageNode(x, y, depth, blendMode, sampling), outline_(outline) {}

CFrameNode::CFrameNode(const CFrameNode& other) : CImageNode(other), outline_(other.outline_) {}

CFrameNode::~CFrameNode() = default;

std::unique_ptr<CNodeBase> CFrameNode::Clone() const { return std::make_unique<CFrameNode>(*this); }

std::int32_t CFrameNode::Refresh() {
  childrenBuilt_ = true;
  CImageNode::Refresh();
  BuildChildren();
  return 0;
}

void CFrameNode::Reset() {
  CImageNode::Reset();
  // CImageNode::Reset calls the virtual Refresh on a node not yet refreshed, which lands in
  // CFrameNode::Refresh and builds the children there. This branch serves a node that was
  // refreshed earlier and whose flag StopAllActions has since cleared.
  if (!childrenBuilt_) {
    childrenBuilt_ = true;
    BuildChildren();
  }
}

void CFrameNode::StopAllActions() {
  childrenBuilt_ = false;
  CImageNode::StopAllActions();
}

void CFrameNode::OnStart() {
  ActivateChildByPath(kWindowName);
  ActivateChildByPath(kOutlineName);
}

void CFrameNode::BuildChildren() {
  // A second refresh replaces the children it built before rather than meeting their names.
  for (const char* name : {kWindowName, kOutlineName}) {
    if (CNodeBase* old = FindByPath(name)) {
      EraseChild(old);
    }
  }
  std::int32_t width = 0;
  std::int32_t height = 0;
  GetSize(&width, &height);
  auto window = std::make_unique<CWindowNode>(0, 0, 0, width, height);
  // The raw pointer is taken first because the move below empties the unique_ptr.
  CWindowNode* addedWindow = window.get();
  AddChildByPath(kWindowName, std::move(window));
  addedWindow->Reset();
  auto outline =
      std::make_unique<COutlineNode>(0, 0, 0, width, height, outline_.shape, outline_.colour, outline_.thick,
                                     outline_.sides, outline_.blendMode, outline_.sampling, outline_.adaptive);
  COutlineNode* addedOutline = outline.get();
  AddChildByPath(kOutlineName, std::move(outline));
  addedOutline->Reset();
}
