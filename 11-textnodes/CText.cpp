/*
 * Lays out marked-up text as a scene node, types it glyph by glyph over time and draws it. Layout
 * parses the source into elements, measures and places them, makes child nodes for ruby groups and
 * creates a picture the size of the glyph area. Typing is driven by elapsed_: each frame a walk
 * over the elements fires sounds and rubies, while drawing renders newly reached glyphs into the
 * picture and shows them one by one. Once typed out, or under a draw effect, the picture is shown
 * whole. Layout has to come before typing; Reset() sees to it on first use.
 */
#include "11-textnodes/CText.h"

#include <algorithm>
#include <cmath>

#include "02-base/errors/CException.h"
#include "02-base/errors/CQuietFatalErrors.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/math/CRandom.h"
#include "02-base/math/NumberConversion.h"
#include "02-base/text/SjisString.h"
#include "03-image/draw/DrawImage.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptContext.h"
#include "05-script/CScriptModule.h"
#include "05-script/CScriptModuleSet.h"
#include "06-text/glyph/GlyphRasterizer.h"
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
#include "09-scene/tasks/CDrawEffectAction.h"
#include "11-textnodes/TextNodeSupport.h"

namespace {

// Handed to the Raise calls to say where an error arose: the first number is common to them, the
// other three tell markup parsing, image loading and picture creation apart.
constexpr int kTextFileId = 20764;
constexpr int kLayoutParseLine = 212;
constexpr int kTextImageLoadLine = 260;
constexpr int kTextPictureLine = 301;
// Must stay in step with the "RUBY%03d" names given in CreateRubyChildren(). Children are
// recognised by this prefix alone, so any other child whose name starts with it gets the same
// messages and is erased with the rubies.
constexpr const char* kTextRubyPrefix = "RUBY";

// Goes up by one for each node built or copied. The number feeds the seed of the glyph shake in
// ShowGlyph().
std::uint32_t gNextIdentity = 1;

}  // namespace

CText::CText(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height,
             std::string source)
    : CDrawableNode(x, y, depth, 1, kSamplingNearest), source_(std::move(source)), identity_(gNextIdentity++) {
  settings_.layout.width = width;
  settings_.layout.height = height;
  settings_.baseStyle.size = 24;
  settings_.baseStyle.interval = 0;
  settings_.baseStyle.speed = 0;
}

// Elements, lines and picture are not carried over, only the source and settings. The copy gets an
// identity of its own, so its shaking glyphs move differently from those of the node it came from.
CText::CText(const CText& other)
    : CDrawableNode(other), source_(other.source_), settings_(other.settings_), identity_(gNextIdentity++) {}

CText::~CText() = default;

std::uint32_t CText::GetNextIdentity() { return gNextIdentity; }

// Nodes made from here on number upwards from the given value. Putting back a value read earlier
// with GetNextIdentity() gives them the same shake again, since the seed depends on nothing but
// identity and elapsed time.
void CText::SetNextIdentity(std::uint32_t identity) { gNextIdentity = identity; }

std::unique_ptr<CNodeBase> CText::Clone() const { return std::make_unique<CText>(*this); }

void CText::SetVoiceInfo(std::vector<std::string> ids, std::vector<std::string> voices, std::int32_t logBracket,
                         bool repeat, double volume, double pan, double frequency) {
  settings_.voiceIds = std::move(ids);
  settings_.voices = std::move(voices);
  settings_.logBracket = logBracket;
  settings_.voiceRepeat = repeat;
  settings_.voiceVolume = volume;
  settings_.voicePan = pan;
  settings_.voiceFrequency = frequency;
}

CMarkupSettings CText::MakeMarkupSettings(const CTextStyleTable* moduleStyles) const {
  return settings_.MakeMarkupSettings(GetLanguageLevel(), moduleStyles, settings_.initialWait);
}

// The parsed elements are thrown away: the call matters only for the errors the parser raises. The
// caller supplies the module styles here, whereas LayOutText() looks them up from the node.
void CText::CheckMarkup(const CTextStyleTable* moduleStyles) {
  std::vector<CTextElement> checked;
  CMarkupParser(MakeMarkupSettings(moduleStyles), CMarkupRules{}).ParseText(source_, true, checked);
}

// ---- Layout. ----

