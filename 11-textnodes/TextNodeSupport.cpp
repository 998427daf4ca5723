/*
 * Gives the typing text nodes their shared geometry, style lookup, text speed, typing sound and
 * wait times. The helpers that depend on the owner ask the node for it at each call and keep
 * nothing between calls. Without an owner they fall back to a neutral result: no styles, speed 1,
 * no sound, nothing to unregister.
 */
#include "11-textnodes/TextNodeSupport.h"

#include <algorithm>

#include "02-base/math/NumberConversion.h"
#include "05-script/CScriptContext.h"
#include "05-script/CScriptModule.h"
#include "05-script/CScriptModuleSet.h"
#include "06-text/glyph/GlyphRasterizer.h"
#include "08-media/CSoundManager.h"
#include "08-media/channel/CSoundChannel.h"
#include "08-media/channel/CSoundGroup.h"
#include "09-scene/node/CNodeBase.h"
#include "09-scene/redraw/PaintedRect.h"
#include "09-scene/tasks/ActionCodes.h"

namespace {

constexpr const char* kTypingChannel = "0";

}  // namespace

// The edges are summed in 64 bits and clamped one by one, so a rectangle pushed to the limit
// shrinks: left 2147482900 and right 2147483000 moved by 1000 both end at 2147483647, width 0.
CRect OffsetRect(const CRect& rect, std::int32_t dx, std::int32_t dy) {
  return CRect{ClampToInt32(static_cast<std::int64_t>(rect.left) + dx),
               ClampToInt32(static_cast<std::int64_t>(rect.top) + dy),
               ClampToInt32(static_cast<std::int64_t>(rect.right) + dx),
               ClampToInt32(static_cast<std::int64_t>(rect.bottom) + dy)};
}

// An inverted rectangle gives a negative width, not 0, so callers must test for more than "not
// zero".
std::int32_t RectWidth(const CRect& rect) { return ClampToInt32(static_cast<std::int64_t>(rect.right) - rect.left); }
std::int32_t RectHeight(const CRect& rect) { return ClampToInt32(static_cast<std::int64_t>(rect.bottom) - rect.top); }

CTransform2D TranslationMatrix(double x, double y) {
  CTransform2D t;
  t.Translate(x, y);
  t.translationOnly = true;
  return t;
}

CRect MapRectOuter(const CRect& rect, const CTransform2D& matrix) {
  CRectF f{static_cast<double>(rect.left), static_cast<double>(rect.top), static_cast<double>(rect.right),
           static_cast<double>(rect.bottom)};
  matrix.TransformRectF(f);
  return f.ToOuterRect();
}

const CTextStyleTable* FindNodeModuleStyles(CNodeBase& node, const CPath& scriptPath) {
  CScriptContext* owner = node.GetOwnerHost();
  if (owner == nullptr || scriptPath.GetText().empty()) {
    return nullptr;
  }
  CScriptModuleSet* modules = owner->GetModuleSet();
  const CScriptModule* module = modules != nullptr ? modules->Find(scriptPath) : nullptr;
  return module != nullptr ? module->GetTextStyleTable() : nullptr;
}

float TakeTextSpeedFactor(CNodeBase& node, double multiplier) {
  CScriptContext* owner = node.GetOwnerHost();
  const double speed = owner != nullptr ? owner->GetTextSpeed() : 1.0;
  return static_cast<float>(speed * multiplier);
}

void PlayTypingSound(CNodeBase& node, const CPath& path, bool keepLoaded) {
  CScriptContext* owner = node.GetOwnerHost();
  CSoundManager* sounds = owner != nullptr ? owner->GetSoundManager() : nullptr;
  CSoundGroup* group = sounds != nullptr && IsSoundAvailable() ? sounds->GetSEGroup() : nullptr;
  if (group == nullptr) {
    return;
  }
  if (!group->HasChannel(kTypingChannel)) {
    group->AddChannel(kTypingChannel);
  }
  CSoundChannel* channel = group->FindChannel(kTypingChannel);
  if (channel == nullptr) {
    return;
  }
  // With keepLoaded a run of glyphs with the same sound loads the file once; without it the file
  // is loaded at each call.
  if (!keepLoaded || !channel->GetSound().GetPath().Equals(path)) {
    channel->Load(path, false);
  }
  // The channel is shared by the nodes of the owner, so its values are set anew each time, and
  // Stop before Play makes a sound still running start over. A new typing sound therefore cuts off
  // the one before it.
  channel->SetVolume(1.0);
  channel->SetPan(0.0);
  channel->SetFrequency(1.0);
  channel->Stop();
  channel->Play(false);
}

void DrawGlyphInMode(CGlyphRasterizer& rasterizer, std::int32_t glyphMode, CPixelBuffer& target,
                     const std::string& character, const CRect& cell, const CFontStyle& style, bool horizontal) {
  switch (glyphMode) {
    case 2:
      rasterizer.DrawGlyphX2(target, character, cell, style, horizontal);
      break;
    case 3:
      rasterizer.DrawGlyphX4(target, character, cell, style, horizontal);
      break;
    // Mode 1 lands here, and so does a mode still undecided (4).
    default:
      rasterizer.DrawGlyphX1(target, character, cell, style, horizontal);
      break;
  }
}

bool IsTypingWaitKind(std::int32_t kind) { return kind == kChannelAll || kind == kChannelEffect; }

std::uint32_t TypingRestTime(std::int64_t ms) {
  // The clamp must come before the cast: -5 becomes 0, while a bare cast would turn it into
  // 4294967291, a wait of weeks.
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(ms, 0, 0xFFFFFFFF));
}

void UnregisterMessageNode(CNodeBase& node, bool messageText) {
  CScriptContext* owner = node.GetOwnerHost();
  if (owner != nullptr && messageText) {
    owner->UnregisterMessageText(&node);
  }
}

void UniteVisiblePaintedRect(CNodeBase& node, const CTransform2D& parentMatrix) {
  // A hidden node adds nothing to the redraw, and its content matrix is not computed.
  if (node.IsVisibleUnder(parentMatrix)) {
    CTransform2D content;
    UnitePaintedRect(node, node.ComputeContentMatrix(content));
  }
}
