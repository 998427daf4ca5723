/*
 * Copies onto a style only the attributes that were given, the look and the typing behaviour
 * separately. The other fields keep their values, so several option sets can be applied in turn
 * and the last one given wins.
 */
#include "06-text/style/TextOptions.h"

void CTextOptions::ApplyFont(CFontStyle& target) const {
  if (IsGiven(TextAttribute::kSize)) {
    target.size = size;
  }
  if (IsGiven(TextAttribute::kColor)) {
    target.color = color;
  }
  // The given mark decides, not the value: a given shadow of 0 still overwrites and so removes an
  // earlier shadow.
  if (IsGiven(TextAttribute::kShadow)) {
    target.shadow = shadow;
  }
  if (IsGiven(TextAttribute::kRim)) {
    target.rim = rim;
  }
  if (IsGiven(TextAttribute::kFace)) {
    target.face = face;
  }
  if (IsGiven(TextAttribute::kBold)) {
    target.bold = bold;
  }
  if (IsGiven(TextAttribute::kItalic)) {
    target.italic = italic;
  }
  if (IsGiven(TextAttribute::kStrike)) {
    target.strike = strike;
  }
  if (IsGiven(TextAttribute::kUnder)) {
    target.under = under;
  }
}

void CTextOptions::ApplyTyping(CTextStyle& target) const {
  if (IsGiven(TextAttribute::kEffect)) {
    target.effect = effect;
  }
  if (IsGiven(TextAttribute::kInterval)) {
    target.interval = interval;
  }
  if (IsGiven(TextAttribute::kSpeed)) {
    target.speed = speed;
  }
  if (IsGiven(TextAttribute::kSound)) {
    target.sound = sound;
  }
}
