/*
 * Breaks text elements into lines, or into columns when vertical, and aligns them in the box.
 * Start puts the pen at the first indent, Place walks the elements with it and NewLine records a
 * line at each break; FinishOpenLine must then record the last line before AlignLines runs. An
 * element passes through three rectangles: placed from PlaceBox, aligned from AlignAcross and the
 * final rect from AlignLines. Each stage starts from the one before, so the later ones can be
 * redone. The pen, the open ruby group and the recorded lines are shared by the methods.
 */
#include "06-text/layout/LineLayout.h"

#include <algorithm>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/NumberConversion.h"
#include "06-text/layout/ClampedAdd.h"

namespace {

constexpr int kLineLayoutFileId = 20762;
constexpr int kRubyOpenLine = 120;
constexpr int kRubyCloseLine = 126;
constexpr int kCharAlignLine = 240;

// Script values reach every sum: they saturate instead of overflowing.
}  // namespace

CLineLayout::CLineLayout(CLayoutSettings settings) : settings_(std::move(settings)) { Start(); }

// Also discards an earlier layout. x0 and y0 keep the line's start, against which widths, ruby
// starts and automatic indents are measured.
void CLineLayout::Start() {
  pen_ = Pen{};
  ruby_ = RubyGroup{};
  lines_.clear();
  total_ = CRect{};
  const std::int32_t indent = Add(settings_.indentAll, settings_.indentHead);
  if (settings_.horizontal) {
    pen_.x = indent;
  } else {
    pen_.y = indent;
  }
  pen_.x0 = pen_.x;
  pen_.y0 = pen_.y;
}

void CLineLayout::Advance(std::int32_t amount) {
  if (settings_.horizontal) {
    pen_.x = Add(pen_.x, amount);
  } else {
    pen_.y = Add(pen_.y, amount);
  }
}

void CLineLayout::Place(std::vector<CTextElement>& elements, std::size_t from, std::size_t to) {
  to = std::min(to, elements.size());
  // The index is part of the pen because placing can move it back: a ruby group that moves whole
  // returns it to its RubyOpen, and Evict to the element before the run. The loop's increment goes
  // on from there.
  for (pen_.index = from; pen_.index < to; ++pen_.index) {
    CTextElement& element = elements[pen_.index];
    switch (element.kind) {
      case TextElementKind::kChar:
        // A character of indentAuto at the line's start indents the following lines by its own
        // size: one 20 wide makes them start 20 further in. NewLine does not clear the value, so
        // it holds beyond the next line.
        if (pen_.x == pen_.x0 && pen_.y == pen_.y0 && settings_.indentAuto.contains(element.text)) {
          pen_.autoIndent = settings_.horizontal ? element.boxWidth : element.boxHeight;
        }
        PlaceBox(elements, element.boxWidth, element.boxHeight);
        break;
      case TextElementKind::kImage:
      case TextElementKind::kObject:
        PlaceBox(elements, element.boxWidth, element.boxHeight);
        break;
      case TextElementKind::kBreak:
        NewLine(elements, false);
        break;
      case TextElementKind::kRubyOpen:
        if (ruby_.active) {
          RaiseInternalError(kLineLayoutFileId, kRubyOpenLine);
        }
        ruby_.active = true;
        ruby_.broken = false;
        // The whole pen is kept, so that a rewind also restores the line's size, ascent and box
        // count from before the group.
        ruby_.saved = pen_;
        ruby_.open = pen_.index;
        ruby_.startX = pen_.x;
        ruby_.startY = pen_.y;
        ruby_.count = 0;
        break;
      case TextElementKind::kRubyClose:
        if (!ruby_.active) {
          RaiseInternalError(kLineLayoutFileId, kRubyCloseLine);
        }
        // The group's mark gets the number of base elements placed before its first break; Evict
        // and SplitRubyBefore read it later.
        elements[ruby_.open].value = ruby_.count;
        ruby_.active = false;
        break;
      case TextElementKind::kSpace:
        // A space is not tested against the edge and does not count as a box, but its room belongs
        // to the line's extent.
        Advance(element.value);
        if (settings_.horizontal) {
          pen_.lineWidth = Add(pen_.x, -static_cast<std::int64_t>(pen_.x0));
        } else {
          pen_.lineHeight = Add(pen_.y, -static_cast<std::int64_t>(pen_.y0));
        }
        break;
      default:
        break;
    }
  }
}

