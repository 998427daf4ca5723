#pragma once

#include <cstdint>
#include <string>

#include "02-base/path/CPath.h"
#include "06-text/layout/LineLayout.h"
#include "06-text/style/TextStyle.h"

struct CMarkupSettings;
struct CRubyChildPlan;
struct CRubyGroupInfo;
class CTextStyleTable;

// Glyph drawing: 1 direct, 2 and 3 supersampled; 4 = decided at the first layout by the anti-aliasing setting.
inline constexpr std::int32_t kTextGlyphModeAuto = 4;

// The settings both typing text nodes carry; the creating command (or the parent's layout, for a ruby child) fills
// them. Each node adds its own in a struct derived from this one.
struct TextNodeSettings {
  CPath resourcePath;          // the script that created the node: its module's named styles
  std::string resourceFolder;  // IMG and SOUND paths and the sound attribute are joined to it
  bool messageText = true;
  // The box (0 = none in that direction), writing direction, wrap, spacing, indents, line-head rules, the
  // alignments and ruby_break.
  CLayoutSettings layout;
  CTextStyle baseStyle;
  std::int32_t baseSize = 16;
  std::int32_t baseSpeed = 200;
  std::int32_t baseInterval = 100;
  std::int32_t glyphMode = kTextGlyphModeAuto;
  std::int32_t rubySize = 8;
  std::int32_t rubyOffset = 0;
  std::string rubyFace = "G";
  bool rubyEffect = true;
  std::int32_t rubyTiming = 1;
  std::int32_t initialWait = 0;
  std::int32_t shortWait = 100;
  std::int32_t longWait = 500;
  double speedMultiplier = 1.0;

  // The parser settings for the node's mark-up at the language level; initialWait is the wait put before the text.
  CMarkupSettings MakeMarkupSettings(std::int32_t version, const CTextStyleTable* moduleStyles,
                                     std::int32_t initialWaitMs) const;
  // Gives the ruby group this node's direction, language level and ruby settings.
  void FillRubyGroup(CRubyGroupInfo& group, std::int32_t version) const;
  // Makes these the settings of a ruby child by the plan: not a message text, no wrap, spread along the writing
  // direction, in the plan's style, with the parent's resources.
  void SetUpRuby(const CRubyChildPlan& plan, bool horizontal, const CPath& parentResourcePath,
                 const std::string& parentResourceFolder);
  // A ruby child types as its parent does: the parent's speed multiplier and glyph mode, the plan's initial wait.
  void InheritRubyTyping(const TextNodeSettings& parent, const CRubyChildPlan& plan);
};
