/*
 * Works out the colours of a lit face without any shared state: a factor from the normal and
 * light, a colour from that factor, and separately an alpha from the surface.
 */
#include "04-render3d/renderer/FaceLighting.h"

#include <cmath>

#include "03-image/core/PixelBuffer.h"
#include "04-render3d/mesh/MeshRecords.h"

double LightFactor(double dot, bool twoSided, double diffuse) {
  if (dot < 0.0) {
    dot = twoSided ? -dot : 0.0;
  }
  const double d = dot * diffuse;
  return d > 1.0 ? 1.0 : d > 0.0 ? d : 0.0;
}

std::uint32_t LitColour(double factor, std::uint32_t light, std::uint32_t ambient, std::uint32_t surface) {
  std::uint32_t colour = light;
  ScalePixelBrightness(factor, colour);
  AddColorSaturated(ambient, colour);
  TintPixel(colour, surface);
  return colour;
}

std::uint32_t FaceAlpha(const C3DSurface& surface) {
  const double transparency = std::isnan(surface.transparency) ? 0.0 : surface.transparency;
  const double opaque = transparency <= 0.0 ? 1.0 : transparency >= 1.0 ? 0.0 : 1.0 - transparency;
  const auto level = static_cast<std::uint32_t>(opaque * 255.0);
  // Transparency 0.5 with colour alpha 255 gives level 127 and 128 * 255 >> 8 = 127.
  return ((1 + level) * (surface.colour >> 24)) >> 8;
}
