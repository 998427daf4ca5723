// The TGA reader and its header reader over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "03-image/codecs/TgaCodec.h"
#include "03-image/core/PixelBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  CPixelBuffer buffer;
  DecodeTga(file, buffer);
  int width = 0;
  int height = 0;
  ReadTgaSize(file, width, height);
  return 0;
}
