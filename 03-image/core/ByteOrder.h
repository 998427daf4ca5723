#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Little-endian fields of the image file formats. Readers check the length before they call these.
inline std::uint16_t GetU16LE(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

inline std::uint32_t GetU32LE(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::int32_t GetI32LE(const std::uint8_t* p) { return static_cast<std::int32_t>(GetU32LE(p)); }

inline void AppendU16LE(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void AppendU32LE(std::vector<std::uint8_t>& out, std::uint32_t value) {
  AppendU16LE(out, value & 0xFFFF);
  AppendU16LE(out, value >> 16);
}

// The 40-byte BITMAPINFOHEADER of an uncompressed 24-bit picture (positive height: rows bottom-up).
inline void AppendBitmapInfoHeader24(std::vector<std::uint8_t>& out, std::int32_t width, std::int32_t height,
                                     std::uint32_t imageSize) {
  AppendU32LE(out, 40);
  AppendU32LE(out, static_cast<std::uint32_t>(width));
  AppendU32LE(out, static_cast<std::uint32_t>(height));
  AppendU16LE(out, 1);   // planes
  AppendU16LE(out, 24);  // bits per pixel
  AppendU32LE(out, 0);   // BI_RGB
  AppendU32LE(out, imageSize);
  for (int i = 0; i < 4; ++i) {
    AppendU32LE(out, 0);
  }
}
