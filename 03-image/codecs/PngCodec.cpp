#include "03-image/codecs/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "03-image/core/PixelBuffer.h"

// libpng reports errors by longjmp back to the setjmp of the function that called it. Those functions hold only
// plain values; every object with a destructor lives in their callers, whose frames a jump never crosses.

namespace {

constexpr std::size_t kSignatureBytes = 4;
// Deflate makes at most 1032 bytes of every byte it stores (a 258-byte match coded in two bits).
constexpr std::uint64_t kLargestInflation = 1032;

void ReadThroughReader(png_structp png, png_bytep out, png_size_t size) {
  const ByteReader& read = *static_cast<const ByteReader*>(png_get_io_ptr(png));
  if (read(out, size) != size) {
    png_error(png, "Read Error");
  }
}

// Signature check and header chunk: 0 or a reader result. Runs under the caller's jump buffer.
int ReadSignatureAndInfo(png_structp png, png_infop info, const ByteReader& read) {
  png_byte signature[kSignatureBytes];
  if (read(signature, kSignatureBytes) != kSignatureBytes || png_sig_cmp(signature, 0, kSignatureBytes) != 0) {
    return kPngBadSignature;
  }
  png_set_read_fn(png, const_cast<ByteReader*>(&read), &ReadThroughReader);
  png_set_sig_bytes(png, kSignatureBytes);
  png_read_info(png, info);
  return kPngOk;
}

// Asks for B, G, R, A rows of 8-bit channels.
void SetReadTransforms(png_structp png, png_infop info) {
  const int colourType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  if (bitDepth == 16) {
    png_set_strip_16(png);
  }
  switch (colourType) {
    case PNG_COLOR_TYPE_PALETTE:
      png_set_expand(png);
      png_set_bgr(png);
      break;
    case PNG_COLOR_TYPE_GRAY:
      if (bitDepth < 8) {
        png_set_expand(png);
      }
      png_set_gray_to_rgb(png);
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      png_set_gray_to_rgb(png);
      break;
    default:
      png_set_bgr(png);
      break;
  }
  if (!(colourType == PNG_COLOR_TYPE_RGB_ALPHA && bitDepth == 8)) {
    png_set_filler(png, 8, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

// True when a file of fileBytes (0: not known) can hold the rows of the picture's header: the compressed rows
// inflate to at most kLargestInflation times their size, so a header over a few bytes that claims a huge picture
// fails before its buffer is made.
bool FileCanHoldRows(png_structp png, png_infop info, std::uint64_t fileBytes) {
  if (fileBytes == 0) {
    return true;
  }
  const std::uint64_t bitsPerPixel = std::uint64_t{png_get_bit_depth(png, info)} * png_get_channels(png, info);
  const std::uint64_t rowBytes = (std::uint64_t{png_get_image_width(png, info)} * bitsPerPixel + 7) / 8;
  return rowBytes * png_get_image_height(png, info) <= fileBytes * kLargestInflation;
}

// The rows of the picture, after the header: 0 or a reader result. Runs under the caller's jump buffer.
int ReadPngPixels(png_structp png, png_infop info, CPixelBuffer& buffer, std::vector<png_bytep>& rows,
                  std::uint64_t fileBytes) {
  // Of the file's own format, before the transforms change what the info reports.
  const int colourType = png_get_color_type(png, info);
  const bool canHold = FileCanHoldRows(png, info, fileBytes);
  SetReadTransforms(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!CPixelBuffer::IsAllowedSize(width, height)) {
    return kPngCreateFailed;
  }
  if (!canHold) {
    return kPngLibraryError;
  }
  if (buffer.Create(static_cast<int>(width), static_cast<int>(height)) != 0) {
    return kPngCreateFailed;
  }
  if (png_get_rowbytes(png, info) != std::size_t{width} * 4) {
    return kPngLibraryError;
  }
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    rows[y] = reinterpret_cast<png_bytep>(buffer.Row(static_cast<int>(y)));
  }
  png_read_image(png, rows.data());
  // The rest of the file up to its end chunk: a file cut short after its pixel rows is damaged all the same.
  png_read_end(png, nullptr);
  buffer.SetHasAlpha(colourType == PNG_COLOR_TYPE_RGB_ALPHA || colourType == PNG_COLOR_TYPE_GRAY_ALPHA);
  return kPngOk;
}

// The header, and the pixels too when a buffer is given.
int ReadPngUnderJump(const ByteReader& read, CPixelBuffer* buffer, std::vector<png_bytep>& rows, int& width,
                     int& height, std::uint64_t fileBytes) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) {
    return kPngNoReadStruct;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return kPngNoInfoStruct;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return kPngLibraryError;
  }
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // Mutated files almost never carry right CRCs: without this the fuzzer never gets past the first chunk.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#endif
  int result = ReadSignatureAndInfo(png, info, read);
  if (result == kPngOk && buffer != nullptr) {
    result = ReadPngPixels(png, info, *buffer, rows, fileBytes);
  } else if (result == kPngOk) {
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    if (CPixelBuffer::IsAllowedSize(w, h)) {
      width = static_cast<int>(w);
      height = static_cast<int>(h);
    } else {
      result = kPngLibraryError;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

void WriteToVector(png_structp png, png_bytep data, png_size_t size) {
  auto& out = *static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out.insert(out.end(), data, data + size);
}

void FlushNothing(png_structp) {}

int EncodePngUnderJump(const CPixelBuffer& buffer, std::vector<std::uint8_t>& out, std::vector<png_bytep>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) {
    return kPngWriteNoWriteStruct;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return kPngWriteNoInfoStruct;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return kPngWriteLibraryError;
  }
  png_set_write_fn(png, &out, &WriteToVector, &FlushNothing);
  png_set_compression_level(png, 9);
  const auto width = static_cast<png_uint_32>(buffer.GetWidth());
  const auto height = static_cast<png_uint_32>(buffer.GetHeight());
  if (buffer.HasAlpha()) {
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_filter(png, 0, PNG_ALL_FILTERS);
  } else {
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Drops the fourth byte of every pixel.
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  }
  png_set_bgr(png);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    rows[y] = reinterpret_cast<png_bytep>(const_cast<std::uint32_t*>(buffer.Row(static_cast<int>(y))));
  }
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return kPngWriteOk;
}

}  // namespace

ByteReader MemoryByteReader(std::span<const std::uint8_t> data) {
  return [data, position = std::size_t{0}](std::uint8_t* out, std::size_t size) mutable {
    const std::size_t count = std::min(size, data.size() - position);
    if (count > 0) {
      std::memcpy(out, data.data() + position, count);
    }
    position += count;
    return count;
  };
}

int DecodePng(std::span<const std::uint8_t> file, CPixelBuffer& buffer) {
  buffer.Destroy();
  const ByteReader read = MemoryByteReader(file);
  std::vector<png_bytep> rows;
  int width = 0;
  int height = 0;
  const int result = ReadPngUnderJump(read, &buffer, rows, width, height, file.size());
  if (result != kPngOk) {
    buffer.Destroy();  // a file that breaks off in its pixel data leaves no half picture
  }
  return result;
}

int ReadPngSize(const ByteReader& read, int& width, int& height) {
  std::vector<png_bytep> rows;
  return ReadPngUnderJump(read, nullptr, rows, width, height, 0);
}

int EncodePng(const CPixelBuffer& buffer, std::vector<std::uint8_t>& out) {
  out.clear();
  if (buffer.GetPixels() == nullptr) {
    return kPngWriteNoPixels;
  }
  std::vector<png_bytep> rows;
  const int result = EncodePngUnderJump(buffer, out, rows);
  if (result != kPngWriteOk) {
    out.clear();
  }
  return result;
}
