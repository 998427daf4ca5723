#pragma once

// Picture files made by the tests: bitmaps and TGAs assembled field by field, PNGs and JPEGs written with libpng and
// libjpeg directly, and a pack stand-in that serves loose files.

#include <cstdint>
#include <string>
#include <vector>

#include "02-base/fs/PackLookup.h"

using Bytes = std::vector<std::uint8_t>;

// A bitmap assembled from its fields. The palette goes right after the info header (each entry B, G, R and, unless
// the header is a 12-byte core header, a fourth byte from the entry's top byte); the masks after the 40-byte info
// header, or inside a larger one; the pixel data at the data offset (0: right after the palette).
struct BmpLayout {
  std::uint32_t infoSize = 40;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t bitCount = 24;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
  std::vector<std::uint32_t> palette{};
  std::vector<std::uint32_t> masks{};
  Bytes pixelData{};
  std::uint32_t dataOffset = 0;
};
Bytes BuildBmp(const BmpLayout& layout);

// Rows of values (palette indices or pixel words) packed at `bits` per value, each row padded to 4 bytes; rows go
// to the file in the order given.
Bytes PackRows(const std::vector<std::vector<std::uint32_t>>& rows, int bits);

// An 18-byte TGA header with the given fields, then the colour map (type 1) and the data.
Bytes BuildTga(int type, int width, int height, int depth, const Bytes& colourMapAndData);

// A PNG written by libpng: `samples` holds the rows' samples at the bit depth (16-bit samples as values up to 65535,
// palette indices for palettes), packed by libpng.
struct PngLayout {
  int width = 0;
  int height = 0;
  int colourType = 0;
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<std::uint32_t> palette{};  // 0x00RRGGBB
  std::vector<std::uint8_t> paletteAlpha{};
  int transparentGrey = -1;
  std::vector<std::uint32_t> samples{};
};
Bytes BuildPng(const PngLayout& layout);

// A JPEG written by libjpeg from interleaved samples of 1 (grey), 3 (RGB) or 4 (CMYK) components, baseline or in
// the library's progressive scans, Huffman or arithmetic coded.
Bytes BuildJpeg(int width, int height, int components, const Bytes& samples, int quality = 95, bool progressive = false,
                bool arithmetic = false);

// Until its destruction every file counts as an entry of its folder's pack, read from the disk.
class LooseFilesAsPack : public IPackLookup {
 public:
  LooseFilesAsPack();
  ~LooseFilesAsPack() override;
  LooseFilesAsPack(const LooseFilesAsPack&) = delete;
  LooseFilesAsPack& operator=(const LooseFilesAsPack&) = delete;

  int LoadPackedFile(const CPath& path, CFileContent& content) override;
  int OpenPackedFile(const CPath& path, CFileStream& stream, std::uint32_t& start, std::uint32_t& size) override;
  void UnscrambleStreamBlock(const CPath&, std::uint32_t, std::span<std::uint8_t>, std::span<std::uint8_t>) override {}

 private:
  IPackLookup* previous_;
};

Bytes ReadHostFile(const std::string& hostPath);
void WriteHostFile(const std::string& hostPath, const Bytes& bytes);

// Each (name, bytes) as the seed <name>.<extension> of the target's corpus (support/CorpusSeeds.h).
void WriteCorpusSeeds(const std::string& target, const std::string& extension,
                      const std::vector<std::pair<std::string, Bytes>>& files);
