/*
 * Shows text that grows block by block and types itself out over time, with inline pictures,
 * script objects, ruby and an outline. AddText parses a block into the element list, measures,
 * places and aligns it, and hangs rubies and objects below the node as children. Time lives in
 * elapsed_: a walk over the elements up to that time decides what has been reached, for firing
 * sounds and log entries, for rendering glyph images and for drawing. SetText must have made the
 * parser and the layout before a block can be added; StopAllActions drops them, and the next
 * AddText starts afresh.
 */
#include "11-textnodes/CDynamicText.h"

#include <algorithm>
#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/CRandom.h"
#include "02-base/math/NumberConversion.h"
#include "02-base/text/SjisString.h"
#include "03-image/draw/DrawImage.h"
#include "03-image/effects/MaskOperations.h"
#include "03-image/kernels/BilinearKernels.h"
#include "03-image/kernels/NormalKernels.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptContext.h"
#include "05-script/CScriptModule.h"
#include "05-script/CScriptModuleSet.h"
#include "06-text/glyph/GlyphRasterizer.h"
#include "06-text/layout/DynamicLineLayout.h"
#include "06-text/layout/GlyphEffect.h"
#include "06-text/layout/RubyGroupWalk.h"
#include "06-text/layout/RubyLayout.h"
#include "06-text/layout/TypingTimeline.h"
#include "06-text/markup/DynamicMarkupParser.h"
#include "07-app/config/SystemConfig.h"
#include "08-media/CSoundManager.h"
#include "08-media/channel/CSoundChannel.h"
#include "08-media/channel/CSoundGroup.h"
#include "09-scene/tasks/ActionCodes.h"
#include "09-scene/threads/CScriptObject.h"
#include "10-action/TextActions.h"
#include "11-textnodes/TextNodeSupport.h"

namespace {

constexpr int kDynamicTextFileId = 20765;
constexpr int kImageLoadLine = 410;
constexpr int kPictureLine = 420;
// The outline mask becomes colour at three times its value, never above 192.
constexpr int kOutlineFactor = 3;
constexpr const char* kRubyPrefix = "RUBY";
constexpr const char* kObjectPrefix = "OBJECT";

// Moves the four edges outward, clamped to 32 bits: {10, 10, 34, 34} grown by 2 is {8, 8, 36, 36}.
CRect Grow(const CRect& rect, std::int32_t by) {
  return CRect{ClampToInt32(static_cast<std::int64_t>(rect.left) - by),
               ClampToInt32(static_cast<std::int64_t>(rect.top) - by),
               ClampToInt32(static_cast<std::int64_t>(rect.right) + by),
               ClampToInt32(static_cast<std::int64_t>(rect.bottom) + by)};
}

// A fully transparent picture with alpha; false when it cannot be made.
bool MakeClear(CPixelBuffer& picture, std::int32_t w, std::int32_t h) {
  if (picture.CreateFilled(w, h, 0) != 0) {
    return false;
  }
  picture.SetHasAlpha(true);
  return true;
}

}  // namespace

CDynamicText::CDynamicText(std::int32_t depth, std::int32_t width, std::int32_t height)
    : CDrawableNode(0, 0, depth, 1, kSamplingNearest) {
  settings_.layout.width = width;
  settings_.layout.height = height;
  settings_.baseStyle.size = 24;
  settings_.baseStyle.interval = 100;
  settings_.baseStyle.speed = 100;
}

// Of this class only the settings are copied. Elements, glyph images and typing state belong to
// the original, whose elements name children of its own.
CDynamicText::CDynamicText(const CDynamicText& other) : CDrawableNode(other), settings_(other.settings_) {}

CDynamicText::~CDynamicText() = default;

std::unique_ptr<CNodeBase> CDynamicText::Clone() const { return std::make_unique<CDynamicText>(*this); }

// The top byte of the colour is its alpha: 0x00FF0000 means no outline, whatever the thickness.
bool CDynamicText::HasOutline() const { return (settings_.outlineColor >> 24) != 0 && settings_.outlineThickness > 0; }

CMarkupSettings CDynamicText::MakeMarkupSettings(const CTextStyleTable* moduleStyles) const {
  // SetText appends the initial wait itself.
  return settings_.MakeMarkupSettings(GetLanguageLevel(), moduleStyles, 0);
}

// Runs the present source text together with the coming text through a parser of its own and
// throws the elements away. The content is dropped only after that parse has come back.
void CDynamicText::PrepareParse(const CTextStyleTable* moduleStyles, const std::string& coming) {
  std::vector<CTextElement> checked;
  CDynamicMarkupParser(MakeMarkupSettings(moduleStyles)).ParseClosed(settings_.sourceText + coming, checked);
  StopAllActions();
}

// ---- Content. ----

const std::vector<CLineRecord>& CDynamicText::GetLines() const {
  // A shared empty list, so that a reference can be returned while there is no layout.
  static const std::vector<CLineRecord> kNone;
  return layout_ != nullptr ? layout_->GetLines() : kNone;
}

// The null parser and layout tell AddText that the content is gone. The children and the settings'
// source text are not touched here.
void CDynamicText::ClearContent() {
  elements_.clear();
  glyphImages_.clear();
  parser_.reset();
  layout_.reset();
}

// Puts the node back to its state before the first block and then adds the settings' own text. The
// counters go back to 0 together with the deletion of the children they named, so the names
// RUBY000 and OBJECT000 are free again.
void CDynamicText::SetText() {
  SetChanged();
  source_.clear();
  rubyCounter_ = 0;
  objectCounter_ = 0;
  totalTime_ = 0;
  localRect_ = CRect{};
  typedOutRect_ = CRect{};
  state_ = kErased;
  elapsed_ = 0;
  nextCount_ = 0;
  waitingIndex_ = -1;
  lastRendered_ = -1;
  lastFired_ = -1;
  characters_ = 0;
  allRendered_ = false;
  lastName_.clear();
  lastLineCount_ = 0;
  ClearContent();
  DeleteChildren(kObjectPrefix);
  DeleteChildren(kRubyPrefix);

  // Parser and layout must exist before AddText is called below: AddText answers a missing one by
  // calling SetText, which would then go round in circles.
  parser_ =
      std::make_unique<CDynamicMarkupParser>(MakeMarkupSettings(FindNodeModuleStyles(*this, settings_.resourcePath)));
  CLayoutSettings layout = settings_.layout;
  layout.version = GetLanguageLevel();
  layout_ = std::make_unique<CDynamicLineLayout>(std::move(layout));
  // The initial wait stands before the first block start, so it delays everything in the text,
  // including the registration of the message.
  if (settings_.initialWait != 0) {
    CTextElement& wait = elements_.emplace_back();
    wait.kind = TextElementKind::kWait;
    wait.value = settings_.initialWait;
  }
  // The empty name means that this block gets no entry in the back log.
  AddText(settings_.sourceText, std::string());
}

void CDynamicText::SetTextWithSize(std::int32_t width, std::int32_t height) {
  SetText();
  settings_.layout.width = width;
  settings_.layout.height = height;
  if (layout_ != nullptr) {
    layout_->SetBox(width, height);
  }
}

