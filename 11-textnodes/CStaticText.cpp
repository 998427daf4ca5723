/*
 * Lays out, draws and hit-tests a list of text and picture items that are filed by top edge in
 * bands of 1024 pixels. An item passes through parsing, measuring, line placing and ruby child
 * making, either when it is inserted without a rectangle or when preparation or drawing first
 * meets it in view. Items, elements and the glyph cache are then shared by drawing and hit
 * testing, which follow the font style from element to element in the same way. Faces must be set
 * before the items that use them. Mouse moves and pending refocus requests lead to one cursor test
 * that reports the item's data to the owner.
 */
#include "11-textnodes/CStaticText.h"

#include <algorithm>
#include <cmath>

#include "01-platform/WindowMessages.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/CQuietFatalErrors.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/math/NumberConversion.h"
#include "02-base/text/SjisString.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/draw/DrawImage.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptContext.h"
#include "05-script/ScriptEngineServices.h"
#include "06-text/glyph/GlyphCache.h"
#include "06-text/glyph/GlyphRasterizer.h"
#include "06-text/layout/ClampedAdd.h"
#include "06-text/layout/RubyGroupWalk.h"
#include "06-text/layout/RubyLayout.h"
#include "06-text/markup/DynamicMarkupParser.h"
#include "06-text/markup/MarkupParser.h"
#include "09-scene/redraw/PaintedRect.h"
#include "11-textnodes/CText.h"
#include "11-textnodes/TextNodeSupport.h"

