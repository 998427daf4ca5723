// "VPShare.dat" as the game reads it: the input as a whole file, and as the plain section after the marker, framed
// and scrambled as the writer frames it. Each ends in a result code, never in a crash, a hang or a huge allocation;
// what was read whole writes a file that reads again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/path/CPath.h"
#include "base/serial/CBinaryStream.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/Guarded.h"
#include "game/data/save/ByteScrambler.h"
#include "game/data/save/CShareData.h"
#include "game/data/save/SaveStreams.h"
#include "platform/FileSystem.h"
#include "platform/headless/HeadlessMessageBoxSink.h"

namespace {

const CFuzzFolder& ShareDataFolder() {
  static const CFuzzFolder folder("sharedata");
  return folder;
}

CPath ShareDataFilePath(const char* name) {
  return ShareDataFolder().EnginePath(name);
}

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
