// Picture sizes read from the first bytes of a file, as the cache and the scene read them before loading: the
// input is served by the file layer as the streamed or loaded file of each picture format in turn. A size or a
// failure, never a crash or a read outside the input.
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "01-platform/MemoryStream.h"
#include "02-base/fs/PackLookup.h"
#include "02-base/path/CPath.h"
#include "03-image/core/PixelBuffer.h"

namespace {

// Every file of the pack is the input.
class InputAsPack final : public IPackLookup {
 public:
  explicit InputAsPack(std::span<const std::uint8_t> input) : input_(input), previous_(SetPackLookup(this)) {}
  ~InputAsPack() override { SetPackLookup(previous_); }
  InputAsPack(const InputAsPack&) = delete;
  InputAsPack& operator=(const InputAsPack&) = delete;

  int LoadPackedFile(const CPath&, CFileContent& content) override {
    if (!content.Allocate(static_cast<std::uint32_t>(input_.size()))) {
      return 5;
    }
    if (!input_.empty()) {
      std::memcpy(content.Data(), input_.data(), input_.size());
    }
    return 0;
  }
  int OpenPackedFile(const CPath&, CFileStream& stream, std::uint32_t& start, std::uint32_t& size) override {
    auto bytes = std::make_unique<std::uint8_t[]>(input_.size() + 1);
    if (!input_.empty()) {
      std::memcpy(bytes.get(), input_.data(), input_.size());
    }
    stream.reset(platform::OpenMemoryStream(std::move(bytes), input_.size()));
    start = 0;
    size = static_cast<std::uint32_t>(input_.size());
    return stream != nullptr ? 0 : 4;
  }
  void UnscrambleStreamBlock(const CPath&, std::uint32_t, std::span<std::uint8_t>, std::span<std::uint8_t>) override {}

 private:
  std::span<const std::uint8_t> input_;
  IPackLookup* previous_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const InputAsPack pack(std::span(data, size));
  for (const char* name : {"Z:\\fuzz\\a.bmp", "Z:\\fuzz\\a.png", "Z:\\fuzz\\a.tga", "Z:\\fuzz\\a.jpg"}) {
    CPixelBuffer picture;
    (void)CPixelBuffer::ReadFileSize(CPath(name), picture);
  }
  return 0;
}
