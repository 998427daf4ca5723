/*
 * Limits how deeply reads may nest: each reading object raises a per-thread depth until its
 * destructor runs, while writing goes uncounted.
 */
#include "script/runtime/SerialNesting.h"

#include "base/serial/CBinaryStream.h"

namespace {

thread_local int gReadDepth = 0;

}  // namespace

CSerialNesting::CSerialNesting(const CBinaryStream& stream) : counted_(!stream.IsWriting()) {
  if (!counted_) {
    return;
  }
  if (gReadDepth >= kMaxDepth) {
    counted_ = false;
    stream.RaiseReadError();
  }
  ++gReadDepth;
}

CSerialNesting::~CSerialNesting() {
  if (counted_) {
    --gReadDepth;
  }
}
