#pragma once

// The check of every reader of saved records: reading ends in a record or the stream's read error (or an internal
// error box), and whatever was read writes back and reads again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "02-base/errors/CException.h"
#include "02-base/serial/CBinaryStream.h"

// The record read from the bytes; false on the stream's read error or an internal error box.
template <class Record>
bool ReadSerialRecord(const std::uint8_t* data, std::size_t size, Record& record) {
  std::vector<std::uint8_t> bytes(data, data + size);
  CBinaryStream in(false, &bytes);
  try {
    record.Serialize(in);
  } catch (const CException&) {
    return false;
  }
  return true;
}

template <class Record, class Inspect>
void CheckSerialRoundTrip(const std::uint8_t* data, std::size_t size, Inspect inspect) {
  Record record;
  if (!ReadSerialRecord(data, size, record)) {
    return;
  }
  inspect(record);
  CBinaryStream out(true);
  record.Serialize(out);
  CBinaryStream again(false, &out.GetData());
  Record back;
  back.Serialize(again);
  CBinaryStream check(true);
  back.Serialize(check);
  if (check.GetData() != out.GetData()) {
    std::abort();
  }
}

template <class Record>
void CheckSerialRoundTrip(const std::uint8_t* data, std::size_t size) {
  CheckSerialRoundTrip<Record>(data, size, [](const Record&) {});
}
