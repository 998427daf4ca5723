// The layered image parser over arbitrary bytes: a file that ends inside a record throws the stream's read error.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "02-base/errors/CException.h"
#include "03-image/codecs/LayeredImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  CLayeredImage image;
  try {
    image.Parse(bytes, nullptr);
  } catch (const CException_IO&) {
  }
  return 0;
}
