/*
 * Works out when text elements appear while typing. CTypingWalk spends an elapsed-time budget
 * element by element, while ComputeTotalTypingTime adds up the same costs to find the end. Both
 * scale times through ScaleTypingTime and follow style changes in element order.
 */
#include "text/layout/TypingTimeline.h"

#include <algorithm>
#include <cmath>

#include "text/layout/GlyphEffect.h"

std::int64_t ScaleTypingTime(float factor, std::int64_t ms) {
  const float scaled = factor * static_cast<float>(ms);
  // The negated test also catches NaN. Out-of-range values become a quarter of the limit, leaving
  // headroom for later sums; in range, 0.5 * 75 truncates to 37.
  if (!(std::fabs(scaled) < 9.0e18f)) {
    return std::isnan(scaled) ? 0 : (scaled > 0 ? INT64_MAX / 4 : INT64_MIN / 4);
  }
  return static_cast<std::int64_t>(std::trunc(scaled));
}

// Only pointers are kept, so the elements and base style must outlive the walk.
CTypingWalk::CTypingWalk(const std::vector<CTextElement>& elements, const CTextStyle& baseStyle,
                         std::int64_t elapsed, float factor)
    : elements_(&elements), style_(&baseStyle), factor_(factor), budget_(elapsed) {}

bool CTypingWalk::Next() {
  std::size_t next = started_ ? index_ + 1 : 0;
  if (next >= elements_->size() || budget_ < 0) {
    return false;
  }
  started_ = true;
  index_ = next;
  const CTextElement& element = (*elements_)[index_];
  // Taken before this element's cost: with 100 ms and an interval of 40, three characters get 100,
  // 60 and 20, then the budget of -20 ends the walk.
  time_ = budget_;
  switch (element.kind) {
    case TextElementKind::kStyle:
      if (element.style != nullptr) {
        style_ = element.style.get();
      }
      break;
    case TextElementKind::kWait:
      budget_ -= ScaleTypingTime(factor_, element.value);
      break;
    case TextElementKind::kChar:
    case TextElementKind::kImage:
      budget_ -= ScaleTypingTime(factor_, style_->interval);
      break;
    default:
      break;
  }
  return true;
}

std::int64_t CTypingWalk::GetEffectTime() const { return ScaleTypingTime(factor_, style_->speed); }

std::int64_t ComputeTotalTypingTime(const std::vector<CTextElement>& elements, const CTextStyle& baseStyle,
                                    float factor) {
  // Walked without a budget: the start of each glyph and when its effect ends.
  const CTextStyle* style = &baseStyle;
  std::int64_t sum = 0;
  std::int64_t latestEnd = 0;
  for (const CTextElement& element : elements) {
    switch (element.kind) {
      case TextElementKind::kStyle:
        if (element.style != nullptr) {
          style = element.style.get();
        }
        break;
      case TextElementKind::kWait:
        sum += ScaleTypingTime(factor, element.value);
        break;
      case TextElementKind::kChar:
      case TextElementKind::kImage: {
        // The shake time is added unscaled, whatever the factor.
        const std::int64_t effect =
            ScaleTypingTime(factor, style->speed) + (style->effect == kGlyphEffectBang ? kBangShakeTime : 0);
        latestEnd = std::max(latestEnd, sum + effect);
        sum += ScaleTypingTime(factor, style->interval);
        break;
      }
      default:
        break;
    }
  }
  // The later of the two ends: two characters with interval 50 and speed 200 give sum 100,
  // latestEnd 250, total 250.
  return sum + std::max<std::int64_t>(0, latestEnd - sum);
}
