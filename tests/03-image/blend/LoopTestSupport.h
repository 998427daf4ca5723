/*
 * Builds the repeatable pictures, checksums, fixed-point corners and textured-quad parameters that
 * the drawing-loop tests share. A test makes buffers with Pattern or Filled, hands them to a loop
 * directly or through TexturedQuad, and then compares pixels or the Crc. TexturedQuad refers to
 * its buffers and clip by pointer, so those must outlive it.
 */
#pragma once

#include <zlib.h>

#include <cstdint>

#include "03-image/core/PixelBuffer.h"
#include "03-image/core/QuadScan.h"

// Patterned pictures and fingerprints for the drawing-loop tests.
namespace loop_test {

// Every pixel a different mix of its coordinates and the seed, alpha included.
inline CPixelBuffer Pattern(int width, int height, std::uint32_t seed) {
  CPixelBuffer image;
  image.Create(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Unsigned 32-bit arithmetic wraps by definition, so a given size and seed yields the same
      // picture on each run; the CRCs recorded in the tests rest on that.
      std::uint32_t v =
          (static_cast<std::uint32_t>(x) * 0x9E3779B1u) ^ (static_cast<std::uint32_t>(y) * 0x85EBCA77u) ^ seed;
      v ^= v >> 15;
      v *= 0x2C1B3C6Du;
      v ^= v >> 12;
      image.Row(y)[x] = v;
    }
  }
  image.SetHasAlpha(true);
  return image;
}

inline CPixelBuffer Filled(int width, int height, std::uint32_t colour) {
  CPixelBuffer image;
  image.CreateFilled(width, height, colour);
  return image;
}

inline std::uint32_t Crc(const CPixelBuffer& image) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(image.GetPixels()), static_cast<uInt>(image.GetPixelCount() * 4)));
}

inline QuadPoint Fixed(double x, double y) {
  // 16.16 fixed point, cut toward zero: 2.5 becomes 163840.
  return QuadPoint{static_cast<std::int32_t>(x * 65536), static_cast<std::int32_t>(y * 65536)};
}

inline TexturePoint Texel(double u, double v) {
  return TexturePoint{static_cast<std::int32_t>(u * 65536), static_cast<std::int32_t>(v * 65536)};
}

// A textured quad record over the given corners.
struct TexturedQuad {
  QuadPoint p[4];
  TexturePoint q[4];
  TexturedQuadDrawParams params;

  TexturedQuad(CPixelBuffer& dst, const CPixelBuffer& src, const QuadPoint (&corners)[4],
               const TexturePoint (&texture)[4], const CRect* clip = nullptr) {
    for (int i = 0; i < 4; ++i) {
      p[i] = corners[i];
      q[i] = texture[i];
    }
    params.destination = &dst;
    params.source = &src;
    params.clip = clip;
    params.p0 = &p[0];
    params.p1 = &p[1];
    params.p2 = &p[2];
    params.p3 = &p[3];
    params.q0 = &q[0];
    params.q1 = &q[1];
    params.q2 = &q[2];
    params.q3 = &q[3];
  }
  // A copied params would still point at the p and q of the object it came from.
  TexturedQuad(const TexturedQuad&) = delete;
  TexturedQuad& operator=(const TexturedQuad&) = delete;
};

}  // namespace loop_test
