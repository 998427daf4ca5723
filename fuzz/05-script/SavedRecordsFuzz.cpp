// The records saved around script values, as save and share files hold them: named value stores, call levels and
// block scopes, typed values, dates and paths. The input is read as each in turn: reading ends in a record or the
// stream's read error, and whatever was read writes back and (but for paths) reads again to the same bytes.
#include <cstdint>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/path/CPath.h"
#include "02-base/serial/CBinaryStream.h"
#include "02-base/serial/CDateTime.h"
#include "05-script/CNamedValueStore.h"
#include "05-script/CScriptTypedValue.h"
#include "05-script/CScriptVariableTable.h"
#include "fuzz/support/SerialRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  CheckSerialRoundTrip<CNamedValueStore>(data, size);
  CheckSerialRoundTrip<CScriptCallLevel>(data, size);
  CheckSerialRoundTrip<CScriptBlockScope>(data, size);
  CheckSerialRoundTrip<CScriptTypedValue>(data, size);
  CheckSerialRoundTrip<CDateTime>(data, size);
  // A path is made absolute when it is read, and a text that is no valid path (a ':' after the drive) may change
  // again at a second reading: a path is read, resolved and written, without the same-bytes check.
  CPath path;
  if (ReadSerialRecord(data, size, path)) {
    (void)path.GetLowerPath();
    CBinaryStream out(true);
    path.Serialize(out);
  }
  return 0;
}
