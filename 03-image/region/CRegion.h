#pragma once

#include <cstdint>
#include <vector>

#include "02-base/math/CRect.h"

// A set of whole pixels kept as bands of rectangles, the form of the window system's regions: bands sorted from
// the top, never overlapping, each a run of rows [top, bottom) holding the same sorted, disjoint and non-touching
// column spans [left, right). Neighbouring bands with equal spans are merged, so equal pixel sets have equal bands.
// Coordinates follow the half-open pixel convention: a span [l, r) covers the columns l .. r - 1.
class CRegion {
 public:
  struct Span {
    std::int32_t left = 0;
    std::int32_t right = 0;
    friend bool operator==(const Span&, const Span&) = default;
  };
  struct Band {
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::vector<Span> spans;
  };
  enum class Mode { kAnd, kOr, kXor, kDiff };

  CRegion() = default;
  explicit CRegion(const CRect& rect);

  bool IsEmpty() const { return bands_.empty(); }
  const std::vector<Band>& GetBands() const { return bands_; }
  // The smallest rectangle holding every pixel; (0, 0, 0, 0) when empty.
  CRect GetBox() const;
  bool Contains(std::int32_t x, std::int32_t y) const;
  // The number of rectangles (one per span of every band).
  std::size_t GetRectCount() const;

  // a op b: kAnd both, kOr either, kXor one of them, kDiff a without b.
  static CRegion Combine(const CRegion& a, const CRegion& b, Mode mode);
  CRegion& UniteWith(const CRegion& other);
  CRegion& Subtract(const CRegion& other);

  CRegion Offset(std::int32_t dx, std::int32_t dy) const;
  // Every rectangle mapped by the factors (ends rounded half up) and the results united: the scaling of a region
  // through its rectangle list. Rectangles that shrink to nothing drop out; a factor that is not finite and positive
  // gives an empty region.
  CRegion Scaled(float sx, float sy) const;
  // The pixels of the region that lie within w columns or h rows of its outside: the region less its erosion.
  CRegion Frame(std::int32_t w, std::int32_t h) const;

  // Builds a region row by row, top to bottom. Each row's spans must be sorted and disjoint; touching spans are
  // joined, and runs of rows with equal spans become one band.
  class Builder {
   public:
    void AddRow(std::int32_t y, std::vector<Span>& spans);
    void AddRows(std::int32_t top, std::int32_t bottom, std::vector<Span>& spans);
    CRegion Finish();

   private:
    std::vector<Band> bands_;
  };

 private:
  std::vector<Band> bands_;
};
