// Animation definition text as the animation nodes read it: a definition, or a syntax-error box ending in an
// abort, but no crash, no hang and no more frames in a file than the reader's limit.
#include <cstdint>
#include <string>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/text/ScriptLexer.h"
#include "09-scene/animation/CAnimationDef.h"
#include "09-scene/animation/CAnimationDefReader.h"

namespace {

void AnimationDefCheck(bool condition) {
  if (!condition) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::ScopedHeadlessMessageBoxes* boxes = [] {
    auto* sink = new platform::ScopedHeadlessMessageBoxes();
    sink->SetEcho(false);
    return sink;
  }();
  boxes->Clear();
  ResetErrorReportsForTest();
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The first byte picks the language level, which changes how "fps" is read.
  const std::int32_t level = size > 0 && (data[0] & 1) != 0 ? 400 : 700;
  CAnimationDef def;
  try {
    CScriptLexer lexer(text, true);
    CAnimationDefReader::Read(lexer, def, "Z:\\anim\\", level);
  } catch (const CException&) {
  }
  std::size_t frames = 0;
  for (const auto& [name, action] : def.GetActions()) {
    AnimationDefCheck(action != nullptr);
    frames += action->frames.size();
    AnimationDefCheck(frames <= CAnimationDefReader::kMaxFrames);
    for (const auto& frame : action->frames) {
      if (const auto* image = dynamic_cast<const CAnimationImageFrame*>(frame.get())) {
        AnimationDefCheck(def.FindImage(image->GetImageName()) != nullptr);
      }
    }
  }
  return 0;
}
