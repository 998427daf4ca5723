#pragma once

#include <cstdint>

#include "02-base/path/CPath.h"
#include "06-text/style/FontStyle.h"

// A font style and how its characters are typed out one after another. Copies share the sound path.
struct CTextStyle : CFontStyle {
  std::int32_t effect = 1;      // typing effect id (TextEffect.h)
  std::int32_t interval = 100;  // milliseconds between the starts of two characters
  std::int32_t speed = 200;     // milliseconds one character's appearance lasts
  CPath sound;                  // typing sound; empty for none
};
