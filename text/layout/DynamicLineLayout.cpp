#include "text/layout/DynamicLineLayout.h"

#include <algorithm>

#include "base/math/NumberConversion.h"

CDynamicLineLayout::CDynamicLineLayout(CLayoutSettings settings) : CLineLayout(std::move(settings)) {
  settings_.countEveryOverflow = true;
}

bool CDynamicLineLayout::Reopen() {
  if (!openRecorded_ || lines_.empty()) {
    return false;
  }
  openRecorded_ = false;
  lines_.pop_back();
  return true;
}

void CDynamicLineLayout::CloseBlock(std::vector<CTextElement>& elements) {
  RecordLine(elements);
  openRecorded_ = true;
}

void CDynamicLineLayout::ExtendLastLine() {
  if (!lines_.empty()) {
    ++lines_.back().end;
  }
}

void CDynamicLineLayout::SetBox(std::int32_t width, std::int32_t height) {
  settings_.width = width;
  settings_.height = height;
}

bool CDynamicLineLayout::Evict(std::vector<CTextElement>& elements) {
  // A group still open when its character overflows moves whole with the ordinary break (its rewind).
  if (ruby_.active) {
    return false;
  }
  const std::size_t x = pen_.index;
  const CTextElement& overflowing = elements[x];
  const bool horizontal = settings_.horizontal;
  const std::int64_t room = horizontal ? settings_.width : settings_.height;
  const std::int64_t indent = static_cast<std::int64_t>(settings_.indentNext) + settings_.indentAll + pen_.autoIndent;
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
        // A run that would end inside a group would split it after its ruby was built: break ordinarily.
        return false;
      }
      std::size_t open = i;
      while (open > pen_.first && elements[open].kind != TextElementKind::kRubyOpen) {
        --open;
      }
      if (elements[open].kind != TextElementKind::kRubyOpen) {
        return false;
      }
      const std::int32_t base = elements[open].value;
      if (base >= remaining || settings_.forbidHeadMax < static_cast<std::int64_t>(base) + moved) {
        return false;
      }
      inGroup = true;
      groupOutcome = 0;
      continue;
    }
    if (element.kind == TextElementKind::kRubyOpen) {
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
      CutLineBefore(elements, i);
      return true;
    }
  }
  return false;
}

void CDynamicLineLayout::CutLineBefore(std::vector<CTextElement>& elements, std::size_t start) {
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