void CDynamicText::AddText(const std::string& text, const std::string& name) {
  if (text.empty()) {
    return;
  }
  if (parser_ == nullptr || layout_ == nullptr) {
    // Content destroyed by StopAllActions: blocks start afresh.
    const std::string kept = settings_.sourceText;
    // With an empty source text the AddText inside SetText returns at once, so only the new block
    // is added. The source text is put back for later restarts.
    settings_.sourceText.clear();
    SetText();
    settings_.sourceText = kept;
  }
  // A started node that is erased or typed out begins typing again, with a freshly taken speed.
  // One that waits for a click goes on waiting, and the new block queues up behind the wait.
  if (IsStarted() && state_ != kTyping && state_ != kWaiting) {
    speedFactor_ = TakeTextSpeedFactor(*this, settings_.speedMultiplier);
    state_ = kTyping;
  }
  allRendered_ = false;
  elements_.emplace_back().kind = TextElementKind::kBlockStart;
  const std::int64_t typing = GetTypingTime();
  // Example: at 5000 ms elapsed, with 3000 ms of typing and a factor of 0.5, the 2000 ms in excess
  // are stored as a wait of 4000, which scales back to 2000.
  if (elapsed_ > typing) {
    // The new block starts typing now instead of having typed already. The wait is scaled by the speed factor
    // like every wait, so it is stored unscaled.
    const double factor = speedFactor_ > 0.0f ? speedFactor_ : 1.0;
    CTextElement& wait = elements_.emplace_back();
    wait.kind = TextElementKind::kWait;
    wait.value = SaturateToInt32(std::ceil(static_cast<double>(elapsed_ - typing) / factor));
  }
  // Lines whose alignment cannot change by what comes are left alone.
  const bool horizontal = settings_.layout.horizontal;
  const std::int32_t across = horizontal ? settings_.layout.lineAlignV : settings_.layout.lineAlignH;
  const bool realignAll = horizontal ? across > 2 : (across == 2 || across == 3 || across == 5);

  // The block's own elements start here, behind the block start and the filling wait, so neither
  // of them gets into the log markup.
  const std::size_t blockFirst = elements_.size();
  source_ += text;
  parser_->ParseBlock(text, elements_);
  std::int32_t blockCharacters = 0;
  for (std::size_t i = blockFirst; i < elements_.size(); ++i) {
    CTextElement& element = elements_[i];
    if (element.IsPlaced()) {
      ++blockCharacters;
    } else if (element.kind == TextElementKind::kRubyOpen && element.childName.empty()) {
      element.childName = FormatString("RUBY%03d", rubyCounter_++);
    }
  }
  characters_ = ClampToInt32(static_cast<std::int64_t>(characters_) + blockCharacters);
  // The automatic mode is settled at the first block and written back into the settings, so later
  // blocks and copies of the node keep the choice.
  if (settings_.glyphMode == kGlyphModeAuto) {
    settings_.glyphMode = GetSystemConfig().IsAntiText ? 3 : 1;
  }
  // The time from the end of typing to the end of everything, effects included: a total of 5000
  // and a typing time of 4800 give 200. The log entry and the block end are held back by this much
  // after they are reached. It is taken before those two are appended.
  const std::int64_t tail =
      std::max<std::int64_t>(0, ComputeTotalTypingTime(elements_, settings_.baseStyle, speedFactor_) -
                                    ComputeTypingTime(elements_, settings_.baseStyle, speedFactor_));
  if (!name.empty()) {
    CBackLogOptions options;
    options.lineBreaks = true;
    options.spaces = true;
    options.brackets = true;
    // The values set above stand when the node has no owner.
    if (CScriptContext* owner = GetOwnerHost()) {
      owner->GetBackLogOptions(options);
    }
    std::string markup = SerializeMarkup(blockFirst, elements_.size(), {options.lineBreaks, options.spaces, false});
    CTextElement& entry = elements_.emplace_back();
    entry.kind = TextElementKind::kLogEntry;
    entry.text = name;
    entry.markup = std::move(markup);
    entry.time = tail;
    // Compared before lastName_ takes the new name further down, so it tells whether the same
    // speaker goes on.
    entry.sameName = name == lastName_;
  }

  const std::size_t end = elements_.size();
  // The boxes must be known before the elements can be placed, so measuring comes first.
  MeasureElements(blockFirst, end);
  // When the last line is reopened, the new block continues it. It then counts as new, so that
  // AlignLines below takes it in again.
  if (layout_->Reopen() && lastLineCount_ > 0) {
    --lastLineCount_;
  }
  layout_->Place(elements_, blockFirst, end);
  layout_->CloseBlock(elements_);

  CTextElement& blockEnd = elements_.emplace_back();
  blockEnd.kind = TextElementKind::kBlockEnd;
  blockEnd.time = tail;
  blockEnd.value = blockCharacters;
  // The block end has no size of its own: it gets an empty rectangle at the end of the last placed
  // element. TypingStep later reports its position as the end point of the message.
  std::int32_t ex = 0;
  std::int32_t ey = 0;
  LastPlacedPoint(true, ex, ey);
  blockEnd.placed = CRect{ex, ey, ex, ey};
  // The block end was appended after CloseBlock, so the last line is extended before the lines are
  // aligned.
  layout_->ExtendLastLine();

  layout_->AlignLines(elements_, realignAll ? 0 : lastLineCount_);
  FinishPlacement();
  LayoutRubies();

  totalTime_ = ComputeTotalTypingTime(elements_, settings_.baseStyle, speedFactor_);
  lastLineCount_ = GetLines().size();
  lastName_ = name;
  // With lazy glyphs the images are made at the first draw or hit test that needs them.
  if (!settings_.lazyGlyphs) {
    RenderAllGlyphs();
  }
  SetChanged();
}

// Searches the lines from the last one back for a placed element and gives the middle of its far
// edge. For {10, 20, 34, 44} that is (34, 32) in horizontal text and (22, 44) in vertical text.
// Without a placed element the point is (0, 0) and the result false.
bool CDynamicText::LastPlacedPoint(bool aligned, std::int32_t& x, std::int32_t& y) const {
  const std::vector<CLineRecord>& lines = GetLines();
  x = 0;
  y = 0;
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    // The line's end is limited to the list, so a record that reaches past it cannot lead to a bad
    // index.
    for (std::size_t i = std::min(line->end, elements_.size()); i > line->first; --i) {
      const CTextElement& element = elements_[i - 1];
      if (!element.IsPlaced()) {
        continue;
      }
      const CRect& r = aligned ? element.aligned : element.rect;
      if (settings_.layout.horizontal) {
        x = r.right;
        y = ClampToInt32(r.top + (static_cast<std::int64_t>(r.bottom) - r.top) / 2);
      } else {
        x = ClampToInt32(r.right - (static_cast<std::int64_t>(r.right) - r.left) / 2);
        y = r.bottom;
      }
      return true;
    }
  }
  return false;
}

void CDynamicText::MeasureElements(std::size_t from, std::size_t to) {
  CGlyphRasterizer rasterizer(GetLanguageLevel(), true);
  // The style in force at `from`: the last Style element before it.
  const CTextStyle* style = &settings_.baseStyle;
  for (std::size_t i = from; i-- > 0;) {
    if (elements_[i].kind == TextElementKind::kStyle && elements_[i].style != nullptr) {
      style = elements_[i].style.get();
      break;
    }
  }
  for (std::size_t i = from; i < to; ++i) {
    CTextElement& element = elements_[i];
    switch (element.kind) {
      case TextElementKind::kStyle:
        style = element.style.get();
        break;
      case TextElementKind::kChar: {
        // The pen advances by the character; its shadow and rim lie in the cell around it.
        const GlyphMeasure m = rasterizer.MeasureChar(*style, element.text, settings_.layout.horizontal);
        element.boxWidth = m.advance;
        element.boxHeight = m.height;
        // The box is what the line layout sees; the cell is the size of the picture. The offset
        // says how far the cell begins before the box, and FinishPlacement subtracts it.
        element.cellWidth = m.boxWidth;
        element.cellHeight = m.boxHeight;
        element.offsetX = m.originX;
        element.offsetY = m.originY;
        element.ascent = m.ascent;
        element.descent = m.descent;
        break;
      }
      case TextElementKind::kImage:
        MeasureImage(element, *style);
        break;
      case TextElementKind::kObject:
        MeasureObject(element);
        break;
      default:
        break;
    }
  }
}