namespace {

constexpr int kStaticTextFileId = 20766;
constexpr int kFaceLine = 118;
constexpr int kOriginLine = 236;
constexpr int kMeasureImageLine = 262;
constexpr const char* kFocusEvent = "OnStaticText_FocusText";

// The static mark-up: BR, FONT, RUBY and IMG without quote skipping, and the "(" ruby forms from version 600.
constexpr CMarkupRules kStaticMarkup{600, false, false};

// Takes the rectangle by value, so the caller's item or element keeps its place in node
// coordinates while the copy goes to screen coordinates for clipping.
CRect Mapped(CRect rect, const CTransform2D& matrix) {
  TransformRect(rect, matrix);
  return rect;
}

// A null clip lets everything through. Edges that merely touch do not meet: a rectangle ending at
// x = 100 is outside a clip that starts at 100.
bool Meets(const CRect& rect, const CRect* clip) {
  return clip == nullptr ||
         (rect.left < clip->right && rect.top < clip->bottom && rect.right > clip->left && rect.bottom > clip->top);
}

// Half-open, so two glyphs side by side never both claim the column they share: with edges 0 to 16
// and 16 to 32, x = 16 belongs to the second.
bool Contains(const CRect& rect, std::int64_t x, std::int64_t y) {
  return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

// Division truncates toward zero, so a top of 2500 goes to band 2, and band 0 takes tops from
// -1023 to 1023. ComputeViewKey truncates the same way, and the two must stay in step.
std::int32_t BandOf(std::int64_t top) { return ClampToInt32(top / CStaticText::kBandHeight); }

// The picture through the image cache, held until the last holder lets it go; a picture that cannot be loaded is
// held as one without pixels, so that it is not asked for again.
std::shared_ptr<CPixelBuffer> LoadCachedPicture(const CPath& path) {
  CPixelBuffer* picture = GetImageCache().Load(path, nullptr, false, 0);
  if (picture == nullptr) {
    return std::make_shared<CPixelBuffer>();
  }
  // The cache owns these pixels, so the deleter hands the picture back with Release instead of
  // deleting it. The empty stand-by picture above is an ordinary shared object and never goes to
  // the cache.
  return std::shared_ptr<CPixelBuffer>(picture, [](CPixelBuffer* held) { GetImageCache().Release(held); });
}

// Gives 0 for a null pointer and for a picture without pixels, so layout can go on with a failed
// picture as a box of no size.
std::int32_t PictureWidth(const CPixelBuffer* picture) {
  return picture != nullptr && picture->IsCreated() ? picture->GetWidth() : 0;
}
std::int32_t PictureHeight(const CPixelBuffer* picture) {
  return picture != nullptr && picture->IsCreated() ? picture->GetHeight() : 0;
}

// The rectangle of a picture put at (x, y) by its origin; a picture without pixels is 0 x 0 there.
CRect PlaceImage(std::int32_t x, std::int32_t y, const CScriptValue& originX, const CScriptValue& originY,
                 const CPixelBuffer* picture) {
  const std::int32_t width = PictureWidth(picture);
  const std::int32_t height = PictureHeight(picture);
  std::int32_t ox = 0;
  std::int32_t oy = 0;
  CStaticText::ComputeImageOrigin(originX, originY, width, height, ox, oy);
  // The origin is the point inside the picture that lands on (x, y), so it is subtracted. With x =
  // 100, a width of 75 and an origin of 50 percent, ox is 37, left is 63 and right is 138.
  const std::int32_t left = Add(x, -static_cast<std::int64_t>(ox));
  const std::int32_t top = Add(y, -static_cast<std::int64_t>(oy));
  return CRect{left, top, Add(left, width), Add(top, height)};
}

// Adds the owner's set to a private copy of the node's set; null means that the owner shares none.
void Unite(std::set<std::string>& own, const std::set<std::string>* shared) {
  if (shared != nullptr) {
    own.insert(shared->begin(), shared->end());
  }
}

}  // namespace

// The width and height are the box for the node's own text only; other text items bring their own
// maximum size to InsertItem.
CStaticText::CStaticText(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height)
    : CDrawableNode(x, y, depth, 1, kSamplingNearest) {
  settings_.layout.width = width;
  settings_.layout.height = height;
}

// The listener part is built fresh and listening_ starts false, because the owner's list holds the
// other node's address, not this one's. The copy registers itself at its own Reset.
CStaticText::CStaticText(const CStaticText& other)
    : CDrawableNode(other), CMessageListener(), settings_(other.settings_), faces_(other.faces_) {}

CStaticText::~CStaticText() {
  // The owner's listener list holds a plain pointer to this node, so it has to come off the list
  // before the object goes away.
  StopListening();
  // Items and their pictures go before the node (ruby children are ordinary children).
  bands_.clear();
}

std::unique_ptr<CNodeBase> CStaticText::Clone() const { return std::make_unique<CStaticText>(*this); }

// Set a face before inserting items that use it. Replacing it later changes the glyphs drawn ahead
// of an item's first style element, but not the boxes already measured for them.
void CStaticText::SetItemFace(std::int32_t id, const CFontStyle& style) { faces_[id] = style; }

// An unknown id is an internal error, not a fallback to another face. The reference points into a
// map entry, so it stays good while further faces are added; callers keep its address for a whole
// pass over the elements.
const CFontStyle& CStaticText::FaceOf(std::int32_t faceId) const {
  const auto found = faces_.find(faceId);
  if (found == faces_.end()) {
    RaiseInternalError(kStaticTextFileId, kFaceLine);
  }
  return found->second;
}

void CStaticText::CheckMarkup(const CTextStyleTable* moduleStyles) {
  CStaticTextTextItem item;
  item.text = settings_.text;
  // Works on a scratch item and leaves the rubies unnamed, so checking neither files anything in
  // the bands nor moves the ruby count. Face 0 must already be set.
  ParseItem(item, moduleStyles, false);
  // Each ruby is a text node of its own, with the text nodes' mark-up: what it cannot read stops the compile too,
  // not the game later.
  for (const CTextElement& element : item.elements) {
    if (element.kind == TextElementKind::kRubyOpen) {
      CText ruby(0, 0, 0, 0, 0, element.text);
      ruby.GetSettings().resourceFolder = settings_.baseFolder;
      ruby.CheckMarkup(moduleStyles);
    }
  }
}

// ---- Items. ----

void CStaticText::Insert(std::unique_ptr<CStaticTextItem> item) {
  content_ = CRect::Union(content_, item->rect);
  bands_[BandOf(item->rect.top)].push_back(std::move(item));
}

CStaticTextTextItem& CStaticText::InsertItem(std::int32_t maxWidth, std::int32_t maxHeight, std::int32_t x,
                                             std::int32_t y, std::string text, const CRect* rect, std::int32_t faceId,
                                             std::int32_t data) {
  auto item = std::make_unique<CStaticTextTextItem>();
  item->maxWidth = maxWidth;
  item->maxHeight = maxHeight;
  item->x = x;
  item->y = y;
  item->text = std::move(text);
  item->faceId = faceId;
  item->data = data;
  // A given rectangle puts off the costly layout: the item is only filed, and PrepareItems or
  // DrawTextItem lays it out when that rectangle meets the clip. Without one the layout must run
  // now, since Insert needs the top edge.
  if (rect != nullptr) {
    item->rect = *rect;
  } else {
    LayOutItem(*item);
  }
  // The reference is taken before the pointer is moved away. The item itself stays at its heap
  // address while its band's vector grows, so the reference holds until the bands are cleared.
  CStaticTextTextItem& inserted = *item;
  Insert(std::move(item));
  return inserted;
}

CStaticTextImageItem& CStaticText::InsertImage(const CStaticTextItemData& itemData, const CRect* rect) {
  auto item = std::make_unique<CStaticTextImageItem>();
  item->x = itemData.x;
  item->y = itemData.y;
  item->originX = itemData.originX;
  item->originY = itemData.originY;
  item->path = itemData.path;
  if (rect != nullptr) {
    item->rect = *rect;
  } else {
    MeasureImageItem(*item);
  }
  CStaticTextImageItem& inserted = *item;
  Insert(std::move(item));
  return inserted;
}

CStaticTextImageItem& CStaticText::InsertImageAt(const CPath& path, std::int32_t x, std::int32_t y, const CRect* rect) {
  CStaticTextItemData itemData;
  itemData.x = x;
  itemData.y = y;
  itemData.path = path;
  return InsertImage(itemData, rect);
}

void CStaticText::ComputeImageOrigin(const CScriptValue& originX, const CScriptValue& originY, std::int32_t width,
                                     std::int32_t height, std::int32_t& ox, std::int32_t& oy) {
  // Empty means 0, an int is a pixel offset, and a percent is taken of the picture's size with the
  // fraction cut off: 50 percent of 75 is 37.5 and gives 37.
  const auto offset = [](const CScriptValue& value, std::int32_t size) -> std::int32_t {
    if (value.IsEmpty()) {
      return 0;
    }
    if (value.GetKind() == kKindInt) {
      return value.GetInt();
    }
    if (value.GetKind() == kKindPercent) {
      return SaturateToInt32(std::trunc(value.GetFloat() * size * 0.01));
    }
    RaiseInternalError(kStaticTextFileId, kOriginLine);
  };
  ox = offset(originX, width);
  oy = offset(originY, height);
}

void CStaticText::MeasureImageItem(CStaticTextImageItem& item) {
  // The picture is asked for once and then held by the item. A failed load is held too, as a
  // non-null picture without pixels, so null here means only that nothing was tried yet.
  if (item.image == nullptr) {
    item.image = LoadCachedPicture(item.path);
  }
  item.laidOut = true;
  item.rect = PlaceImage(item.x, item.y, item.originX, item.originY, item.image.get());
}

// ---- Layout of a text item. ----

void CStaticText::ParseItem(CStaticTextTextItem& item, const CTextStyleTable* moduleStyles, bool nameRubies) {
  CMarkupSettings markup;
  markup.version = GetLanguageLevel();
  static_cast<CFontStyle&>(markup.baseStyle) = FaceOf(item.faceId);
  markup.baseSize = markup.baseStyle.size;
  markup.resourceFolder = settings_.baseFolder;
  markup.moduleStyles = moduleStyles;
  // Remembers where this parse starts, so that a failed attempt can be cut off again without
  // touching elements that were there before.
  const std::size_t first = item.elements.size();
  bool readable = true;
  if (settings_.plainOnMarkupError) {
    // Error boxes are silenced for the first attempt only; the guard ends with this block. The
    // attempt gets a copy of the settings because the second parse may still need them.
    const CQuietFatalErrors quiet;
    try {
      CMarkupParser(markup, kStaticMarkup).ParseText(item.text, true, item.elements);
    } catch (const CException_Abort&) {
      // A parse that stops half way may leave elements behind. They are dropped before the escaped
      // text is read, or the start of the text would show twice.
      item.elements.resize(first);
      readable = false;
    }
  }
  // Runs in two cases: without the fallback, where an error goes on to the caller, and after a
  // failed attempt, where the escaped text is read instead. Text that was readable at the first
  // attempt is not parsed again.
  if (!settings_.plainOnMarkupError || !readable) {
    CMarkupParser(std::move(markup), kStaticMarkup)
        .ParseText(readable ? item.text : PlainMarkup(item.text), true, item.elements);
  }
  if (!nameRubies) {
    return;
  }
  // Every ruby of the node takes the next name, across all its items, until the next Reset.
  for (std::size_t i = first; i < item.elements.size(); ++i) {
    if (item.elements[i].kind == TextElementKind::kRubyOpen) {
      item.elements[i].childName = FormatString("RUBY%03d", rubyCounter_++);
    }
  }
}

// Builds a fresh copy for each layout: the item's own box replaces the node's, and the owner's
// shared sets are merged in as they stand at that moment. settings_ itself is not altered.
CLayoutSettings CStaticText::MakeLayoutSettings(const CStaticTextTextItem& item) const {
  CLayoutSettings layout = settings_.layout;
  layout.width = item.maxWidth;
  layout.height = item.maxHeight;
  Unite(layout.indentAuto, settings_.sharedIndentAuto);
  Unite(layout.forbidHead, settings_.sharedForbidHead);
  Unite(layout.forbidHang, settings_.sharedForbidHang);
  // Every overflowing character of a line counts toward the hang limits.
  layout.countEveryOverflow = true;
  layout.lineBoxBeforeLineMin = true;
  layout.unknownCharAlignKeepsPlace = true;
  layout.version = GetLanguageLevel();
  return layout;
}

void CStaticText::BuildLines(CStaticTextTextItem& item, bool align) {
  const bool horizontal = settings_.layout.horizontal;
  CGlyphRasterizer rasterizer(GetLanguageLevel(), true);
  // Characters carry no font of their own; the last style element before them decides, and the
  // item's face applies until the first one. Each pass over the elements has to follow the styles
  // in this way.
  const CFontStyle* style = &FaceOf(item.faceId);
  for (CTextElement& element : item.elements) {
    switch (element.kind) {
      case TextElementKind::kStyle:
        style = element.style.get();
        break;
      case TextElementKind::kChar: {
        const GlyphMeasure m = rasterizer.MeasureChar(*style, element.text, horizontal);
        element.boxWidth = m.boxWidth;
        element.boxHeight = m.boxHeight;
        element.ascent = m.ascent;
        element.descent = m.descent;
        break;
      }
      case TextElementKind::kImage:
        if (element.picture == nullptr) {
          element.picture = LoadCachedPicture(element.path);
        }
        // An image stands on the baseline.
        element.boxWidth = PictureWidth(element.picture.get());
        element.boxHeight = PictureHeight(element.picture.get());
        element.ascent = element.boxHeight;
        element.descent = 0;
        break;
      default:
        break;
    }
  }
  // Laid out at the origin and moved to the item's place: the box edges are relative to the item.
  CLineLayout layout(MakeLayoutSettings(item));
  layout.Place(item.elements, 0, item.elements.size());
  layout.FinishOpenLine(item.elements);
  // Read before alignment, so the box is the same with and without align. MeasureText relies on
  // this when it skips the alignment step.
  const CRect total = layout.GetTotalRect();
  if (align) {
    layout.AlignLines(item.elements, 0);
  }
  item.lines = layout.GetLines();
  for (CLineRecord& line : item.lines) {
    line.x0 = Add(line.x0, item.x);
    line.y0 = Add(line.y0, item.y);
    if (!line.rect.IsEmpty()) {
      line.rect = OffsetRect(line.rect, item.x, item.y);
    }
  }
  for (CTextElement& element : item.elements) {
    if (element.IsGlyph()) {
      element.rect = OffsetRect(element.rect, item.x, item.y);
    }
  }
  // The box starts at the item's position, not at the first glyph. An item at (10, 20) whose lines
  // reach 200 to the right and 48 down gets {10, 20, 210, 68}; one without any extent gets {10,
  // 20, 10, 20}.
  item.rect = total.IsEmpty() ? CRect{item.x, item.y, item.x, item.y}
                              : CRect{item.x, item.y, Add(item.x, total.right), Add(item.y, total.bottom)};
}

void CStaticText::LayOutItem(CStaticTextTextItem& item) {
  item.laidOut = true;
  // Clearing lets the same item be laid out again without doubling its elements, because ParseItem
  // appends to the list.
  item.elements.clear();
  if (!item.text.empty()) {
    ParseItem(item, FindNodeModuleStyles(*this, settings_.scriptPath), true);
  }
  BuildLines(item, true);
  // Replaces the line box from BuildLines with the union of the glyph boxes, after alignment. If
  // an item at x = 10 has glyphs from 30 to 90, its left edge becomes 30, so culling and the
  // cursor test follow the visible text.
  item.rect = CRect{};
  for (const CTextElement& element : item.elements) {
    if (element.IsGlyph()) {
      item.rect = CRect::Union(item.rect, element.rect);
    }
  }
  if (settings_.makeRubyChildren) {
    MakeRubyChildren(item);
  }
}

// Walks the elements once, following the style and the name of the last opened ruby, and lets the
// group walk say when a ruby can be planned. The rubies must have been named by ParseItem and the
// glyphs placed by BuildLines before this runs.
void CStaticText::MakeRubyChildren(CStaticTextTextItem& item) {
  CGlyphRasterizer rasterizer(GetLanguageLevel(), true);
  CTextStyle style;
  static_cast<CFontStyle&>(style) = FaceOf(item.faceId);
  std::string name;
  // Shown at once: the base's typing time plays no part.
  CRubyGroupWalk walk(false);
  for (const CTextElement& element : item.elements) {
    if (element.kind == TextElementKind::kStyle) {
      static_cast<CFontStyle&>(style) = *element.style;
    } else if (element.kind == TextElementKind::kRubyOpen) {
      name = element.childName;
    }
    if (!walk.Take(element, &style)) {
      continue;
    }
    CRubyGroupInfo& group = walk.Group();
    group.horizontal = settings_.layout.horizontal;
    group.version = GetLanguageLevel();
    group.rubySize = settings_.rubySize;
    group.rubyOffset = settings_.rubyOffset;
    group.rubyFace = settings_.rubyFace;
    CRubyChildPlan plan;
    if (!PlanRubyChild(group, rasterizer, plan)) {
      continue;
    }
    // Shown at once: no effect, interval or sound.
    plan.style.effect = 1;
    plan.style.interval = 0;
    plan.style.speed = 0;
    plan.style.sound = CPath();
    auto child = CText::MakeRubyChild(plan, group.text, settings_.layout.horizontal, settings_.scriptPath,
                                      settings_.baseFolder, *this);
    // The ruby of outside text falls back as the text itself does.
    child->GetSettings().plainOnMarkupError = settings_.plainOnMarkupError;
    // A Reset numbers the rubies from 0 again: the child of an earlier layout gives way.
    if (CNodeBase* old = FindByPath(name)) {
      EraseChild(old);
    }
    // The plain pointer is kept because ownership moves to the node in the next call; the child is
    // reset and started only once it hangs under this node.
    CText* added = child.get();
    AddChildByPath(name, std::move(child));
    added->Reset();
    added->Start();
  }
}

// Fills a temporary node and runs the same parse and line building as a real item, so that the
// planned rectangle agrees with the later layout. The node has no owner, gets no module styles,
// makes no ruby children and files no item. The shared sets only need to live for the call.
CRect CStaticText::MeasureText(const CStaticTextLayoutParams& params) {
  CStaticText node(0, 0, 0, 0, 0);
  Settings& s = node.settings_;
  s.rubySize = params.rubySize;
  s.rubyOffset = params.rubyOffset;
  s.layout.rubyBreak = params.rubyBreak;
  s.layout.indentNext = params.indentNext;
  s.layout.indentExtra = params.indentExtra;
  s.layout.forbidHeadMode = params.forbidHeadMode;
  s.layout.forbidHeadMax = params.forbidHeadMax;
  s.layout.forbidHangMax = params.forbidHangMax;
  s.sharedForbidHead = params.forbidHead;
  s.sharedForbidHang = params.forbidHang;
  s.sharedIndentAuto = params.indentAuto;
  node.SetLanguageLevel(params.version);
  node.SetItemFace(kMeasureFace, params.style);
  CStaticTextTextItem item;
  item.x = params.x;
  item.y = params.y;
  item.maxWidth = params.maxWidth;
  item.maxHeight = params.maxHeight;
  item.text = params.text;
  item.faceId = kMeasureFace;
  if (!item.text.empty()) {
    node.ParseItem(item, nullptr, false);
  }
  node.BuildLines(item, false);
  return item.rect;
}

bool CStaticText::IsReadableMarkup(const std::string& text, std::int32_t version) {
  CMarkupSettings markup;
  markup.version = version;
  std::vector<CTextElement> elements;
  const CQuietFatalErrors quiet;
  // Only success or failure matters, and the elements are thrown away. Other exceptions than the
  // abort of a fatal error are not caught here and reach the caller.
  try {
    CMarkupParser(std::move(markup), kStaticMarkup).ParseText(text, true, elements);
  } catch (const CException_Abort&) {
    return false;
  }
  return true;
}

std::string CStaticText::PlainMarkup(const std::string& text) { return EscapeTextForMarkup(text); }

CRect CStaticText::MeasureImage(const CStaticTextItemData& itemData) {
  // The picture is held only for this call and let go on return; an item made from the same data
  // later asks the cache for it again.
  const std::shared_ptr<CPixelBuffer> picture = LoadCachedPicture(itemData.path);
  if (!picture->IsCreated()) {
    ReportLoadError(kStaticTextFileId, kMeasureImageLine, 0);
  }
  return PlaceImage(itemData.x, itemData.y, itemData.originX, itemData.originY, picture.get());
}

CRect CStaticText::MeasureImageAt(const CPath& path, std::int32_t x, std::int32_t y) {
  CStaticTextItemData itemData;
  itemData.x = x;
  itemData.y = y;
  itemData.path = path;
  return MeasureImage(itemData);
}

// ---- Bands and preparation. ----

std::int32_t CStaticText::ComputeViewKey(const CTransform2D& matrix) {
  // The node's origin is mapped to see how far the content is scrolled. When it lies at y = -2500,
  // the key is 2500 / 1024 cut to 2, and bands 1 to 3 are visited, which hold tops from 1024 to
  // 4095.
  double x = 0.0;
  double y = 0.0;
  matrix.TransformPoint(x, y);
  return SaturateToInt32(std::trunc(-y / kBandHeight));
}

template <class Visit>
bool CStaticText::VisitBands(std::int32_t key, Visit visit) {
  // The band before the key catches items that start above the view and reach into it; the one
  // after catches those that start lower in the view. Bands without items are not in the map and
  // cost nothing. The visitor may lay items out, but it must not insert items or clear bands_,
  // since the loops hold iterators into them.
  const auto end = bands_.upper_bound(Add(key, 1));
  for (auto band = bands_.lower_bound(Add(key, -1)); band != end; ++band) {
    for (const std::unique_ptr<CStaticTextItem>& item : band->second) {
      if (visit(*item)) {
        return true;
      }
    }
  }
  return false;
}

void CStaticText::PrepareItems(const CTransform2D& transform, const CRect* clip) {
  VisitBands(ComputeViewKey(transform), [&](CStaticTextItem& item) {
    // Uses the rectangle measured at insertion, as no glyphs exist yet. Items already laid out are
    // passed over, preloading included. Returning false at the end keeps the walk going through
    // all three bands.
    if (!item.laidOut && Meets(Mapped(item.rect, transform), clip)) {
      if (item.GetKind() == CStaticTextItem::kText) {
        auto& text = static_cast<CStaticTextTextItem&>(item);
        LayOutItem(text);
        PreloadGlyphs(text, transform, clip);
      } else {
        MeasureImageItem(static_cast<CStaticTextImageItem&>(item));
      }
    }
    return false;
  });
}

void CStaticText::PreloadGlyphs(CStaticTextTextItem& item, const CTransform2D& transform, const CRect* clip) {
  const CFontStyle* style = &FaceOf(item.faceId);
  for (CTextElement& element : item.elements) {
    if (element.kind == TextElementKind::kStyle) {
      style = element.style.get();
    } else if (element.kind == TextElementKind::kImage) {
      if (element.picture == nullptr) {
        element.picture = LoadCachedPicture(element.path);
      }
    } else if (element.kind == TextElementKind::kChar && Meets(Mapped(element.rect, transform), clip)) {
      std::uint16_t code = 0;
      ReadCharCode(element.text, 0, code);
      // The picture is fetched only to fill the cache, so the arguments must match those in
      // DrawTextItem; a difference in any of them would ask for another glyph and leave the work
      // to the first frame.
      GetGlyphCache().GetGlyphImage(style->face, settings_.layout.horizontal, style->size, style->color, code,
                                    GetLanguageLevel());
    }
  }
}

// ---- Drawing. ----

void CStaticText::DrawPicture(CPixelBuffer& target, const CPixelBuffer& picture, const CTransform2D& matrix,
                              std::int32_t left, std::int32_t top, const CRect& clip, std::int32_t flags) {
  // The picture is first moved to its place in node coordinates and only then put through the
  // node's matrix, so scaling and rotation act on the whole text and not on each glyph about its
  // own corner.
  DrawImage(target, picture, ThenTransform(TranslationMatrix(left, top), matrix), nullptr, GetBlendMode(),
            GetSampling() == kSamplingBilinear, false, false, GetColor(), GetDynamicBlend(), flags, &clip, nullptr);
}

void CStaticText::DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip,
                           std::int32_t flags) {
  const CTransform2D matrix = PaintMatrix(parentMatrix);
  // Bands are walked from top to bottom and each in insertion order, so where items overlap the
  // later one is painted over the earlier.
  VisitBands(ComputeViewKey(matrix), [&](CStaticTextItem& item) {
    if (Meets(Mapped(item.rect, matrix), &clip)) {
      if (item.GetKind() == CStaticTextItem::kText) {
        DrawTextItem(static_cast<CStaticTextTextItem&>(item), target, matrix, clip, flags);
      } else {
        DrawImageItem(static_cast<CStaticTextImageItem&>(item), target, matrix, clip, flags);
      }
    }
    return false;
  });
}