// Places the element at the pen's index. False means that a ruby group was rewound and this
// element comes again; after a successful Evict it comes again too, though the result is true.
// Place ignores the result and follows the index.
bool CLineLayout::PlaceBox(std::vector<CTextElement>& elements, std::int32_t w, std::int32_t h) {
  if (pen_.boxes > 0) {
    Advance(settings_.charSpace);
  }
  CTextElement& element = elements[pen_.index];
  if (settings_.wrap) {
    // Taken in 64 bits so that a huge size cannot wrap round and seem to fit. A box ending exactly
    // at the edge fits: at 80 in a width of 100, one of 20 stays and one of 21 overflows.
    const bool fits = settings_.horizontal ? settings_.width >= static_cast<std::int64_t>(pen_.x) + w
                                           : settings_.height >= static_cast<std::int64_t>(pen_.y) + h;
    if (!fits) {
      bool keep = false;
      if (element.kind == TextElementKind::kChar) {
        if (settings_.countEveryOverflow) {
          ++pen_.overflow;
        }
        keep = !settings_.forbidHang.empty() && settings_.forbidHangMax > 0 &&
               settings_.forbidHang.contains(element.text) && pen_.overflow <= settings_.forbidHangMax;
        if (!keep && !settings_.forbidHead.empty() && settings_.forbidHeadMax > 0) {
          if (!settings_.countEveryOverflow) {
            ++pen_.overflow;
          }
          const bool forbidden = settings_.forbidHead.contains(element.text);
          if (settings_.forbidHeadMode == kForbidHeadEvict) {
            if (forbidden && Evict(elements)) {
              return true;
            }
          } else {
            // With forbidHeadMax 1 the first overflowing character, if forbidden at a line's head,
            // stays past the edge (1 <= 1); a second one brings the count to 2 and wraps.
            keep = forbidden && pen_.overflow <= settings_.forbidHeadMax;
          }
        }
      }
      // After an ordinary break the box is placed on the new line without a second test, so even
      // one larger than the line gets a place and the loop goes on.
      if (!keep && NewLine(elements, true)) {
        return false;
      }
    }
  }
  if (ruby_.active && !ruby_.broken) {
    ++ruby_.count;
  }
  ++pen_.boxes;
  element.rect = CRect{pen_.x, pen_.y, Add(pen_.x, w), Add(pen_.y, h)};
  element.placed = element.rect;
  if (settings_.horizontal) {
    pen_.lineWidth = Add(element.rect.right, -static_cast<std::int64_t>(pen_.x0));
    pen_.lineHeight = std::max(pen_.lineHeight, h);
  } else {
    pen_.lineWidth = std::max(pen_.lineWidth, w);
    pen_.lineHeight = Add(element.rect.bottom, -static_cast<std::int64_t>(pen_.y0));
  }
  pen_.ascent = std::max(pen_.ascent, element.ascent);
  pen_.descent = std::max(pen_.descent, element.descent);
  Advance(settings_.horizontal ? w : h);
  return true;
}