void CDynamicText::MeasureImage(CTextElement& element, const CTextStyle& style) {
  // The picture is loaded once and kept in the element, so measuring again does not read the file
  // again. A file that cannot be loaded is a fatal error.
  if (element.picture == nullptr) {
    auto picture = std::make_shared<CPixelBuffer>();
    if (CPixelBuffer::LoadFile(element.path, *picture) != 0) {
      RaiseInternalError(kDynamicTextFileId, kImageLoadLine);
    }
    element.picture = std::move(picture);
  }
  std::int32_t w = element.picture->IsCreated() ? element.picture->GetWidth() : 0;
  std::int32_t h = element.picture->IsCreated() ? element.picture->GetHeight() : 0;
  // The width follows the font size in proportion: 48 x 32 at size 24 becomes 36 x 24. A height of
  // 0 is left alone, since it is the divisor.
  if ((element.value & kImageFontSize) != 0 && h != 0) {
    w = ClampToInt32(static_cast<std::int64_t>(w) * style.size / h);
    h = style.size;
  }
  element.boxWidth = w;
  element.boxHeight = h;
  element.cellWidth = w;
  element.cellHeight = h;
  element.offsetX = 0;
  element.offsetY = 0;
  element.ascent = h;
  element.descent = 0;
  // Room for the edges that RenderElement draws: a shadow needs one pixel right and below, a rim
  // one on each side. With both, a 24 pixel picture gets a 27 pixel cell that begins one pixel
  // before the box. The box stays as it was, so the edges do not push the text apart.
  if ((element.value & kImageFontShape) != 0) {
    if ((style.shadow >> 24) != 0) {
      element.cellWidth = ClampToInt32(static_cast<std::int64_t>(element.cellWidth) + 1);
      element.cellHeight = ClampToInt32(static_cast<std::int64_t>(element.cellHeight) + 1);
    }
    if ((style.rim >> 24) != 0) {
      element.offsetX = 1;
      element.offsetY = 1;
      element.cellWidth = ClampToInt32(static_cast<std::int64_t>(element.cellWidth) + 2);
      element.cellHeight = ClampToInt32(static_cast<std::int64_t>(element.cellHeight) + 2);
    }
  }
}

void CDynamicText::MeasureObject(CTextElement& element) {
  // An element that has a child keeps it, so measuring again creates no second object.
  if (!element.childName.empty() || element.command == nullptr || element.command->GetKind() != kKindCommand) {
    return;
  }
  const std::string name = FormatString("OBJECT%03d", objectCounter_++);
  auto object = std::make_unique<CScriptObject>(0, 0, 0, settings_.resourcePath, *element.command->GetCommand());
  CScriptObject* added = object.get();
  AddChildByPath(name, std::move(object));
  // The object is reset inside the tree before its bounds are taken, since its size comes from
  // what it contains by then.
  added->Reset();
  element.childName = name;
  CRect bounds;
  added->GetSubtreeBounds(&bounds);
  element.boxWidth = RectWidth(bounds);
  element.boxHeight = RectHeight(bounds);
  element.cellWidth = element.boxWidth;
  element.cellHeight = element.boxHeight;
  element.ascent = element.boxHeight;
  element.descent = 0;
}

// Derives the picture, outline and node rectangles from the aligned elements. It covers the full
// list and not just the last block, because alignment may have moved older lines. The element
// rectangles must be final when it is called.
void CDynamicText::FinishPlacement() {
  const std::int32_t t = HasOutline() ? settings_.outlineThickness : 0;
  typedOutRect_ = CRect{};
  CRect glyphs;
  // Glyphs that move change what the node draws, whoever moved them (a ruby child is aligned anew by its parent).
  bool moved = false;
  for (CTextElement& element : elements_) {
    if (!element.IsPlaced()) {
      continue;
    }
    // From the box back to the cell: a box at 100 with offset 1 and a cell 27 wide gives a glyph
    // from 99 to 126.
    const std::int32_t left = ClampToInt32(static_cast<std::int64_t>(element.rect.left) - element.offsetX);
    const std::int32_t top = ClampToInt32(static_cast<std::int64_t>(element.rect.top) - element.offsetY);
    const CRect glyph{left, top, ClampToInt32(static_cast<std::int64_t>(left) + element.cellWidth),
                      ClampToInt32(static_cast<std::int64_t>(top) + element.cellHeight)};
    // The outline lies evenly around the glyph's cell, so that it surrounds the letter also where a rim moves the
    // letter into its cell.
    const bool outlined =
        t > 0 && (element.kind == TextElementKind::kChar ||
                  (element.kind == TextElementKind::kImage && (element.value & kImageFontShape) != 0));
    const CRect outline = outlined ? Grow(glyph, t) : CRect{};
    // Compared before the new rectangles are stored; afterwards the difference would be gone.
    moved = moved || !(glyph == element.glyphRect) || !(outline == element.outlineRect);
    element.glyphRect = glyph;
    element.outlineRect = outline;
    if (element.kind == TextElementKind::kObject) {
      if (CNodeBase* child = element.childName.empty() ? nullptr : FindByPath(element.childName)) {
        // Objects are nodes of their own and are moved as such, but just when their place differs.
        // The step past the unions below keeps them out of the text's own rectangles.
        if (child->GetPosX() != element.glyphRect.left || child->GetPosY() != element.glyphRect.top) {
          child->SetPosition(element.glyphRect.left, element.glyphRect.top);
        }
      }
      continue;
    }
    glyphs = CRect::Union(glyphs, element.glyphRect);
    typedOutRect_ = CRect::Union(typedOutRect_, CRect::Union(element.glyphRect, element.outlineRect));
  }
  switch (settings_.sizeMode) {
    case kSizeBox:
      localRect_ = CRect{0, 0, settings_.layout.width, settings_.layout.height};
      break;
    // The glyph bounds, widened to take in the box where the box has a size: glyphs from -5 to 120
    // in a box 200 wide give -5 to 200. A width or height of 0 leaves that direction to the
    // glyphs.
    case kSizeGlyphsInBox:
      localRect_ = glyphs;
      if (settings_.layout.width > 0) {
        localRect_.left = std::min(localRect_.left, 0);
        localRect_.right = std::max(localRect_.right, settings_.layout.width);
      }
      if (settings_.layout.height > 0) {
        localRect_.top = std::min(localRect_.top, 0);
        localRect_.bottom = std::max(localRect_.bottom, settings_.layout.height);
      }
      break;
    case kSizeGlyphs:
      localRect_ = glyphs;
      break;
    default:
      localRect_ = CRect{};
      break;
  }
  if (moved) {
    SetChanged();
  }
}

// ---- Ruby. ----

void CDynamicText::LayoutRubies() {
  CGlyphRasterizer rasterizer(GetLanguageLevel(), true);
  const CTextStyle* style = &settings_.baseStyle;
  CTextElement* open = nullptr;
  CRubyGroupWalk walk(true);
  for (CTextElement& element : elements_) {
    if (element.kind == TextElementKind::kStyle) {
      style = element.style.get();
    } else if (element.kind == TextElementKind::kRubyOpen) {
      open = &element;
    }
    if (walk.Take(element, style)) {
      PlaceRubyChild(*open, walk.Group(), rasterizer);
    }
  }
}

