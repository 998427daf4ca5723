#pragma once

#include <cstdint>

#include "02-base/serial/CSerializable.h"
#include "10-action/EasingCurve.h"

// The time of a timed action: total and elapsed milliseconds, a quantisation pitch and an easing curve. It turns the
// elapsed time into the fraction of the way and interpolates between a start and an end value. The owner advances
// it (AddElapsed) before asking for a value.
class CEasingProgress : public CSerializable {
 public:
  // A pitch below 1 is an internal error.
  CEasingProgress(std::int32_t pitch, std::uint32_t total, EasingCurve curve);
  void Reinit(std::int32_t pitch, std::uint32_t total, EasingCurve curve);

  std::uint32_t GetTotal() const { return total_; }
  std::uint32_t GetElapsed() const { return elapsed_; }
  std::int32_t GetPitch() const { return pitch_; }
  EasingCurve GetCurve() const { return curve_; }
  void SetElapsed(std::uint32_t elapsed) { elapsed_ = elapsed; }
  // elapsed += ms, held at the total.
  void AddElapsed(std::uint32_t ms) {
    const std::uint32_t left = elapsed_ < total_ ? total_ - elapsed_ : 0;
    elapsed_ = ms >= left ? total_ : elapsed_ + ms;
  }
  bool IsOver() const { return total_ == 0 || elapsed_ >= total_; }
  // 0 < elapsed < total.
  bool IsInProgress() const { return elapsed_ > 0 && !IsOver(); }
  // total - elapsed, 0 once over.
  std::uint32_t GetRestTime() const { return IsOver() ? 0 : total_ - elapsed_; }

  // The eased fraction: 1 once over; else the curve at (elapsed rounded down to the pitch) / total.
  double GetProgress() const;
  // The value between start and end for the current fraction: exactly end once over; the integer form rounds
  // half up.
  std::int32_t TweenInt(std::int32_t end, std::int32_t start) const;
  double TweenReal(double start, double end) const;

  // total, elapsed, pitch, curve number: 4 bytes each. A pitch below 1 read back is a read error.
  void Serialize(CBinaryStream& stream) override;

 private:
  // (elapsed rounded down to the pitch) / total; only while not over.
  double Fraction() const;

  std::uint32_t total_ = 0;
  std::uint32_t elapsed_ = 0;
  std::int32_t pitch_ = 1;
  EasingCurve curve_ = nullptr;
};