std::int32_t CText::Refresh() {
  // Set before the work starts, so a layout that throws is not tried again by Reset(); only
  // another Refresh() does that.
  laidOut_ = true;
  Layout();
  return 0;
}

// With plainOnMarkupError off, an error goes straight to the caller. With it on, a failed first
// attempt is dropped and the source is laid out again with its markup escaped, so that the text
// still appears, markup characters included.
void CText::Layout() {
  if (!settings_.plainOnMarkupError) {
    LayOutText(source_);
    return;
  }
  {
    // The guard lives only as long as this block, so it does not cover the second attempt below.
    const CQuietFatalErrors quiet;
    try {
      LayOutText(source_);
      return;
    } catch (const CException_Abort&) {
    }
  }
  // What the failed layout made gives way to the plain text's.
  GuardedWalk([&](CNodeBase* child) {
    if (child->GetName().starts_with(kTextRubyPrefix)) {
      EraseChild(child);
    }
  });
  LayOutText(EscapeTextForMarkup(source_));
}

// Can run more than once on a node: it first drops all progress and results of the previous
// layout, and leaves the node erased until typing, typing out or an effect is started.
void CText::LayOutText(const std::string& text) {
  // -1 stands for "no element yet". Indices are compared against these two marks, so with 0 the
  // first element would be taken as already done.
  lastRendered_ = -1;
  lastHandled_ = -1;
  allRendered_ = false;
  content_ = CRect{};
  state_ = kErased;
  elapsed_ = 0;
  glyphCount_ = 0;
  elements_.clear();
  lines_.clear();

  CMarkupParser parser(MakeMarkupSettings(FindNodeModuleStyles(*this, settings_.resourcePath)), CMarkupRules{});
  try {
    parser.ParseText(text, true, elements_);
  } catch (const CException_Abort&) {
    // The text passed the parser when it was compiled: only a changed resource gets here.
    elements_.clear();
    RaiseInternalError(kTextFileId, kLayoutParseLine);
  }
  glyphCount_ = parser.GetGlyphCount();
  speedFactor_ = TakeTextSpeedFactor(*this, settings_.speedMultiplier);
  totalTime_ = ComputeTotalTypingTime(elements_, settings_.baseStyle, speedFactor_);
  // The automatic mode is settled at the first layout and written back into the settings. Later
  // layouts and copies keep the result, even if the system setting changes afterwards.
  if (settings_.glyphMode == kGlyphModeAuto) {
    settings_.glyphMode = GetSystemConfig().IsAntiText ? 3 : 1;
  }

  // Placing the lines needs the box sizes, so measuring comes first.
  MeasureElements();
  CLayoutSettings layout = settings_.layout;
  // The text node knows only the "Hang" rule, and counts an overflow only while that rule applies.
  layout.forbidHeadMode = kForbidHeadHang;
  layout.countEveryOverflow = false;
  layout.forbidHang.clear();
  layout.version = GetLanguageLevel();
  CLineLayout lines(std::move(layout));
  lines.Place(elements_, 0, elements_.size());
  lines.FinishOpenLine(elements_);
  lines.AlignLines(elements_, 0);
  lines_ = lines.GetLines();

  // Only glyphs count towards the content area. It fixes the picture's origin: the picture's pixel
  // (0, 0) lies at content_.left, content_.top in node coordinates, and rendering, drawing and hit
  // tests all shift by that amount.
  for (const CTextElement& element : elements_) {
    if (element.IsGlyph()) {
      content_ = CRect::Union(content_, element.rect);
    }
  }
  CreateRubyChildren();

  // Text without a visible area leaves the picture uncreated, which is a normal state: the users
  // of the picture test IsCreated() before touching it.
  picture_.Destroy();
  const std::int32_t width = RectWidth(content_);
  const std::int32_t height = RectHeight(content_);
  if (width > 0 && height > 0) {
    if (picture_.CreateFilled(width, height, 0) != 0) {
      RaiseGraphicError(kTextFileId, kTextPictureLine);
    }
    picture_.SetHasAlpha(true);
  }
  SetChanged();
}