void CStaticText::DrawTextItem(CStaticTextTextItem& item, CPixelBuffer& target, const CTransform2D& matrix,
                               const CRect& clip, std::int32_t flags) {
  // Covers items that came into view without PrepareItems, for instance by scrolling. Their
  // layout, ruby children included, then happens during this draw.
  if (!item.laidOut) {
    LayOutItem(item);
  }
  if (item.elements.empty()) {
    return;
  }
  const CFontStyle* style = &FaceOf(item.faceId);
  for (CTextElement& element : item.elements) {
    switch (element.kind) {
      case TextElementKind::kStyle:
        style = element.style.get();
        break;
      case TextElementKind::kImage:
        if (element.picture == nullptr) {
          element.picture = LoadCachedPicture(element.path);
        }
        DrawPicture(target, *element.picture, matrix, element.rect.left, element.rect.top, clip, flags);
        break;
      case TextElementKind::kChar: {
        // The clip test sits in the character case alone: style elements must be followed even
        // when the text around them is out of view, or the glyphs after them would take the wrong
        // font.
        if (!Meets(Mapped(element.rect, matrix), &clip)) {
          break;
        }
        std::uint16_t code = 0;
        ReadCharCode(element.text, 0, code);
        const CPixelBuffer& glyph = GetGlyphCache().GetGlyphImage(style->face, settings_.layout.horizontal, style->size,
                                                                  style->color, code, GetLanguageLevel());
        // A character may have a glyph without pixels; it keeps its room in the line and draws
        // nothing.
        if (glyph.IsCreated()) {
          DrawPicture(target, glyph, matrix, element.rect.left, element.rect.top, clip, flags);
        }
        break;
      }
      default:
        break;
    }
  }
}