void CDynamicText::PlaceRubyChild(CTextElement& open, CRubyGroupInfo& group, CGlyphRasterizer& rasterizer) {
  settings_.FillRubyGroup(group, GetLanguageLevel());
  CRubyChildPlan plan;
  // Without a plan the group gets no child.
  if (!PlanRubyChild(group, rasterizer, plan)) {
    return;
  }
  if (CDynamicText* child = FindTextChild<CDynamicText>(*this, open.childName)) {
    // Made before: only its box and place change (its glyphs aligned anew in the box mark it changed).
    child->settings_.layout.width = plan.width;
    child->settings_.layout.height = plan.height;
    if (child->layout_ != nullptr) {
      child->layout_->SetBox(plan.width, plan.height);
      child->layout_->AlignLines(child->elements_, 0);
      child->FinishPlacement();
    }
    if (child->GetPosX() != plan.x || child->GetPosY() != plan.y) {
      child->SetPosition(plan.x, plan.y);
    }
    return;
  }
  auto child = std::make_unique<CDynamicText>(0, plan.width, plan.height);
  Settings& ruby = child->settings_;
  ruby.SetUpRuby(plan, settings_.layout.horizontal, settings_.resourcePath, settings_.resourceFolder);
  ruby.InheritRubyTyping(settings_, plan);
  ruby.outlineColor = settings_.outlineColor;
  ruby.outlineBlend = settings_.outlineBlend;
  // The ruby's outline has a fixed thickness, whatever that of the main text; colour and blending
  // are the parent's.
  ruby.outlineThickness = 2;
  child->SetBlendMode(GetBlendMode());
  child->SetSampling(GetSampling());
  child->SetPosition(plan.x, plan.y);
  CDynamicText* added = child.get();
  AddChildByPath(open.childName, std::move(child));
  // The child's first Reset runs its SetText, which empties the content. The ruby text must
  // therefore be added afterwards, or it would be lost.
  added->Reset();
  added->AddText(group.text, std::string());
}

// The children are told apart by the prefix of their names, so objects and other children do not
// get the message.
void CDynamicText::SendToRubies(const char* message) {
  const CScriptCommand command(message);
  GuardedWalk([&](CNodeBase* child) {
    if (child->GetName().starts_with(kRubyPrefix)) {
      child->Request(command);
    }
  });
}

void CDynamicText::DeleteChildren(const char* prefix) {
  GuardedWalk([&](CNodeBase* child) {
    if (child->GetName().starts_with(prefix)) {
      EraseChild(child);
    }
  });
}

void CDynamicText::TypeOutRubies() {
  // Rubies whose opening element has not been fired yet were not shown so far; they are shown
  // first, and then the message types them out with the rest.
  ShowRubiesAfter<CDynamicText>(*this, elements_, lastFired_);
  SendToRubies("TypeOut");
}

// ---- Typing. ----

std::int64_t CDynamicText::GetTotalTypingTime() const {
  return ComputeTotalTypingTime(elements_, settings_.baseStyle, speedFactor_);
}

std::int64_t CDynamicText::GetTypingTime() const {
  return ComputeTypingTime(elements_, settings_.baseStyle, speedFactor_);
}

void CDynamicText::SetTypingMode(std::int32_t mode) {
  switch (mode) {
    case kErased:
      SendToRubies("Erase");
      state_ = kErased;
      break;
    case kTyping:
      // The total time depends on the speed factor, so the factor is taken first. The rubies are
      // erased because TypingStep shows each of them again when its turn comes.
      speedFactor_ = TakeTextSpeedFactor(*this, settings_.speedMultiplier);
      totalTime_ = GetTotalTypingTime();
      SendToRubies("Erase");
      state_ = kTyping;
      break;
    case kTypedOut:
      // Returning here keeps elapsed_, which runs on after the end of typing, from being set back
      // to the total.
      if (state_ == kTypedOut) {
        return;
      }
      // The time jumps to the end of typing, so that a block added right after this needs no long
      // filling wait.
      elapsed_ = totalTime_;
      TypeOutRubies();
      state_ = kTypedOut;
      break;
    default:
      state_ = mode;
      break;
  }
  SetChanged();
}

void CDynamicText::StartTyping(std::int32_t ms) {
  SetTypingMode(kTyping);
  // Set after the change of mode, so that time already due counts from the new start. The update
  // with 0 adds nothing to it.
  elapsed_ = ms;
  Update(0);
}

void CDynamicText::OnEnter(std::int32_t arg) { StartTyping(arg); }

void CDynamicText::Next() {
  // Counted even when nothing waits: TypingStep compares the count with the value of a click wait,
  // so a message that comes early releases a wait reached later.
  ++nextCount_;
  if (state_ != kWaiting || waitingIndex_ < 0 || waitingIndex_ >= static_cast<std::int64_t>(elements_.size())) {
    return;
  }
  const std::int64_t typing = GetTypingTime();
  CTextElement& held = elements_[static_cast<std::size_t>(waitingIndex_)];
  held.done = true;
  // The wait gets the time that was really spent in it: a typing time of 2000 with 3500 elapsed
  // gives 1500. What follows the wait then starts typing from now and does not appear all at once.
  // The typing time is taken before the wait is marked as done.
  held.time = std::max<std::int64_t>(0, elapsed_ - typing);
  waitingIndex_ = -1;
  state_ = kTyping;
  // The length of the released wait is part of the total, so the old total no longer holds.
  totalTime_ = GetTotalTypingTime();
  SetChanged();
}

void CDynamicText::Request(const CScriptCommand& message) {
  const std::string& name = message.GetName();
  if (name == "Erase") {
    SetTypingMode(kErased);
  } else if (name == "Typing") {
    SetTypingMode(kTyping);
  } else if (name == "TypeOut") {
    SetTypingMode(kTypedOut);
  } else if (name == "Next") {
    Next();
  }
}

void CDynamicText::AddAction(CAction* action) {
  // The two text actions are carried out at once and do not go on to the base class.
  if (action != nullptr && action->GetTypeCode() == kActionTextAdd) {
    const auto* add = static_cast<const CTextAddAction*>(action);
    AddText(add->text, add->id);
    return;
  }
  if (action != nullptr && action->GetTypeCode() == kActionTextClear) {
    SetText();
    return;
  }
  CDrawableNode::AddAction(action);
}

void CDynamicText::UpdateActions(std::uint32_t ms) {
  switch (state_) {
    case kTyping:
      elapsed_ += ms;
      TypingStep();
      // Typed glyphs and their effects change the picture every frame while typing.
      SetChanged();
      // The state is tested again, because TypingStep may just have stopped at a click wait. The
      // end is set here without SetTypingMode, so the time beyond the total stays in elapsed_.
      if (state_ == kTyping && elapsed_ >= totalTime_) {
        SendToRubies("TypeOut");
        state_ = kTypedOut;
      }
      break;
    case kWaiting: {
      // The glyphs before the wait may still run their effects, whose matrices follow the time; once they have run
      // out (a step that passes their end still moves them) the waiting text stands still.
      bool moving = false;
      ForShownGlyphs([&](CTextElement& element, const CTextStyle& style, std::int64_t time, bool effect) {
        // The walk cannot be broken off, so once a running effect is found the other glyphs are
        // passed over.
        if (moving || !effect) {
          return;
        }
        // Whether an effect runs does not depend on its shake, so no random draws here.
        CGlyphEffectState state;
        const std::int64_t duration = ScaleTypingTime(speedFactor_, style.speed);
        moving = ComputeGlyphEffect(style.effect, time, duration, RectWidth(element.glyphRect),
                                    RectHeight(element.glyphRect), style.size, 0, 0, state);
      });
      elapsed_ += ms;
      TypingStep();
      if (moving) {
        SetChanged();
      }
      break;
    }
    case kTypedOut:
      // The clock runs on after the end of typing; AddText reads from it how long the text has
      // stood still and fills that gap.
      elapsed_ += ms;
      break;
    default:
      break;
  }
  CDrawableNode::UpdateActions(ms);
}

