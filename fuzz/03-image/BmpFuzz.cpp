// The bitmap reader and its header reader over arbitrary bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "03-image/codecs/BmpCodec.h"
#include "03-image/core/PixelBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  CPixelBuffer buffer;
  DecodeBmp(file, buffer);
  int width = 0;
  int height = 0;
  ReadBmpSize(file.first(std::min(size, kBmpSizeHeadBytes)), width, height);
  return 0;
}
