/*
 * Counts the live guards of reading streams per thread, raising the stream's read error when
 * another opens at depth 256.
 */
#include "05-script/SerialNesting.h"

#include "02-base/serial/CBinaryStream.h"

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
