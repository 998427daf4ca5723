// The records saved around script values, as save and share files hold them: named value stores, call levels and
// block scopes, typed values, paths and dates. The input is read as each in turn: reading ends in a record or the
// stream's read error, and whatever was read writes back and reads again to the same bytes.
#include <cstdint>

#include "base/path/CPath.h"
#include "base/serial/CDateTime.h"
#include "fuzz/support/SerialRoundTrip.h"
#include "platform/headless/HeadlessMessageBoxSink.h"
#include "script/runtime/CNamedValueStore.h"
#include "script/runtime/CScriptTypedValue.h"
#include "script/runtime/CScriptVariableTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  CheckSerialRoundTrip<CNamedValueStore>(data, size);
  CheckSerialRoundTrip<CScriptCallLevel>(data, size);
  CheckSerialRoundTrip<CScriptBlockScope>(data, size);
  CheckSerialRoundTrip<CScriptTypedValue>(data, size);
  CheckSerialRoundTrip<CPath>(data, size);
  CheckSerialRoundTrip<CDateTime>(data, size);
  return 0;
}
