// "Share.dat" as the game reads it at start: the input as a whole file, and as the plain block after the marker,
// scrambled as the writer scrambles it. Each ends in a result code, never in a crash, a hang or an uncaught read
// error; what was read whole writes a file that reads again.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/path/CPath.h"
#include "02-base/serial/CBinaryStream.h"
#include "05-script/CScriptStruct.h"
#include "15-game/data/save/ByteScrambler.h"
#include "15-game/data/save/CShareVariables.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/Guarded.h"

namespace {

const CFuzzFolder& ShareVariablesFolder() {
  static const CFuzzFolder folder("sharevariables");
  return folder;
}

CPath ShareVariablesFilePath() {
  static const CPath path = ShareVariablesFolder().EnginePath("Share.dat");
  return path;
}

// The values as the file holds them. Bytes, not value equality, tell a faithful round trip: a float NaN read from
// the file is written back bit for bit, though it never equals itself.
std::vector<std::uint8_t> ValueBytes(const CScriptStruct& values) {
  CBinaryStream out(true);
  values.Write(out);
  return out.GetData();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  CShareVariables variables(nullptr);
  ShareVariablesFolder().Write("Share.dat", data, size);
  Guarded([&] { variables.Read(ShareVariablesFilePath()); });

  CBinaryStream file(true);
  file.WriteBytes("SharData", 8);
  std::int32_t version = CShareVariables::kVersion;
  file.Transfer(version);
  std::uint32_t marker = kShareVariablesMarker;
  file.Transfer(marker);
  file.WriteBytes(data, size);
  std::uint32_t seed = ScrambleSection(std::span(file.GetData()).subspan(12), kShareVariablesKey);
  file.Transfer(seed);
  ShareVariablesFolder().Write("Share.dat", file.GetData().data(), file.GetData().size());
  Guarded([&] {
    if (variables.Read(ShareVariablesFilePath()) == CShareVariables::kOk) {
      variables.Write(ShareVariablesFilePath());
      CShareVariables again(nullptr);
      if (again.Read(ShareVariablesFilePath()) != CShareVariables::kOk ||
          ValueBytes(again.GetValues()) != ValueBytes(variables.GetValues())) {
        std::abort();
      }
    }
  });
  return 0;
}
