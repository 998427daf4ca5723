#pragma once

#include <array>
#include <cstdint>
#include <ctime>

#include "02-base/serial/CSerializable.h"

// The time stamp stored in save data: the C library's calendar record as nine 32-bit fields in this order:
// seconds, minutes, hours, day of the month (1-31), month (0-11), years since 1900, day of the week (Sunday 0),
// day of the year (0-365), daylight-saving flag. Serialised as those 36 bytes.
class CDateTime : public CSerializable {
 public:
  using Fields = std::array<std::int32_t, 9>;

  CDateTime() = default;
  explicit CDateTime(const std::tm& time) { SetTime(time); }

  void Serialize(CBinaryStream& stream) override;

  void SetTime(const std::tm& time);
  std::tm GetTime() const;
  const Fields& GetFields() const { return fields_; }

  // True when both records name the same local calendar time once normalised; false for the record itself.
  bool IsSameTime(const CDateTime& other) const;

 private:
  Fields fields_{};
};
