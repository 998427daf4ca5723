#pragma once

// The mark-up targets read an input as one byte that chooses the settings, then the text. A damaged text ends in a
// fatal error; its box is silenced, and the next input starts with the box reports armed again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "fuzz/support/Guarded.h"

// Runs step(text, choice) on a non-empty input; always returns 0, as LLVMFuzzerTestOneInput does.
template <typename Step>
int RunChoiceAndText(const std::uint8_t* data, std::size_t size, Step step) {
  if (size == 0) {
    return 0;
  }
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  Guarded([&] { step(text, data[0]); });
  return 0;
}
