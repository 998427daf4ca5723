#pragma once

#include <cstdint>

#include "06-text/layout/RubyLayout.h"

struct CTextElement;

// Follows the elements of a laid-out text in order and closes each ruby group at its last base element (glyphs
// and inline objects count; a group of no base closes never): it gathers the ruby text, the base count, the first
// and last base rectangles, the style in force at the last one and, when timed, the time the base takes to type
// (the waits inside the group and the typing interval of each base element).
class CRubyGroupWalk {
 public:
  explicit CRubyGroupWalk(bool timed) : timed_(timed) {}

  // Takes the next element with the style in force (read only at a base element); true when the element closes a
  // group, which Group() then holds until the next ruby opens.
  bool Take(const CTextElement& element, const CTextStyle* style);
  CRubyGroupInfo& Group() { return group_; }

 private:
  bool timed_;
  bool open_ = false;
  std::int32_t seen_ = 0;
  CRubyGroupInfo group_;
};
