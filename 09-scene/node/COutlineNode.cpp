/*
 * Builds an outline or a shadow for a rectangle out of child nodes: up to four sides and four
 * corners. Refresh chooses a builder by shape, and the builder places its parts with AddSolidPart
 * for plain colour or AddPixelPart for a picture it then fills pixel by pixel. The children are
 * added and later activated by name, so AssignNames has to run before a builder. In adaptive mode
 * each part is also told the rectangle's size and which of its own sides follow it.
 */
#include "09-scene/node/COutlineNode.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/CRandom.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/PixelPrimitives.h"
#include "09-scene/node/CAdaptiveColorNode.h"
#include "09-scene/node/CAdaptiveImageNode.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CImageNode.h"

namespace {

constexpr int kOutlineNodeFileId = 20084;
constexpr int kShapeLine = 114;
constexpr int kPartPictureLine = 385;
constexpr std::int32_t kOldNamesLevel = 100;
constexpr double kHalfPi = 1.5707963267948966;

// The outline's colour taken apart: its alpha, and its colour bytes under another alpha.
struct Paint {
  // 0x80FF0000 splits into alpha 128 and rgb 0xFF0000, and With(64) gives 0x40FF0000. Used alone,
  // rgb is a fully clear pixel that still carries the colour.
  explicit Paint(std::uint32_t colour) : alpha(static_cast<int>(colour >> 24)), rgb(colour & 0xFFFFFFu) {}
  std::uint32_t With(int a) const { return (static_cast<std::uint32_t>(a) << 24) | rgb; }

  int alpha;
  std::uint32_t rgb;
};

// A negative size becomes 0, which the builders take as an empty side.
std::int32_t HoldSize(std::int32_t value) { return std::clamp(value, 0, CPixelBuffer::kMaxDimension); }

// The soft ramp of the faded styles over a band of the span: 0 at k = 0 rising to alpha at k = span.
int Ramp(int alpha, double k, std::int32_t span) {
  // Together with the next test this also covers a span of 0, so the division below never sees it.
  if (!(k > 0.0)) {
    return 0;
  }
  if (k >= span) {
    return alpha;
  }
  // Slow at first and steep at the end: alpha 255 at k = 5 of 10 gives 74, well under half.
  return static_cast<int>(alpha * (1.0 - std::cos(k * kHalfPi / span)));
}

// Pixels of a picture written in place: (c, r) -> colour.
template <class Pixel>
void FillPixels(CPixelBuffer& buffer, Pixel pixel) {
  // The order, row by row from the left, matters to the noise: its pixels draw from one random
  // sequence, so another order gives another pattern.
  for (int r = 0; r < buffer.GetHeight(); ++r) {
    std::uint32_t* row = buffer.Row(r);
    for (int c = 0; c < buffer.GetWidth(); ++c) {
      row[c] = pixel(c, r);
    }
  }
}

// One edge line of a flickering side: runs of alpha that ramp between random levels, from `edge` at the start back
// to `edge` at the end; a leading line starts with a longer run. count pixels, stride words apart.
void FlickerLine(std::uint32_t* first, std::ptrdiff_t stride, int count, std::uint32_t seed, int edge, bool lead,
                 const Paint& paint) {
  CRandom random;
  // Seeding for each line makes it depend on its arguments alone, not on what was drawn before it.
  random.Seed(seed);
  int current = edge;
  int p = 0;
  bool leading = lead;
  while (p < count) {
    // Levels stay below about 9/16 of the outline's alpha: a remainder of 100 at alpha 255 gives
    // 116 * 255 >> 8 = 115.
    int target = (((random.Next() % 128) + 16) * paint.alpha) >> 8;
    // A remainder of 0 to 3 makes a run of 2 to 5 pixels, or 8 to 11 for the first run of a
    // leading line.
    int next = (random.Next() % 4) + p + 2;
    if (leading) {
      next += 6;
      leading = false;
    }
    // A run that would leave one pixel or none is stretched to the end and heads for the edge
    // level, so the line never closes with a single leftover pixel or writes past count.
    if (next >= count - 1) {
      next = count;
      target = edge;
    }
    const int n = next - p;
    // n is at least 1 here. The division drops its remainder, so a never passes the target: from 0
    // to 115 in 4 pixels writes 0, 28, 56, 84.
    const int step = (target - current) / n;
    int a = current;
    for (int i = p; i < next; ++i) {
      first[static_cast<std::ptrdiff_t>(i) * stride] = paint.With(a);
      a += step;
    }
    // The next run starts from the target itself, not from a, so the dropped remainders do not add
    // up.
    current = target;
    p = next;
  }
}

// Random noise over a corner tile, thinning out with the distance from the start point.
void FlickerCorner(CPixelBuffer& tile, std::uint32_t seed, int startX, int startY, int stepX, int stepY, int thick,
                   const Paint& paint) {
  CRandom random;
  random.Seed(seed);
  FillPixels(tile, [&](int c, int r) {
    const double x = startX + c * stepX;
    const double y = startY + r * stepY;
    // The fourth power keeps the middle dense: at thickness 10, a distance of 5 gives 0.06 and a
    // distance of 9 gives 0.66. From the full thickness on, the pixel is clear and takes no random
    // number.
    const double q = std::pow(std::sqrt(x * x + y * y) / thick, 4.0);
    if (!(q < 1.0)) {
      return paint.rgb;
    }
    const int u = random.Next() & 255;
    // The larger q is, the more the random byte can take away: at q = 0.66, alpha 255 falls to
    // about 131 for the byte 255 and stays 255 for the byte 0.
    return paint.With(static_cast<int>(paint.alpha * std::cos(q * u / 255.0 * kHalfPi)));
  });
}

}  // namespace