// Fills in the box, ascent and descent of characters and images. A style element changes the style
// for what follows it, so the elements must be visited in order, starting from the base style.
void CText::MeasureElements() {
  CGlyphRasterizer rasterizer(GetLanguageLevel(), true);
  const CTextStyle* style = &settings_.baseStyle;
  for (CTextElement& element : elements_) {
    switch (element.kind) {
      case TextElementKind::kStyle:
        style = element.style.get();
        break;
      case TextElementKind::kChar: {
        const GlyphMeasure m = rasterizer.MeasureChar(*style, element.text, settings_.layout.horizontal);
        element.boxWidth = m.boxWidth;
        element.boxHeight = m.boxHeight;
        element.ascent = m.ascent;
        element.descent = m.descent;
        break;
      }
      case TextElementKind::kImage: {
        auto picture = std::make_shared<CPixelBuffer>();
        if (CPixelBuffer::LoadFile(element.path, *picture) != 0) {
          RaiseInternalError(kTextFileId, kTextImageLoadLine);
        }
        // An image that loads without creating a buffer takes up no room. Otherwise the whole
        // height counts as ascent, which stands the image on the baseline with nothing below it.
        element.boxWidth = picture->IsCreated() ? picture->GetWidth() : 0;
        element.boxHeight = picture->IsCreated() ? picture->GetHeight() : 0;
        element.ascent = element.boxHeight;
        element.descent = 0;
        element.picture = std::move(picture);
        break;
      }
      default:
        break;
    }
  }
}

// Numbers the groups in text order as RUBY000, RUBY001 and so on. The name is also stored in the
// opening element, because HandleEvents() finds the child through it when typing gets there.
void CText::CreateRubyChildren() {
  CGlyphRasterizer rasterizer(GetLanguageLevel(), true);
  const CTextStyle* style = &settings_.baseStyle;
  std::int32_t counter = 0;
  std::string name;
  CRubyGroupWalk walk(true);
  for (CTextElement& element : elements_) {
    if (element.kind == TextElementKind::kStyle) {
      style = element.style.get();
    } else if (element.kind == TextElementKind::kRubyOpen) {
      name = FormatString("RUBY%03d", counter++);
      element.childName = name;
    }
    // A group is complete only some elements after its opening, so the name is kept outside the
    // loop until then.
    if (walk.Take(element, style)) {
      AddRubyChild(name, walk.Group(), rasterizer);
    }
  }
}

// Makes no child if the plan is refused. Otherwise the child is a full text node with its own
// layout and typing, which takes the error handling and typing settings from this node.
void CText::AddRubyChild(const std::string& name, CRubyGroupInfo& group, CGlyphRasterizer& rasterizer) {
  settings_.FillRubyGroup(group, GetLanguageLevel());
  CRubyChildPlan plan;
  if (!PlanRubyChild(group, rasterizer, plan)) {
    return;
  }
  auto child = MakeRubyChild(plan, group.text, settings_.layout.horizontal, settings_.resourcePath,
                             settings_.resourceFolder, *this);
  Settings& ruby = child->settings_;
  ruby.plainOnMarkupError = settings_.plainOnMarkupError;
  ruby.InheritRubyTyping(settings_, plan);
  // A second layout of the node (a refreshed balloon) replaces the child it made before.
  if (CNodeBase* old = FindByPath(name)) {
    EraseChild(old);
  }
  CText* added = child.get();
  AddChildByPath(name, std::move(child));
  // The child lays itself out here, so its settings have to be complete before this point.
  added->Reset();
}

std::unique_ptr<CText> CText::MakeRubyChild(const CRubyChildPlan& plan, const std::string& ruby, bool horizontal,
                                            const CPath& resourcePath, const std::string& resourceFolder,
                                            const CDrawableNode& parent) {
  auto child = std::make_unique<CText>(plan.x, plan.y, 0, plan.width, plan.height, ruby);
  child->settings_.SetUpRuby(plan, horizontal, resourcePath, resourceFolder);
  child->SetBlendMode(parent.GetBlendMode());
  child->SetSampling(parent.GetSampling());
  return child;
}

// ---- Typing. ----

void CText::Reset() {
  if (!laidOut_) {
    Refresh();
  }
  CDrawableNode::Reset();
}

void CText::OnEnter(std::int32_t arg) { StartTyping(arg); }

void CText::StartTyping(std::int32_t ms) {
  SetTypingMode(kTyping);
  // Has to follow SetTypingMode(), which sets elapsed_ to zero. A start time of 120 therefore
  // begins 120 into the typing, and a negative one begins at 0.
  elapsed_ += std::max(ms, 0);
  CScriptContext* owner = GetOwnerHost();
  if (owner != nullptr) {
    if (!settings_.voiceIds.empty() && !settings_.voices.empty()) {
      owner->PlayTextVoice(settings_.voiceIds, settings_.voices);
    }
    if (settings_.messageText) {
      owner->RegisterMessageText(this);
    }
  }
  Update(0);
}

