/*
 * Holds the process-wide pointer through which packed files are looked up. Until a lookup is
 * installed, and again after null is passed, a built-in fallback answers, so GetPackLookup has an
 * object to return.
 */
#include "base/fs/PackLookup.h"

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

NoPackLookup gNoPack;
IPackLookup* gLookup = &gNoPack;

}  // namespace

IPackLookup* SetPackLookup(IPackLookup* lookup) {
  // The fallback is reported as null, so handing the result back to SetPackLookup restores the
  // earlier state in either case.
  IPackLookup* previous = gLookup == &gNoPack ? nullptr : gLookup;
  gLookup = lookup != nullptr ? lookup : &gNoPack;
  return previous;
}

IPackLookup& GetPackLookup() { return *gLookup; }