// Fires what the time has reached. The walk begins at the first element in each step, so something
// must keep events from firing twice: most kinds compare their index with lastFired_, while click
// waits, log entries and block ends carry a done flag, as they are settled later than they are
// reached.
void CDynamicText::TypingStep() {
  CTypingWalk walk(elements_, settings_.baseStyle, elapsed_, speedFactor_);
  CScriptContext* owner = GetOwnerHost();
  while (walk.Next()) {
    const auto index = static_cast<std::int64_t>(walk.GetIndex());
    CTextElement& element = elements_[walk.GetIndex()];
    const bool first = index > lastFired_;
    switch (element.kind) {
      case TextElementKind::kChar:
      case TextElementKind::kImage:
        if (first) {
          if (!walk.GetStyle().sound.GetText().empty()) {
            PlayTypingSound(*this, walk.GetStyle().sound, true);
          }
          lastFired_ = index;
        }
        break;
      case TextElementKind::kSound:
        if (first) {
          PlayTypingSound(*this, element.path, false);
          lastFired_ = index;
        }
        break;
      case TextElementKind::kRubyOpen:
        if (first) {
          // The time since the element was reached goes along, so that a ruby reached in the
          // middle of a long step is not late.
          ShowTextChild<CDynamicText>(*this, element.childName, walk.GetTime());
          lastFired_ = index;
        }
        break;
      case TextElementKind::kObject:
        if (first) {
          if (CNodeBase* child = element.childName.empty() ? nullptr : FindByPath(element.childName)) {
            child->Start();
          }
        }
        break;
      case TextElementKind::kClickWait:
        if (element.done) {
          break;
        }
        // The count is greater than the value as soon as enough messages have come: after one, a
        // wait with value 0 is open. It then takes no time, and the walk is unblocked so that
        // elements behind it can still fire in this step.
        if (nextCount_ > element.value) {
          // Released in advance by an earlier "Next".
          element.done = true;
          element.time = 0;
          walk.Unblock();
          totalTime_ = GetTotalTypingTime();
        } else if (state_ == kTyping) {
          // The index is kept for Next, which releases just this wait. While the node already
          // waits, nothing changes.
          state_ = kWaiting;
          waitingIndex_ = index;
        }
        break;
      case TextElementKind::kLogEntry:
        // The entry is reached when typing ends but is due once the effects have run out too. A
        // done flag is needed here, because lastFired_ would count it as fired too early.
        if (!element.done && walk.GetTime() >= element.time) {
          element.done = true;
          if (owner != nullptr && !element.text.empty()) {
            owner->AddBackLogEntry({element.text}, element.markup, {}, false, element.sameName);
          }
        }
        break;
      case TextElementKind::kBlockStart:
        if (first) {
          if (owner != nullptr && settings_.messageText) {
            owner->RegisterMessageText(this);
          }
          lastFired_ = index;
        }
        break;
      case TextElementKind::kBlockEnd:
        // Held back like the log entry, so the end point is reported when the block's last effect
        // is over.
        if (!element.done && walk.GetTime() >= element.time) {
          element.done = true;
          if (owner != nullptr && settings_.messageText) {
            owner->SetMessageEndPoint(this, CScriptPoint{element.rect.left, element.rect.top}, element.value);
          }
        }
        break;
      default:
        break;
    }
  }
}

// ---- Lifecycle. ----

std::int32_t CDynamicText::Refresh() {
  refreshed_ = true;
  SetText();
  return 0;
}

void CDynamicText::Reset() {
  state_ = kErased;
  rubyCounter_ = 0;
  // The first Reset builds the text; later ones keep the content and only erase its display.
  if (!refreshed_) {
    Refresh();
  }
  CDrawableNode::Reset();
}

void CDynamicText::Finalize() {
  // Taken off the message registration while the node is still intact, before the base class
  // finishes it.
  UnregisterMessageNode(*this, settings_.messageText);
  CDrawableNode::Finalize();
}

void CDynamicText::StopAllActions() {
  // The state and the time stay as they are. With no elements DrawSelf and the hit test return
  // early, and the next AddText rebuilds the parser and the layout.
  ClearContent();
  CDrawableNode::StopAllActions();
}

// ---- Geometry and carets. ----

void CDynamicText::GetEndPoint(double* x, double* y) const {
  std::int32_t ix = 0;
  std::int32_t iy = 0;
  // Reads rect, the rectangle from which FinishPlacement takes the glyph's place.
  LastPlacedPoint(false, ix, iy);
  *x = ix;
  *y = iy;
}

std::int32_t CDynamicText::GetElementRect(std::int32_t index, CRect* rect) const {
  // An index out of range or an element without a place gives -1 and leaves the caller's rectangle
  // as it was.
  if (index < 0 || static_cast<std::size_t>(index) >= elements_.size() ||
      !elements_[static_cast<std::size_t>(index)].IsPlaced()) {
    return -1;
  }
  *rect = elements_[static_cast<std::size_t>(index)].rect;
  return 0;
}