void CStaticText::DrawImageItem(CStaticTextImageItem& item, CPixelBuffer& target, const CTransform2D& matrix,
                                const CRect& clip, std::int32_t flags) {
  if (!item.laidOut) {
    MeasureImageItem(item);
  }
  if (item.image != nullptr && item.image->IsCreated()) {
    DrawPicture(target, *item.image, matrix, item.rect.left, item.rect.top, clip, flags);
  }
}

// ---- Hit and focus. ----

bool CStaticText::HitsPicture(const CPixelBuffer* picture, std::int32_t x, std::int32_t y, double opacity,
                              bool force) const {
  // The bounds are checked before any mode is looked at, because the detail mode reads the pixel
  // at (x, y) directly.
  if (picture == nullptr || !picture->IsCreated() || x < 0 || y < 0 || x >= picture->GetWidth() ||
      y >= picture->GetHeight()) {
    return false;
  }
  const std::int32_t mode = force ? kHitDetail : GetHitMode();
  switch (mode) {
    case kHitDetail: {
      const int alpha = static_cast<int>(picture->Row(y)[x] >> 24);
      // The pixel's alpha is scaled by the node's opacity and rounded to the nearest whole number:
      // alpha 5 at opacity 0.5 is 2.5 and counts as 3. It must exceed the threshold, not just
      // equal it.
      return std::floor(alpha * opacity + 0.5) > CNodeBase::kHitAlphaThreshold;
    }
    case kHitEllipse:
      return PointInEllipse(
          x, y, CRectF{0.0, 0.0, static_cast<double>(picture->GetWidth()), static_cast<double>(picture->GetHeight())});
    case kHitRect:
      return true;
    default:
      return false;
  }
}

