// "VPPass.dat" as the game reads it: the input as a whole file, and as the plain payload with a check word that
// matches. Each ends in a result code, never in a crash, a hang or a huge allocation; a payload read whole writes
// back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/path/CPath.h"
#include "02-base/serial/CBinaryStream.h"
#include "15-game/data/save/ByteScrambler.h"
#include "15-game/data/save/PassData.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/Guarded.h"

namespace {

const CFuzzFolder& PassDataFolder() {
  static const CFuzzFolder folder("passdata");
  return folder;
}

CPath PassDataFilePath() {
  static const CPath path = PassDataFolder().EnginePath("VPPass.dat");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  PassData pass;
  PassDataFolder().Write("VPPass.dat", data, size);
  Guarded([&] { pass.Read(PassDataFilePath()); });

  std::vector<std::uint8_t> payload(data, data + size);
  CBinaryStream file(true);
  file.WriteBytes("PassData", 8);
  std::int32_t version = PassData::kVersion;
  auto length = static_cast<std::int32_t>(payload.size());
  std::uint32_t check = ScrambleBytes(payload, kPassDataKey.seed, kPassDataKey);
  file.Transfer(version);
  file.Transfer(length);
  file.Transfer(check);
  file.WriteBytes(payload.data(), payload.size());
  PassDataFolder().Write("VPPass.dat", file.GetData().data(), file.GetData().size());
  Guarded([&] {
    if (pass.Read(PassDataFilePath()) == PassData::kOk) {
      CBinaryStream written(true);
      pass.Serialize(written);
      PassData again;
      CBinaryStream in(false, &written.GetData());
      if (again.Serialize(in) != PassData::kOk || again.GetIndex() != pass.GetIndex()) {
        std::abort();
      }
    }
  });
  return 0;
}
