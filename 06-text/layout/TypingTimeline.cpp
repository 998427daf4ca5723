/*
 * Computes which elements of a typing text have appeared after a given time, and how long the
 * typing takes. CTypingWalk spends the elapsed time element by element, and its caller reads
 * index, style and time after each successful Next. The two Compute functions share one pass that
 * adds up the same costs without a limit. Both ways must charge an element alike, or the computed
 * end would not match what the walk shows.
 */
#include "06-text/layout/TypingTimeline.h"

#include <algorithm>
#include <cmath>

#include "06-text/layout/GlyphEffect.h"

std::int64_t ScaleTypingTime(float factor, std::int64_t ms) {
  const float scaled = factor * static_cast<float>(ms);
  // Written as a negation so that NaN enters the branch too. The bound keeps the cast within 64
  // bits, and a quarter of the range leaves room for adding several such times.
  if (!(std::fabs(scaled) < 9.0e18f)) {
    return std::isnan(scaled) ? 0 : (scaled > 0 ? INT64_MAX / 4 : INT64_MIN / 4);
  }
  return static_cast<std::int64_t>(std::trunc(scaled));
}

CTypingWalk::CTypingWalk(const std::vector<CTextElement>& elements, const CTextStyle& baseStyle, std::int64_t elapsed,
                         float factor)
    : elements_(&elements), style_(&baseStyle), factor_(factor), budget_(elapsed) {}

bool CTypingWalk::Next() {
  std::size_t next = started_ ? index_ + 1 : 0;
  // A budget of exactly 0 still gives the element its turn: with 100 ms elapsed and intervals of
  // 50, glyphs are reached at 100, 50 and 0, and the fourth call fails at -50.
  if (blocked_ || next >= elements_->size() || budget_ < 0) {
    return false;
  }
  started_ = true;
  index_ = next;
  const CTextElement& element = (*elements_)[index_];
  // Kept before the element's own cost is taken off, so GetTime tells how long ago its turn came.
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
    case TextElementKind::kObject:
      budget_ -= ScaleTypingTime(factor_, style_->interval);
      break;
    case TextElementKind::kClickWait:
      // A released click wait holds typing for the time it was held; an unreleased one stops the walk.
      if (element.done) {
        budget_ -= element.time;
      } else {
        blocked_ = true;
      }
      break;
    default:
      break;
  }
  return true;
}

// Charges the held time that Next left out when it stopped, so the element's time must be set
// before this call. Without a blocked wait the call changes nothing, so repeating it does not
// charge twice.
void CTypingWalk::Unblock() {
  if (blocked_ && started_) {
    blocked_ = false;
    budget_ -= (*elements_)[index_].time;
  }
}

std::int64_t CTypingWalk::GetEffectTime() const { return ScaleTypingTime(factor_, style_->speed); }

namespace {

// Walked without a budget up to the end or the first unreleased click wait: the sum of every step, and when the
// latest glyph effect ends.
void SumTypingTimes(const std::vector<CTextElement>& elements, const CTextStyle& baseStyle, float factor,
                    std::int64_t& sum, std::int64_t& latestEnd) {
  const CTextStyle* style = &baseStyle;
  sum = 0;
  latestEnd = 0;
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
        const std::int64_t effect =
            ScaleTypingTime(factor, style->speed) + (style->effect == kGlyphEffectBang ? kBangShakeTime : 0);
        // The effect begins when the glyph's turn comes, so its end is taken before the interval
        // joins the sum. The maximum is needed because an early slow glyph can outlast later quick
        // ones.
        latestEnd = std::max(latestEnd, sum + effect);
        sum += ScaleTypingTime(factor, style->interval);
        break;
      }
      case TextElementKind::kObject:
        sum += ScaleTypingTime(factor, style->interval);
        break;
      case TextElementKind::kClickWait:
        if (!element.done) {
          // The totals gathered up to the held click wait stand as the result.
          return;
        }
        sum += element.time;
        break;
      default:
        break;
    }
  }
}

}  // namespace

std::int64_t ComputeTotalTypingTime(const std::vector<CTextElement>& elements, const CTextStyle& baseStyle,
                                    float factor) {
  std::int64_t sum = 0;
  std::int64_t latestEnd = 0;
  SumTypingTimes(elements, baseStyle, factor, sum, latestEnd);
  // Equals the later of the two ends: two glyphs with interval 50 and speed 300 give a sum of 100
  // and a latest end of 350, so the total is 350.
  return sum + std::max<std::int64_t>(0, latestEnd - sum);
}

std::int64_t ComputeTypingTime(const std::vector<CTextElement>& elements, const CTextStyle& baseStyle, float factor) {
  std::int64_t sum = 0;
  std::int64_t latestEnd = 0;
  SumTypingTimes(elements, baseStyle, factor, sum, latestEnd);
  return sum;
}