bool CStaticText::HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) {
  if (!force && GetHitMode() == kHitNone) {
    return false;
  }
  if (!IsActive()) {
    return false;
  }
  const CTransform2D matrix = PaintMatrix(parentMatrix);
  if (!matrix.IsVisible()) {
    return false;
  }
  InverseTransformPoint(matrix, x, y);
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  // Written as a negated comparison so that NaN is turned away too. A double outside the int32
  // range must not reach the casts below, where the conversion would be undefined.
  if (!(std::fabs(fx) < 2147483647.0 && std::fabs(fy) < 2147483647.0)) {
    return false;
  }
  const auto px = static_cast<std::int32_t>(fx);
  const auto py = static_cast<std::int32_t>(fy);
  const auto band = bands_.find(BandOf(py));
  if (band == bands_.end()) {
    return false;
  }
  CStaticTextItem* hit = nullptr;
  for (const std::unique_ptr<CStaticTextItem>& item : band->second) {
    if (Contains(item->rect, px, py)) {
      hit = item.get();
      break;
    }
  }
  // An item that is not laid out has no glyphs or picture to test, so it cannot be hit yet, even
  // with the point inside its measured rectangle.
  if (hit == nullptr || !hit->laidOut) {
    return false;
  }
  if (hit->GetKind() == CStaticTextItem::kImage) {
    const auto& image = static_cast<const CStaticTextImageItem&>(*hit);
    return HitsPicture(image.image.get(), px - image.rect.left, py - image.rect.top, matrix.opacity, force);
  }
  auto& text = static_cast<CStaticTextTextItem&>(*hit);
  const CFontStyle* style = &FaceOf(text.faceId);
  for (const CTextElement& element : text.elements) {
    if (element.kind == TextElementKind::kStyle) {
      style = element.style.get();
    } else if (element.IsGlyph() && Contains(element.rect, px, py)) {
      const CPixelBuffer* picture = element.picture.get();
      if (element.kind == TextElementKind::kChar) {
        std::uint16_t code = 0;
        ReadCharCode(element.text, 0, code);
        picture = &GetGlyphCache().GetGlyphImage(style->face, settings_.layout.horizontal, style->size, style->color,
                                                 code, GetLanguageLevel());
      }
      // A miss on one glyph does not end the search, as boxes can overlap and another glyph may be
      // solid there. A point in the gaps between glyphs hits nothing.
      if (HitsPicture(picture, px - element.rect.left, py - element.rect.top, matrix.opacity, force)) {
        return true;
      }
    }
  }
  return false;
}

