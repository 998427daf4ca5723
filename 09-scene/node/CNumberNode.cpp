/*
 * Shows an integer as a row of cells cut from a digit picture. Refresh loads the picture from the
 * image cache and fixes the cell size; ShownCount, CellLeft and ForEachCell then work the layout
 * out afresh from the current value, and drawing, hit testing and the draw rectangle share them.
 * Since no layout is stored, a new value only has to mark the node as changed. The picture is held
 * from the cache and has to be released once per load; without it the node neither draws nor takes
 * hits.
 */
#include "09-scene/node/CNumberNode.h"

#include <algorithm>
#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/NumberConversion.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/DrawImage.h"
#include "05-script/CScriptCommand.h"
#include "09-scene/node/AreaHitTest.h"
#include "09-scene/redraw/PaintedRect.h"

namespace {

constexpr int kNumberNodeFileId = 20078;
// CellLeft is given one of these numbers, so that a bad alignment is reported under its caller's;
// GetDrawRect and DrawSelf share this one.
constexpr int kDrawRectLine = 215;
constexpr int kHitTestLine = 292;
constexpr int kNumberNodeEmptyPathLine = 418;
constexpr int kNumberNodeLoadLine = 424;
constexpr int kWidthSpecLine = 434;
constexpr int kHeightSpecLine = 440;
constexpr int kNumberNodeCachePriority = 1000;
constexpr char kAuto[] = "Auto";

// The cell side of a size value: an int as it is, "Auto" the picture's side divided by the divisor.
std::int32_t ResolveCellSide(const CScriptValue& side, std::int32_t pictureSide, std::int32_t divisor, int line) {
  if (side.GetKind() == kKindInt) {
    return side.GetInt();
  }
  if (IsWord(side, kAuto)) {
    // The division drops the remainder: a picture 205 pixels wide gives cells of 20, and its last
    // 5 columns are never shown.
    return pictureSide / divisor;
  }
  RaiseInternalError(kNumberNodeFileId, line);
}

// The digits of the number without its sign (also for the smallest int).
std::int64_t Magnitude(std::int32_t value) { return std::abs(static_cast<std::int64_t>(value)); }

std::int64_t DigitCount(std::int64_t magnitude) {
  // Starting at 1 gives the number 0 one digit; 1234 is divided three times and gives 4.
  std::int64_t count = 1;
  while (magnitude >= 10) {
    magnitude /= 10;
    ++count;
  }
  return count;
}

}  // namespace

// A negative digit count becomes 0. The picture and the cell size stay unset until Refresh, and
// the alignment is not checked before CellLeft uses it.
CNumberNode::CNumberNode(std::int32_t x, std::int32_t y, std::int32_t depth, int blendMode, std::uint8_t sampling,
                         const CPath& image, const CScriptValue& cellWidth, const CScriptValue& cellHeight,
                         std::int32_t value, std::int32_t digits, bool expand, bool fill, std::int32_t alignment,
                         std::int32_t spacing)
    : CDrawableNode(x, y, depth, blendMode, sampling),
      path_(image),
      widthSpec_(cellWidth),
      heightSpec_(cellHeight),
      digits_(std::clamp(digits, 0, kMaxDigits)),
      expand_(expand),
      fill_(fill),
      value_(value),
      alignment_(alignment),
      spacing_(spacing) {}

// image_ is left null on purpose: sharing the pointer would release one load twice, once from each
// node.
CNumberNode::CNumberNode(const CNumberNode& other)
    : CDrawableNode(other),
      path_(other.path_),
      widthSpec_(other.widthSpec_),
      heightSpec_(other.heightSpec_),
      digits_(other.digits_),
      expand_(other.expand_),
      fill_(other.fill_),
      value_(other.value_),
      alignment_(other.alignment_),
      spacing_(other.spacing_) {}

CNumberNode::~CNumberNode() { ReleaseImage(); }

std::unique_ptr<CNodeBase> CNumberNode::Clone() const { return std::make_unique<CNumberNode>(*this); }

void CNumberNode::ReleaseImage() {
  if (image_ != nullptr) {
    GetImageCache().Release(image_);
    // Clearing the pointer makes a second call harmless, as when the destructor follows
    // StopAllActions.
    image_ = nullptr;
  }
}

