#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "02-base/math/CRect.h"
#include "02-base/math/NumberConversion.h"
#include "02-base/path/CPath.h"
#include "03-image/core/Transform2D.h"
#include "06-text/markup/TextElement.h"
#include "09-scene/node/CNodeBase.h"

class CGlyphRasterizer;
class CPixelBuffer;
struct CFontStyle;
class CTextStyleTable;

// What the typing text nodes share: their owner stage's styles, text speed and typing sound, and small geometry.

// Rectangle sums that saturate instead of overflowing: script values reach every one.
CRect OffsetRect(const CRect& rect, std::int32_t dx, std::int32_t dy);
std::int32_t RectWidth(const CRect& rect);
std::int32_t RectHeight(const CRect& rect);
// A pure translation.
CTransform2D TranslationMatrix(double x, double y);
// The rectangle's image under the matrix, as the outer integer bounds.
CRect MapRectOuter(const CRect& rect, const CTransform2D& matrix);
// The named styles of the script module at the path, found through the node's owner; null when there is none.
const CTextStyleTable* FindNodeModuleStyles(CNodeBase& node, const CPath& scriptPath);
// The owner's text speed times the node's multiplier; without an owner the speed is 1.
float TakeTextSpeedFactor(CNodeBase& node, double multiplier);
// Plays the sound from its start on channel "0" of the owner's SE group (made when missing), at full volume, no pan
// and the file's rate; keepLoaded loads only when the channel holds another sound. Nothing without a sound device.
void PlayTypingSound(CNodeBase& node, const CPath& path, bool keepLoaded);
// Draws the character into the cell in a node's glyph mode: 2 and 3 supersampled two and four times, else direct.
void DrawGlyphInMode(CGlyphRasterizer& rasterizer, std::int32_t glyphMode, CPixelBuffer& target,
                     const std::string& character, const CRect& cell, const CFontStyle& style, bool horizontal);

// Whether a wait of the kind waits for typing: "All" and "Effect" do.
bool IsTypingWaitKind(std::int32_t kind);
// The rest of the typing time as a wait's rest time: at least 0, at most 0xFFFFFFFF.
std::uint32_t TypingRestTime(std::int64_t ms);
// A message text leaving the tree is no longer its owner's message text.
void UnregisterMessageNode(CNodeBase& node, bool messageText);
// The node's painted area joins the redraw when it is visible under the matrix.
void UniteVisiblePaintedRect(CNodeBase& node, const CTransform2D& parentMatrix);

// The typing text child of the parent at the name (a ruby child), or null when there is none of that type.
template <class TextNode>
TextNode* FindTextChild(CNodeBase& parent, const std::string& name) {
  CNodeBase* child = name.empty() ? nullptr : parent.FindByPath(name);
  return child != nullptr && child->GetTypeCode() == TextNode::kTypeCode ? static_cast<TextNode*>(child) : nullptr;
}

// Shows the typing text child if hidden and starts its typing with ms already due.
template <class TextNode>
void ShowTextChild(CNodeBase& parent, const std::string& name, std::int64_t ms) {
  if (TextNode* child = FindTextChild<TextNode>(parent, name)) {
    if (!child->IsStarted()) {
      child->SetStarted(true, false);
    }
    child->StartTyping(ClampToInt32(ms));
  }
}

// Starts at once the ruby children whose groups open past the element at index after (not yet reached).
template <class TextNode>
void ShowRubiesAfter(CNodeBase& parent, const std::vector<CTextElement>& elements, std::int64_t after) {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (static_cast<std::int64_t>(i) > after && elements[i].kind == TextElementKind::kRubyOpen) {
      ShowTextChild<TextNode>(parent, elements[i].childName, 0);
    }
  }
}
