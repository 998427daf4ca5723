#pragma once

#include <cstdint>

class CPixelBuffer;

// One plane of a decoded picture: width x height samples, rows stride bytes apart.
struct YuvPlane {
  const std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// A 4:2:0 picture: the chroma planes have half the luma plane's resolution.
struct YuvPicture {
  YuvPlane y;
  YuvPlane u;
  YuvPlane v;
};

// The movie colour conversion (studio-range BT.601, with its products tabulated once): writes the picture into
// the target with its top-left corner at (x, y), clipped to the target's bounds, as 0x00RRGGBB (alpha byte 0).
// The chroma column starts at (first column - x) / 2 and advances after every odd destination column.
// The fastest road runs eight pixels at a time where the processor can and gives the plain road's pixels exactly.
enum class YuvRoad { kFastest, kPlain };
void ConvertYuvToPixels(const YuvPicture& picture, CPixelBuffer& target, int x, int y,
                        YuvRoad road = YuvRoad::kFastest);

// One pixel of the same conversion.
std::uint32_t YuvToPixel(int y, int u, int v);