// Sizes are held to what a picture can have; the shape is taken as it is and checked in Refresh.
COutlineNode::COutlineNode(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height,
                           std::int32_t shape, std::uint32_t colour, std::int32_t thick, std::int32_t sides,
                           int blendMode, std::uint8_t sampling, bool adaptive)
    : CNode(x, y, depth),
      width_(HoldSize(width)),
      height_(HoldSize(height)),
      colour_(colour),
      thick_(HoldSize(thick)),
      shape_(shape),
      blendMode_(blendMode),
      sampling_(sampling),
      adaptive_(adaptive),
      sides_(sides) {}

// built_ and names_ are not taken over; they keep the defaults of a new node.
COutlineNode::COutlineNode(const COutlineNode& other)
    : CNode(other),
      width_(other.width_),
      height_(other.height_),
      colour_(other.colour_),
      thick_(other.thick_),
      shape_(other.shape_),
      blendMode_(other.blendMode_),
      sampling_(other.sampling_),
      adaptive_(other.adaptive_),
      sides_(other.sides_) {}

COutlineNode::~COutlineNode() = default;

std::unique_ptr<CNodeBase> COutlineNode::Clone() const { return std::make_unique<COutlineNode>(*this); }

void COutlineNode::GetSize(std::int32_t* width, std::int32_t* height) {
  *width = width_;
  *height = height_;
}

void COutlineNode::SetBlendMode(int mode) { SetMarking(blendMode_, mode); }

// Only the low byte counts: 0x102 sets mode 2.
void COutlineNode::SetSampling(std::uint32_t mode) { SetMarking(sampling_, static_cast<std::uint8_t>(mode & 0xFFu)); }

void COutlineNode::Reset() {
  // The parts are built once and then reused by later resets, until StopAllActions clears the
  // flag.
  if (!built_) {
    Refresh();
  }
  ResetState();
}

void COutlineNode::StopAllActions() {
  built_ = false;
  CNode::StopAllActions();
}

void COutlineNode::OnStart() {
  // names_ holds all eight names whatever the style built, so names without a child are asked for
  // as well.
  for (const std::string& name : names_) {
    if (!name.empty()) {
      ActivateChildByPath(name);
    }
  }
}

void COutlineNode::AssignNames() {
  // The parts look their name up by their Part value, so the order of this list has to match that
  // enum.
  const bool old = GetLanguageLevel() == kOldNamesLevel;
  names_ = {"Left",   "Right",      old ? "Up" : "Top", old ? "UpLeft" : "TopLeft", old ? "UpRight" : "TopRight",
            "Bottom", "BottomLeft", "BottomRight"};
}