bool CStaticText::RunFocusTest() {
  CScriptContext* owner = GetOwnerHost();
  if (!settings_.focusEnabled || owner == nullptr) {
    return false;
  }
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  GetScriptEngineServices().GetCursorPosLogical(cx, cy);
  CTransform2D global;
  ComputeScreenMatrix(global);
  double x = cx;
  double y = cy;
  InverseTransformPoint(global, x, y);
  if (!(std::fabs(x) < 2147483647.0 && std::fabs(y) < 2147483647.0)) {
    return false;
  }
  const auto px = static_cast<std::int32_t>(x);
  const auto py = static_cast<std::int32_t>(y);
  std::int32_t data = 0;
  // Tests the item's rectangle only, not its glyphs, so the gaps between characters count and an
  // item that is not laid out yet can be found. Pictures are passed over, and the first text item
  // found wins.
  const bool found = VisitBands(ComputeViewKey(global), [&](const CStaticTextItem& item) {
    if (item.GetKind() != CStaticTextItem::kText || !Contains(item.rect, px, py)) {
      return false;
    }
    data = static_cast<const CStaticTextTextItem&>(item).data;
    return true;
  });
  if (!found) {
    return false;
  }
  // The event goes out after the walk has ended and with the data already copied, so a script that
  // changes the items in reply does not disturb the iteration.
  CScriptCommand event(kFocusEvent);
  event.AddInt("data", data);
  owner->SystemCommand(event);
  return true;
}

