#pragma once

#include <cstdint>
#include <vector>

#include "06-text/markup/TextElement.h"
#include "06-text/style/TextStyle.h"

// The time line of a typing text. A walk carries a budget t that starts at the elapsed time: a Style element
// becomes the current style; a Wait takes trunc(factor x ms); a glyph (Char or Image) or an inline object has its
// turn when t >= 0 at it, its own elapsed time is t, and it takes trunc(factor x the style's interval); a released
// click wait takes the time it held typing. The walk stops as soon as t < 0 at the start of an element, and after an
// unreleased click wait. The factor is the owner's text speed times the node's speed multiplier.
class CTypingWalk {
 public:
  CTypingWalk(const std::vector<CTextElement>& elements, const CTextStyle& baseStyle, std::int64_t elapsed,
              float factor);

  // Moves to the next element whose turn has come; false at the end or when the budget ran out.
  bool Next();
  std::size_t GetIndex() const { return index_; }
  const CTextElement& GetElement() const { return (*elements_)[index_]; }
  // The style in force at the element (a Style element has already been taken).
  const CTextStyle& GetStyle() const { return *style_; }
  // The budget at the element: the glyph's own elapsed time, the time a ruby child starts with.
  std::int64_t GetTime() const { return time_; }
  // The effect duration of a glyph of the current style: trunc(speed x factor).
  std::int64_t GetEffectTime() const;
  // The click wait just walked was released meanwhile: the walk goes on past it.
  void Unblock();

 private:
  const std::vector<CTextElement>* elements_;
  const CTextStyle* style_;
  float factor_;
  std::int64_t budget_;
  std::int64_t time_ = 0;
  std::size_t index_ = 0;
  bool started_ = false;
  bool blocked_ = false;
};

// trunc(factor x ms) in single precision, as the typing has always scaled its times.
std::int64_t ScaleTypingTime(float factor, std::int64_t ms);

// The time of the whole typing: the sum S of every step, plus the amount by which the latest glyph effect ends
// after S (a "Bang" shakes 250 ms longer). Every glyph counts, whatever its effect.
std::int64_t ComputeTotalTypingTime(const std::vector<CTextElement>& elements, const CTextStyle& baseStyle,
                                    float factor);
// The sum S alone: when typing reaches the end, or the first click wait not released yet.
std::int64_t ComputeTypingTime(const std::vector<CTextElement>& elements, const CTextStyle& baseStyle, float factor);