std::int32_t CNumberNode::Refresh() {
  // Set before the load is tried, so a missing picture is not looked for again at each Reset, only
  // after StopAllActions.
  loaded_ = true;
  cellWidth_ = 0;
  cellHeight_ = 0;
  // With the sizes zeroed and the old picture gone first, a failed load leaves an empty node and
  // not the previous cells.
  ReleaseImage();
  if (path_.GetText().empty()) {
    RaiseInternalError(kNumberNodeFileId, kNumberNodeEmptyPathLine);
  }
  image_ = GetImageCache().Load(path_, nullptr, true, kNumberNodeCachePriority);
  if (image_ == nullptr) {
    ReportLoadError(kNumberNodeFileId, kNumberNodeLoadLine, 0);
    return 0;
  }
  cellWidth_ = ResolveCellSide(widthSpec_, image_->GetWidth(), 10, kWidthSpecLine);
  cellHeight_ = ResolveCellSide(heightSpec_, image_->GetHeight(), 1, kHeightSpecLine);
  SetChanged();
  return 0;
}

void CNumberNode::Reset() {
  if (!loaded_) {
    Refresh();
  }
  ResetState();
}

void CNumberNode::StopAllActions() {
  // The cell size is kept, so GetSize still answers with the last layout while no picture is held.
  ReleaseImage();
  loaded_ = false;
  CDrawableNode::StopAllActions();
}

void CNumberNode::Request(const CScriptCommand& message) {
  if (message.GetName() != "SetValue") {
    CDrawableNode::Request(message);
    return;
  }
  std::int32_t value = 0;
  message.GetArgs({CArgEntry::Int("value", value)});
  SetValue(value);
}

void CNumberNode::SetValue(std::int32_t value) {
  value_ = value;
  SetChanged();
}

// With 3 digits, 12345 takes 3 cells, or 5 when it expands; 7 takes 1 cell, or 3 when it fills.
// With 0 digits and no expanding, no cell is shown.
std::int64_t CNumberNode::ShownCount() const {
  std::int64_t shown = DigitCount(Magnitude(value_));
  if (!expand_) {
    shown = std::min<std::int64_t>(shown, digits_);
  }
  if (fill_) {
    shown = std::max<std::int64_t>(shown, digits_);
  }
  return shown;
}

std::int64_t CNumberNode::ShownWidth() const {
  // There is one gap fewer than there are cells: three cells of 20 with spacing 2 give 20 + 22 * 2
  // = 64. The sum is done in 64 bits and cut to 32 only by the callers.
  return cellWidth_ + (std::int64_t{cellWidth_} + spacing_) * (ShownCount() - 1);
}

std::int64_t CNumberNode::CellLeft(std::int64_t p, int line) const {
  // With cells of 20, spacing 2, 5 digits and 3 shown, cell 0 lies at 0 (left), 22 (centre) or 44
  // (right). An expanded number has more cells than digits, so centre and right go negative: 5
  // shown in a field of 3 starts at -44 on the right.
  const std::int64_t pitch = std::int64_t{cellWidth_} + spacing_;
  const std::int64_t shown = ShownCount();
  switch (alignment_) {
    case kAlignLeft:
      return p * pitch;
    case kAlignCenter: {
      // The field's width less the shown cells' width, halved: (digits - shown) pitches.
      return p * pitch + (digits_ - shown) * pitch / 2;
    }
    case kAlignRight:
      return (digits_ + p - shown) * pitch;
    default:
      RaiseInternalError(kNumberNodeFileId, line);
  }
}

// Takes digits off the low end, so the rightmost cell gets the units and a number too long for its
// field loses its leading digits: 12345 in 3 cells visits 5, 4, 3. A visitor that returns true
// ends the walk, and that is the result.
template <class Visit>
bool CNumberNode::ForEachCell(int line, Visit visit) const {
  std::int64_t rest = Magnitude(value_);
  const std::int64_t shown = ShownCount();
  for (std::int64_t p = shown - 1; p >= 0; --p) {
    const int digit = static_cast<int>(rest % 10);
    // Without filling, the cells never outnumber the digits, so rest is 0 only for the number 0,
    // whose single cell the middle test keeps. With filling, 42 in 4 cells visits 2, 4, 0, 0.
    const bool drawn = rest > 0 || p == shown - 1 || fill_;
    rest /= 10;
    if (drawn && visit(Cell{digit, CellLeft(p, line)})) {
      return true;
    }
  }
  return false;
}

