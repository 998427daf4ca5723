#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "02-base/math/CRect.h"
#include "02-base/path/CPath.h"
#include "03-image/core/PixelBuffer.h"
#include "05-script/CScriptValue.h"
#include "06-text/layout/LineLayout.h"
#include "06-text/markup/TextElement.h"
#include "06-text/style/FontStyle.h"

// One entry of a static text's list, in node-local pixels. An item inserted with a rectangle measured beforehand
// keeps it, not laid out, until it is first drawn or prepared.
struct CStaticTextItem {
  enum Kind : std::int32_t { kText = 1, kImage = 2 };

  CStaticTextItem() = default;
  CStaticTextItem(const CStaticTextItem&) = delete;
  CStaticTextItem& operator=(const CStaticTextItem&) = delete;
  virtual ~CStaticTextItem() = default;
  virtual Kind GetKind() const = 0;

  std::int32_t x = 0;
  std::int32_t y = 0;
  bool laidOut = false;
  // The band, drawing, hit and focus bounds.
  CRect rect;
};

// A mark-up text started in a face of the node's face table; data goes with the focus event.
struct CStaticTextTextItem final : CStaticTextItem {
  Kind GetKind() const override { return kText; }

  std::int32_t faceId = 0;
  std::string text;
  std::vector<CTextElement> elements;
  std::vector<CLineRecord> lines;
  std::int32_t data = 0;
  // The layout box: the wrap limit (when the node wraps) and the alignment box; 0 = none.
  std::int32_t maxWidth = 0;
  std::int32_t maxHeight = 0;
};

// What an image item is made from: its position, its origin (empty or int 0: none; an int in pixels; a percent of
// the picture's width or height) and the picture file.
struct CStaticTextItemData {
  std::int32_t x = 0;
  std::int32_t y = 0;
  CScriptValue originX = MakeIntValue(0);
  CScriptValue originY = MakeIntValue(0);
  CPath path;
};

// A picture placed by its origin; the picture is loaded when the item is first measured or drawn and held until
// the item goes (a picture that cannot be loaded is held as one without pixels).
struct CStaticTextImageItem final : CStaticTextItem {
  Kind GetKind() const override { return kImage; }

  CScriptValue originX;
  CScriptValue originY;
  CPath path;
  std::shared_ptr<CPixelBuffer> image;
};

// What MeasureText lays out: one text at (x, y) in the style, wrapped at maxWidth (0 wraps before every character),
// with the back log's line-breaking settings. The shared sets may be null.
struct CStaticTextLayoutParams {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t maxWidth = 0;
  std::int32_t maxHeight = 0;
  std::string text;
  CFontStyle style;
  std::int32_t rubySize = 8;
  std::int32_t rubyOffset = 0;
  bool rubyBreak = false;
  std::int32_t indentNext = 0;
  std::int32_t indentExtra = 0;
  std::int32_t forbidHeadMode = kForbidHeadHang;
  std::int32_t forbidHeadMax = 1;
  const std::set<std::string>* forbidHead = nullptr;
  std::int32_t forbidHangMax = 1;
  const std::set<std::string>* forbidHang = nullptr;
  const std::set<std::string>* indentAuto = nullptr;
  std::int32_t version = 700;
};
