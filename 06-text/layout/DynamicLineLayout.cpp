/*
 * Places text in blocks: CloseBlock records the unfinished line, and Reopen must remove that
 * record before the next block is placed, or the line would stand in lines_ twice.
 */
#include "06-text/layout/DynamicLineLayout.h"

CDynamicLineLayout::CDynamicLineLayout(CLayoutSettings settings) : CLineLayout(std::move(settings)) {
  settings_.countEveryOverflow = true;
}

bool CDynamicLineLayout::Reopen() {
  if (!openRecorded_ || lines_.empty()) {
    return false;
  }
  openRecorded_ = false;
  // RecordLine did not move the pen, so placing goes on where the line stopped.
  lines_.pop_back();
  return true;
}

void CDynamicLineLayout::CloseBlock(std::vector<CTextElement>& elements) {
  RecordLine(elements);
  openRecorded_ = true;
}

void CDynamicLineLayout::ExtendLastLine() {
  if (!lines_.empty()) {
    ++lines_.back().end;
  }
}

void CDynamicLineLayout::SetBox(std::int32_t width, std::int32_t height) {
  settings_.width = width;
  settings_.height = height;
}
