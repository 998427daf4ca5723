/*
 * Keeps a calendar time as nine 32-bit integers, converts it to and from std::tm field by field,
 * and passes the whole array to the stream in one transfer.
 */
#include "02-base/serial/CDateTime.h"

#include "02-base/serial/CBinaryStream.h"

void CDateTime::Serialize(CBinaryStream& stream) { stream.TransferBytes(fields_.data(), sizeof fields_); }

void CDateTime::SetTime(const std::tm& time) {
  fields_ = {time.tm_sec,  time.tm_min,  time.tm_hour, time.tm_mday, time.tm_mon,
             time.tm_year, time.tm_wday, time.tm_yday, time.tm_isdst};
}

std::tm CDateTime::GetTime() const {
  std::tm time{};
  time.tm_sec = fields_[0];
  time.tm_min = fields_[1];
  time.tm_hour = fields_[2];
  time.tm_mday = fields_[3];
  time.tm_mon = fields_[4];
  time.tm_year = fields_[5];
  time.tm_wday = fields_[6];
  time.tm_yday = fields_[7];
  time.tm_isdst = fields_[8];
  return time;
}

bool CDateTime::IsSameTime(const CDateTime& other) const {
  if (&other == this) {
    return false;
  }
  // mktime normalises its argument in place, so it gets copies. It ignores weekday and day of the
  // year: January 32 equals February 1.
  std::tm mine = GetTime();
  std::tm theirs = other.GetTime();
  return std::difftime(std::mktime(&mine), std::mktime(&theirs)) == 0;
}
