#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "02-base/math/CRect.h"
#include "02-base/path/CPath.h"
#include "03-image/core/PixelBuffer.h"
#include "05-script/CScriptValue.h"
#include "06-text/style/TextStyle.h"

// The kinds of parsed mark-up items. 1 to 9 are those of every typing text; the dynamic text adds 10 to 14.
enum class TextElementKind : std::int32_t {
  kChar = 1,
  kStyle = 2,
  kWait = 3,
  kBreak = 4,
  kImage = 5,
  kSound = 6,
  kRubyOpen = 7,
  kRubyClose = 8,
  kSpace = 9,
  kObject = 10,
  kClickWait = 11,
  kLogEntry = 12,
  kBlockStart = 13,
  kBlockEnd = 14,
};

// One item of a parsed mark-up text, owned by its text node in text order. Only the fields of its kind are used:
//   Char       text = the character (one or two bytes); the box and rect fields from the layout
//   Style      style = the style in force from here on
//   Wait       value = milliseconds
//   Image      path; picture, box, rect, ascent (the height) from the layout
//   Sound      path
//   RubyOpen   text = the ruby text; value = number of base glyphs, childName, both from the layout
//   Space      value = pixels along the writing direction
//   Object     command = the object's command literal (none without src); childName "OBJECT%03d" once made; box
//              and rects
//   ClickWait  value = its number; done = released; time = how long it held typing
//   LogEntry   text = the name; markup; time = delay; done = fired; sameName
//   BlockStart nothing
//   BlockEnd   placed = the end point in line coordinates (left, top), rect = the same after line alignment;
//              time = delay; done = fired; value = characters the block added
// A text holds one element per character, so the fields that few kinds use are kept out of line.
struct CTextElement {
  TextElementKind kind = TextElementKind::kChar;
  std::int32_t value = 0;
  std::string text;
  CPath path;
  std::unique_ptr<CTextStyle> style;
  std::string childName;
  // Layout: the measured box, where it stands, and the baseline data.
  std::int32_t boxWidth = 0;
  std::int32_t boxHeight = 0;
  std::int32_t ascent = 0;
  std::int32_t descent = 0;
  CRect rect;
  std::shared_ptr<CPixelBuffer> picture;
  // Where the layout put the box on its line, and the box after glyph alignment across the line; rect is the box
  // after line alignment. A text laid out in blocks aligns its lines again from these.
  CRect placed;
  CRect aligned;
  // Dynamic text: the box (boxWidth x boxHeight) is the advance; the glyph image is a cell of its own, which starts
  // offset before the box (a rim's pixel). The glyph image and its outline are rendered once and drawn at their
  // rectangles in the node: glyphRect is the cell at the final place, outlineRect that cell widened by the outline.
  // Drawing never changes their pixels, so elements that show the same glyph the same way share them.
  std::int32_t cellWidth = 0;
  std::int32_t cellHeight = 0;
  std::int32_t offsetX = 0;
  std::int32_t offsetY = 0;
  CRect glyphRect;
  std::shared_ptr<const CPixelBuffer> glyph;
  std::shared_ptr<const CPixelBuffer> outline;
  CRect outlineRect;
  std::unique_ptr<CScriptValue> command;
  std::string markup;
  std::int64_t time = 0;
  bool done = false;
  bool sameName = false;

  // A glyph is what the layout places and typing reveals: a character or an inline image.
  bool IsGlyph() const { return kind == TextElementKind::kChar || kind == TextElementKind::kImage; }
  // What takes room on a line: glyphs and inline objects.
  bool IsPlaced() const { return IsGlyph() || kind == TextElementKind::kObject; }
};
