#pragma once

#include <array>
#include <cstddef>

#include "06-text/style/TextStyle.h"

// The attributes of a text style, in the order of their "given" flags.
enum class TextAttribute : int {
  kSize,
  kColor,
  kShadow,
  kRim,
  kFace,
  kBold,
  kItalic,
  kStrike,
  kUnder,
  kEffect,
  kInterval,
  kSpeed,
  kSound,
};
inline constexpr std::size_t kTextAttributeCount = 13;

// A partial style: a text style and, per attribute, whether it was given. Named styles and mark-up attributes lay
// only their given attributes over the style a text currently uses; the others keep their defaults here but are
// never applied.
class CTextOptions : public CTextStyle {
 public:
  bool IsGiven(TextAttribute attribute) const { return given_[static_cast<std::size_t>(attribute)]; }
  void SetGiven(TextAttribute attribute, bool given = true) { given_[static_cast<std::size_t>(attribute)] = given; }

  // Every value and every flag (the sound path shared).
  void Copy(const CTextOptions& from) { *this = from; }
  // The given ones of size, color, shadow, rim, face, bold, italic, strike and under into the target.
  void ApplyFont(CFontStyle& target) const;
  // The given ones of effect, interval, speed and sound into the target.
  void ApplyTyping(CTextStyle& target) const;
  // The whole named style: ApplyFont on the font part, then ApplyTyping.
  void Apply(CTextStyle& target) const {
    ApplyFont(target);
    ApplyTyping(target);
  }

 private:
  std::array<bool, kTextAttributeCount> given_{};
};