// Erasing and typing start over even if the node is already in that state, while typing out and
// effects do nothing when repeated. In each case that goes through, the clock restarts at zero.
void CText::SetTypingMode(std::int32_t state) {
  switch (state) {
    case kErased:
      SendToRubies("Erase");
      break;
    case kTyping:
      // The speed is taken afresh at each start. The total must be recomputed with it, since the
      // walks over the elements use speedFactor_ while UpdateActions() ends the typing by
      // totalTime_.
      speedFactor_ = TakeTextSpeedFactor(*this, settings_.speedMultiplier);
      totalTime_ = ComputeTotalTypingTime(elements_, settings_.baseStyle, speedFactor_);
      SendToRubies("Erase");
      ForgetRenderedGlyphs();
      break;
    default:
      if (state_ == state) {
        return;
      }
      // Rubies the typing has not reached yet must be brought up before they can be typed out.
      // This reads lastHandled_, so it has to come before the reset below.
      StartPendingRubies();
      SendToRubies("TypeOut");
      break;
  }
  state_ = state;
  elapsed_ = 0;
  lastHandled_ = -1;
  SetChanged();
}

void CText::SendToRubies(const char* message) {
  const CScriptCommand command(message);
  GuardedWalk([&](CNodeBase* child) {
    if (child->GetName().starts_with(kTextRubyPrefix)) {
      child->Request(command);
    }
  });
}

void CText::StartPendingRubies() { ShowRubiesAfter<CText>(*this, elements_, lastHandled_); }

void CText::Request(const CScriptCommand& message) {
  const std::string& name = message.GetName();
  if (name == "Erase") {
    SetTypingMode(kErased);
  } else if (name == "Typing") {
    SetTypingMode(kTyping);
  } else if (name == "TypeOut") {
    // The end is reported while the old state still stands, and once only: a second "TypeOut"
    // finds the node typed out and reports nothing. An erased node that is typed out directly
    // reports too.
    if (state_ != kTypedOut) {
      ReportTypingEnd();
    }
    SetTypingMode(kTypedOut);
  }
}

void CText::AddAction(CAction* action) {
  // Draw effects are held by effect_ and never reach the base class. Taking one also completes the
  // text, because SetTypingMode() types out the rubies and an effect works on the whole picture.
  if (action != nullptr && action->GetCategory() == kActionCategoryDrawEffect) {
    if (const auto* effect = dynamic_cast<const CDrawEffectAction*>(action)) {
      effect_.Take(*effect, *this);
      SetTypingMode(kEffect);
      // Needed when one effect follows another: SetTypingMode() then returns early without marking
      // the node as changed.
      SetChanged();
    }
    return;
  }
  CDrawableNode::AddAction(action);
}

void CText::UpdateActions(std::uint32_t ms) {
  switch (state_) {
    case kErased:
    case kTypedOut:
      elapsed_ += ms;
      break;
    case kTyping:
      elapsed_ += ms;
      // Runs before the end test, so that sounds and rubies falling into the last frame still
      // fire.
      HandleEvents();
      // The typed glyphs and their effects change the picture every frame while typing.
      SetChanged();
      // A negative total means the typing does not end by itself. With a total of 500 and elapsed_
      // going from 480 to 513 in one frame, the rest is -13 and the typing ends in that frame.
      if (totalTime_ >= 0 && totalTime_ - elapsed_ <= 0) {
        EndTyping();
      }
      break;
    case kEffect:
      elapsed_ += ms;
      effect_.Advance(*this, ms);
      break;
    default:
      break;
  }
  CDrawableNode::UpdateActions(ms);
}

