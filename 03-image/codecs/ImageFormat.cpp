/*
 * Turns a file name's extension into a picture format and routes decoding, size reading and
 * encoding to that format's codec. Codec results pass through unchanged, so a nonzero code means
 * something only together with its format: 2 is a too short file from BMP but a library error from
 * JPEG.
 */
#include "03-image/codecs/ImageFormat.h"

#include <algorithm>

#include "03-image/codecs/BmpCodec.h"
#include "03-image/codecs/JpegCodec.h"
#include "03-image/codecs/PngCodec.h"
#include "03-image/codecs/TgaCodec.h"
#include "03-image/core/PixelBuffer.h"

ImageFormat ImageFormatFromExtension(std::string_view extension) {
  if (extension == "png") {
    return ImageFormat::kPng;
  }
  if (extension == "bmp") {
    return ImageFormat::kBmp;
  }
  if (extension == "tga") {
    return ImageFormat::kTga;
  }
  if (extension == "jpg" || extension == "jpeg") {
    return ImageFormat::kJpeg;
  }
  return ImageFormat::kUnknown;
}

int DecodeImage(ImageFormat format, std::span<const std::uint8_t> file, CPixelBuffer& buffer) {
  switch (format) {
    case ImageFormat::kPng:
      return DecodePng(file, buffer);
    case ImageFormat::kBmp:
      return DecodeBmp(file, buffer);
    case ImageFormat::kTga:
      return DecodeTga(file, buffer);
    case ImageFormat::kJpeg:
      return DecodeJpeg(file, buffer);
    case ImageFormat::kUnknown:
      break;
  }
  return 1;
}

int ReadImageSize(ImageFormat format, std::span<const std::uint8_t> file, int& width, int& height) {
  switch (format) {
    case ImageFormat::kPng:
      // ReadPngSize pulls its bytes through a callable, so the span is wrapped in a reader here.
      return ReadPngSize(MemoryByteReader(file), width, height);
    case ImageFormat::kBmp:
      // The clamp matters because first() must not ask for more than the span holds: a 30-byte
      // file passes 30 bytes, a larger one 54.
      return ReadBmpSize(file.first(std::min(file.size(), kBmpSizeHeadBytes)), width, height);
    case ImageFormat::kTga:
      return ReadTgaSize(file, width, height);
    case ImageFormat::kJpeg:
      return ReadJpegSize(file, width, height);
    case ImageFormat::kUnknown:
      break;
  }
  return 1;
}

int EncodeImage(ImageFormat format, const CPixelBuffer& buffer, std::vector<std::uint8_t>& out) {
  switch (format) {
    case ImageFormat::kPng:
      return EncodePng(buffer, out);
    case ImageFormat::kBmp:
      // EncodeBmp has no result code; its empty vector, given for a buffer without pixels, becomes
      // 4 here.
      out = EncodeBmp(buffer);
      return out.empty() ? 4 : 0;
    case ImageFormat::kJpeg:
      return EncodeJpeg(buffer, kSavedJpegQuality, out);
    default:
      break;
  }
  return 1;
}
