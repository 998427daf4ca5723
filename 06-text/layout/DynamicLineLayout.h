#pragma once

#include <cstddef>
#include <vector>

#include "06-text/layout/LineLayout.h"

// The line layout of the dynamic text: placed in blocks (the open last line is taken back and recorded again when
// the next block arrives) and every overflowing character counted.
class CDynamicLineLayout : public CLineLayout {
 public:
  explicit CDynamicLineLayout(CLayoutSettings settings);

  // Takes back the open line recorded at the end of the previous block; true when there was one.
  bool Reopen();
  // Records the open line; Reopen takes it back.
  void CloseBlock(std::vector<CTextElement>& elements);
  // The last line's range grows by one element (the block's end, appended after it).
  void ExtendLastLine();
  // The box, applied from the next line alignment on.
  void SetBox(std::int32_t width, std::int32_t height);

 private:
  bool openRecorded_ = false;
};