CRect CNumberNode::SourceCell(int digit) const {
  const std::int64_t left = std::int64_t{digit} * cellWidth_;
  CRect cell{ClampToInt32(left), 0, ClampToInt32(left + cellWidth_), cellHeight_};
  // With a set cell width of 30 on a picture 205 wide, digit 6 is cut to 180..205 and digit 7 gets
  // an empty rectangle, which DrawSelf skips.
  if (image_ == nullptr || !CRect::Intersect(cell, image_->GetBounds(), cell)) {
    return CRect();
  }
  return cell;
}

void CNumberNode::GetSize(std::int32_t* width, std::int32_t* height) {
  const std::int64_t count = DigitCount(Magnitude(value_));
  // The size is that of the field, not of the shown cells as in GetDrawRect: 7 in a field of 5
  // still counts 5 cells.
  const std::int64_t n = expand_ && count > digits_ ? count : digits_;
  *width = ClampToInt32(cellWidth_ + (std::int64_t{cellWidth_} + spacing_) * (n - 1));
  *height = cellHeight_;
}

void CNumberNode::GetDrawRect(CRect* rect) {
  const std::int64_t left = CellLeft(0, kDrawRectLine);
  *rect = CRect{ClampToInt32(left), 0, ClampToInt32(left + ShownWidth()), cellHeight_};
}

bool CNumberNode::IsVisibleUnder(const CTransform2D& parentMatrix) {
  return IsActive() && image_ != nullptr && PaintMatrix(parentMatrix).IsVisible();
}

bool CNumberNode::HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) {
  CTransform2D transform;
  if (image_ == nullptr || !TakeLocalHitPoint(*this, parentMatrix, force, transform, x, y)) {
    return false;
  }
  const std::int64_t fieldLeft = CellLeft(0, kHitTestLine);
  // The range is half open, and written as a negated inside test so that a NaN coordinate falls
  // outside too.
  if (!(x >= static_cast<double>(fieldLeft) && x < static_cast<double>(fieldLeft + ShownWidth()) && y >= 0.0 &&
        y < cellHeight_)) {
    return false;
  }
  // A miss in one cell lets the walk go on to the next one on the left.
  return ForEachCell(kHitTestLine, [&](const Cell& cell) {
    const double left = static_cast<double>(cell.left);
    const CRectF area{left, 0.0, left + cellWidth_, static_cast<double>(cellHeight_)};
    const AreaHit hit = TestAreaHit(GetHitMode(), force, area, x, y);
    if (hit != AreaHit::kAskPixel) {
      return hit == AreaHit::kHit;
    }
    // The pixel of the digit's own cell; a cell reaching past the picture has nothing there.
    const std::int64_t px = std::int64_t{cell.digit} * cellWidth_ + static_cast<std::int64_t>(x - left);
    // A point 5 pixels into a cell showing 7, with cells of 20, reads picture column 145.
    return PixelHits(*image_, px, static_cast<std::int64_t>(y), transform);
  });
}

void CNumberNode::DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip,
                           std::int32_t flags) {
  if (image_ == nullptr) {
    return;
  }
  const CTransform2D paint = PaintMatrix(parentMatrix);
  ForEachCell(kDrawRectLine, [&](const Cell& cell) {
    const CRect source = SourceCell(cell.digit);
    if (!source.IsEmpty()) {
      CTransform2D offset;
      // The cell is shifted in the node's own space, before the paint matrix, so scaling and
      // rotation move the cells as well as their content.
      offset.m20 = static_cast<double>(cell.left);
      DrawImage(target, *image_, ThenTransform(offset, paint), &source, GetBlendMode(),
                GetSampling() == kSamplingBilinear, false, false, GetColor(), GetDynamicBlend(), flags, &clip, nullptr);
    }
    // False keeps the walk going, so every cell is drawn.
    return false;
  });
}

void CNumberNode::UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* /*clip*/) {
  if (IsVisibleUnder(parentMatrix)) {
    CTransform2D content;
    UnitePaintedRect(*this, ComputeContentMatrix(content));
  }
}