std::int32_t COutlineNode::Refresh() {
  built_ = true;
  AssignNames();
  // An outline with no thickness or no alpha gets no children. This comes before the shape check,
  // so a bad shape goes unreported here.
  if (thick_ == 0 || (colour_ >> 24) == 0) {
    return 0;
  }
  // Per style code from 1: its builder, and whether it draws along the rectangle's own sides (nothing around an
  // empty rectangle then).
  struct Style {
    void (COutlineNode::*build)();
    bool needsArea;
  };
  // Indexed by shape - 1, so the order has to follow the shape codes and a new shape needs its row
  // here. BuildBand serves three shapes and tells them apart by shape_.
  static constexpr Style kStyles[] = {
      {nullptr, false},
      {&COutlineNode::BuildVivide, false},
      {&COutlineNode::BuildBand, false},
      {&COutlineNode::BuildBand, false},
      {&COutlineNode::BuildBand, false},
      {&COutlineNode::BuildEmboss, true},
      {&COutlineNode::BuildFadeShadow, true},
      {&COutlineNode::BuildVivideShadow, true},
      {&COutlineNode::BuildFadeInner, true},
      {&COutlineNode::BuildVivideInner, true},
      {&COutlineNode::BuildFlicker, true},
  };
  if (shape_ < kShapeNone || shape_ > kShapeFlicker) {
    RaiseInternalError(kOutlineNodeFileId, kShapeLine);
  }
  const Style& style = kStyles[shape_ - 1];
  // Vivid and band outlines lie outside the rectangle and can surround an empty one: a band around
  // a 0 by 0 rectangle is just its four corners.
  if (style.build != nullptr && (!style.needsArea || (width_ > 0 && height_ > 0))) {
    (this->*style.build)();
  }
  return 0;
}

void COutlineNode::AddSolidPart(Part part, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                std::int32_t ox, std::int32_t oy, bool followWidth, bool followHeight) {
  std::unique_ptr<CColorNode> node;
  if (adaptive_) {
    node = std::make_unique<CAdaptiveColorNode>(x, y, 0, width, height, colour_, blendMode_,
                                                AdaptiveSize{followWidth, followHeight, width_, height_});
  } else {
    node = std::make_unique<CColorNode>(x, y, 0, width, height, colour_, blendMode_);
  }
  // Taken before the move below empties node; the tree holds the child from then on.
  CColorNode* added = node.get();
  AddChildByPath(names_[part], std::move(node));
  added->Reset();
  added->SetOrigin(ox, oy);
}

// Hands out the pixels of a picture the new child already owns. Builders write into the reference
// right away and must not keep it beyond the child.
CPixelBuffer& COutlineNode::AddPixelPart(Part part, std::int32_t x, std::int32_t y, std::int32_t width,
                                         std::int32_t height, std::int32_t ox, std::int32_t oy, bool followWidth,
                                         bool followHeight) {
  std::unique_ptr<CImageNode> node;
  if (adaptive_) {
    auto adaptive = std::make_unique<CAdaptiveImageNode>(x, y, 0, blendMode_, sampling_, followWidth, followHeight);
    adaptive->SetReferenceSize(width_, height_);
    node = std::move(adaptive);
  } else {
    node = std::make_unique<CImageNode>(x, y, 0, blendMode_, sampling_);
  }
  CImageNode* added = node.get();
  AddChildByPath(names_[part], std::move(node));
  auto picture = std::make_unique<CPixelBuffer>();
  // A size that is not allowed is refused before anything is allocated; a failed creation ends in
  // the same error.
  if (!CPixelBuffer::IsAllowedSize(width, height) || picture->CreateFilled(width, height, 0) != 0) {
    RaiseGraphicError(kOutlineNodeFileId, kPartPictureLine);
  }
  picture->SetHasAlpha(true);
  // Moving the unique_ptr leaves the buffer where it is, so this reference stays good after
  // SetImage.
  CPixelBuffer& pixels = *picture;
  added->SetImage(std::move(picture));
  added->Reset();
  added->SetOrigin(ox, oy);
  return pixels;
}

// Top and bottom take the corners, and the sides cover only the height between them, so no pixel
// is painted twice, which would show with a translucent colour. For 100 by 50 and thickness 4, top
// and bottom are 108 by 4 and the sides 4 by 50.
void COutlineNode::BuildVivide() {
  const std::int32_t t = thick_;
  const std::int32_t w = width_;
  const std::int32_t h = height_;
  AddSolidPart(kTop, 0, 0, w + 2 * t, t, t, t, true, false);
  AddSolidPart(kBottom, 0, h, w + 2 * t, t, t, 0, true, false);
  AddSolidPart(kLeft, 0, 0, t, h, t, 0, false, true);
  AddSolidPart(kRight, w, 0, t, h, 0, 0, false, true);
}