std::int32_t CDynamicText::FindPrevPlaced(std::int32_t index) const {
  // The search starts strictly before index; an index past the end counts as the end, so the size
  // of the list finds the last placed element.
  std::int64_t i = std::min<std::int64_t>(index, static_cast<std::int64_t>(elements_.size()));
  while (--i >= 0) {
    if (elements_[static_cast<std::size_t>(i)].IsPlaced()) {
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

namespace {

// The line holding the element; a caret in no line counts as index -1 of the first line.
std::size_t LineOf(const std::vector<CLineRecord>& lines, std::int32_t& index) {
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (index >= 0 && static_cast<std::size_t>(index) >= lines[l].first &&
        static_cast<std::size_t>(index) < lines[l].end) {
      return l;
    }
  }
  index = -1;
  return 0;
}

}  // namespace

// A caret is an element index and a side. Within a line it stands in front of an element; these
// two methods set the after flag only behind the last placed element of a line.
void CDynamicText::CaretPrev(Caret& caret) const {
  const std::vector<CLineRecord>& lines = GetLines();
  if (lines.empty()) {
    return;
  }
  std::int32_t index = caret.index;
  const std::size_t l = LineOf(lines, index);
  const CLineRecord& line = lines[l];
  // The nearest placed element in front of the caret on its line.
  std::int64_t i = caret.after && index >= 0 ? index : static_cast<std::int64_t>(index) - 1;
  for (; i >= static_cast<std::int64_t>(line.first); --i) {
    if (elements_[static_cast<std::size_t>(i)].IsPlaced()) {
      caret.index = static_cast<std::int32_t>(i);
      caret.after = false;
      return;
    }
  }
  // On the first line there is nowhere to go back to, and the caret stays.
  if (l == 0) {
    return;
  }
  const CLineRecord& previous = lines[l - 1];
  // From the start of a line the caret goes behind the last placed element of the line before.
  // Line end and next line start are thus two separate stops.
  for (std::size_t k = previous.end; k > previous.first; --k) {
    if (elements_[k - 1].IsPlaced()) {
      caret.index = static_cast<std::int32_t>(k - 1);
      caret.after = true;
      return;
    }
  }
}

void CDynamicText::CaretNext(Caret& caret) const {
  const std::vector<CLineRecord>& lines = GetLines();
  if (lines.empty()) {
    return;
  }
  std::int32_t index = caret.index;
  const std::size_t l = LineOf(lines, index);
  // In front of an element the caret moves to the next placed one on the line. When there is none
  // it stays at its element and changes to the far side; the next call then goes on to the
  // following line.
  if (!caret.after) {
    const CLineRecord& line = lines[l];
    const std::size_t from = index < 0 ? line.first : static_cast<std::size_t>(index) + 1;
    for (std::size_t i = from; i < line.end && i < elements_.size(); ++i) {
      if (elements_[i].IsPlaced()) {
        caret.index = static_cast<std::int32_t>(i);
        return;
      }
    }
    caret.after = true;
    return;
  }
  if (l + 1 >= lines.size()) {
    return;
  }
  const CLineRecord& next = lines[l + 1];
  for (std::size_t i = next.first; i < next.end && i < elements_.size(); ++i) {
    if (elements_[i].IsPlaced()) {
      caret.index = static_cast<std::int32_t>(i);
      caret.after = false;
      return;
    }
  }
}

std::int32_t CDynamicText::LineAtPoint(double x, double y, const CTransform2D& parentMatrix) {
  if (GetHitMode() == CNodeBase::kHitNone || !IsActive()) {
    return -1;
  }
  const CTransform2D node = PaintMatrix(parentMatrix);
  if (!node.IsVisible()) {
    return -1;
  }
  InverseTransformPoint(node, x, y);
  const bool horizontal = settings_.layout.horizontal;
  const std::vector<CLineRecord>& lines = GetLines();
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const CLineRecord& line = lines[l];
    // Along its writing direction a line reaches at least over the box, so a point in the blank
    // part behind a short line still belongs to it. Across that direction its own extent counts.
    const double w = horizontal ? std::max(line.width, settings_.layout.width) : line.width;
    const double h = horizontal ? line.height : std::max(line.height, settings_.layout.height);
    if (x >= line.x0 && x < line.x0 + w && y >= line.y0 && y < line.y0 + h) {
      return static_cast<std::int32_t>(l);
    }
  }
  return -1;
}

std::int32_t CDynamicText::GetFirstLineExtent() const {
  const std::vector<CLineRecord>& lines = GetLines();
  if (lines.empty()) {
    // An empty text still has the least line extent.
    return settings_.layout.lineMin;
  }
  const CLineRecord& line = lines.front();
  return std::max(settings_.layout.lineMin, settings_.layout.horizontal ? line.height : line.width);
}

std::string CDynamicText::SerializeMarkup(std::size_t from, std::size_t to, const CMarkupWriteOptions& options) const {
  // The end is brought down to the list first; an empty or reversed range then gives an empty
  // string and never reaches subspan.
  to = std::min(to, elements_.size());
  if (from >= to) {
    return std::string();
  }
  CMarkupWriteOptions plain = options;
  // Brackets are switched off here whatever the caller asked for.
  plain.brackets = false;
  return WriteMarkup(std::span<const CTextElement>(elements_).subspan(from, to - from), plain, 0);
}

void CDynamicText::GetLocalRect(CRect* rect) { *rect = localRect_; }

void CDynamicText::GetSize(std::int32_t* width, std::int32_t* height) {
  *width = RectWidth(localRect_);
  *height = RectHeight(localRect_);
}

// ---- Glyph images. ----

void CDynamicText::RenderAllGlyphs() {
  const CTextStyle* style = &settings_.baseStyle;
  // Starts at 0 although older glyphs are skipped, because the style of a glyph comes from the
  // style elements before it.
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    CTextElement& element = elements_[i];
    if (element.kind == TextElementKind::kStyle) {
      style = element.style.get();
    } else if (element.IsGlyph() && static_cast<std::int64_t>(i) > lastRendered_) {
      RenderElement(element, *style);
    }
  }
  lastRendered_ = static_cast<std::int64_t>(elements_.size()) - 1;
  allRendered_ = true;
}

// Makes the images just for elements the typing has come to, and passes over those up to
// lastRendered_. Called before each draw until allRendered_ is set.
void CDynamicText::RenderReachedGlyphs() {
  CTypingWalk walk(elements_, settings_.baseStyle, elapsed_, speedFactor_);
  bool reachedEnd = true;
  std::size_t last = 0;
  bool any = false;
  while (walk.Next()) {
    const auto index = static_cast<std::int64_t>(walk.GetIndex());
    last = walk.GetIndex();
    any = true;
    if (index > lastRendered_) {
      if (walk.GetElement().IsGlyph()) {
        RenderElement(elements_[walk.GetIndex()], walk.GetStyle());
      }
      lastRendered_ = index;
    }
  }
  // The walk has seen everything when it stopped at the last element, unless that is a click wait
  // still closed. From then on drawing saves itself this walk.
  reachedEnd = any && last + 1 == elements_.size() &&
               !(elements_[last].kind == TextElementKind::kClickWait && !elements_[last].done);
  if (reachedEnd) {
    allRendered_ = true;
  }
}