// The walk starts from the first element each time and goes as far as elapsed_ allows;
// lastHandled_ keeps an element from firing twice. If it is 4 and the walk now reaches index 7,
// elements 5, 6 and 7 are handled in this call, however long the frame was. Sounds need an owner,
// rubies do not.
void CText::HandleEvents() {
  CTypingWalk walk(elements_, settings_.baseStyle, elapsed_, speedFactor_);
  CScriptContext* owner = GetOwnerHost();
  while (walk.Next()) {
    const auto index = static_cast<std::int64_t>(walk.GetIndex());
    if (index <= lastHandled_) {
      continue;
    }
    const CTextElement& element = walk.GetElement();
    if (element.IsGlyph()) {
      if (owner != nullptr && !walk.GetStyle().sound.GetText().empty()) {
        PlayTypingSound(*this, walk.GetStyle().sound, true);
      }
    } else if (element.kind == TextElementKind::kSound) {
      if (owner != nullptr) {
        PlayTypingSound(*this, element.path, false);
      }
    } else if (element.kind == TextElementKind::kRubyOpen) {
      ShowTextChild<CText>(*this, element.childName, walk.GetTime());
    }
    lastHandled_ = index;
  }
}

// The natural end of typing. The state is switched before the report, so the owner is told about a
// node that already counts as typed out.
void CText::EndTyping() {
  SendToRubies("TypeOut");
  lastHandled_ = -1;
  state_ = kTypedOut;
  elapsed_ = 0;
  SetChanged();
  ReportTypingEnd();
}

// Does two independent things: text with voice ids goes into the back log, and message text passes
// its end point to the owner. A node without an owner reports nothing.
void CText::ReportTypingEnd() {
  CScriptContext* owner = GetOwnerHost();
  if (owner == nullptr) {
    return;
  }
  if (!settings_.voiceIds.empty()) {
    CBackLogOptions options;
    // These values hold unless the owner changes them in the call below.
    options.lineBreaks = false;
    options.spaces = true;
    options.brackets = true;
    owner->GetBackLogOptions(options);
    const std::string markup = ToMarkup({options.lineBreaks, options.spaces, options.brackets});
    owner->AddBackLogEntry(settings_.voiceIds, markup, settings_.voices, settings_.logBracket != kLogBracketNone,
                           false);
  }
  if (settings_.messageText) {
    double x = 0.0;
    double y = 0.0;
    GetEndPoint(&x, &y);
    owner->SetMessageEndPoint(this, CScriptPoint{SaturateToInt32(x), SaturateToInt32(y)}, glyphCount_);
  }
}

std::string CText::ToMarkup(const CMarkupWriteOptions& options) const {
  return WriteMarkup(elements_, options, settings_.logBracket);
}

// Looks for the last glyph, going backwards through lines and elements and passing over styles,
// sounds and the like. For a glyph from (100, 40) to (124, 64) the result is (124, 52) in
// horizontal text, the middle of its right edge, and (112, 64) in vertical text, the middle of its
// bottom edge. Text without glyphs gives (0, 0).
void CText::GetEndPoint(double* x, double* y) const {
  *x = 0.0;
  *y = 0.0;
  for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
    for (std::size_t i = line->end; i > line->first; --i) {
      const CTextElement& element = elements_[i - 1];
      if (!element.IsGlyph()) {
        continue;
      }
      const CRect& r = element.rect;
      if (settings_.layout.horizontal) {
        *x = r.right;
        *y = r.top + (static_cast<std::int64_t>(r.bottom) - r.top) / 2;
      } else {
        *x = r.right - (static_cast<std::int64_t>(r.right) - r.left) / 2;
        *y = r.bottom;
      }
      return;
    }
  }
}

void CText::Finalize() {
  UnregisterMessageNode(*this, settings_.messageText);
  CDrawableNode::Finalize();
}

// With elements_ empty, later drawing and hit tests leave early; it takes a new layout to show the
// text again.
void CText::StopAllActions() {
  elements_.clear();
  lines_.clear();
  picture_.Destroy();
  effect_.Stop(*this);
  CDrawableNode::StopAllActions();
}

// ---- Drawing. ----

