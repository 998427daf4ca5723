#pragma once

#include <cstddef>
#include <cstdint>

// What the test program allocates on the heap: operator new in every form (the pixel buffers' aligned blocks
// included) and the C library's malloc family, which the libraries a reader uses (libjpeg, zlib, libogg and the like)
// allocate through. AllocationMeter.cpp replaces the allocation functions in the programs that link it and counts the
// bytes as they come and go. A meter measures from its construction: the most bytes live at once above those live
// then, and the bytes and blocks allocated since. One meter at a time.
class AllocationMeter {
 public:
  AllocationMeter();

  // The highest count of live bytes since the start, less the count at the start.
  std::size_t PeakBytes() const;
  std::size_t AllocatedBytes() const;
  // The live bytes now less those at the start: what stayed allocated since (negative when more was freed).
  std::int64_t LiveBytes() const;
  std::size_t Allocations() const;

 private:
  std::int64_t liveAtStart_;
  std::size_t allocatedAtStart_;
  std::size_t allocationsAtStart_;
};
