#pragma once

#include <string_view>
#include <vector>

// A record of how the drawing entry points route each draw: the handler that took it, the geometry it was sorted
// into, and the kernel member or generic loop that drew it with the value handed to it (opacity, colour alpha,
// factor). Tests install a recorder to check the routing; without one, recording costs one pointer test.

struct DrawChoice {
  std::string_view handler;   // e.g. "DrawImageNormal", "FillTransformedNormal", "CrossFadeWithOperator"
  std::string_view geometry;  // "translation", "scaled", "general", "rect", "quad", "pixel"
  std::string_view kernel;    // e.g. "BlitHalf", "QuadBlitOpacity", "BlitOp", "FillRect"
  int argument = -1;          // the opacity, alpha, factor or shift passed to the kernel; -1 when it takes none

  friend bool operator==(const DrawChoice&, const DrawChoice&) = default;
};

namespace draw_trace_detail {
void Record(std::string_view handler, std::string_view geometry, std::string_view kernel, int argument);
}  // namespace draw_trace_detail

// Collects the choices made while it is alive; recorders nest, the innermost one collects.
class CDrawChoiceRecorder {
 public:
  CDrawChoiceRecorder();
  ~CDrawChoiceRecorder();
  CDrawChoiceRecorder(const CDrawChoiceRecorder&) = delete;
  CDrawChoiceRecorder& operator=(const CDrawChoiceRecorder&) = delete;

  const std::vector<DrawChoice>& Choices() const { return choices_; }
  void Clear() { choices_.clear(); }

 private:
  friend void draw_trace_detail::Record(std::string_view, std::string_view, std::string_view, int);

  std::vector<DrawChoice> choices_;
  CDrawChoiceRecorder* outer_;
};

namespace draw_trace_detail {
extern CDrawChoiceRecorder* activeRecorder;
}  // namespace draw_trace_detail

inline void RecordDrawChoice(std::string_view handler, std::string_view geometry, std::string_view kernel,
                             int argument = -1) {
  if (draw_trace_detail::activeRecorder != nullptr) {
    draw_trace_detail::Record(handler, geometry, kernel, argument);
  }
}