void COutlineNode::BuildBand() {
  const std::int32_t t = thick_;
  const std::int32_t w = width_;
  const std::int32_t h = height_;
  const Paint paint(colour_);
  CPixelBuffer* top = nullptr;
  CPixelBuffer* bottom = nullptr;
  // A rectangle without width has no top or bottom strip, as a picture cannot be 0 wide; the
  // corners are still built.
  if (w > 0) {
    top = &AddPixelPart(kTop, 0, 0, w, t, 0, t, true, false);
    bottom = &AddPixelPart(kBottom, 0, h, w, t, 0, 0, true, false);
  }
  CPixelBuffer& topLeft = AddPixelPart(kTopLeft, 0, 0, t, t, t, t, false, false);
  CPixelBuffer& topRight = AddPixelPart(kTopRight, w, 0, t, t, 0, t, false, false);
  CPixelBuffer& bottomLeft = AddPixelPart(kBottomLeft, 0, h, t, t, t, 0, false, false);
  CPixelBuffer& bottomRight = AddPixelPart(kBottomRight, w, h, t, t, 0, 0, false, false);
  CPixelBuffer* left = nullptr;
  CPixelBuffer* right = nullptr;
  if (h > 0) {
    left = &AddPixelPart(kLeft, 0, 0, t, h, t, 0, false, true);
    right = &AddPixelPart(kRight, w, 0, t, h, 0, 0, false, true);
  }

  // k: how far into the band from its outer edge (the corners: t less the distance from the rectangle's corner).
  CRandom random;
  // Unsigned factors let a large area wrap round. The noise follows from the area alone, so a
  // rebuild at the same size repeats it.
  random.Seed(static_cast<std::uint32_t>(w) * static_cast<std::uint32_t>(h));
  const auto pixel = [&](double k, bool corner) -> std::uint32_t {
    switch (shape_) {
      case kShapeFade:
        return paint.With(Ramp(paint.alpha, k, t));
      case kShapeNoise: {
        // At half the band and alpha 255 the level is 180: about 180 of 255 pixels are set, each
        // with a random alpha from 0 to 179.
        const int level = static_cast<int>(paint.alpha * std::sin(k * kHalfPi / t));
        // Testing the level first keeps the remainder below from dividing by 0, and clears corner
        // pixels beyond the band, whose k is negative.
        if (level >= 1 && random.Next() % 255 < level) {
          return paint.With(random.Next() % level);
        }
        return paint.rgb;
      }
      default:
        // The solid band fills its sides, but its corners only within the radius t, which rounds
        // them.
        return !corner || k > 0.0 ? colour_ : paint.rgb;
    }
  };
  const auto corner = [&](CPixelBuffer& tile, bool fromLeft, bool fromTop) {
    FillPixels(tile, [&](int c, int r) {
      // Counts from the rectangle's corner, with the nearest pixel at 1: for t = 4 a left tile
      // runs 4, 3, 2, 1 and a right one 1, 2, 3, 4. The nearest pixel then has k = 4 - 1.41 =
      // 2.59, the farthest 4 - 5.66 = -1.66.
      const double dx = fromLeft ? t - c : c + 1;
      const double dy = fromTop ? t - r : r + 1;
      return pixel(t - std::sqrt(dx * dx + dy * dy), true);
    });
  };
  // For noise, the order of these fills down to the last side row is part of the pattern, as they
  // share one random sequence.
  if (top != nullptr) {
    FillPixels(*top, [&](int, int r) { return pixel(r, false); });
    FillPixels(*bottom, [&](int, int r) { return pixel(t - 1 - r, false); });
  }
  corner(topLeft, true, true);
  corner(topRight, false, true);
  corner(bottomLeft, true, false);
  corner(bottomRight, false, false);
  if (left != nullptr) {
    // Both sides are filled in the same row loop; k is 0 at the outer edge of each, so the right
    // one counts backwards.
    for (int r = 0; r < h; ++r) {
      std::uint32_t* leftRow = left->Row(r);
      for (int c = 0; c < t; ++c) {
        leftRow[c] = pixel(c, false);
      }
      std::uint32_t* rightRow = right->Row(r);
      for (int c = 0; c < t; ++c) {
        rightRow[c] = pixel(t - 1 - c, false);
      }
    }
  }
}

