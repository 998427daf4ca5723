// Script values as save and share files store them: reading must end in a value, the stream's read error or an
// internal-error box, never in a crash; whatever was read writes back and reads again to the same bytes.
#include <cstdint>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "05-script/CScriptValue.h"
#include "fuzz/support/SerialRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  CheckSerialRoundTrip<CScriptValue>(data, size, [](const CScriptValue& value) { (void)value.ToDebugString(); });
  return 0;
}
