#pragma once

#include <cstdint>

class CPixelBuffer;
class CRandom;
struct CBalloonRegions;

// What a balloon's body picture is painted from.
struct CBalloonBodyInput {
  std::uint32_t bodyColor = 0xF5FFFFFF;  // 0xAARRGGBB; alpha 0 = no body
  std::uint32_t rimColor = 0xFF000000;   // alpha 0 = no rim
  std::int32_t rimEffect = 3;            // BalloonEffect
  std::int32_t shape = 0;
  const CBalloonRegions* regions = nullptr;
};

// Paints the body picture (created by the caller at the balloon size): the region filled with the body colour with
// smooth edges, and the rim effect in the rim colour: a one-pixel frame (Vivide), a glow (Fade) or a drop shadow
// (Shadow) laid under the body. The line-art shapes are a radial glow with strokes instead. Outlines are drawn at
// twice the size into masks and averaged down. An unknown rim effect is a fatal "Internal Error"; a mask that
// cannot be created a fatal "Graphic Error".
void DrawBalloonBody(CPixelBuffer& picture, const CBalloonBodyInput& input, CRandom& random);