// Works inside the rectangle: the outline's colour fades inwards from the top and left edges, and
// black grows towards the bottom and right ones. The strips run the full width and height, so they
// overlap in the corners.
void COutlineNode::BuildEmboss() {
  const std::int32_t t = thick_;
  const std::int32_t w = width_;
  const std::int32_t h = height_;
  const Paint paint(colour_);
  // The strips are cut to the rectangle but the ramps still span t. With t = 10 and a height of 6,
  // the last bottom row has k = 5, so black reaches only alpha 74 of 255.
  const std::int32_t n = std::min(t, w);
  const std::int32_t m = std::min(t, h);
  CPixelBuffer& top = AddPixelPart(kTop, 0, 0, w, m, 0, 0, true, false);
  CPixelBuffer& bottom = AddPixelPart(kBottom, 0, h, w, m, 0, m, true, false);
  CPixelBuffer& left = AddPixelPart(kLeft, 0, 0, n, h, 0, 0, false, true);
  CPixelBuffer& right = AddPixelPart(kRight, w, 0, n, h, n, 0, false, true);
  const auto light = [&](int k) { return paint.With(Ramp(paint.alpha, t - k, t)); };
  const auto dark = [&](int k) { return static_cast<std::uint32_t>(Ramp(paint.alpha, k, t)) << 24; };
  FillPixels(top, [&](int, int r) { return light(r); });
  FillPixels(bottom, [&](int, int r) { return dark(r); });
  FillPixels(left, [&](int c, int) { return light(c); });
  FillPixels(right, [&](int c, int) { return dark(c); });
}

std::int32_t COutlineNode::ShadowSize() const {
  // Sides of one pixel leave no room for a shadow (and its ramps would divide by 0).
  return std::min({thick_, height_ / 2, width_ / 2});
}

void COutlineNode::BuildFadeShadow() {
  const std::int32_t w = width_;
  const std::int32_t h = height_;
  const std::int32_t s = ShadowSize();
  if (s <= 0) {
    return;
  }
  const Paint paint(colour_);
  const auto side = [&](int k) {
    // Full alpha at the rectangle, fading outwards. This is the curve Ramp gives for s - k, so
    // sides and corners meet without a seam.
    return paint.With(static_cast<int>(paint.alpha * (1.0 - std::sin(k * kHalfPi / s))));
  };
  const auto corner = [&](CPixelBuffer& tile, auto dx, auto dy) {
    FillPixels(tile, [&](int c, int r) {
      const double x = dx(c);
      const double y = dy(r);
      return paint.With(Ramp(paint.alpha, s - std::sqrt(x * x + y * y), s));
    });
  };
  const auto same = [](int v) { return v; };
  const auto fromFar = [s](int v) { return s - v; };
  // The distance is taken from the tile corner that touches the strip below, so the shadow's upper
  // end is rounded; the bottom left tile mirrors this, and the bottom right one measures from the
  // rectangle's own corner.
  corner(AddPixelPart(kTopRight, w, 0, s, s, 0, 0, false, false), same, fromFar);
  if (h - s > 0) {
    FillPixels(AddPixelPart(kRight, w, s, s, h - s, 0, 0, false, true), [&](int c, int) { return side(c); });
  }
  corner(AddPixelPart(kBottomLeft, 0, h, s, s, 0, 0, false, false), fromFar, same);
  if (w - s > 0) {
    FillPixels(AddPixelPart(kBottom, s, h, w - s, s, 0, 0, true, false), [&](int, int r) { return side(r); });
  }
  corner(AddPixelPart(kBottomRight, w, h, s, s, 0, 0, false, false), same, same);
}

void COutlineNode::BuildVivideShadow() {
  const std::int32_t w = width_;
  const std::int32_t h = height_;
  const std::int32_t s = ShadowSize();
  if (s <= 0) {
    return;
  }
  // The bottom strip takes the lower right corner and the right one stops at its top edge. For 100
  // by 60 and s = 5, the bottom covers x 5..105, y 60..65 and the right x 100..105, y 5..60.
  AddSolidPart(kBottom, s, h, w, s, 0, 0, true, false);
  if (h - s > 0) {
    AddSolidPart(kRight, w, s, s, h - s, 0, 0, false, true);
  }
}

