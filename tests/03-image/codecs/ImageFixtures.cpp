/*
 * Makes picture files in memory for the tests and serves loose files in place of packs. Bitmaps
 * and TGAs are laid out byte by byte without checking that the fields agree, so a test can also
 * describe a malformed file; PNGs and JPEGs come from libpng and libjpeg. The builders return the
 * finished bytes, which the host file helpers put on disk. LooseFilesAsPack swaps itself in as the
 * pack lookup and restores the earlier one when destroyed, so nested instances must end in reverse
 * order.
 */
#include "ImageFixtures.h"

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <png.h>

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "01-platform/FileSystem.h"
#include "02-base/path/CPath.h"
#include "03-image/core/ByteOrder.h"
#include "support/CorpusSeeds.h"

// Builds the info header, masks and palette first, because the data offset in the file header
// depends on their length: a 40-byte header without palette gives 14 + 40 = 54.
Bytes BuildBmp(const BmpLayout& layout) {
  const bool core = layout.infoSize == 12;
  Bytes info;
  AppendU32LE(info, layout.infoSize);
  if (core) {
    AppendU16LE(info, static_cast<std::uint32_t>(layout.width));
    AppendU16LE(info, static_cast<std::uint32_t>(layout.height));
    AppendU16LE(info, 1);
    AppendU16LE(info, layout.bitCount);
  } else {
    AppendU32LE(info, static_cast<std::uint32_t>(layout.width));
    // A negative height is stored in two's complement, which marks a bitmap whose rows run from
    // the top down.
    AppendU32LE(info, static_cast<std::uint32_t>(layout.height));
    AppendU16LE(info, 1);
    AppendU16LE(info, layout.bitCount);
    AppendU32LE(info, layout.compression);
    AppendU32LE(info, static_cast<std::uint32_t>(layout.pixelData.size()));
    AppendU32LE(info, 2835);
    AppendU32LE(info, 2835);
    AppendU32LE(info, layout.colorsUsed);
    AppendU32LE(info, 0);
    // Masks inside a larger header, zero padding to its size.
    for (std::size_t i = 0; i < layout.masks.size() && layout.infoSize > 40; ++i) {
      AppendU32LE(info, layout.masks[i]);
    }
    // Also cuts the header when infoSize is below 40. Masks that follow a 40-byte header are
    // appended after this step, or it would drop them.
    info.resize(layout.infoSize, 0);
    if (layout.infoSize == 40) {
      for (const std::uint32_t mask : layout.masks) {
        AppendU32LE(info, mask);
      }
    }
  }
  for (const std::uint32_t entry : layout.palette) {
    info.push_back(static_cast<std::uint8_t>(entry));
    info.push_back(static_cast<std::uint8_t>(entry >> 8));
    info.push_back(static_cast<std::uint8_t>(entry >> 16));
    if (!core) {
      info.push_back(static_cast<std::uint8_t>(entry >> 24));
    }
  }
  const std::uint32_t offset =
      layout.dataOffset != 0 ? layout.dataOffset : static_cast<std::uint32_t>(14 + info.size());
  Bytes file;
  AppendU16LE(file, 0x4D42);
  AppendU32LE(file, static_cast<std::uint32_t>(offset + layout.pixelData.size()));
  AppendU32LE(file, 0);
  AppendU32LE(file, offset);
  file.insert(file.end(), info.begin(), info.end());
  // Only ever grows the file: an offset of 70 after 54 bytes of headers leaves a gap of 16 zeros,
  // while an offset inside the headers is written as given and the data still follows them.
  file.resize(std::max<std::size_t>(file.size(), offset), 0);
  file.insert(file.end(), layout.pixelData.begin(), layout.pixelData.end());
  return file;
}

