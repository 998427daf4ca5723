#pragma once

#include <cstdint>

struct C3DSurface;

// The light factor of a normal: d = normal . light, negative values made 0 (or positive, for two-sided lighting),
// times the surface's diffuse level, held to 0..1 (NaN gives 0).
double LightFactor(double dot, bool twoSided, double diffuse);

// A lit colour: the light colour scaled by the factor, the ambient colour added with saturation, then tinted by the
// surface colour (each channel times the surface's / 255). The light colour's alpha stays.
std::uint32_t LitColour(double factor, std::uint32_t light, std::uint32_t ambient, std::uint32_t surface);

// The face alpha of a surface: ((1 + trunc((1 - transparency) x 255)) x colour alpha) >> 8, the transparency
// held to 0..1 (NaN counting as opaque).
std::uint32_t FaceAlpha(const C3DSurface& surface);
