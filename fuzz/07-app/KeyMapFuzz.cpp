// The reader of "VPKeyMap.dat" over arbitrary bytes: no crash, and a file it reads whole writes back to bytes that
// read to the same record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "02-base/path/CPath.h"
#include "07-app/config/KeyMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  CKeyMap keyMap;
  keyMap.Reset();
  const CPath file("VPKeyMap.dat");
  if (ParseKeyMap(bytes, file, keyMap) == kKeyMapRead) {
    std::vector<std::uint8_t> written = FormatKeyMap(keyMap);
    CKeyMap again;
    if (ParseKeyMap(written, file, again) != kKeyMapRead || !(again == keyMap)) {
      __builtin_trap();
    }
  }
  for (int key = -1; key < 300; ++key) {
    GetKeyFunction(keyMap, key);
  }
  return 0;
}
