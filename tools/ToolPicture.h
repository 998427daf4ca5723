#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "03-image/codecs/ImageFormat.h"
#include "03-image/core/PixelBuffer.h"

// What the tools that show frames share: a picture's fingerprint and its PNG file.

// The CRC-32 of the picture's colours, alpha bytes left out: the screen's alpha depends on how a frame was redrawn.
inline std::uint32_t ColourCrc(const CPixelBuffer& picture) {
  uLong crc = crc32(0, nullptr, 0);
  for (int y = 0; y < picture.GetHeight(); ++y) {
    const std::uint32_t* row = picture.Row(y);
    for (int x = 0; x < picture.GetWidth(); ++x) {
      const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(row[x]), static_cast<std::uint8_t>(row[x] >> 8),
                                     static_cast<std::uint8_t>(row[x] >> 16)};
      crc = crc32(crc, bytes, 3);
    }
  }
  return static_cast<std::uint32_t>(crc);
}

// The picture as a PNG file at a host path; false when it cannot be encoded or written.
inline bool WritePng(const std::string& path, const CPixelBuffer& picture) {
  std::vector<std::uint8_t> bytes;
  if (EncodeImage(ImageFormat::kPng, picture, bytes) != 0) {
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}
