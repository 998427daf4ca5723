/*
 * Works out where a ruby text stands beside its base glyphs and how it types. PlanRubyChild builds
 * the ruby font and measures the text, finds an offset and a length along the base by one of two
 * rules chosen by version, and turns them into a box. It then derives the typing interval and the
 * initial wait from the time the base takes. Distances are taken along the writing direction, so
 * one set of formulas serves horizontal and vertical text.
 */
#include "06-text/layout/RubyLayout.h"

#include <algorithm>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/NumberConversion.h"
#include "02-base/text/SjisString.h"
#include "06-text/glyph/GlyphRasterizer.h"
#include "06-text/layout/ClampedAdd.h"

namespace {

constexpr int kRubyLayoutFileId = 20762;
constexpr int kRubySizeLine = 420;
constexpr int kRubyTimingLine = 452;
constexpr std::int32_t kEffectNormal = 1;

std::string FirstCharacter(const std::string& text) { return text.substr(0, CharLengthAt(text, 0)); }

// Walks from the start because a second byte in Shift-JIS cannot be told from a one-byte character
// when read backwards.
std::string LastCharacter(const std::string& text) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) {
    last = i;
  }
  return text.substr(last);
}

}  // namespace

std::int32_t CountCharacters(const std::string& text) {
  std::int32_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) {
    ++count;
  }
  return count;
}

bool PlanRubyChild(const CRubyGroupInfo& group, CGlyphRasterizer& rasterizer, CRubyChildPlan& plan) {
  const std::int64_t nr = CountCharacters(group.text);
  const std::int64_t nb = group.baseCount;
  // Leaving here also keeps the divisions by nb and nr below from meeting a zero.
  if (nr == 0 || nb <= 0) {
    return false;
  }
  if (group.rubySize < 1) {
    RaiseInternalError(kRubyLayoutFileId, kRubySizeLine);
  }
  CTextStyle style;
  static_cast<CFontStyle&>(style) = group.baseStyle;
  style.size = group.rubySize;
  style.face = group.rubyFace;
  style.sound = CPath();

  int naturalW = 0;
  int naturalH = 0;
  rasterizer.MeasureText(style, group.horizontal, group.text, naturalW, naturalH);
  const bool h = group.horizontal;
  // Along the base: x and widths in horizontal writing, y and heights in vertical writing.
  const std::int64_t start = h ? group.first.left : group.first.top;
  const std::int64_t span = h ? static_cast<std::int64_t>(group.last.right) - group.first.left
                              : static_cast<std::int64_t>(group.last.bottom) - group.first.top;
  const std::int64_t natural = h ? naturalW : naturalH;
  std::int64_t offset = 0;
  std::int64_t length = 0;
  if (group.version >= 600) {
    const std::int64_t fw = h ? group.first.right - group.first.left : group.first.bottom - group.first.top;
    const std::int64_t lw = h ? group.last.right - group.last.left : group.last.bottom - group.last.top;
    const GlyphMeasure firstRuby = rasterizer.MeasureChar(style, FirstCharacter(group.text), h);
    const GlyphMeasure lastRuby = rasterizer.MeasureChar(style, LastCharacter(group.text), h);
    const std::int64_t wf = h ? firstRuby.boxWidth : firstRuby.boxHeight;
    const std::int64_t wl = h ? lastRuby.boxWidth : lastRuby.boxHeight;
    // Two 24-wide base glyphs (span 48) under 8-wide ruby characters give offset 12 - 4 = 8 and
    // length 48 - 12 - 8 + 4 = 32. The last ruby character then has its centre at 36, that of the
    // second base glyph.
    if (nr >= nb) {
      offset = fw / 2 - wf / 2;
      length = span - lw / 2 - offset + wl / 2;
    } else {
      // Three such base glyphs with two ruby characters give offset 20 and length 32: the ruby
      // centres fall at 24 and 48, the inner edges of the outer glyphs.
      offset = fw - wf / 2;
      length = span - lw - fw + wf / 2 + wl / 2;
    }
    // A ruby too long for that box keeps its measured length and is centred, so the offset can be
    // negative: span 24 and natural 40 give -8.
    if (length < natural) {
      offset = (span - natural) / 2;
      length = natural;
    }
  } else {
    const std::int64_t share = span / nb;
    // With span 72, three base glyphs and ruby size 8, two ruby characters ask for at least 72 -
    // 48 + 8 = 32, three or more for 72 - 24 + 8 = 56.
    const std::int64_t least = (nr < nb ? span - 2 * share : span - share) + group.rubySize;
    length = std::max(natural, least);
    offset = (span - length) / 2;
  }
  if (h) {
    plan.x = Add(start, offset);
    // The sign of the offset depends on the version: an offset of 2 with size 8 puts the top 10
    // above the base from 600 on, but 6 above it in older scripts.
    plan.y = group.version >= 600 ? Add(group.first.top, -static_cast<std::int64_t>(group.rubyOffset) - group.rubySize)
                                  : Add(group.first.top, static_cast<std::int64_t>(group.rubyOffset) - group.rubySize);
    plan.width = ClampToInt32(length);
    plan.height = naturalH;
  } else {
    plan.x = Add(group.first.right, group.rubyOffset);
    plan.y = Add(start, offset);
    plan.width = naturalW;
    plan.height = ClampToInt32(length);
  }

  const std::int64_t t = group.baseTime;
  std::int64_t interval = 0;
  std::int64_t initialWait = 0;
  switch (group.rubyTiming) {
    case kRubyTimingSync:
      if (nr >= 2) {
        // The last base glyph's interval is left out so that the last ruby character starts with
        // that glyph: four glyphs of 50 ms and seven ruby characters give (200 - 50) / 6 = 25. A
        // single base glyph shares its whole time instead.
        interval = nb >= 2 ? std::max<std::int64_t>(0, t - group.baseStyle.interval) / (nr - 1) : t / nr;
      } else if (nb >= 2) {
        // One ruby character over several base glyphs appears halfway through their time.
        initialWait = t / 2;
      }
      break;
    case kRubyTimingAfter:
      // The average time of a base glyph, times the glyphs before the last: 200 ms over four
      // glyphs waits 150.
      initialWait = t / nb * (nb - 1);
      break;
    default:
      RaiseInternalError(kRubyLayoutFileId, kRubyTimingLine);
  }
  if (group.rubyTiming == kRubyTimingSync && group.rubyEffect) {
    style.effect = group.baseStyle.effect;
    style.speed = group.baseStyle.speed;
  } else {
    style.effect = kEffectNormal;
    style.speed = 0;
    if (group.baseStyle.effect != kEffectNormal) {
      // The ruby waits for the base glyph's effect to end.
      initialWait += group.baseStyle.speed;
    }
  }
  style.interval = ClampToInt32(interval);
  plan.style = std::move(style);
  plan.initialWait = ClampToInt32(initialWait);
  return true;
}
