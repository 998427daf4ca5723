#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "02-base/math/CRect.h"
#include "06-text/markup/TextElement.h"

// What to do with a character of the forbid_head set that overflows the line: "Hang" 1 lets it stand past the edge,
// "Pack" 2 is taken as "Hang" (no rule of its own exists), "Evict" 3 carries it to the next line with the characters
// before it.
enum ForbidHeadMode : std::int32_t { kForbidHeadHang = 1, kForbidHeadPack = 2, kForbidHeadEvict = 3 };

// Line alignment codes: line_align_h "Default" 1, "Left" 2, "Center" 3, "Right" 4, "JustFit" 5; line_align_v
// "Default" 1, "Top" 2, "Middle" 3, "Bottom" 4, "JustFit" 5. Glyph alignment: char_align_h "Left" 1, "Center" 2,
// "Right" 3, "BaseLine" 4; char_align_v "Top" 1, "Middle" 2, "Bottom" 3, "BaseLine" 4.
struct CLayoutSettings {
  std::int32_t width = 0;  // the box; 0 = none in that direction
  std::int32_t height = 0;
  bool horizontal = true;
  bool wrap = true;
  std::int32_t lineSpace = 8;
  std::int32_t lineMin = 0;
  std::int32_t charSpace = 0;
  std::int32_t indentHead = 0;
  std::int32_t indentNext = 0;
  std::int32_t indentAll = 0;
  // Further indent of every line after the first (the static text's measuring of back-log entries).
  std::int32_t indentExtra = 0;
  std::set<std::string> indentAuto;
  std::set<std::string> forbidHead;
  std::int32_t forbidHeadMode = kForbidHeadHang;
  std::int32_t forbidHeadMax = 1;
  std::set<std::string> forbidHang;
  std::int32_t forbidHangMax = 1;
  // The dynamic text counts every overflowing character of a line; the text node only while the line-head rule
  // applies (a forbid_head set and a limit above 0).
  bool countEveryOverflow = false;
  // The static text: a line's box joins the text's extent as placed, before line_min raises it, and a glyph
  // alignment outside the table leaves the glyphs where they were placed. The other text nodes join the raised box,
  // and such an alignment is an internal error there.
  bool lineBoxBeforeLineMin = false;
  bool unknownCharAlignKeepsPlace = false;
  std::int32_t lineAlignH = 1;
  std::int32_t lineAlignV = 1;
  std::int32_t charAlignH = 4;
  std::int32_t charAlignV = 4;
  bool rubyBreak = false;
  std::int32_t version = 700;
};

// One finished line (a column in vertical writing).
struct CLineRecord {
  std::int32_t x0 = 0;
  std::int32_t y0 = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::size_t first = 0;
  std::size_t end = 0;  // exclusive
  std::int32_t ascent = 0;
  std::int32_t descent = 0;
  std::int32_t boxes = 0;
  CRect rect;  // union of its aligned glyph rectangles
};

// Places measured elements (boxWidth, boxHeight, ascent, descent set on every Char and Image) into lines: wrapping
// at the box edge with the line-head rules, indents with the automatic indent, ruby groups kept whole on a line
// unless ruby_break is on or the group starts the line, glyph alignment across each line, then line alignment in
// the box and the mirror of vertical writing. Integer arithmetic; halves truncate toward zero. The pen stays
// between calls of Place, so a text can be placed in blocks.
class CLineLayout {
 public:
  explicit CLineLayout(CLayoutSettings settings);
  virtual ~CLineLayout() = default;

  // The pen at the first line's indent; no lines.
  void Start();
  // Places the elements [from, to). A RubyOpen inside an open group and a RubyClose without one are internal
  // errors. The line in progress stays open.
  void Place(std::vector<CTextElement>& elements, std::size_t from, std::size_t to);
  // Records the line in progress (without starting a new one).
  void FinishOpenLine(std::vector<CTextElement>& elements);
  // Line alignment from the line on, then the mirror of vertical writing (of those lines' glyphs).
  void AlignLines(std::vector<CTextElement>& elements, std::size_t firstLine);

  const std::vector<CLineRecord>& GetLines() const { return lines_; }
  const CLayoutSettings& GetSettings() const { return settings_; }
  // The union of the finished lines' boxes and rectangles before line alignment: its right edge is the widest
  // extent, its bottom the tallest.
  const CRect& GetTotalRect() const { return total_; }

 protected:
  struct Pen {
    std::size_t index = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t lineWidth = 0;
    std::int32_t lineHeight = 0;
    std::size_t first = 0;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t boxes = 0;
    std::int32_t overflow = 0;
    std::int32_t autoIndent = 0;
  };
  struct RubyGroup {
    bool active = false;
    bool broken = false;
    Pen saved;
    std::size_t open = 0;
    std::int32_t startX = 0;
    std::int32_t startY = 0;
    std::int32_t count = 0;
  };

  // Places the box of the pen's element; false when a new line moved a ruby group (the element is not placed).
  bool PlaceBox(std::vector<CTextElement>& elements, std::int32_t w, std::int32_t h);
  // Ends the line; true when it moved an unbroken ruby group to the new line (the pen is back at its RubyOpen).
  bool NewLine(std::vector<CTextElement>& elements, bool wrapped);
  void RecordLine(std::vector<CTextElement>& elements);
  void Advance(std::int32_t amount);

  CLayoutSettings settings_;
  Pen pen_;
  RubyGroup ruby_;
  std::vector<CLineRecord> lines_;
  CRect total_;

 private:
  // "Evict" for an overflowing character of forbid_head: walks back over the line for a character that may start
  // the next one and breaks the line before it (the run is placed again from there); false when there is none within
  // forbid_head_max or the run would not fit the box, and the line breaks before the overflowing character.
  bool Evict(std::vector<CTextElement>& elements);
  // The line's pen values as they were before element `start` was placed (the elements from start on leave it).
  void CutLineBefore(std::vector<CTextElement>& elements, std::size_t start);
  // With ruby_break on, before an eviction's run is cut off at `start`: the ruby group the run starts in keeps
  // only the base glyphs that stay on the line.
  void SplitRubyBefore(const std::vector<CTextElement>& elements, std::size_t start);

  void AlignAcross(std::vector<CTextElement>& elements, CLineRecord& line) const;
  void Shift(std::vector<CTextElement>& elements, const CLineRecord& line, std::int32_t dx, std::int32_t dy) const;
  void Spread(std::vector<CTextElement>& elements, const CLineRecord& line, std::int32_t slack) const;
};
