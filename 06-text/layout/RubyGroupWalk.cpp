/*
 * Gathers one ruby group at a time from a stream of laid-out elements. The group closes when the
 * placed elements inside it reach the count its opener announced, not at the closing marker.
 */
#include "06-text/layout/RubyGroupWalk.h"

#include "02-base/math/NumberConversion.h"
#include "06-text/markup/TextElement.h"

bool CRubyGroupWalk::Take(const CTextElement& element, const CTextStyle* style) {
  switch (element.kind) {
    case TextElementKind::kRubyOpen:
      open_ = true;
      seen_ = 0;
      group_ = CRubyGroupInfo{};
      group_.text = element.text;
      group_.baseCount = element.value;
      return false;
    case TextElementKind::kWait:
      if (open_ && timed_) {
        group_.baseTime = ClampToInt32(static_cast<std::int64_t>(group_.baseTime) + element.value);
      }
      return false;
    default:
      break;
  }
  if (!element.IsPlaced() || !open_ || group_.baseCount <= 0) {
    return false;
  }
  ++seen_;
  if (timed_) {
    group_.baseTime = ClampToInt32(static_cast<std::int64_t>(group_.baseTime) + style->interval);
  }
  if (seen_ == 1) {
    group_.first = element.rect;
  }
  if (seen_ != group_.baseCount) {
    return false;
  }
  // Cleared at the last base element, so waits and glyphs that follow before the next opener leave
  // the finished group untouched.
  open_ = false;
  group_.last = element.rect;
  group_.baseStyle = *style;
  return true;
}
