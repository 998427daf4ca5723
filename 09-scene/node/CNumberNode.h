#pragma once

#include <cstdint>
#include <memory>

#include "02-base/path/CPath.h"
#include "05-script/CScriptValue.h"
#include "09-scene/node/CDrawableNode.h"

class CPixelBuffer;

// A whole number shown with a digit picture: the ten digits 0 to 9 side by side in equal cells (CreateNumber,
// type 3019). The field is `digits` cells wide, grows with longer values when it expands, and shows leading zeros
// when it fills; cells are `spacing` pixels apart and the shown digits sit left, centred or right in the field.
// The request "SetValue" changes the number. A negative number shows its digits without a sign: the picture holds
// no other glyph.
class CNumberNode : public CDrawableNode {
 public:
  static constexpr std::int32_t kTypeCode = 3019;
  static constexpr std::int32_t kAlignLeft = 1;
  static constexpr std::int32_t kAlignCenter = 2;
  static constexpr std::int32_t kAlignRight = 3;
  // More cells than any screen can show; a larger field is held here.
  static constexpr std::int32_t kMaxDigits = 1024;

  // cellWidth and cellHeight: an int, or the string "Auto" (a tenth of the picture's width, its whole height).
  CNumberNode(std::int32_t x, std::int32_t y, std::int32_t depth, int blendMode, std::uint8_t sampling,
              const CPath& image, const CScriptValue& cellWidth, const CScriptValue& cellHeight, std::int32_t value,
              std::int32_t digits, bool expand, bool fill, std::int32_t alignment, std::int32_t spacing);
  // Copies the settings; the copy loads its own picture.
  CNumberNode(const CNumberNode& other);
  ~CNumberNode() override;

  // Loads the picture and resolves the cell size. A missing file is reported and leaves the node empty.
  std::int32_t Refresh() override;
  void Reset() override;
  // Gives the picture back to the cache; the next reset loads it again.
  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  // "SetValue" with the int `value` (0 when absent).
  void Request(const CScriptCommand& message) override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void GetSize(std::int32_t* width, std::int32_t* height) override;
  void GetDrawRect(CRect* rect) override;
  bool IsVisibleUnder(const CTransform2D& parentMatrix) override;
  bool HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) override;
  void DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) override;
  void UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* clip) override;

  std::int32_t GetValue() const { return value_; }
  void SetValue(std::int32_t value);
  std::int32_t GetDigits() const { return digits_; }
  bool IsExpand() const { return expand_; }
  bool IsFill() const { return fill_; }
  std::int32_t GetAlignment() const { return alignment_; }
  std::int32_t GetSpacing() const { return spacing_; }
  const CPath& GetImagePath() const { return path_; }
  std::int32_t GetCellWidth() const { return cellWidth_; }
  std::int32_t GetCellHeight() const { return cellHeight_; }

 private:
  // One drawn cell: its digit and its left edge in the node's space.
  struct Cell {
    int digit;
    std::int64_t left;
  };

  void ReleaseImage();
  // The number of cells shown for the current value.
  std::int64_t ShownCount() const;
  // The width from the left edge of the leftmost shown cell to the right edge of the rightmost.
  std::int64_t ShownWidth() const;
  // The left edge of cell p (0 is the leftmost shown cell); a bad alignment is an internal error at the line.
  std::int64_t CellLeft(std::int64_t p, int line) const;
  // The cells drawn, from the right.
  template <class Visit>
  bool ForEachCell(int line, Visit visit) const;
  // The digit's cell inside the picture, cut to the picture.
  CRect SourceCell(int digit) const;

  CPath path_;
  CScriptValue widthSpec_;
  CScriptValue heightSpec_;
  std::int32_t digits_;
  bool expand_;
  bool fill_;
  std::int32_t value_;
  std::int32_t alignment_;
  std::int32_t spacing_;
  std::int32_t cellWidth_ = 0;
  std::int32_t cellHeight_ = 0;
  CPixelBuffer* image_ = nullptr;
  bool loaded_ = false;
};
