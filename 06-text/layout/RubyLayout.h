#pragma once

#include <cstdint>
#include <string>

#include "02-base/math/CRect.h"
#include "06-text/style/TextStyle.h"

class CGlyphRasterizer;

// Ruby timing: "Sync" 1 types the ruby along its base glyphs, "After" 2 starts it with the last base glyph.
inline constexpr std::int32_t kRubyTimingSync = 1;
inline constexpr std::int32_t kRubyTimingAfter = 2;

// One closed ruby group of a laid-out text, and the ruby settings of its node.
struct CRubyGroupInfo {
  std::string text;            // the ruby text
  std::int32_t baseCount = 0;  // base glyphs of the group
  CRect first;                 // the first and last base glyph, laid out
  CRect last;
  std::int32_t baseTime = 0;  // the intervals and waits of the base glyphs
  CTextStyle baseStyle;       // the style in force at the last base glyph
  bool horizontal = true;
  std::int32_t version = 700;
  std::int32_t rubySize = 8;
  std::int32_t rubyOffset = 0;
  std::string rubyFace = "G";
  std::int32_t rubyTiming = kRubyTimingSync;
  bool rubyEffect = true;
};

// Where the ruby child stands, its box, and how it types: its base style (font part of the base style with the
// ruby size and face, no sound; the effect, speed and interval it types with) and its initial wait.
struct CRubyChildPlan {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  CTextStyle style;
  std::int32_t initialWait = 0;
};

// The plan of the group's ruby child; false (no child) when the ruby or the base has no character. A ruby size
// below 1 and a timing outside "Sync" and "After" are internal errors. Version 600 and above centre the first and
// last ruby characters over the first and last base glyphs (or their inner edges when the ruby is shorter); older
// scripts centre a box of the ruby's length over the base.
bool PlanRubyChild(const CRubyGroupInfo& group, CGlyphRasterizer& rasterizer, CRubyChildPlan& plan);

// Characters of a Shift-JIS text, a two-byte character counting one.
std::int32_t CountCharacters(const std::string& text);
