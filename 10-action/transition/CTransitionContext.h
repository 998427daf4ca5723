#pragma once

#include <cstdint>
#include <string_view>

#include "02-base/math/CRandom.h"
#include "02-base/math/CRect.h"
#include "10-action/transition/CTransitionRequest.h"

class CBlendOperator;
class CPixelBuffer;
struct ModeKernelFamilies;

// The state a transition function draws with: the seed of its action, a generator the random transitions re-seed at
// every call, and the geometry of the current request. Every function works in the coordinates of the drawn area:
// (0, 0) its top-left and (W, H) its bottom-right corner; a piece is a rectangle in these coordinates, drawn where
// the node would draw that part anyway.
class CTransitionContext {
 public:
  // Larger drawn areas draw nothing: the transitions loop over whole rows, columns and blocks of the area, and
  // pictures are at most 32767 pixels on a side.
  static constexpr std::int64_t kMaxSide = 32767;
  static constexpr std::int64_t kMaxArea = std::int64_t{1} << 24;

  std::int32_t seed = 0;
  CRandom random;
  const CTransitionRequest* request = nullptr;
  // Top-left of the source rectangle (0, 0 without one), size of the drawn area.
  int srcL = 0;
  int srcT = 0;
  int W = 0;
  int H = 0;
  // The part of the drawn area that can reach the clip.
  int visL = 0;
  int visT = 0;
  int visR = 0;
  int visB = 0;
  // The transform is a pure translation.
  bool axisAligned = false;
  // Draw piece by piece and pixel by pixel even where a batched road gives the same pixels: the reference the
  // batched roads are checked against.
  bool piecewise = false;

  // Derives the geometry; false when nothing is to be drawn (progress outside 0..1, no effective alpha, no size).
  bool Prepare(const CTransitionRequest& request);
  // Prepare; at progress 0 the whole drawn area is drawn in place and the answer is false too.
  bool Begin(const CTransitionRequest& request);
  // Begin, and false at progress 1 as well: the wipes draw nothing once complete.
  bool BeginWipe(const CTransitionRequest& request) { return Begin(request) && request.progress != 1.0; }
  // Seeds the generator with seed + trunc(1000 x): the same progress always gives the same pattern.
  void SeedByProgress();

  CRect Row(int i) const { return CRect{0, i, W, i + 1}; }
  CRect Column(int i) const { return CRect{i, 0, i + 1, H}; }

  // The piece displaced by (dx, dy): the whole picture placed there, only the piece drawn; without a picture the
  // piece's rectangle filled at its displaced place. Pieces lie in the drawn area where the picture shows: mirrored,
  // a piece holds the mirrored picture's pixels.
  void DrawPiece(const CRect& piece, std::int64_t dx, std::int64_t dy);
  // The whole drawn area scaled about the origin so that the piece takes width x height, moved to (x, y), and only
  // the piece drawn. An empty piece draws nothing.
  void DrawPieceScaled(std::int64_t width, std::int64_t height, const CRect& piece, std::int64_t x, std::int64_t y);
  // A rectangle of the picture in its own coordinates (source origin included; mirrored as the picture shows)
  // stretched to width x height with its top-left at (x, y); without a picture that rectangle is filled.
  void DrawRectStretched(const CRect& source, std::int64_t width, std::int64_t height, std::int64_t x, std::int64_t y);
  // The piece (x, y, x + w, y + h) in place, cut at the drawn area's edges; nothing when empty.
  void DrawClippedPiece(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h);
  // The piece (l, t, r, b) in place when it is not empty; r and b are cut at W and H.
  void DrawKept(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
  // One pixel in place; copied straight to the destination under a pure translation.
  void DrawSourcePixel(int x, int y);
  // The pixels (c, y) of the ascending columns c, each drawn as DrawSourcePixel draws it; the pixel transitions
  // hand over a row at a time. The columns are used up (rebased in place).
  void DrawSourcePixels(int y, std::int64_t* columns, std::int64_t count);

  // The batched roads of the block transitions, for a picture under a whole-pixel translation, inside the picture,
  // that the image drawer blits through kernel members: the pieces are gathered into a scratch picture and drawn
  // in a few calls of the same members, which blend every pixel alone, so the pixels are those of the pieces.
  // False when the request takes another road (or `piecewise` is set); the transition then draws piece by piece.
  bool CanBatchPieces();
  // The scratch picture of a batched road: room for the drawn area and kScratchMargin more pixels on the right and
  // at the bottom, with the picture's alpha flag. Valid after CanBatchPieces answered true.
  static constexpr int kScratchMargin = 4;
  CPixelBuffer& Scratch() { return *scratch_; }
  // The area of the scratch drawn with its top-left at (x, y) as unscaled pieces of the picture draw (DrawPiece).
  void DrawScratchAsPieces(const CRect& area, int x, int y);
  // The same as stretched rectangles draw (DrawRectStretched to sizes other than 1 x 1); nothing without a clip or
  // with the filter (the caller takes the piecewise road for those).
  void DrawScratchAsStretched(const CRect& area, int x, int y);

  // Row `row` stretched by f about the centre, column `column` likewise.
  void DrawRowScaled(double f, int row);
  void DrawColumnScaled(double f, int column);

 private:
  // The request's transform followed by a move of (dx, dy).
  CTransform2D MovedBy(std::int64_t dx, std::int64_t dy) const;
  // The request's transform after a scale of fromWidth x fromHeight to width x height and a move to (x, y).
  CTransform2D ScaledTo(std::int64_t width, std::int64_t height, std::int64_t fromWidth, std::int64_t fromHeight,
                        std::int64_t x, std::int64_t y) const;
  void Fill(const CTransform2D& transform, std::int64_t width, std::int64_t height);

  // The fill colour with its effective alpha, for single pixels.
  std::uint32_t pixelColor_ = 0;
  const CBlendOperator* pixelOperator_ = nullptr;
  // The batched roads: the kernel families, whether a Half member may serve, the opacity byte and the scratch.
  bool PrepareScratch();

  const ModeKernelFamilies* batchFamilies_ = nullptr;
  std::string_view batchHandler_;
  bool batchHalf_ = false;
  int batchOpacity_ = 0;
  CPixelBuffer* scratch_ = nullptr;
  // Where drawn-area pixel (0, 0) lands under a pure translation.
  std::int64_t originX_ = 0;
  std::int64_t originY_ = 0;
};

// A piece (left, top, right, bottom) from 64-bit values held inside the int range.
CRect MakePiece(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

// trunc toward zero into 64 bits, saturated; NaN gives 0.
std::int64_t TruncToInt64(double v);

// Sine and cosine of an angle in radians through the shared 4096-step table; the angle is scaled by 4096 / 2 pi and
// truncated, and a negative step wraps through the mask.
double TableSin(double a);
double TableCos(double a);
// The cosine with the angle scaled by the given factor instead (WaveSmall's four-fold wave).
double TableCosScaled(double a, double factor);

// Maps a local rectangle back into the drawn area: a pure translation subtracts the offset; otherwise the bounding
// box of the four inversely mapped corners. Left and top are floored, right and bottom ceiled.
CRect InverseMapRect(const CTransform2D& transform, const CRect& rect);
