#pragma once

#include <cstdint>
#include <string>

#include "base/math/CRect.h"
#include "base/path/CPath.h"
#include "image/core/Transform2D.h"

class CGlyphRasterizer;
class CNodeBase;
class CPixelBuffer;
struct CFontStyle;
class CTextStyleTable;

// What the typing text nodes share: their owner stage's styles, text speed and typing sound, and small geometry.

// Rectangle sums that saturate instead of overflowing: script values reach every one.
CRect OffsetRect(const CRect& rect, std::int32_t dx, std::int32_t dy);
std::int32_t RectWidth(const CRect& rect);
std::int32_t RectHeight(const CRect& rect);
// A pure translation.
CTransform2D TranslationMatrix(double x, double y);
// The rectangle's image under the matrix, as the outer integer bounds.
CRect MapRectOuter(const CRect& rect, const CTransform2D& matrix);
// The named styles of the script module at the path, found through the node's owner; null when there is none.
const CTextStyleTable* FindNodeModuleStyles(CNodeBase& node, const CPath& scriptPath);
// The owner's text speed times the node's multiplier; without an owner the speed is 1.
float TakeTextSpeedFactor(CNodeBase& node, double multiplier);
// Plays the sound from its start on channel "0" of the owner's SE group (made when missing), at full volume, no pan
// and the file's rate; keepLoaded loads only when the channel holds another sound. Nothing without a sound device.
void PlayTypingSound(CNodeBase& node, const CPath& path, bool keepLoaded);
// Draws the character into the cell in a node's glyph mode: 2 and 3 supersampled two and four times, else direct.
void DrawGlyphInMode(CGlyphRasterizer& rasterizer, std::int32_t glyphMode, CPixelBuffer& target,
                     const std::string& character, const CRect& cell, const CFontStyle& style, bool horizontal);