void CDynamicText::RenderElement(CTextElement& element, const CTextStyle& style) {
  const std::int32_t w = RectWidth(element.glyphRect);
  const std::int32_t h = RectHeight(element.glyphRect);
  if (w <= 0 || h <= 0) {
    return;
  }
  auto glyph = std::make_unique<CPixelBuffer>();
  if (element.kind == TextElementKind::kChar) {
    std::string key = GlyphImageKey(element, style);
    // Equal characters share one image and one outline. These are therefore not to be changed once
    // they stand in the map.
    if (const auto made = glyphImages_.find(key); made != glyphImages_.end()) {
      element.glyph = made->second.glyph;
      element.outline = made->second.outline;
      return;
    }
    if (!MakeClear(*glyph, w, h)) {
      RaiseGraphicError(kDynamicTextFileId, kPictureLine);
    }
    CGlyphRasterizer rasterizer(GetLanguageLevel(), true);
    const CRect cell{0, 0, w, h};
    DrawGlyphInMode(rasterizer, settings_.glyphMode, *glyph, element.text, cell, style, settings_.layout.horizontal);
    element.glyph = std::move(glyph);
    // The outline must be made before the entry is stored, since later equal characters take both
    // from it.
    if (!element.outlineRect.IsEmpty()) {
      RenderOutline(element, *element.glyph, style, true);
    }
    glyphImages_.emplace(std::move(key), GlyphImages{element.glyph, element.outline});
    return;
  }
  // An inline picture: tinted, sized to the font, and given the style's rim and shadow as the flags ask.
  if (element.picture == nullptr || !element.picture->IsCreated()) {
    return;
  }
  CPixelBuffer picture;
  // The loaded picture stays as it was, because tinting and scaling would spoil it for the next
  // rendering; the work is done on a copy.
  if (CPixelBuffer::Clone(*element.picture, picture) != 0) {
    RaiseGraphicError(kDynamicTextFileId, kPictureLine);
  }
  picture.SetHasAlpha(true);
  if ((element.value & kImageFontColor) != 0) {
    FillRectKeepAlpha(nullptr, style.color, picture);
  }
  if ((element.value & kImageFontSize) != 0 && picture.GetHeight() != style.size && picture.GetHeight() != 0) {
    // The same proportion as in MeasureImage, so that the image fits the cell measured there. When
    // the width comes out as 0 the scaled picture stays unmade, and nothing is drawn for the
    // element.
    const std::int64_t sw = static_cast<std::int64_t>(picture.GetWidth()) * style.size / picture.GetHeight();
    CPixelBuffer scaled;
    if (sw > 0 && style.size > 0) {
      if (!MakeClear(scaled, ClampToInt32(sw), style.size)) {
        RaiseGraphicError(kDynamicTextFileId, kPictureLine);
      }
      const CRectF to{0.0, 0.0, static_cast<double>(sw), static_cast<double>(style.size)};
      StretchBlitBilinear(scaled, &to, picture, nullptr, nullptr);
      scaled.SetHasAlpha(true);
    }
    picture = std::move(scaled);
  }
  const bool rim = (style.rim >> 24) != 0;
  const bool shadow = (style.shadow >> 24) != 0;
  if ((element.value & kImageFontShape) != 0 && (rim || shadow) && picture.IsCreated()) {
    if (!MakeClear(*glyph, w, h)) {
      RaiseGraphicError(kDynamicTextFileId, kPictureLine);
    }
    // The rim needs one pixel before the picture; this matches the offset of 1 that MeasureImage
    // sets.
    const int at = rim ? 1 : 0;
    const CRect all = glyph->GetBounds();
    BlitCopy(picture, nullptr, *glyph, at, at, &all);
    if (rim) {
      static constexpr int kRim[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
      for (const auto& d : kRim) {
        DrawMaskColored(*glyph, at + d[0], at + d[1], picture, style.rim, &all);
      }
    }
    if (shadow) {
      // The four rim places moved by one pixel right and down: (0, -1) becomes (1, 0), (0, 1)
      // becomes (1, 2). The farthest shift of 1 + 2 = 3 pixels just fits the cell, which is 3
      // larger than the picture.
      static constexpr int kShadowWithRim[4][2] = {{1, 0}, {1, 2}, {0, 1}, {2, 1}};
      static constexpr int kShadowAlone[1][2] = {{1, 1}};
      if (rim) {
        for (const auto& d : kShadowWithRim) {
          DrawMaskColored(*glyph, at + d[0], at + d[1], picture, style.shadow, &all);
        }
      } else {
        for (const auto& d : kShadowAlone) {
          DrawMaskColored(*glyph, at + d[0], at + d[1], picture, style.shadow, &all);
        }
      }
    }
  } else {
    *glyph = std::move(picture);
  }
  element.glyph = std::move(glyph);
  // The outline of a picture follows the finished image with its rim and shadow, unlike that of a
  // character.
  if (!element.outlineRect.IsEmpty() && element.glyph->IsCreated()) {
    RenderOutline(element, *element.glyph, style, false);
  }
}

// Whatever changes the pixels of a character or its outline has to be in the key; a style or
// setting left out would let glyphs of different looks share one image. The bytes of the numbers
// are used as they lie in memory, so the key serves just this map. Bold, underlined, horizontal
// text has the flags 1 + 8 + 16 = 25.
std::string CDynamicText::GlyphImageKey(const CTextElement& element, const CTextStyle& style) const {
  const std::int64_t numbers[] = {RectWidth(element.glyphRect),
                                  RectHeight(element.glyphRect),
                                  RectWidth(element.outlineRect),
                                  RectHeight(element.outlineRect),
                                  element.offsetX,
                                  element.offsetY,
                                  element.boxWidth,
                                  element.boxHeight,
                                  style.size,
                                  style.color,
                                  style.shadow,
                                  style.rim,
                                  (style.bold ? 1 : 0) | (style.italic ? 2 : 0) | (style.strike ? 4 : 0) |
                                      (style.under ? 8 : 0) | (settings_.layout.horizontal ? 16 : 0),
                                  settings_.glyphMode,
                                  settings_.outlineColor,
                                  settings_.outlineThickness,
                                  GetLanguageLevel()};
  std::string key(reinterpret_cast<const char*>(numbers), sizeof numbers);
  // The texts last, each with its length, so that no two pairs of them make the same key.
  key.append(std::to_string(element.text.size()));
  // The colon ends the length, so a text that begins with a digit cannot be read as part of it.
  key.push_back(':');
  key.append(element.text);
  key.append(style.face);
  return key;
}

void CDynamicText::RenderOutline(CTextElement& element, const CPixelBuffer& source, const CTextStyle& style,
                                 bool character) {
  // The outline rectangle is the glyph's cell grown by t, so the mask has a margin of t pixels in
  // which the shape can spread.
  const std::int32_t t = settings_.outlineThickness;
  const std::int32_t w = RectWidth(element.outlineRect);
  const std::int32_t h = RectHeight(element.outlineRect);
  auto mask = std::make_unique<CPixelBuffer>();
  CPixelBuffer other;
  if (!MakeClear(*mask, w, h) || !MakeClear(other, w, h)) {
    RaiseGraphicError(kDynamicTextFileId, kPictureLine);
  }
  if (character) {
    // The glyph again without its shadow and rim: the outline follows the letter's own shape.
    CTextStyle plain = style;
    plain.shadow = 0;
    plain.rim = 0;
    // At the letter's place in the glyph's cell, in the room of the plain letter.
    CGlyphRasterizer rasterizer(GetLanguageLevel(), true);
    // The margin plus the letter's offset in its cell: with t = 2 and a rim offset of 1 the letter
    // starts at 3. The outline thus surrounds the letter itself when both images are drawn at
    // their own rectangles.
    const std::int32_t left = t + element.offsetX;
    const std::int32_t top = t + element.offsetY;
    const CRect cell{left, top, std::min(left + element.boxWidth, w), std::min(top + element.boxHeight, h)};
    DrawGlyphInMode(rasterizer, settings_.glyphMode, *mask, element.text, cell, plain, settings_.layout.horizontal);
  } else {
    const CRect all = mask->GetBounds();
    BlitCopy(source, nullptr, *mask, t, t, &all);
  }
  AlphaToValue(*mask);
  // The mask is widened once for each pixel of thickness. Source and result must be separate
  // buffers, and the swap makes the result the source of the next round, so the last one ends up
  // in mask.
  for (std::int32_t step = 0; step < t; ++step) {
    ExpandMask(nullptr, other, *mask);
    std::swap(*mask, other);
  }
  MaskToShadow(kOutlineFactor, settings_.outlineColor, *mask);
  mask->SetHasAlpha(true);
  element.outline = std::move(mask);
}

// ---- Effects and drawing. ----

bool CDynamicText::GlyphEffect(const CTextStyle& style, std::int64_t glyphTime, std::int32_t w, std::int32_t h,
                               CGlyphEffectState& state) const {
  const std::int64_t duration = ScaleTypingTime(speedFactor_, style.speed);
  std::int32_t r[2] = {0, 0};
  if (style.effect == kGlyphEffectBang || style.effect == kGlyphEffectOffCenter) {
    // "Bang" shakes each glyph by its own time, "OffCenter" scatters every glyph alike at one moment.
    const std::int64_t seed = style.effect == kGlyphEffectBang ? elapsed_ + glyphTime : elapsed_;
    CRandom random;
    // The generator is seeded from the time and not carried on, so the draw rectangle, the hit
    // test and the drawing get the same shake for the same moment.
    random.Seed(static_cast<std::uint32_t>(seed));
    r[0] = random.Next();
    r[1] = random.Next();
  }
  return ComputeGlyphEffect(style.effect, glyphTime, duration, w, h, style.size, r[0], r[1], state);
}

CTransform2D CDynamicText::GlyphMatrix(const CRect& rect, const CTextStyle& style, std::int64_t glyphTime,
                                       bool effect) const {
  CGlyphEffectState state;
  // A glyph whose effect has run out, or that is shown without one, is simply moved to its place.
  if (effect && GlyphEffect(style, glyphTime, RectWidth(rect), RectHeight(rect), state)) {
    return GlyphEffectMatrix(state, rect.left, rect.top, RectWidth(rect), RectHeight(rect));
  }
  return TranslationMatrix(rect.left, rect.top);
}

// Calls visit for the glyphs on show, in element order. Typed-out text gives all of its glyphs
// without effects; otherwise the walk gives those reached so far with the time since each was
// reached. The erased state is not tested here, so callers have to rule it out. The references
// point into elements_, which visit must not resize.
template <class Visit>
void CDynamicText::ForShownGlyphs(Visit visit) {
  if (state_ == kTypedOut) {
    const CTextStyle* style = &settings_.baseStyle;
    for (CTextElement& element : elements_) {
      if (element.kind == TextElementKind::kStyle) {
        style = element.style.get();
      } else if (element.IsGlyph()) {
        visit(element, *style, std::int64_t{0}, false);
      }
    }
    return;
  }
  CTypingWalk walk(elements_, settings_.baseStyle, elapsed_, speedFactor_);
  while (walk.Next()) {
    if (walk.GetElement().IsGlyph()) {
      visit(elements_[walk.GetIndex()], walk.GetStyle(), walk.GetTime(), true);
    }
  }
}

void CDynamicText::DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip,
                            std::int32_t flags) {
  if (elements_.empty() || state_ == kErased) {
    return;
  }
  // The images must exist before the passes below, which skip glyphs that have none.
  if (!allRendered_) {
    if (state_ == kTypedOut) {
      RenderAllGlyphs();
    } else {
      RenderReachedGlyphs();
    }
  }
  const CTransform2D node = PaintMatrix(parentMatrix);
  const bool smooth = GetSampling() == kSamplingBilinear;
  // The outlines have a pass of their own before the letters; drawn together, the outline of one
  // glyph would cover part of the letter before it.
  if (HasOutline()) {
    // A blend setting of 0 means the node's own mode.
    const int blend = settings_.outlineBlend != 0 ? settings_.outlineBlend : GetBlendMode();
    ForShownGlyphs([&](CTextElement& element, const CTextStyle& style, std::int64_t time, bool effect) {
      if (element.outline != nullptr && element.outline->IsCreated()) {
        const CTransform2D m = GlyphMatrix(element.outlineRect, style, time, effect);
        const CRect source = element.outline->GetBounds();
        DrawImage(target, *element.outline, ThenTransform(m, node), &source, blend, smooth, false, false, GetColor(),
                  GetDynamicBlend(), flags, &clip, nullptr);
      }
    });
  }
  ForShownGlyphs([&](CTextElement& element, const CTextStyle& style, std::int64_t time, bool effect) {
    if (element.glyph != nullptr && element.glyph->IsCreated()) {
      const CTransform2D m = GlyphMatrix(element.glyphRect, style, time, effect);
      const CRect source = element.glyph->GetBounds();
      DrawImage(target, *element.glyph, ThenTransform(m, node), &source, GetBlendMode(), smooth, false, false,
                GetColor(), GetDynamicBlend(), flags, &clip, nullptr);
    }
  });
}

