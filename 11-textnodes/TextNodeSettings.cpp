/*
 * Hands a text node's settings to the mark-up parser and the ruby layout, and derives those of a
 * ruby child from its parent. For a child, SetUpRuby gives resources, layout and style, and
 * InheritRubyTyping gives the typing pace. The two write different fields, so neither undoes the
 * other.
 */
#include "11-textnodes/TextNodeSettings.h"

#include "06-text/layout/RubyLayout.h"
#include "06-text/markup/MarkupParser.h"

namespace {

// A ruby child's lines are spread to the box along the writing direction.
constexpr std::int32_t kLineAlignJustFit = 5;

}  // namespace

CMarkupSettings TextNodeSettings::MakeMarkupSettings(std::int32_t version, const CTextStyleTable* moduleStyles,
                                                     std::int32_t initialWaitMs) const {
  CMarkupSettings markup;
  markup.version = version;
  markup.baseStyle = baseStyle;
  markup.baseSize = baseSize;
  markup.baseSpeed = baseSpeed;
  markup.baseInterval = baseInterval;
  // The wait is the argument, not the member of the same purpose: a caller that wants the member
  // has to pass it.
  markup.initialWait = initialWaitMs;
  markup.shortWait = shortWait;
  markup.longWait = longWait;
  markup.resourceFolder = resourceFolder;
  markup.moduleStyles = moduleStyles;
  return markup;
}

void TextNodeSettings::FillRubyGroup(CRubyGroupInfo& group, std::int32_t version) const {
  group.horizontal = layout.horizontal;
  group.version = version;
  group.rubySize = rubySize;
  group.rubyOffset = rubyOffset;
  group.rubyFace = rubyFace;
  group.rubyTiming = rubyTiming;
  group.rubyEffect = rubyEffect;
}

void TextNodeSettings::SetUpRuby(const CRubyChildPlan& plan, bool horizontal, const CPath& parentResourcePath,
                                 const std::string& parentResourceFolder) {
  resourcePath = parentResourcePath;
  resourceFolder = parentResourceFolder;
  messageText = false;
  layout.horizontal = horizontal;
  layout.wrap = false;
  // Only the alignment along the writing direction changes; the other one keeps its value.
  if (horizontal) {
    layout.lineAlignH = kLineAlignJustFit;
  } else {
    layout.lineAlignV = kLineAlignJustFit;
  }
  baseStyle = plan.style;
}

void TextNodeSettings::InheritRubyTyping(const TextNodeSettings& parent, const CRubyChildPlan& plan) {
  speedMultiplier = parent.speedMultiplier;
  initialWait = plan.initialWait;
  // A parent whose mode is already decided passes that choice on; one still at 4 hands on the open
  // choice.
  glyphMode = parent.glyphMode;
}