// Closes the line before the element at the pen's index, which becomes the first of the next line.
// True when a ruby group was taken back: its elements are placed again, so PlaceBox must not place
// the current one.
bool CLineLayout::NewLine(std::vector<CTextElement>& elements, bool wrapped) {
  // A group moves whole only when it has placed something and did not begin at the line's start.
  // Moving it from there would gain nothing, and the same break would come again without end.
  const bool rewind = ruby_.active && !ruby_.broken && ruby_.count > 0 && !settings_.rubyBreak &&
                      (settings_.horizontal ? ruby_.startX != pen_.x0 : ruby_.startY != pen_.y0);
  if (rewind) {
    pen_ = ruby_.saved;
  }
  RecordLine(elements);
  const CLineRecord& last = lines_.back();
  const std::int32_t start =
      Add(Add(Add(wrapped ? settings_.indentNext : settings_.indentHead, settings_.indentAll), pen_.autoIndent),
          settings_.indentExtra);
  if (settings_.horizontal) {
    pen_.x = start;
    // The step uses the extent of the aligned glyphs. With lineMin 20, lineSpace 4 and an extent
    // of 16 the next line starts 20 + 4 = 24 further down.
    const std::int32_t extent = Add(last.rect.bottom, -static_cast<std::int64_t>(last.y0));
    pen_.y = Add(pen_.y, Add(std::max(settings_.lineMin, extent), settings_.lineSpace));
  } else {
    const std::int32_t extent = Add(last.rect.right, -static_cast<std::int64_t>(last.x0));
    pen_.x = Add(pen_.x, Add(std::max(settings_.lineMin, extent), settings_.lineSpace));
    pen_.y = start;
  }
  pen_.x0 = pen_.x;
  pen_.y0 = pen_.y;
  pen_.first = pen_.index;
  pen_.lineWidth = 0;
  pen_.lineHeight = 0;
  pen_.ascent = 0;
  pen_.descent = 0;
  pen_.boxes = 0;
  pen_.overflow = 0;
  if (rewind) {
    ruby_.saved = pen_;
    ruby_.startX = pen_.x;
    ruby_.startY = pen_.y;
    ruby_.count = 0;
  } else if (ruby_.active && !ruby_.broken) {
    if (ruby_.count == 0) {
      ruby_.startX = pen_.x;
      ruby_.startY = pen_.y;
    } else {
      // From here on the group's base elements are no longer counted, so its ruby spans just those
      // before the break.
      ruby_.broken = true;
    }
  }
  return rewind;
}

// Moves the line's end down together with an overflowing character that may not head a line. It
// walks back to an element that may stand there and cuts before it. With forbidHeadMax 2 and A B )
// on the line before another ), the walk takes the first ), then B, and cuts before B; with 1 it
// gives up at the first ). False leaves the line as it was.
bool CLineLayout::Evict(std::vector<CTextElement>& elements) {
  // Without ruby_break a group still open when its character overflows moves whole with the ordinary break (its
  // rewind).
  if (ruby_.active && !settings_.rubyBreak) {
    return false;
  }
  const std::size_t x = pen_.index;
  const CTextElement& overflowing = elements[x];
  const bool horizontal = settings_.horizontal;
  const std::int64_t room = horizontal ? settings_.width : settings_.height;
  // The start of the next line as NewLine computes it.
  const std::int64_t indent =
      static_cast<std::int64_t>(settings_.indentNext) + settings_.indentAll + pen_.autoIndent + settings_.indentExtra;
  const std::int64_t penAlong = horizontal ? static_cast<std::int64_t>(pen_.x) + overflowing.boxWidth : pen_.y;
  std::int32_t remaining = pen_.boxes;
  std::int32_t moved = 0;
  // Inside a ruby group that must move whole, the first deciding element fixes the outcome; the walk goes on to the
  // group's start.
  bool inGroup = false;
  int groupOutcome = 0;  // 0 undecided, 1 success, -1 give up
  std::size_t i = x;
  while (i > pen_.first) {
    --i;
    const CTextElement& element = elements[i];
    if (element.kind == TextElementKind::kRubyClose) {
      if (settings_.rubyBreak) {
        continue;  // a group that may break is walked like any run of glyphs
      }
      std::size_t open = i;
      while (open > pen_.first && elements[open].kind != TextElementKind::kRubyOpen) {
        --open;
      }
      if (elements[open].kind != TextElementKind::kRubyOpen) {
        return false;
      }
      const std::int32_t base = elements[open].value;
      // Moving the group must leave a box on the line and keep within forbidHeadMax: a base of 3
      // with 1 already moved needs a maximum of at least 4.
      if (base >= remaining || settings_.forbidHeadMax < static_cast<std::int64_t>(base) + moved) {
        return false;
      }
      inGroup = true;
      groupOutcome = 0;
      continue;
    }
    if (element.kind == TextElementKind::kRubyOpen) {
      // The cut goes before the RubyOpen, so that the mark moves with its base. An undecided group
      // is passed, and the walk goes on in front of it.
      if (inGroup) {
        inGroup = false;
        if (groupOutcome < 0) {
          return false;
        }
        if (groupOutcome > 0) {
          CutLineBefore(elements, i);
          return true;
        }
      }
      continue;
    }
    if (!element.IsPlaced()) {
      continue;  // spaces go with the run; other elements are passed over
    }
    // The length of the run from this element on. It must fit behind the next line's indent, and
    // one box must stay, or this line would be left empty.
    const std::int64_t run = penAlong - (horizontal ? element.placed.left : element.placed.top);
    if (remaining <= 1 || room < run + indent) {
      return false;
    }
    --remaining;
    ++moved;
    int outcome = 0;
    if (element.kind != TextElementKind::kChar || !settings_.forbidHead.contains(element.text)) {
      outcome = 1;
    } else if (moved >= settings_.forbidHeadMax) {
      outcome = -1;
    }
    if (inGroup) {
      if (groupOutcome == 0) {
        groupOutcome = outcome;
      }
      continue;
    }
    if (outcome < 0) {
      return false;
    }
    if (outcome > 0) {
      // Must come before the cut, because the NewLine in it reads the ruby state.
      if (settings_.rubyBreak) {
        SplitRubyBefore(elements, i);
      }
      CutLineBefore(elements, i);
      return true;
    }
  }
  return false;
}

