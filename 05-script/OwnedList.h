#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "02-base/serial/CBinaryStream.h"

// An ordered list of owned saveable objects (the call levels of the block-scope table, and the block scopes of a
// call level). Destroying or clearing the list deletes its objects.
template <class T>
using COwnedList = std::vector<std::unique_ptr<T>>;

// Writing: the count (int32), then each object's Serialize in order. Reading: empties the list, reads the count and
// then that many objects made by makeEmpty, each reading itself; a count of 0 or less reads nothing.
template <class T, class MakeEmpty>
void SerializeOwnedList(CBinaryStream& stream, COwnedList<T>& list, MakeEmpty makeEmpty) {
  if (stream.IsWriting()) {
    auto count = static_cast<std::int32_t>(list.size());
    stream.Transfer(count);
    for (const std::unique_ptr<T>& item : list) {
      item->Serialize(stream);
    }
    return;
  }
  list.clear();
  std::int32_t count = 0;
  stream.Transfer(count);
  for (std::int32_t i = 0; i < count; ++i) {
    std::unique_ptr<T> item = makeEmpty();
    item->Serialize(stream);
    list.push_back(std::move(item));
  }
}

// Empties the destination, then appends a deep copy of each source object in order.
template <class T>
void CopyOwnedList(COwnedList<T>& destination, const COwnedList<T>& source) {
  if (&destination == &source) {
    return;
  }
  destination.clear();
  destination.reserve(source.size());
  for (const std::unique_ptr<T>& item : source) {
    destination.push_back(std::make_unique<T>(*item));
  }
}
