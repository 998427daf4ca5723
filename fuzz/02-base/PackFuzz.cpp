// Pack files from outside: the index, every entry's unscrambling and expansion, and bare LZSS data.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "02-base/pack/Lzss.h"
#include "02-base/pack/PackEntry.h"
#include "02-base/pack/PackFile.h"
#include "02-base/pack/PackIndex.h"

// Takes the same bytes down two paths: as a whole pack whose index leads to its entries, then as a
// raw LZSS stream, which is decoded even when the index is rejected.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  CMemoryPackFile file(std::vector<std::uint8_t>(input.begin(), input.end()));
  CPackIndex index;
  if (IsPackIndexKept(ReadPackIndex(file, "img.dat", index))) {
    int entries = 0;
    for (const auto& [key, record] : index) {
      // Counting before the test lets 64 entries through and stops at the 65th, which bounds the
      // work one input can ask for.
      if (++entries > 64) {
        break;
      }
      CFileContent content;
      ReadPackedEntry(file, record, "a.txt", content);
      (void)IsEntryInsideFile(file, record);
    }
  }
  std::vector<std::uint8_t> expanded(4096);
  LzssDecode(expanded, input);
  return 0;
}