// Sets the ruby state as it has to be when placing resumes at start, so that the marks met again
// in the run find their group open or closed as Place requires.
void CLineLayout::SplitRubyBefore(const std::vector<CTextElement>& elements, std::size_t start) {
  // The group around the run's start: the nearest ruby mark before it is that group's RubyOpen.
  std::size_t open = start;
  bool inside = false;
  while (open > 0) {
    --open;
    if (elements[open].kind == TextElementKind::kRubyClose) {
      break;
    }
    if (elements[open].kind == TextElementKind::kRubyOpen) {
      inside = true;
      break;
    }
  }
  if (!inside) {
    // A group that opened inside the run opens again when the run is placed again.
    if (ruby_.active && ruby_.open >= start) {
      ruby_.active = false;
    }
    return;
  }
  // The ruby spans the base glyphs it counted that stay before the run. The run is placed again inside the group
  // (its RubyClose records the count); when no counted glyph stays, the group starts afresh on the new line.
  const bool stillOpen = ruby_.active && ruby_.open == open;
  // A closed group has its count in its mark, an open one only in ruby_. With 4 counted glyphs and
  // the cut before the third, 2 are kept and the group counts as broken.
  const std::int32_t counted = stillOpen ? ruby_.count : elements[open].value;
  std::int32_t kept = 0;
  for (std::size_t k = open + 1; k < start; ++k) {
    kept += elements[k].IsPlaced() ? 1 : 0;
  }
  kept = std::min(kept, counted);
  ruby_.active = true;
  ruby_.open = open;
  ruby_.broken = kept > 0;
  ruby_.count = kept;
}