void COutlineNode::BuildFadeInner() {
  const std::int32_t t = thick_;
  const std::int32_t w = width_;
  const std::int32_t h = height_;
  const Paint paint(colour_);
  const std::int32_t cw = std::min(w, t);
  const std::int32_t ch = std::min(h, t);
  // k falls from t at the rectangle's edge to 1 at the inner end, so the colour is strongest at
  // the edge.
  const auto ramp = [&](int k) { return paint.With(Ramp(paint.alpha, k, t)); };
  FillPixels(AddPixelPart(kTopLeft, 0, 0, cw, ch, 0, 0, false, false), [&](int c, int r) {
    const double dx = t - c;
    const double dy = t - r;
    // Measured from the tile's inner corner and cut to a whole number: with t = 10, the pixel (5,
    // 5) has 7.07, so e is 7 and alpha 255 becomes 139. From t on the pixel keeps the full colour,
    // which joins the corner to both strips.
    const auto e = static_cast<int>(std::sqrt(dy * dy + dx * dx));
    return e < t ? ramp(e) : colour_;
  });
  if (w - cw > 0) {
    FillPixels(AddPixelPart(kTop, cw, 0, w - cw, ch, 0, 0, true, false), [&](int, int r) { return ramp(t - r); });
  }
  if (h - ch > 0) {
    FillPixels(AddPixelPart(kLeft, 0, ch, cw, h - ch, 0, 0, false, true), [&](int c, int) { return ramp(t - c); });
  }
}

void COutlineNode::BuildVivideInner() {
  const std::int32_t w = width_;
  const std::int32_t h = height_;
  const std::int32_t cw = std::min(thick_, w);
  const std::int32_t ch = std::min(thick_, h);
  AddSolidPart(kTop, 0, 0, w, ch, 0, 0, true, false);
  // The left strip begins under the top one so the two never overlap; when the thickness reaches
  // the height, the top strip covers everything.
  if (h - ch > 0) {
    AddSolidPart(kLeft, 0, ch, cw, h - ch, 0, 0, false, true);
  }
}

void COutlineNode::BuildFlicker() {
  const std::int32_t t = thick_;
  const std::int32_t w = width_;
  const std::int32_t h = height_;
  const Paint paint(colour_);
  const auto uw = static_cast<std::uint32_t>(w);
  const auto uh = static_cast<std::uint32_t>(h);
  // A side: the solid middle, then its line 0, then its line t - 1 (the same line when t is 1).
  const auto column = [&](CPixelBuffer& side, std::uint32_t seed, int index, int edge, bool lead) {
    // A column is walked by stepping one picture width per pixel, which relies on the rows lying
    // back to back in memory.
    FlickerLine(side.Row(0) + index, side.GetWidth(), side.GetHeight(), seed, edge, lead, paint);
  };
  const auto row = [&](CPixelBuffer& side, std::uint32_t seed, int index, int edge, bool lead) {
    FlickerLine(side.Row(index), 1, side.GetWidth(), seed, edge, lead, paint);
  };
  const auto fill = [&](CPixelBuffer& side, const CRect& middle) {
    if (!middle.IsEmpty()) {
      FillRectUnclipped(&middle, colour_, side);
    }
  };
  CPixelBuffer* left = nullptr;
  CPixelBuffer* right = nullptr;
  // The uprights come before top and bottom, because the corners built there need both neighbours.
  // An origin of t - 1 here, and of 1 on the right, lets each side reach one pixel into the
  // rectangle.
  if ((sides_ & kSideLeft) != 0) {
    left = &AddPixelPart(kLeft, 0, 0, t, h, t - 1, 0, false, true);
    // With t = 6 this fills columns 1 to 4, and leaves columns 0 and 5 to the two flickering
    // lines.
    fill(*left, CRect{1, 0, t - 1, h});
    // The outer line begins and ends clear, while the inner one begins and ends at full alpha to
    // meet its neighbours at the corners.
    column(*left, uh, 0, 0, false);
    column(*left, uh, t - 1, paint.alpha, true);
  }
  if ((sides_ & kSideRight) != 0) {
    right = &AddPixelPart(kRight, w, 0, t, h, 1, 0, false, true);
    fill(*right, CRect{1, 0, t - 1, h});
    // On the right the inner line is column 0, so the two edge levels change places.
    column(*right, uh + 1, 0, paint.alpha, true);
    column(*right, uh + 1, t - 1, 0, false);
  }
  if ((sides_ & kSideTop) != 0) {
    CPixelBuffer& top = AddPixelPart(kTop, 0, 0, w, t, 0, t - 1, true, false);
    fill(top, CRect{0, 1, w, t - 1});
    row(top, uw, 0, 0, false);
    row(top, uw, t - 1, paint.alpha, true);
    // A corner is built only where both of its sides were asked for.
    if (left != nullptr) {
      BuildFlickerCorner(kTopLeft, left, &top);
    }
    if (right != nullptr) {
      BuildFlickerCorner(kTopRight, right, &top);
    }
  }
  if ((sides_ & kSideBottom) != 0) {
    CPixelBuffer& bottom = AddPixelPart(kBottom, 0, h, w, t, 0, 1, true, false);
    fill(bottom, CRect{0, 1, w, t - 1});
    row(bottom, uw + 1, 0, paint.alpha, true);
    row(bottom, uw + 1, t - 1, 0, false);
    if (left != nullptr) {
      BuildFlickerCorner(kBottomLeft, left, &bottom);
    }
    if (right != nullptr) {
      BuildFlickerCorner(kBottomRight, right, &bottom);
    }
  }
}