void CDynamicText::GetDrawRect(CRect* rect) {
  *rect = CRect{};
  switch (state_) {
    case kTyping:
    case kWaiting:
      // While effects may run, the rectangle is the union of the moved glyph and outline
      // rectangles at this moment. Once typed out, the union kept by FinishPlacement is enough.
      ForShownGlyphs([&](CTextElement& element, const CTextStyle& style, std::int64_t time, bool effect) {
        const CRect box{0, 0, RectWidth(element.glyphRect), RectHeight(element.glyphRect)};
        *rect = CRect::Union(*rect, MapRectOuter(box, GlyphMatrix(element.glyphRect, style, time, effect)));
        if (!element.outlineRect.IsEmpty()) {
          const CRect outline{0, 0, RectWidth(element.outlineRect), RectHeight(element.outlineRect)};
          *rect = CRect::Union(*rect, MapRectOuter(outline, GlyphMatrix(element.outlineRect, style, time, effect)));
        }
      });
      return;
    case kTypedOut:
      *rect = typedOutRect_;
      return;
    default:
      return;
  }
}

bool CDynamicText::IsVisibleUnder(const CTransform2D& parentMatrix) {
  return IsActive() && state_ != kErased && !elements_.empty() && PaintMatrix(parentMatrix).IsVisible();
}

void CDynamicText::UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* /*clip*/) {
  UniteVisiblePaintedRect(*this, parentMatrix);
}

bool CDynamicText::IsActing(std::int32_t kind) {
  const bool typingKind = IsTypingWaitKind(kind);
  // A text that waits for a click does not count as acting, though GetRestActionTime still reports
  // time for it.
  return CDrawableNode::IsActing(kind) || (typingKind && state_ == kTyping);
}

bool CDynamicText::TestActionFlag(std::int32_t kind) {
  const bool typingKind = IsTypingWaitKind(kind);
  return CDrawableNode::TestActionFlag(kind) || (typingKind && state_ == kTyping && elapsed_ > 0);
}

std::uint32_t CDynamicText::GetRestActionTime(std::int32_t kind) {
  std::uint32_t rest = CDrawableNode::GetRestActionTime(kind);
  if (IsTypingWaitKind(kind) && (state_ == kTyping || state_ == kWaiting)) {
    rest = std::max(rest, TypingRestTime(totalTime_ - elapsed_));
  }
  return rest;
}

// Gives the element index of the glyph under the point, or -1, and where in the glyph the point
// lies as fractions of its size. In contrast to the balloon's test, force does not override a hit
// mode of none; it just asks for the test by pixel.
std::int32_t CDynamicText::GlyphAtPoint(bool force, double x, double y, double* fx, double* fy,
                                        const CTransform2D& parentMatrix) {
  if (GetHitMode() == CNodeBase::kHitNone || !IsActive() || elements_.empty() || state_ == kErased) {
    return -1;
  }
  const CTransform2D node = PaintMatrix(parentMatrix);
  if (!node.IsVisible()) {
    return -1;
  }
  // The pixel test reads the glyph images, so they are made here when no draw has done so yet.
  if (!allRendered_) {
    if (state_ == kTypedOut) {
      RenderAllGlyphs();
    } else {
      RenderReachedGlyphs();
    }
  }
  const bool detail = force || GetHitMode() == CNodeBase::kHitDetail;
  std::int32_t found = -1;
  ForShownGlyphs([&](CTextElement& element, const CTextStyle& style, std::int64_t time, bool effect) {
    // The first glyph in element order wins where glyphs overlap.
    if (found >= 0) {
      return;
    }
    // The point is taken back through the glyph's effect and the node together, so a glyph is hit
    // where it is seen while it moves.
    const CTransform2D matrix = ThenTransform(GlyphMatrix(element.glyphRect, style, time, effect), node);
    double px = x;
    double py = y;
    InverseTransformPoint(matrix, px, py);
    const double w = RectWidth(element.glyphRect);
    const double h = RectHeight(element.glyphRect);
    const double u = std::floor(px);
    const double v = std::floor(py);
    // Written as a negation so that coordinates that are not numbers fail the comparison and count
    // as a miss.
    if (!(u >= 0.0 && v >= 0.0 && u < w && v < h)) {
      return;
    }
    bool hit = true;
    if (detail) {
      const CPixelBuffer* glyph = element.glyph.get();
      // The pixel's alpha is weighted by the opacity of the matrix, so a glyph that is still
      // fading in can be too faint to hit.
      hit = glyph != nullptr && glyph->IsCreated() && u < glyph->GetWidth() && v < glyph->GetHeight() &&
            matrix.ApplyOpacity(static_cast<int>(glyph->Row(static_cast<int>(v))[static_cast<int>(u)] >> 24)) >
                CNodeBase::kHitAlphaThreshold;
    } else if (GetHitMode() == CNodeBase::kHitEllipse) {
      hit = PointInEllipse(px, py, CRectF{0.0, 0.0, w, h});
    }
    if (hit) {
      // The index follows from the address, which holds because the visitor is given references
      // into elements_. A hit at 12 of 24 pixels gives the fraction 0.5.
      found = static_cast<std::int32_t>(&element - elements_.data());
      if (fx != nullptr) {
        *fx = px / w;
      }
      if (fy != nullptr) {
        *fy = py / h;
      }
    }
  });
  return found;
}

bool CDynamicText::HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) {
  return GlyphAtPoint(force, x, y, nullptr, nullptr, parentMatrix) >= 0;
}
