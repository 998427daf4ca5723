#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class CPixelBuffer;

// The picture formats, chosen by a file name's extension alone.
enum class ImageFormat { kUnknown, kPng, kBmp, kTga, kJpeg };

// `extension` in lower case without the dot: "png", "bmp", "tga", "jpg" or "jpeg".
ImageFormat ImageFormatFromExtension(std::string_view extension);

// The format's reader over the file's bytes; its own result code (0 done). kUnknown gives 1.
int DecodeImage(ImageFormat format, std::span<const std::uint8_t> file, CPixelBuffer& buffer);

// The format's header reader; its own result code (0 done). kUnknown gives 1.
int ReadImageSize(ImageFormat format, std::span<const std::uint8_t> file, int& width, int& height);

// The JPEG quality of saved pictures.
inline constexpr int kSavedJpegQuality = 100;

// BMP, PNG or JPEG (quality kSavedJpegQuality) bytes of the buffer: the encoder's result code (0 done). TGA and
// kUnknown give 1.
int EncodeImage(ImageFormat format, const CPixelBuffer& buffer, std::vector<std::uint8_t>& out);