// Measures the line again up to start, because the pen's figures still include the run that leaves
// it, then breaks there. Evict calls it only when at least one placed element stays before start.
void CLineLayout::CutLineBefore(std::vector<CTextElement>& elements, std::size_t start) {
  // What stays on the line: its placed elements before start, and the pen just after the last of them.
  pen_.boxes = 0;
  pen_.ascent = 0;
  pen_.descent = 0;
  std::int32_t across = 0;
  std::int32_t end = settings_.horizontal ? pen_.x0 : pen_.y0;
  for (std::size_t k = pen_.first; k < start; ++k) {
    const CTextElement& element = elements[k];
    if (element.IsPlaced()) {
      ++pen_.boxes;
      pen_.ascent = std::max(pen_.ascent, element.ascent);
      pen_.descent = std::max(pen_.descent, element.descent);
      across = std::max(across, settings_.horizontal ? element.boxHeight : element.boxWidth);
      end = settings_.horizontal ? element.placed.right : element.placed.bottom;
    } else if (element.kind == TextElementKind::kSpace) {
      end = ClampToInt32(static_cast<std::int64_t>(end) + element.value);
    }
  }
  if (settings_.horizontal) {
    pen_.x = end;
    pen_.lineWidth = ClampToInt32(static_cast<std::int64_t>(end) - pen_.x0);
    pen_.lineHeight = across;
  } else {
    pen_.y = end;
    pen_.lineHeight = ClampToInt32(static_cast<std::int64_t>(end) - pen_.y0);
    pen_.lineWidth = across;
  }
  pen_.index = start;
  NewLine(elements, true);
  // The caller's loop steps to the next element: the run is placed again from its start.
  pen_.index = start - 1;
}

// The last line has no break to record it. The pen is left as it is, so a second call would record
// the same line again.
void CLineLayout::FinishOpenLine(std::vector<CTextElement>& elements) { RecordLine(elements); }

void CLineLayout::RecordLine(std::vector<CTextElement>& elements) {
  CLineRecord line;
  line.x0 = pen_.x0;
  line.y0 = pen_.y0;
  line.width = pen_.lineWidth;
  line.height = pen_.lineHeight;
  line.first = pen_.first;
  line.end = std::min(pen_.index, elements.size());
  line.ascent = pen_.ascent;
  line.descent = pen_.descent;
  line.boxes = pen_.boxes;
  const CRect placedBox{line.x0, line.y0, Add(line.x0, line.width), Add(line.y0, line.height)};
  // From version 600 on the minimum size belongs to the line itself, so glyphs are aligned within
  // it; before that it only widens the step in NewLine.
  if (settings_.version >= 600) {
    if (settings_.horizontal) {
      line.height = std::max(line.height, settings_.lineMin);
    } else {
      line.width = std::max(line.width, settings_.lineMin);
    }
  }
  AlignAcross(elements, line);
  const CRect box = settings_.lineBoxBeforeLineMin
                        ? placedBox
                        : CRect{line.x0, line.y0, Add(line.x0, line.width), Add(line.y0, line.height)};
  // Aligned glyphs can reach past the line's box, so the total takes in both.
  total_ = CRect::Union(total_, CRect::Union(box, line.rect));
  lines_.push_back(line);
}

void CLineLayout::AlignAcross(std::vector<CTextElement>& elements, CLineRecord& line) const {
  line.rect = CRect{};
  for (std::size_t i = line.first; i < line.end; ++i) {
    CTextElement& element = elements[i];
    if (!element.IsPlaced()) {
      continue;
    }
    CRect& rect = element.rect;
    rect = element.placed;
    if (settings_.horizontal) {
      const std::int32_t g = Add(rect.bottom, -static_cast<std::int64_t>(rect.top));
      std::int32_t top = 0;
      switch (settings_.charAlignV) {
        case 1:
          top = line.y0;
          break;
        case 2:
          top = Add(line.y0, (static_cast<std::int64_t>(line.height) - g) / 2);
          break;
        case 3:
          top = Add(line.y0, static_cast<std::int64_t>(line.height) - g);
          break;
        case 4:
          // Puts the glyphs on one baseline: in a line of ascent 20, a glyph of ascent 14 starts 6
          // below the line's top.
          top = Add(line.y0, static_cast<std::int64_t>(line.ascent) - element.ascent);
          break;
        default:
          if (!settings_.unknownCharAlignKeepsPlace) {
            RaiseInternalError(kLineLayoutFileId, kCharAlignLine);
          }
          top = rect.top;
          break;
      }
      const std::int32_t lineBottom = Add(line.y0, line.height);
      // Before version 600 a glyph that would end below its line is moved up: with a line height
      // of 24, one ending at 27 goes up by 3.
      if (settings_.version < 600 && static_cast<std::int64_t>(top) + g > lineBottom) {
        top = Add(lineBottom, -static_cast<std::int64_t>(g));
      }
      rect.top = top;
      rect.bottom = Add(top, g);
    } else {
      const std::int32_t g = Add(rect.right, -static_cast<std::int64_t>(rect.left));
      std::int32_t left = 0;
      switch (settings_.charAlignH) {
        case 1:
          // AlignLines mirrors the columns at its end, so the right side here becomes the left one
          // in the result.
          left = Add(line.x0, static_cast<std::int64_t>(line.width) - g);
          break;
        case 2:
          left = Add(line.x0, (static_cast<std::int64_t>(line.width) - g) / 2);
          break;
        case 3:
        case 4:
          left = line.x0;
          break;
        default:
          if (!settings_.unknownCharAlignKeepsPlace) {
            RaiseInternalError(kLineLayoutFileId, kCharAlignLine);
          }
          left = rect.left;
          break;
      }
      rect.left = left;
      rect.right = Add(left, g);
    }
    element.aligned = rect;
    line.rect = CRect::Union(line.rect, rect);
  }
}

