// Script values as save and share files store them: reading must end in a value, the stream's read error or an
// internal-error box, never in a crash; whatever was read writes back and reads again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/errors/CException.h"
#include "base/serial/CBinaryStream.h"
#include "platform/headless/HeadlessMessageBoxSink.h"
#include "script/runtime/CScriptValue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  std::vector<std::uint8_t> bytes(data, data + size);
  CBinaryStream in(false, &bytes);
  CScriptValue value;
  try {
    value.Serialize(in);
  } catch (const CException&) {
    return 0;
  }
  (void)value.ToDebugString();
  CBinaryStream out(true);
  value.Serialize(out);
  CBinaryStream again(false, &out.GetData());
  CScriptValue back;
  back.Serialize(again);
  CBinaryStream check(true);
  back.Serialize(check);
  if (check.GetData() != out.GetData()) {
    std::abort();
  }
  return 0;
}
