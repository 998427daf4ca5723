#include "02-base/fs/PackLookup.h"

#include "02-base/pack/PackReader.h"

namespace {

// No pack reader: every folder lacks its pack file (index loading code 1).
class NoPackLookup : public IPackLookup {
 public:
  int LoadPackedFile(const CPath&, CFileContent& content) override {
    content.Reset();
    return 101;
  }
  int OpenPackedFile(const CPath&, CFileStream& stream, std::uint32_t& start, std::uint32_t& size) override {
    stream.reset();
    start = 0;
    size = 0;
    return 101;
  }
  void UnscrambleStreamBlock(const CPath&, std::uint32_t, std::span<std::uint8_t>, std::span<std::uint8_t>) override {}
};

constinit NoPackLookup gNoPack;

// The pack reader serves from the first file the program reads, static construction included.
IPackLookup*& CurrentLookup() {
  static IPackLookup* lookup = &GetPackReader();
  return lookup;
}

}  // namespace

IPackLookup* SetPackLookup(IPackLookup* lookup) {
  IPackLookup* previous = CurrentLookup() == &gNoPack ? nullptr : CurrentLookup();
  CurrentLookup() = lookup != nullptr ? lookup : &gNoPack;
  return previous;
}

IPackLookup& GetPackLookup() { return *CurrentLookup(); }
