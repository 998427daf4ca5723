#pragma once

#include <cstdint>
#include <memory>

#include "02-base/path/CPath.h"
#include "05-script/CScriptValue.h"
#include "12-nodes3d/C3DDrawnNode.h"

// An integer shown with the digit glyphs 0-9 of one image, side by side, as a row of textured cells of one mesh
// (type 2013, Create3DNumber). Right-aligned in its field by default; leading zeros are hidden unless fill is on;
// digits beyond the number of cells are not shown. Scripts change the value with the request "SetValue".
class C3DNumber : public C3DDrawnNode {
 public:
  static constexpr std::int32_t kTypeCode = 2013;
  static constexpr std::int32_t kAlignLeft = 1;
  static constexpr std::int32_t kAlignCenter = 2;
  static constexpr std::int32_t kAlignRight = 3;
  // Cells beyond this count are not built.
  static constexpr std::int32_t kMaxCells = 1024;

  // digitWidth and digitHeight: an int of pixels or "Auto" (a tenth of the image's width, its height).
  C3DNumber(CPath digitImage, std::int32_t blendMode, bool smoothSampling, CScriptValue digitWidth,
            CScriptValue digitHeight, std::int32_t value, std::int32_t cells, bool fill, std::int32_t align,
            std::int32_t spacing);
  C3DNumber(const C3DNumber& other) = default;

  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<C3DNumber>(*this); }
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void Reset() override;
  void Request(const CScriptCommand& message) override;
  std::unique_ptr<C3DFrame> CreateFrame() override;

  // Stores the value and lays out the cells when the mesh exists.
  void SetValue(std::int32_t value);
  std::int32_t GetValue() const { return value_; }
  std::int32_t GetCellCount() const { return cells_; }
  std::int32_t GetDigitWidth() const { return digitWidth_; }
  std::int32_t GetDigitHeight() const { return digitHeight_; }

 private:
  CPath digitImage_;
  CScriptValue digitWidthValue_;
  CScriptValue digitHeightValue_;
  std::int32_t cells_;
  bool fill_;
  std::int32_t value_;
  std::int32_t align_;
  std::int32_t spacing_;
  std::int32_t digitWidth_ = 0;
  std::int32_t digitHeight_ = 0;
  double textureWidth_ = 0.0;
};