// Values of 8 bits and more are stored low byte first; smaller ones fill each byte from its high
// bits down.
Bytes PackRows(const std::vector<std::vector<std::uint32_t>>& rows, int bits) {
  Bytes out;
  for (const auto& row : rows) {
    Bytes packed;
    if (bits >= 8) {
      for (const std::uint32_t value : row) {
        for (int b = 0; b < bits; b += 8) {
          packed.push_back(static_cast<std::uint8_t>(value >> b));
        }
      }
    } else {
      // Rounds up to whole bytes: three 4-bit values take (12 + 7) / 8 = 2.
      packed.assign((row.size() * bits + 7) / 8, 0);
      for (std::size_t x = 0; x < row.size(); ++x) {
        const std::size_t bit = x * bits;
        // At 4 bits, value 0 is shifted by 4 and value 1 by 0. This needs bits to be 1, 2 or 4, so
        // that no value straddles two bytes, and values that fit, or they would run into their
        // left neighbour.
        packed[bit / 8] |= static_cast<std::uint8_t>(row[x] << (8 - bits - bit % 8));
      }
    }
    // Rounds the row up to a multiple of 4: 5 bytes become 8, and 8 stay 8.
    packed.resize((packed.size() + 3) & ~std::size_t{3}, 0);
    out.insert(out.end(), packed.begin(), packed.end());
  }
  return out;
}

// Sets only the type, size and depth. The other header bytes stay zero, including those that
// describe a colour map, so a caller that passes one has to fill them in on the returned bytes.
Bytes BuildTga(int type, int width, int height, int depth, const Bytes& colourMapAndData) {
  Bytes file(18, 0);
  file[2] = static_cast<std::uint8_t>(type);
  file[12] = static_cast<std::uint8_t>(width);
  file[13] = static_cast<std::uint8_t>(width >> 8);
  file[14] = static_cast<std::uint8_t>(height);
  file[15] = static_cast<std::uint8_t>(height >> 8);
  file[16] = static_cast<std::uint8_t>(depth);
  file.insert(file.end(), colourMapAndData.begin(), colourMapAndData.end());
  return file;
}

namespace {

// libpng hands over its output in pieces; the io pointer is the Bytes object given to
// png_set_write_fn.
void AppendToBytes(png_structp png, png_bytep data, png_size_t size) {
  auto& out = *static_cast<Bytes*>(png_get_io_ptr(png));
  out.insert(out.end(), data, data + size);
}

// Needed because with a null flush function libpng falls back to its own, which treats the io
// pointer as a FILE.
void NoFlush(png_structp) {}

// Samples per pixel; grey and palette pictures both have one and take the default.
int Channels(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    default:
      return 1;
  }
}

}  // namespace