CText::GlyphShow CText::ShowGlyph(const CTextElement& element, const CTextStyle& style, std::int64_t glyphTime,
                                  std::int64_t effectTime) const {
  GlyphShow show;
  const std::int32_t w = RectWidth(element.rect);
  const std::int32_t h = RectHeight(element.rect);
  // The shake is computed once per elapsed time and shared by all glyphs of the node. Drawing,
  // GetDrawRect() and HitTestSelf() thus agree on where a glyph is within a frame, whichever of
  // them asks first.
  if ((style.effect == kGlyphEffectBang || style.effect == kGlyphEffectOffCenter) && shakeTime_ != elapsed_) {
    // Seeded anew for each time: the shake moves from frame to frame, and differs between nodes.
    CRandom random;
    random.Seed(identity_ * 2654435761u + static_cast<std::uint32_t>(elapsed_));
    shake_[0] = random.Next();
    shake_[1] = random.Next();
    shakeTime_ = elapsed_;
  }
  CGlyphEffectState state;
  show.animating =
      ComputeGlyphEffect(style.effect, glyphTime, effectTime, w, h, style.size, shake_[0], shake_[1], state);
  // Either matrix puts the glyph's own corner (0, 0) at its place in the node, so callers can
  // treat moving and resting glyphs alike.
  show.matrix = show.animating ? GlyphEffectMatrix(state, element.rect.left, element.rect.top, w, h)
                               : TranslationMatrix(element.rect.left, element.rect.top);
  return show;
}

void CText::ForgetRenderedGlyphs() {
  // A glyph's ink may reach into its neighbours' rectangles, which typing shows one by one: glyphs rendered in an
  // earlier typing would show there before their turn, and how far depended on what had been drawn.
  if (lastRendered_ < 0 || !picture_.IsCreated()) {
    return;
  }
  FillRectUnclipped(nullptr, 0, picture_);
  lastRendered_ = -1;
  allRendered_ = false;
}

// Renders each glyph into the picture once, whoever asks first. Without "all" it goes as far as
// the typing has come; with it, the remaining glyphs are added. With lastRendered_ at 4, only
// elements from index 5 on are drawn.
void CText::RenderGlyphs(bool all) {
  if (allRendered_ || !picture_.IsCreated()) {
    return;
  }
  if (all) {
    const CTextStyle* style = &settings_.baseStyle;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
      const CTextElement& element = elements_[i];
      // Styles are followed from the start, even through elements already rendered, because the
      // next glyph may depend on a style set long before it.
      if (element.kind == TextElementKind::kStyle) {
        style = element.style.get();
      } else if (element.IsGlyph() && static_cast<std::int64_t>(i) > lastRendered_) {
        RenderElement(element, *style);
      }
    }
    lastRendered_ = static_cast<std::int64_t>(elements_.size()) - 1;
    allRendered_ = true;
    return;
  }
  CTypingWalk walk(elements_, settings_.baseStyle, elapsed_, speedFactor_);
  while (walk.Next()) {
    const auto index = static_cast<std::int64_t>(walk.GetIndex());
    if (index > lastRendered_) {
      if (walk.GetElement().IsGlyph()) {
        RenderElement(walk.GetElement(), walk.GetStyle());
      }
      lastRendered_ = index;
    }
  }
}

void CText::RenderElement(const CTextElement& element, const CTextStyle& style) {
  // Moves from node to picture coordinates. With content_ starting at (-3, 5), an element at (7,
  // 5) lands at (10, 0) in the picture.
  const CRect cell = OffsetRect(element.rect, -content_.left, -content_.top);
  if (element.kind == TextElementKind::kChar) {
    CGlyphRasterizer rasterizer(GetLanguageLevel(), true);
    DrawGlyphInMode(rasterizer, settings_.glyphMode, picture_, element.text, cell, style, settings_.layout.horizontal);
    return;
  }
  const CPixelBuffer* source = element.picture.get();
  CRect target;
  // Clipping to the picture keeps the row writes in bounds. As the target also lies within the
  // cell, sx and sy below cannot be negative.
  if (!CRect::Intersect(cell, picture_.GetBounds(), target)) {
    return;
  }
  // Pixels of an image without alpha get full alpha; otherwise whatever its top byte holds would
  // decide how it shows in the picture, which does have alpha.
  const bool opaque = source == nullptr || !source->IsCreated() || !source->HasAlpha();
  for (std::int32_t y = target.top; y < target.bottom; ++y) {
    std::uint32_t* row = picture_.Row(y);
    const std::int32_t sy = y - cell.top;
    for (std::int32_t x = target.left; x < target.right; ++x) {
      const std::int32_t sx = x - cell.left;
      std::uint32_t pixel = row[x];
      if (source != nullptr && source->IsCreated() && sx < source->GetWidth() && sy < source->GetHeight()) {
        pixel = source->Row(sy)[sx];
      }
      row[x] = opaque ? (pixel | 0xFF000000u) : pixel;
    }
  }
}