int CStaticText::HandleMessage(platform::WindowHandle /*window*/, std::uint32_t message, platform::WPARAM /*wParam*/,
                               platform::LPARAM /*lParam*/) {
  switch (message) {
    case platform::WM_ACTIVATE:
    case platform::WM_ACTIVATEAPP:
      // Activation only leaves a request, so several such messages before the next update lead to
      // a single test there.
      refocus_ = true;
      return 0;
    case platform::WM_MOUSEMOVE:
      return RunFocusTest() ? 1 : 0;
    default:
      return 0;
  }
}

void CStaticText::Listen() {
  if (!listening_) {
    // Without an owner the flag stays false, so a later Reset tries again. The flag also keeps
    // repeated Resets from registering the node twice.
    if (CScriptContext* owner = GetOwnerHost()) {
      owner->AddMessageListener(this, 0);
      listening_ = true;
    }
  }
}

void CStaticText::StopListening() {
  if (listening_) {
    if (CScriptContext* owner = GetOwnerHost()) {
      owner->RemoveMessageListener(this);
    }
    listening_ = false;
  }
}

// ---- Node operations. ----

void CStaticText::Reset() {
  // Set back before the text is inserted below, because that layout already hands out ruby names.
  rubyCounter_ = 0;
  refocus_ = false;
  CDrawableNode::Reset();
  if (!settings_.text.empty()) {
    // No rectangle is given, so the text is laid out right here; face 0 must have been set by now,
    // or FaceOf raises an internal error.
    InsertItem(settings_.layout.width, settings_.layout.height, 0, 0, settings_.text, nullptr, 0, 0);
  }
  Listen();
}

