// The records saved around script values, as save and share files hold them: named value stores, call levels and
// block scopes, typed values, paths and dates. The input is read as each in turn: reading ends in a record or the
// stream's read error, and whatever was read writes back and reads again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/errors/CException.h"
#include "base/path/CPath.h"
#include "base/serial/CBinaryStream.h"
#include "base/serial/CDateTime.h"
#include "platform/headless/HeadlessMessageBoxSink.h"
#include "script/runtime/CNamedValueStore.h"
#include "script/runtime/CScriptTypedValue.h"
#include "script/runtime/CScriptVariableTable.h"

namespace {

template <class Record>
void ReadWriteRead(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  CBinaryStream in(false, &bytes);
  Record record;
  CBinaryStream out(true);
  try {
    record.Serialize(in);
    record.Serialize(out);
  } catch (const CException&) {
    return;
  }
  CBinaryStream again(false, &out.GetData());
  Record back;
  back.Serialize(again);
  CBinaryStream check(true);
  back.Serialize(check);
  if (check.GetData() != out.GetData()) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  ReadWriteRead<CNamedValueStore>(data, size);
  ReadWriteRead<CScriptCallLevel>(data, size);
  ReadWriteRead<CScriptBlockScope>(data, size);
  ReadWriteRead<CScriptTypedValue>(data, size);
  ReadWriteRead<CPath>(data, size);
  ReadWriteRead<CDateTime>(data, size);
  return 0;
}