// Needs the lines recorded first, since total_ sets the room for each of them. Lines before
// firstLine keep their place but still count in n and in the share of the slack.
void CLineLayout::AlignLines(std::vector<CTextElement>& elements, std::size_t firstLine) {
  const std::int64_t widest = total_.right;
  const std::int64_t tallest = total_.bottom;
  const std::int64_t n = static_cast<std::int64_t>(lines_.size());
  // Across the lines (columns): the i-th of n lines moves by its share of the slack. Lines move for "Bottom" 4
  // and stay for "Top" 2; columns move for "Left" 2 (before the mirror) and stay for "Right" 4.
  const auto across = [&](std::int32_t align, std::int64_t slack, std::int64_t i, bool lines) {
    switch (align) {
      case 2:
        return lines ? std::int64_t{0} : slack;
      case 3:
        return slack / 2;
      case 4:
        return lines ? slack : std::int64_t{0};
      case 5:
        // Three lines with a slack of 60 move by 0, 30 and 60. A single line is centred, and so is
        // text larger than the box, whose slack is negative.
        return n == 1 || slack <= 0 ? slack / 2 : i * slack / (n - 1);
      default:
        return std::int64_t{0};
    }
  };
  for (std::size_t index = firstLine; index < lines_.size(); ++index) {
    const CLineRecord& line = lines_[index];
    const auto i = static_cast<std::int64_t>(index);
    // Aligned afresh from the glyph alignment, so that a text laid out in blocks can align a line again.
    for (std::size_t k = line.first; k < line.end; ++k) {
      CTextElement& element = elements[k];
      if (element.IsPlaced()) {
        element.rect = element.aligned;
      } else if (element.kind == TextElementKind::kBlockEnd) {
        element.rect = element.placed;
      }
    }
    if (settings_.horizontal) {
      // The room after the line, up to the box's edge or the widest line's, whichever is further.
      // With a box of 200, a widest of 150 and a line at 10 of width 100 it is 40 + 50 = 90.
      std::int64_t along = widest - line.width - line.x0;
      if (widest < settings_.width) {
        along += settings_.width - widest;
      }
      switch (settings_.lineAlignH) {
        case 3:
          Shift(elements, line, ClampToInt32(along / 2), 0);
          break;
        case 4:
          Shift(elements, line, ClampToInt32(along), 0);
          break;
        case 5:
          // A single box has no gap to widen, so it is centred; Spread divides by boxes - 1 and
          // needs at least two.
          if (line.boxes == 1) {
            Shift(elements, line, ClampToInt32(along / 2), 0);
          } else if (line.boxes >= 2 && along > 0) {
            Spread(elements, line, ClampToInt32(along));
          }
          break;
        default:
          break;
      }
      Shift(elements, line, 0, ClampToInt32(across(settings_.lineAlignV, settings_.height - tallest, i, true)));
    } else {
      Shift(elements, line, ClampToInt32(across(settings_.lineAlignH, settings_.width - widest, i, false)), 0);
      std::int64_t along = tallest - line.height - line.y0;
      if (tallest < settings_.height) {
        along += settings_.height - tallest;
      }
      switch (settings_.lineAlignV) {
        case 3:
          Shift(elements, line, 0, ClampToInt32(along / 2));
          break;
        case 4:
          Shift(elements, line, 0, ClampToInt32(along));
          break;
        case 5:
          if (line.boxes == 1) {
            Shift(elements, line, 0, ClampToInt32(along / 2));
          } else if (line.boxes >= 2 && along > 0) {
            Spread(elements, line, ClampToInt32(along));
          }
          break;
        default:
          break;
      }
      // Columns were laid from left to right, and the mirror makes them run from right to left: in
      // a width of 300, one at 0..20 goes to 280..300. It comes last because the steps above work
      // on unmirrored positions.
      for (std::size_t k = line.first; k < line.end; ++k) {
        CTextElement& element = elements[k];
        if (element.IsPlaced() || element.kind == TextElementKind::kBlockEnd) {
          const CRect rect = element.rect;
          element.rect.left = Add(settings_.width, -static_cast<std::int64_t>(rect.right));
          element.rect.right = Add(settings_.width, -static_cast<std::int64_t>(rect.left));
        }
      }
    }
  }
}