void CText::Prepare(const CTransform2D& parentMatrix) {
  CDrawableNode::Prepare(parentMatrix);
  effect_.Prepare(*this, parentMatrix);
}

void CText::DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) {
  if (elements_.empty() || state_ == kErased || !picture_.IsCreated()) {
    return;
  }
  const CTransform2D node = PaintMatrix(parentMatrix);
  const bool smooth = GetSampling() == kSamplingBilinear;
  if (state_ == kTyping) {
    RenderGlyphs(false);
    // While typing, each glyph is drawn by itself, since its effect may give it a matrix of its
    // own. The source rectangle cuts its cell out of the shared picture.
    CTypingWalk walk(elements_, settings_.baseStyle, elapsed_, speedFactor_);
    while (walk.Next()) {
      const CTextElement& element = walk.GetElement();
      if (!element.IsGlyph()) {
        continue;
      }
      const GlyphShow show = ShowGlyph(element, walk.GetStyle(), walk.GetTime(), walk.GetEffectTime());
      const CRect source = OffsetRect(element.rect, -content_.left, -content_.top);
      DrawImage(target, picture_, ThenTransform(show.matrix, node), &source, GetBlendMode(), smooth, false, false,
                GetColor(), GetDynamicBlend(), flags, &clip, nullptr);
    }
    return;
  }
  RenderGlyphs(true);
  // The picture starts at the content corner, not at the node's origin, so it is shifted there
  // before the node's matrix applies.
  const CTransform2D matrix = ThenTransform(TranslationMatrix(content_.left, content_.top), node);
  const CRect whole = picture_.GetBounds();
  if (state_ == kEffect && effect_.Get() != nullptr) {
    effect_.Get()->DrawEffect(target, CShownPicture{picture_, whole}, matrix, clip, GetBlendMode(), smooth, GetColor(),
                              GetDynamicBlend(), flags);
    return;
  }
  DrawImage(target, picture_, matrix, &whole, GetBlendMode(), smooth, false, false, GetColor(), GetDynamicBlend(),
            flags, &clip, nullptr);
}

// ---- Queries. ----

void CText::GetLocalRect(CRect* rect) {
  *rect = content_;
  if (settings_.layout.width > 0) {
    rect->left = std::min(rect->left, 0);
    rect->right = std::max(rect->right, settings_.layout.width);
  }
  if (settings_.layout.height > 0) {
    rect->top = std::min(rect->top, 0);
    rect->bottom = std::max(rect->bottom, settings_.layout.height);
  }
}

void CText::GetSize(std::int32_t* width, std::int32_t* height) {
  CRect rect;
  GetLocalRect(&rect);
  *width = RectWidth(rect);
  *height = RectHeight(rect);
}

// The area actually covered, in node coordinates: the moved glyph boxes while typing, the expanded
// area under an effect, and an empty rectangle when erased.
void CText::GetDrawRect(CRect* rect) {
  *rect = CRect{};
  switch (state_) {
    case kTyping: {
      CTypingWalk walk(elements_, settings_.baseStyle, elapsed_, speedFactor_);
      while (walk.Next()) {
        const CTextElement& element = walk.GetElement();
        if (element.IsGlyph()) {
          const GlyphShow show = ShowGlyph(element, walk.GetStyle(), walk.GetTime(), walk.GetEffectTime());
          *rect = CRect::Union(
              *rect, MapRectOuter(CRect{0, 0, RectWidth(element.rect), RectHeight(element.rect)}, show.matrix));
        }
      }
      return;
    }
    case kTypedOut:
      *rect = content_;
      return;
    case kEffect:
      if (CDrawEffectAction* effect = effect_.Get()) {
        CRect source;
        effect->ExpandRect(source, RectWidth(content_), RectHeight(content_), nullptr);
        *rect = OffsetRect(source, content_.left, content_.top);
      } else {
        *rect = content_;
      }
      return;
    default:
      return;
  }
}

bool CText::IsVisibleUnder(const CTransform2D& parentMatrix) {
  return IsActive() && state_ != kErased && picture_.IsCreated() && PaintMatrix(parentMatrix).IsVisible();
}

void CText::UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* /*clip*/) {
  UniteVisiblePaintedRect(*this, parentMatrix);
}

bool CText::IsActing(std::int32_t kind) {
  const bool typingKind = IsTypingWaitKind(kind);
  return CDrawableNode::IsActing(kind) || effect_.IsActing(kind) || (typingKind && state_ == kTyping);
}

