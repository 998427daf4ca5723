// Sound-sequence text from outside: malformed text ends in a recorded box and an abort, never anything else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "08-media/sequence/SoundSequenceParser.h"

// Parses the input as one sound sequence, then checks the outcome: a finished parse may hold no
// jump onto itself, and an aborted one must have left exactly one box. Only the abort exception is
// caught, so another type escapes and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  CSoundSequence sequence;
  CPath path;
  try {
    ParseSoundSequenceText(std::string_view(reinterpret_cast<const char*>(data), size), "Z:\\game\\bgm", path,
                           sequence);
    for (const auto& item : sequence.GetItems()) {
      // The cast is unchecked, so it relies on the parser putting only CSoundJump objects in the
      // list.
      const auto& jump = static_cast<const CSoundJump&>(*item);
      if (jump.GetFrom() == jump.GetTo()) {
        __builtin_trap();
      }
      sequence.FindJump(jump.GetTo());
    }
  } catch (const CException_Abort&) {
    // The box sink is new for each input, so the count covers this parse alone: 0 means a silent
    // abort, 2 a second report.
    if (boxes.Boxes().size() != 1) {
      __builtin_trap();
    }
  }
  // Reached after a finished and an aborted parse alike, so report state does not carry over into
  // the next input.
  ResetErrorReportsForTest();
  return 0;
}
