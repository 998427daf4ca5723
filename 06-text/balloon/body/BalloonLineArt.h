#pragma once

#include <cstdint>

class CPixelBuffer;
class CRandom;

// The line-art balloon bodies (PopUrchin, HuskyUrchin, PeakedUrchin, Gas, Urchin, Burst, Mist): a glow from the
// middle and, when the rim is on, strokes or bubbles round the edge. Shapes outside 86..92 do nothing.
void DrawLineArtBody(CPixelBuffer& picture, std::int32_t shape, std::uint32_t bodyColor, bool bodyOn,
                     std::uint32_t rimColor, bool rimOn, CRandom& random);

// Each pixel takes the body colour with an alpha that is full in the middle and fades out at ratio times the
// balloon's ellipse; power sharpens the fall-off. Nothing for a ratio of 0 or a half size of 0.
void FillRadialGlow(CPixelBuffer& picture, int power, double ratio, std::uint32_t bodyColor);