bool CText::TestActionFlag(std::int32_t kind) {
  const bool typingKind = IsTypingWaitKind(kind);
  // Stricter than IsActing(): typing raises the flag only once some time has passed since its
  // start.
  return CDrawableNode::TestActionFlag(kind) || effect_.TestFlag(kind) ||
         (typingKind && state_ == kTyping && elapsed_ > 0);
}

std::uint32_t CText::GetRestActionTime(std::int32_t kind) {
  std::uint32_t rest = std::max(CDrawableNode::GetRestActionTime(kind), effect_.GetRestTime(kind));
  if (IsTypingWaitKind(kind) && state_ == kTyping) {
    // Typing without an end reports the largest possible value, so it outlasts every other rest
    // time in the maximum below.
    const std::uint32_t typing = totalTime_ < 0 ? 0xFFFFFFFFu : TypingRestTime(totalTime_ - elapsed_);
    rest = std::max(rest, typing);
  }
  return rest;
}

// Detail, which "force" switches on whatever the hit mode, tests the picture's alpha under the
// point. Otherwise the boxes or ellipses of the single glyphs count, and the gaps between them are
// misses. Erased text and text under an effect are not hit.
bool CText::HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) {
  if ((!force && GetHitMode() == kHitNone) || !IsActive() || elements_.empty() || !picture_.IsCreated()) {
    return false;
  }
  const CTransform2D node = PaintMatrix(parentMatrix);
  if (!node.IsVisible()) {
    return false;
  }
  const bool detail = force || GetHitMode() == kHitDetail;
  // The glyph under the matrix: its box, and with detail its picture alpha there.
  const auto hitsGlyph = [&](const CTextElement& element, const CTransform2D& matrix) {
    double px = x;
    double py = y;
    InverseTransformPoint(matrix, px, py);
    const double w = RectWidth(element.rect);
    const double h = RectHeight(element.rect);
    if (!detail && GetHitMode() == kHitEllipse) {
      return PointInEllipse(px, py, CRectF{0.0, 0.0, w, h});
    }
    // Written as a negated test so that a coordinate that is not a number counts as a miss. It
    // also keeps px and py from being negative when they are cut to whole pixels below.
    if (!(px >= 0.0 && py >= 0.0 && px < w && py < h)) {
      return false;
    }
    if (!detail) {
      return true;
    }
    const std::int64_t sx =
        static_cast<std::int64_t>(element.rect.left) - content_.left + static_cast<std::int64_t>(px);
    const std::int64_t sy = static_cast<std::int64_t>(element.rect.top) - content_.top + static_cast<std::int64_t>(py);
    if (sx < 0 || sy < 0 || sx >= picture_.GetWidth() || sy >= picture_.GetHeight()) {
      return false;
    }
    const int alpha = static_cast<int>(picture_.Row(static_cast<int>(sy))[sx] >> 24);
    // The node's opacity counts as well, so a solid pixel of a strongly faded node can still be a
    // miss.
    return matrix.ApplyOpacity(alpha) > CNodeBase::kHitAlphaThreshold;
  };
  if (state_ == kTyping) {
    // Alpha can only be read from rendered glyphs, and a hit test may come before the first
    // drawing of this frame.
    RenderGlyphs(false);
    CTypingWalk walk(elements_, settings_.baseStyle, elapsed_, speedFactor_);
    while (walk.Next()) {
      const CTextElement& element = walk.GetElement();
      if (element.IsGlyph()) {
        const GlyphShow show = ShowGlyph(element, walk.GetStyle(), walk.GetTime(), walk.GetEffectTime());
        if (hitsGlyph(element, ThenTransform(show.matrix, node))) {
          return true;
        }
      }
    }
    return false;
  }
  if (state_ != kTypedOut) {
    return false;
  }
  RenderGlyphs(true);
  if (detail) {
    CTextElement whole;
    whole.rect = content_;
    return hitsGlyph(whole, ThenTransform(TranslationMatrix(content_.left, content_.top), node));
  }
  for (const CTextElement& element : elements_) {
    if (element.IsGlyph() &&
        hitsGlyph(element, ThenTransform(TranslationMatrix(element.rect.left, element.rect.top), node))) {
      return true;
    }
  }
  return false;
}
