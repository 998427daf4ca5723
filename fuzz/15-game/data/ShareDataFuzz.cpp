// "VPShare.dat" as the game reads it: the input as a whole file, and as the plain section after the marker, framed
// and scrambled as the writer frames it. Each ends in a result code, never in a crash, a hang or a huge allocation;
// what was read whole writes a file that reads again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/path/CPath.h"
#include "02-base/serial/CBinaryStream.h"
#include "15-game/data/save/ByteScrambler.h"
#include "15-game/data/save/CShareData.h"
#include "15-game/data/save/SaveStreams.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/Guarded.h"

namespace {

const CFuzzFolder& ShareDataFolder() {
  static const CFuzzFolder folder("sharedata");
  return folder;
}

CPath ShareDataFilePath(const char* name) { return ShareDataFolder().EnginePath(name); }

void ShareDataReadFramed(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> section(4 + size);
  const std::uint32_t marker = kShareDataMarker;
  std::memcpy(section.data(), &marker, sizeof marker);
  if (size > 0) {
    std::memcpy(section.data() + 4, data, size);
  }
  CBinaryStream file(true);
  WriteSectionedFileStart(file, "KZD01SHR");
  AppendSection(file, section, kShareDataKey);
  ShareDataFolder().Write("VPShare.dat", file.GetData().data(), file.GetData().size());
  CShareData share;
  if (share.Read(ShareDataFilePath("VPShare.dat")) == CShareData::kOk) {
    share.Write(ShareDataFilePath("again.dat"));
    CShareData again;
    if (again.Read(ShareDataFilePath("again.dat")) != CShareData::kOk) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  ShareDataFolder().Write("VPShare.dat", data, size);
  CShareData share;
  Guarded([&] { share.Read(ShareDataFilePath("VPShare.dat")); });
  Guarded([&] { ShareDataReadFramed(data, size); });
  return 0;
}
