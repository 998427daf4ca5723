// Save files as the game reads them. The input is read as a whole file (Read and ReadHeader) and, framed and
// scrambled as the writer frames its sections, as the two plain sections of a save: its first 4 bytes give the
// header's length, the body follows the header. Each ends in a result code, never in a crash, a hang or a huge
// allocation, and what was read whole writes a file that reads again. The records of the sections are read from the
// input too, and write back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/path/CPath.h"
#include "02-base/serial/CBinaryStream.h"
#include "15-game/data/save/ByteScrambler.h"
#include "15-game/data/save/CBackLog.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/data/save/CPlayHistory.h"
#include "15-game/data/save/CSavePosition.h"
#include "15-game/data/save/CStoryPosition.h"
#include "15-game/data/save/SaveStreams.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/Guarded.h"
#include "fuzz/support/SerialRoundTrip.h"

namespace {

const CFuzzFolder& SaveFileFolder() {
  static const CFuzzFolder folder("savefile");
  return folder;
}

CPath SaveFileFilePath() {
  static const CPath path = SaveFileFolder().EnginePath("VPPlay0001.dat");
  return path;
}

std::vector<std::uint8_t> Section(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> section(4 + size);
  const std::uint32_t marker = kPlayDataMarker;
  std::memcpy(section.data(), &marker, sizeof marker);
  if (size > 0) {
    std::memcpy(section.data() + 4, data, size);
  }
  return section;
}

void SaveFileReadFramed(const std::uint8_t* data, std::size_t size) {
  if (size < 4) {
    return;
  }
  std::uint32_t headerLength = 0;
  std::memcpy(&headerLength, data, 4);
  headerLength = headerLength <= size - 4 ? headerLength : static_cast<std::uint32_t>(size - 4);
  CBinaryStream file(true);
  WriteSectionedFileStart(file, "KZD01PLY");
  AppendSection(file, Section(data + 4, headerLength), kPlayDataKey);
  AppendSection(file, Section(data + 4 + headerLength, size - 4 - headerLength), kPlayDataKey);
  SaveFileFolder().Write("VPPlay0001.dat", file.GetData().data(), file.GetData().size());
  CPlayData play(false);
  if (play.Read(SaveFileFilePath()) == CPlayData::kOk) {
    play.Write(SaveFileFilePath());
    CPlayData again(false);
    if (again.Read(SaveFileFilePath()) != CPlayData::kOk) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  SaveFileFolder().Write("VPPlay0001.dat", data, size);
  CPlayData play(false);
  Guarded([&] { play.Read(SaveFileFilePath()); });
  Guarded([&] { play.ReadHeader(SaveFileFilePath()); });
  Guarded([&] { SaveFileReadFramed(data, size); });

  CheckSerialRoundTrip<CSavePosition>(data, size);
  CheckSerialRoundTrip<CBackLog>(data, size);
  CheckSerialRoundTrip<CPlayHistory>(data, size);
  CheckSerialRoundTrip<CStoryPosition>(data, size);
  CheckSerialRoundTrip<CPlayVariables>(data, size);
  return 0;
}