// Block ends move with their line, so that the point where a block stopped stays beside its
// glyphs.
void CLineLayout::Shift(std::vector<CTextElement>& elements, const CLineRecord& line, std::int32_t dx,
                        std::int32_t dy) const {
  if (dx == 0 && dy == 0) {
    return;
  }
  for (std::size_t k = line.first; k < line.end; ++k) {
    CTextElement& element = elements[k];
    if (element.IsPlaced() || element.kind == TextElementKind::kBlockEnd) {
      element.rect = CRect{Add(element.rect.left, dx), Add(element.rect.top, dy), Add(element.rect.right, dx),
                           Add(element.rect.bottom, dy)};
    }
  }
}

// Rebuilds the positions from the line's start instead of shifting them. Four boxes of 20 with no
// character space and a slack of 10 get a gap of 3.33 and start at about 0, 23.33, 46.67 and 70,
// the last ending at 90. p keeps the fraction, so conversion to whole numbers does not add up
// along the line.
void CLineLayout::Spread(std::vector<CTextElement>& elements, const CLineRecord& line, std::int32_t slack) const {
  // Single precision, as the spacing has always been computed.
  const float gap = static_cast<float>(slack) / static_cast<float>(line.boxes - 1);
  float p = static_cast<float>(settings_.horizontal ? line.x0 : line.y0);
  bool first = true;
  for (std::size_t k = line.first; k < line.end; ++k) {
    CTextElement& element = elements[k];
    if (element.kind == TextElementKind::kSpace) {
      p = p + static_cast<float>(element.value);
      continue;
    }
    if (element.kind == TextElementKind::kBlockEnd) {
      // A block's end point stays beside the glyph before it.
      const std::int32_t at = SaturateToInt32(p);
      if (settings_.horizontal) {
        element.rect.left = element.rect.right = at;
      } else {
        element.rect.top = element.rect.bottom = at;
      }
      continue;
    }
    if (!element.IsPlaced()) {
      continue;
    }
    if (!first) {
      p = p + static_cast<float>(settings_.charSpace);
      p = p + gap;
    }
    first = false;
    CRect& rect = element.rect;
    if (settings_.horizontal) {
      // Read before left is overwritten, because the box must keep its size.
      const auto extent = static_cast<float>(static_cast<std::int64_t>(rect.right) - rect.left);
      rect.left = SaturateToInt32(p);
      p = p + extent;
      rect.right = SaturateToInt32(p);
    } else {
      const auto extent = static_cast<float>(static_cast<std::int64_t>(rect.bottom) - rect.top);
      rect.top = SaturateToInt32(p);
      p = p + extent;
      rect.bottom = SaturateToInt32(p);
    }
  }
}