void CStaticText::Finalize() {
  StopListening();
  CDrawableNode::Finalize();
}

// Dropping the items also lets go of their pictures. References returned by InsertItem and
// InsertImage are dead after this, and the content rectangle starts again from empty.
void CStaticText::StopAllActions() {
  bands_.clear();
  content_ = CRect{};
  CDrawableNode::StopAllActions();
}

void CStaticText::Prepare(const CTransform2D& parentMatrix) {
  // Asked before the base class goes on with its own preparation. When the content moves under a
  // resting mouse no WM_MOUSEMOVE arrives, so the change itself has to request the focus test.
  if (IsChanged() || !GetPendingRects().empty() || IsAnyChildDirty()) {
    refocus_ = true;
  }
  CDrawableNode::Prepare(parentMatrix);
}

void CStaticText::OnStop() { refocus_ = true; }

void CStaticText::UpdateActions(std::uint32_t ms) {
  if (refocus_) {
    // While keys are in use the resting mouse must not take the focus. The request is dropped in
    // that case, not kept for later: the flag is cleared either way.
    if (!GetScriptEngineServices().IsKeyOperation()) {
      RunFocusTest();
    }
    refocus_ = false;
  }
  CDrawableNode::UpdateActions(ms);
}

// Takes the larger of the set box and the content's far edges: a box of 600 x 400 with items
// reaching down to 1500 gives 600 x 1500.
void CStaticText::GetSize(std::int32_t* width, std::int32_t* height) {
  *width = std::max(settings_.layout.width, content_.right);
  *height = std::max(settings_.layout.height, content_.bottom);
}

bool CStaticText::IsVisibleUnder(const CTransform2D& parentMatrix) {
  return IsActive() && PaintMatrix(parentMatrix).IsVisible();
}

void CStaticText::UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* /*clip*/) {
  // A node that is hidden or inactive adds nothing to its painted area; otherwise the content
  // rectangle is joined in under the node's own content matrix, not the one passed in.
  if (IsVisibleUnder(parentMatrix)) {
    CTransform2D content;
    UnitePaintedRect(*this, ComputeContentMatrix(content));
  }
}
