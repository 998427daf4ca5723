#pragma once

#include <functional>

#include "01-platform/WindowSystem.h"

// The programs draw their icons by code: a picture is a function of the point (u, v) of the unit square, and the
// icon of a size is that picture sampled 4 x 4 times per pixel.
struct IconColour {
  double a = 0.0;  // coverage, 0 (clear) to 1
  double r = 0.0;  // channels 0 to 255
  double g = 0.0;
  double b = 0.0;
};

using IconPicture = std::function<IconColour(double u, double v)>;

// The picture as a size x size icon (0xAARRGGBB, straight alpha).
platform::IconImage RenderProgramIcon(int size, const IconPicture& picture);

// Drawing helpers of the pictures.
bool InIconCircle(double u, double v, double cx, double cy, double radius);
// The colour between a and b at t (0: a, 1: b), opaque.
IconColour MixIconColours(const IconColour& a, const IconColour& b, double t);
