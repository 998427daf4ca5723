/*
 * Combines the node's stored style, size, timing and resource folder with the caller's version,
 * module styles and initial wait into one settings value for the markup parser, leaving the node's
 * settings unchanged.
 */
#include "text/nodes/TextNodeSettings.h"

#include "text/markup/MarkupParser.h"

CMarkupSettings TextNodeSettings::MakeMarkupSettings(std::int32_t version, const CTextStyleTable* moduleStyles,
                                                     std::int32_t initialWaitMs) const {
  CMarkupSettings markup;
  markup.version = version;
  markup.baseStyle = baseStyle;
  markup.baseSize = baseSize;
  markup.baseSpeed = baseSpeed;
  markup.baseInterval = baseInterval;
  markup.initialWait = initialWaitMs;
  markup.shortWait = shortWait;
  markup.longWait = longWait;
  markup.resourceFolder = resourceFolder;
  markup.moduleStyles = moduleStyles;
  return markup;
}
