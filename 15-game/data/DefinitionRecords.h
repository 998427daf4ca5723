#pragma once

#include <cstdint>
#include <string>

#include "02-base/path/CPath.h"
#include "06-text/style/TextStyle.h"

// The records of the six definition tables, each keyed by its id.

// A sound effect, a piece of music or a message-window background.
struct CResourceDef {
  std::string id;
  CPath path;
};

// A text style of the adventure layer: the text style proper and the layout values the style file adds.
struct CStyleDef {
  std::string id;
  CTextStyle style;
  std::int32_t charSpace = 0;
  std::int32_t rubySize = 8;
  std::int32_t rubyOffset = 0;
  std::int32_t lineSpace = 8;
  std::int32_t lineMin = 0;
};

// A speaking character: its voice unit, the styles of its lines, its balloon shape and the image of its name.
struct CCharacterDef {
  std::string id;
  std::string voiceUnit;
  CPath pathA;  // resolved and checked when read; nothing reads it later
  std::string messageStyle;
  std::string textStyle;
  std::string balloonStyle;
  std::string balloonShape;
  CPath nameImage;
};

// A story (episode): its logo for the save slots and its title image for the back log; empty paths when not given.
struct CStoryDef {
  std::string id;
  CPath logoImage;
  CPath titleImage;
};