// The palette and transparency must be set before png_write_info, which writes them out ahead of
// the image data. The samples must number at least width * height * channels.
Bytes BuildPng(const PngLayout& layout) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, &AppendToBytes, &NoFlush);
  png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colourType,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  for (const std::uint32_t c : layout.palette) {
    palette.push_back(
        png_color{static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
  }
  if (!palette.empty()) {
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  }
  if (!layout.paletteAlpha.empty()) {
    png_set_tRNS(png, info, layout.paletteAlpha.data(), static_cast<int>(layout.paletteAlpha.size()), nullptr);
  }
  // Zero is a valid transparent grey, so a negative value stands for none.
  if (layout.transparentGrey >= 0) {
    png_color_16 grey{};
    grey.gray = static_cast<png_uint_16>(layout.transparentGrey);
    png_set_tRNS(png, info, nullptr, 0, &grey);
  }
  png_write_info(png, info);
  // Samples travel at 8 or 16 bits and libpng packs the smaller depths.
  if (layout.bitDepth < 8) {
    png_set_packing(png);
  }
  const std::size_t perRow = static_cast<std::size_t>(layout.width) * Channels(layout.colourType);
  const std::size_t bytesPerSample = layout.bitDepth == 16 ? 2 : 1;
  std::vector<Bytes> rows(layout.height, Bytes(perRow * bytesPerSample));
  for (int y = 0; y < layout.height; ++y) {
    for (std::size_t i = 0; i < perRow; ++i) {
      const std::uint32_t sample = layout.samples[y * perRow + i];
      if (bytesPerSample == 2) {
        rows[y][i * 2] = static_cast<std::uint8_t>(sample >> 8);  // big-endian
        rows[y][i * 2 + 1] = static_cast<std::uint8_t>(sample);
      } else {
        rows[y][i] = static_cast<std::uint8_t>(sample);
      }
    }
  }
  // png_write_image wants pointers to all the rows at once and makes the Adam7 passes itself, so
  // interlaced pictures need no loop of their own.
  std::vector<png_bytep> pointers;
  for (Bytes& row : rows) {
    pointers.push_back(row.data());
  }
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes BuildJpeg(int width, int height, int components, const Bytes& samples, int quality, bool progressive,
                bool arithmetic) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output buffer and may replace it as it grows; buffer and size are final
  // only after jpeg_finish_compress.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  // Has to be set before jpeg_set_defaults, which derives the colour space of the file from it.
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  if (progressive) {
    jpeg_simple_progression(&cinfo);
  }
  // Comes after jpeg_set_defaults, which would reset it.
  cinfo.arith_code = arithmetic ? TRUE : FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // The library advances next_scanline with each row written. At width 33 with 3 components, row
    // 1 starts at sample 99.
    JSAMPROW row =
        const_cast<JSAMPLE*>(samples.data() + static_cast<std::size_t>(cinfo.next_scanline) * width * components);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  // The buffer belongs to the caller and came from malloc; destroying the compressor does not
  // release it.
  std::free(buffer);
  return out;
}

LooseFilesAsPack::LooseFilesAsPack() : previous_(SetPackLookup(this)) {}

LooseFilesAsPack::~LooseFilesAsPack() { SetPackLookup(previous_); }

// Reads the whole file into content. A path without a host form and a file that cannot be opened
// both give 101.
int LooseFilesAsPack::LoadPackedFile(const CPath& path, CFileContent& content) {
  const auto host = platform::ToHostPath(path.GetFullPath());
  std::ifstream in(host.value_or(""), std::ios::binary);
  if (!host || !in) {
    return 101;
  }
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  content.Allocate(static_cast<std::uint32_t>(bytes.size()));
  // An empty vector may have a null data pointer, which memcpy must not be given.
  if (!bytes.empty()) {
    std::memcpy(content.Data(), bytes.data(), bytes.size());
  }
  return 0;
}

// The whole file is the entry, so start is 0 and size is the file length, found by seeking to the
// end. The stream is handed over rewound to the start; 5 reports that the rewind failed.
int LooseFilesAsPack::OpenPackedFile(const CPath& path, CFileStream& stream, std::uint32_t& start,
                                     std::uint32_t& size) {
  const auto host = platform::ToHostPath(path.GetFullPath());
  if (!host) {
    return 101;
  }
  stream.reset(std::fopen(host->c_str(), "rb"));
  if (stream == nullptr) {
    return 101;
  }
  std::fseek(stream.get(), 0, SEEK_END);
  size = static_cast<std::uint32_t>(std::ftell(stream.get()));
  start = 0;
  return std::fseek(stream.get(), 0, SEEK_SET) == 0 ? 0 : 5;
}

// A file that cannot be opened gives the same empty result as an empty one.
Bytes ReadHostFile(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces an existing file. The folder must already exist, as the stream does not create it.
void WriteHostFile(const std::string& hostPath, const Bytes& bytes) {
  std::ofstream(hostPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Names come without extension: "a" with "bmp" is written as a.bmp.
void WriteCorpusSeeds(const std::string& target, const std::string& extension,
                      const std::vector<std::pair<std::string, Bytes>>& files) {
  for (const auto& [name, bytes] : files) {
    WriteCorpusSeed(target, name + "." + extension, bytes);
  }
}
