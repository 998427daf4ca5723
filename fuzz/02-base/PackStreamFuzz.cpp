// Pack files read as the game streams its entries: the pack from disk through the program's pack table, each entry
// opened through the file layer and read piecewise, with the per-block unscrambling, at block sizes and positions
// the input chooses. No crash, no hang, no read outside the entry.
#include <cstdint>
#include <string>
#include <vector>

#include "01-platform/FileSystem.h"
#include "02-base/fs/CFile.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/CPath.h"
#include "fuzz/support/FuzzFolder.h"

namespace {

// The entry names of the seeds (the file layer's pack fixture).
constexpr const char* kNames[] = {"script.txt", "voice.ogg"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const CFuzzFolder folder("PackStream");
  static const std::string entries = folder.Engine() + "\\img\\";
  folder.Write("img.dat", data, size);
  GetPackTable().Clear();
  std::vector<std::uint8_t> block(4096);
  for (const char* name : kNames) {
    CFile file;
    if (file.Open("rb", CPath(entries + name), false) != 0) {
      continue;
    }
    const std::int64_t entrySize = file.GetSize();
    for (std::size_t step = 0; step < 64; ++step) {
      const std::uint8_t choice = size > 0 ? data[(step * 7919) % size] : 0;
      if (choice % 4 == 0) {
        const auto at = static_cast<std::int32_t>((choice * 2654435761u) % (entrySize + 32) - 16);
        file.Seek(at, choice % 3);
      }
      if (file.Read(1 + (choice * 37u) % block.size(), block.data()) == 0 && choice % 4 != 0) {
        break;
      }
      (void)file.Tell();
    }
  }
  return 0;
}