void COutlineNode::BuildFlickerCorner(Part corner, CPixelBuffer* upright, CPixelBuffer* across) {
  const std::int32_t t = thick_;
  const std::int32_t w = width_;
  const std::int32_t h = height_;
  const Paint paint(colour_);
  const std::uint32_t area = static_cast<std::uint32_t>(w) * static_cast<std::uint32_t>(h);
  // Per corner: the pixel of the upright (left or right) side and of the side across (top or bottom) it hides,
  // the tile's place and origin, the noise's seed, start and steps, and the two lines cleared along its inner edges.
  struct Geometry {
    int clearUprightX, clearUprightY, clearAcrossX, clearAcrossY;
    int x, y, ox, oy;
    std::uint32_t seed;
    int startX, startY, stepX, stepY;
    // Each line is start x, start y, end x, end y in the tile.
    int lines[2][4];
  };
  Geometry g{};
  switch (corner) {
    case kTopLeft:
      // The starts and steps give each pixel's distance from the inner corner: for t = 6 this tile
      // counts 6 down to 1 both ways. The lines stop at t - 2, so the joint pixel at (t - 1, t -
      // 1) keeps its noise.
      g = {t - 1, 0,    0, t - 1, 0,  0,  t - 1,
           t - 1, area, t, t,     -1, -1, {{0, t - 1, t - 2, t - 1}, {t - 1, 0, t - 1, t - 2}}};
      break;
    case kTopRight:
      g = {0, 0, w - 1, t - 1, w, 0, 1, t - 1, area + 1, 1, t, 1, -1, {{1, t - 1, t - 1, t - 1}, {0, 0, 0, t - 2}}};
      break;
    case kBottomLeft:
      g = {t - 1, h - 1, 0, 0, 0, h, t - 1, 1, area + 2, t, 1, -1, 1, {{0, 0, t - 2, 0}, {t - 1, 1, t - 1, t - 1}}};
      break;
    default:
      g = {0, h - 1, w - 1, 0, w, h, 1, 1, area + 4, 1, 1, 1, 1, {{1, 0, t - 1, 0}, {0, 1, 0, t - 1}}};
      break;
  }
  // The two sides and the tile share the pixel at the rectangle's corner. Clearing it in both
  // sides leaves it to the tile alone; adaptive sides keep theirs.
  if (!adaptive_) {
    PutPixel(*upright, g.clearUprightX, g.clearUprightY, paint.rgb);
    PutPixel(*across, g.clearAcrossX, g.clearAcrossY, paint.rgb);
  }
  CPixelBuffer& tile = AddPixelPart(corner, g.x, g.y, t, t, g.ox, g.oy, false, false);
  FlickerCorner(tile, g.seed, g.startX, g.startY, g.stepX, g.stepY, t, paint);
  // Cleared after the noise, which would otherwise overwrite it. These are the row and column
  // where the tile lies over the ends of the two sides, whose own pixels then show.
  for (const auto& line : g.lines) {
    DrawLine(tile, paint.rgb, nullptr, line[0], line[1], line[2], line[3]);
  }
}
