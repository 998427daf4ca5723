/*
 * Keeps nested recorders as a stack behind one global pointer: construction saves the outer
 * recorder and destruction restores it, so they must end in reverse order.
 */
#include "03-image/draw/DrawChoiceTrace.h"

namespace draw_trace_detail {

CDrawChoiceRecorder* activeRecorder = nullptr;

void Record(std::string_view handler, std::string_view geometry, std::string_view kernel, int argument) {
  // RecordDrawChoice has already ruled out a null pointer.
  activeRecorder->choices_.push_back(DrawChoice{handler, geometry, kernel, argument});
}

}  // namespace draw_trace_detail

CDrawChoiceRecorder::CDrawChoiceRecorder() : outer_(draw_trace_detail::activeRecorder) {
  draw_trace_detail::activeRecorder = this;
}

CDrawChoiceRecorder::~CDrawChoiceRecorder() { draw_trace_detail::activeRecorder = outer_; }
